#pragma once
// The area-average resampler behind the bitmap copy, fed one source row at a
// time, so that a decoder can hand it rows as they come and no picture need
// be held whole. Rows are read in whatever format they have; see
// CopyImage.h for the rules the result follows.

#include <QImage>

#include <cstdint>
#include <vector>

class AreaResampler {
public:
    // A resampler from sw x sh source pixels to cx x cy; invalid when any
    // size is not positive.
    AreaResampler(int sw, int sh, int cx, int cy);
    bool IsValid() const { return m_valid; }

    // Adds row y of row's pixels as the next source row (rows go top to
    // bottom; rows past the source height are ignored). The row image has
    // the source width.
    void AddRow(const QImage& row, int y);
    // Source rows added so far.
    int RowsAdded() const { return m_nextRow; }

    // The opaque cx x cy result (QImage::Format_RGB32); null when invalid or
    // when not every source row was added.
    QImage Result() const;

private:
    struct Span {
        int first;  // first destination index the source pixel overlaps
        int count;  // number of destination indices it overlaps
    };

    bool m_valid = false;
    int m_sw = 0, m_sh = 0, m_cx = 0, m_cy = 0;
    int m_nextRow = 0;
    std::vector<Span> m_xs;
    std::vector<std::uint64_t> m_xw;        // weights, concatenated in span order
    std::vector<std::size_t> m_xwStart;
    std::vector<std::uint64_t> m_acc;       // channel sums of every destination pixel
    std::vector<std::uint64_t> m_rowAcc;
    std::vector<std::uint8_t> m_row;
};
