#pragma once
// Where a font's glyph lands in the 16 x 32 cell, and the cell's bits. A
// glyph bitmap of any size is placed with its top left pixel at a given
// column and row of the cell (either may be negative); what falls outside
// the cell is cut off, and a glyph with ink cut off counts as clipped.

#include "chardata/Block.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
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

    struct Placed {
        GlyphRows rows{};
        bool clipped = false;  // ink fell outside the cell
    };
    // The cell with the width x height bitmap whose pixel (x, y) is ink
    // when pixel(x, y) is true, its top left at topLeft.
    static Placed Place(int width, int height, const std::function<bool(int x, int y)>& pixel, QPoint topLeft);
};
