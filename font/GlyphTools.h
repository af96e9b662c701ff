#pragma once
// The tools on a whole 16 x 32 glyph: invert, flip, shift by one pixel,
// embolden, thin and rotate by 180 degrees. A shift moves every pixel one
// place; what moves past the edge is lost and the row or column that comes
// in is clear. Embolden widens every stroke by a pixel to the right (as
// bitmap fonts are made bold; nothing goes past the right edge); Thin
// takes the rightmost pixel off every horizontal run of two or more, so
// that a single-pixel stroke is never lost and Thin undoes an Embolden of
// strokes at least a pixel apart.

#include "chardata/Block.h"

#include <QString>

class GlyphTools {
public:
    enum class Tool {
        Invert,
        FlipHorizontal,
        FlipVertical,
        ShiftUp,
        ShiftDown,
        ShiftLeft,
        ShiftRight,
        Embolden,
        Thin,
        Rotate180
    };

    static GlyphRows Apply(Tool tool, const GlyphRows& rows);
    // The tool's name, as its menu item and its undo step show it.
    static QString Name(Tool tool);
};
