#pragma once
// Where a font's glyph lands in the 16 x 32 cell, and the cell's bits. A
// glyph bitmap of any size is placed with its top left pixel at a given
// column and row of the cell (either may be negative); what falls outside
// the cell is cut off, and a glyph with ink cut off counts as clipped.
// Only the part of a bitmap that can land in the cell is read, so a glyph
// of thousands of pixels a side costs no more than its ink box to judge.

#include "chardata/Block.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <optional>

class GlyphPlacement {
public:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 32;

    // How a bitmap font's smaller cell sits in the 16 x 32 cell.
    enum class Align { Centre, TopLeft };
    // "centre" (also "center") or "top-left".
    static std::optional<Align> ParseAlign(const QString& text);

    // The top left of a fontCell-sized cell placed by align: centred (an odd
    // pixel to spare goes right and below), or at the top left.
    static QPoint CellOrigin(QSize fontCell, Align align);
    // The column at which a glyph's advance, centred in the 16 columns,
    // starts (an odd pixel to spare goes right; negative when wider).
    static int CentredPen(int advance);
    // The offset, starting from offset, that moves the span [offset + low,
    // offset + high) by the least amount to lie within [0, room); offset
    // itself when the span is empty or longer than room.
    static int FitSpan(int offset, int low, int high, int room);

    // A bitmap of one bit a pixel, as fonts and FreeType store them: rows
    // from the top, pitch bytes apart (negative when they run upwards in
    // memory), the leftmost pixel of a row in the high bit of its first
    // byte. Bits past the width in a row's last byte are padding.
    struct MonoBitmap {
        const unsigned char* row0 = nullptr;  // the top row
        std::ptrdiff_t pitch = 0;
        int width = 0;
        int height = 0;

        bool Ink(int x, int y) const { return (row0[std::ptrdiff_t(y) * pitch + (x >> 3)] >> (7 - (x & 7))) & 1u; }
        // The smallest rectangle that holds every pixel of ink; empty
        // (isEmpty()) when there is none.
        QRect InkBox() const;
    };

    struct Placed {
        GlyphRows rows{};
        bool clipped = false;  // ink fell outside the cell
    };
    // The cell with the bitmap's top left at topLeft. inkBox is the
    // bitmap's InkBox(), which callers that place one glyph many times
    // work out once.
    static Placed Place(const MonoBitmap& bitmap, QPoint topLeft, const QRect& inkBox);
    static Placed Place(const MonoBitmap& bitmap, QPoint topLeft) { return Place(bitmap, topLeft, bitmap.InkBox()); }
};
