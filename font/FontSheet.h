#pragma once
// A font sheet: one picture holding character cells of one size, read in
// reading order (left to right, then top to bottom). Each cell is resampled
// to 16 x 32 by CopyImage and read by the bit rule, as a loaded glyph is.
// Characters 2k and 2k + 1 form block k: 2k is the left glyph (even bits),
// 2k + 1 the right glyph (odd bits). An odd count pairs the last character
// with an all-white one.

#include "chardata/Block.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class FontSheet {
public:
    // Parses a cell size written "WxH" (also "WXH"), both at least 1.
    static std::optional<QSize> ParseCellSize(const QString& text);

    // Takes the decoded sheet picture. False, with reason, when its size is
    // not a whole number of cells, or when it has more blocks than
    // MaxBlocks: their data text could not be read back.
    bool Set(const QImage& picture, QSize cell, QString& reason);
    // The most blocks a sheet may have: as many as fit, with CR LF line
    // ends, in the DataTextParser::kMaxTextBytes of data text that is read.
    static int MaxBlocks();

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    // Number of characters (cells) on the sheet.
    int Count() const { return m_columns * m_rows; }
    // Number of blocks: two characters each, the last one perhaps half white.
    int BlockCount() const { return (Count() + 1) / 2; }

    // The bits of character index; an index past the last cell gives an
    // all-white glyph (every row 0).
    GlyphRows Glyph(int index) const;
    // The 32 longs of block k.
    Block BlockAt(int k) const;

private:
    QImage m_picture;
    QSize m_cell;
    int m_columns = 0;
    int m_rows = 0;
};
