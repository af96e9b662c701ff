#pragma once
// Decodes a GIF image's LZW stream, for the streams giflib does not read:
// those of a minimum code size of 9 to 11 (giflib takes at most 8). Such a
// code size only widens the codes (12 bits from the first for 11); every
// pixel still indexes a table of at most 256 colours. The codes are read
// as GifStructure counts them: wider once the table reaches a power of
// two, up to 12 bits, and a full table kept as it is until a clear code.

#include <QByteArray>

#include <array>
#include <cstdint>

class GifLzwDecoder {
public:
    // The stream whose sub-blocks start at `at` (just past the code size
    // byte) in data, which must outlive the decoder.
    GifLzwDecoder(const QByteArray& data, qsizetype at, int minCodeSize);

    // The next n pixels into out; false when the stream ends or breaks
    // first (a code past the table, a pixel of 256 or more).
    bool Read(std::uint8_t* out, qint64 n);

private:
    // The next code; -1 when the data ends.
    int NextCode();
    // Puts the string of code into m_string (reversed), the code known.
    void Unpack(int code);

    static constexpr int kMaxCodes = 4096;
    const uchar* m_p;
    qsizetype m_n;
    qsizetype m_at;  // the next sub-block's length byte
    qsizetype m_blockEnd = 0;
    qsizetype m_byte = 0;  // the next byte inside the current sub-block
    bool m_ended = false;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;

    int m_minCodeSize;
    int m_clear;
    int m_next;
    int m_width;
    int m_previous = -1;
    std::array<std::uint16_t, kMaxCodes> m_prefix{};
    std::array<std::uint8_t, kMaxCodes> m_suffix{};
    // The pixels of the last code not handed out yet, last first.
    std::array<std::uint8_t, kMaxCodes> m_string{};
    int m_stringLeft = 0;
};
