#pragma once
// The tools on a whole 16 x 32 glyph: invert, flip, and shift by one pixel.
// A shift moves every pixel one place; what moves past the edge is lost
// and the row or column that comes in is clear.

#include "chardata/Block.h"

#include <QString>

class GlyphTools {
public:
    enum class Tool { Invert, FlipHorizontal, FlipVertical, ShiftUp, ShiftDown, ShiftLeft, ShiftRight };

    static GlyphRows Apply(Tool tool, const GlyphRows& rows);
    // The tool's name, as its menu item and its undo step show it.
    static QString Name(Tool tool);
};
