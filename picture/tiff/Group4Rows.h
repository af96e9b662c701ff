#pragma once
// Decodes fax-coded rows of 1-bit pixels in the two-dimensional coding of
// Group 4 (no end-of-line codes, each row coded against the one above,
// the first against a white row), one row at a time, holding two rows of
// bits and nothing else: a row of 64 million pixels costs 16 MB. libtiff's
// own fax decoder keeps 16 bytes a pixel of a row for its runs, so the
// TIFF decoder reads Group 4 strips of rows too wide for that through this.
// Pixels come out as coded: 0 for the first colour of a row (white), 1 for
// the other.

#include <QtGlobal>

#include <cstdint>
#include <vector>

class Group4Rows {
public:
    // Rows of width pixels; throws std::bad_alloc when two rows of bits
    // cannot be had.
    explicit Group4Rows(qint64 width);

    // Starts a strip of coded rows: size bytes from data, the first bit in
    // each byte's high bit, or its low bit when lowBitFirst. The row above
    // the first is white.
    void Start(const uchar* data, qint64 size, bool lowBitFirst);
    // Decodes the next row into out, width bits, the first pixel in the
    // high bit of out[0], padded with 0 bits to a whole byte; false when
    // the data is damaged or ends before the row does.
    bool NextRow(uchar* out);

private:
    // The next n bits (at most 24), 0 bits past the end of the data.
    quint32 Peek(int n);
    void Skip(int n);
    // A run length of the colour (white 0, black 1): make-up codes and
    // then a terminating one; -1 when no code matches.
    qint64 Run(int colour);
    // The first pixel at or after p whose colour differs from the pixel
    // before it (the pixel before the first is white) in the reference
    // row; the width when there is none. The stretch of the row the last
    // search crossed is kept, so that a row's searches cross each part of
    // the reference row about once, not once for every code.
    qint64 NextChange(qint64 p);
    // The same, searching no further than limit (returned when none).
    qint64 Scan(qint64 p, qint64 limit) const;
    // Sets pixels from to to - 1 of the coding row to the colour.
    void Fill(qint64 from, qint64 to, int colour);

    qint64 m_width;
    std::vector<std::uint64_t> m_reference, m_coding;  // a pixel a bit, the first in the high bit
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    bool m_lowBitFirst = false;
    qint64 m_at = 0;  // the next byte to load
    std::uint64_t m_bits = 0;  // loaded bits, the next one highest
    int m_count = 0;  // how many of m_bits are loaded
    qint64 m_past = 0;  // loaded bits that lie past the end of the data
    // No change lies in [m_knownFrom, m_knownAt) of the reference row and
    // one lies at m_knownAt (or it is the width).
    qint64 m_knownFrom = 0, m_knownAt = -1;
};
