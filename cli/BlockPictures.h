#pragma once
// Turning blocks of data back into glyph pictures (the glyphs of a block
// come from LeftRowsOf and RightRowsOf in chardata/Block.h). Pictures
// are 16 x 32 per glyph, black (0x000000) for a set pixel and white
// (0xFFFFFF) for a clear one, opaque QImage::Format_RGB32.

#include "chardata/Block.h"

#include <QImage>

#include <vector>

class BlockPictures {
public:
    // The glyph's 16 x 32 picture.
    static QImage GlyphImage(const GlyphRows& rows);

    // The glyphs of the blocks in order (left, right, left, right, ...).
    static std::vector<GlyphRows> GlyphsOf(const std::vector<Block>& blocks);

    // A font sheet of 16 x 32 cells, columns cells across, the glyphs in
    // reading order; cells past the last glyph stay white. Null when the
    // picture cannot be allocated or there is nothing to draw.
    static QImage Sheet(const std::vector<GlyphRows>& glyphs, int columns);
};
