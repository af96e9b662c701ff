#pragma once
// The one rule by which a pixel stands for a bit: 0 (clear) exactly when
// its colour is white 0xFFFFFF, 1 (set) for every other colour, however
// close to white. Every reader of a glyph goes through this.

#include "glyph/ColorRef.h"

constexpr int PixelBit(COLORREF colour)
{
    return colour == kWhite ? 0 : 1;
}

constexpr bool IsSetPixel(COLORREF colour)
{
    return PixelBit(colour) == 1;
}
