#pragma once
// Turning blocks of data back into glyph pictures: the even bits of each
// long give the left glyph's row, the odd bits the right glyph's. Pictures
// are 16 x 32 per glyph, black (0x000000) for a set pixel and white
// (0xFFFFFF) for a clear one, opaque QImage::Format_RGB32.

#include "chardata/BuildCharacterData.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

using Block = std::array<std::uint32_t, 32>;

class BlockPictures {
public:
    // The two glyphs of a block.
    static GlyphRows LeftOf(const Block& block);
    static GlyphRows RightOf(const Block& block);

    // The glyph's 16 x 32 picture.
    static QImage GlyphImage(const GlyphRows& rows);

    // The glyphs of the blocks in order (left, right, left, right, ...).
    static std::vector<GlyphRows> GlyphsOf(const std::vector<Block>& blocks);

    // A font sheet of 16 x 32 cells, columns cells across, the glyphs in
    // reading order; cells past the last glyph stay white. Null when the
    // picture cannot be allocated or there is nothing to draw.
    static QImage Sheet(const std::vector<GlyphRows>& glyphs, int columns);
};
