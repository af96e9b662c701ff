#pragma once
// Spreads rows of 1, 2 or 4 bits a pixel, packed as a PNG file packs them
// (the first pixel in the high bits of its byte), to a byte a pixel, each
// sample value mapped to a byte of one's choosing (a palette index kept as
// it is, a grey level spread over the byte). A whole packed byte is looked
// up at a time in a 256-entry table, and 4-bit rows go 16 bytes at a time
// where the processor has SSSE3; libpng's own unpacking goes a pixel at a
// time.

#include <QtGlobal>

#include <array>

class PackedRows {
public:
    // Rows of depth bits a pixel (1, 2 or 4), sample value v written as
    // values[v] (the first 1 << depth values are used).
    PackedRows(int depth, const std::array<uchar, 16>& values);

    // Writes the width pixels packed in in to out, a byte each.
    void Unpack(const uchar* in, uchar* out, int width) const;

private:
    template <int Depth> void UnpackAt(const uchar* in, uchar* out, int width) const;

    int m_depth;
    std::array<uchar, 16> m_values;
    // Entry b: the bytes of the 8 / depth pixels packed in byte b.
    std::array<std::array<uchar, 8>, 256> m_table{};
};
