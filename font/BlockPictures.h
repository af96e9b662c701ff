#pragma once
// Turning blocks of data back into glyph pictures (the glyphs of a block
// come from LeftRowsOf and RightRowsOf in chardata/Block.h). Pictures
// are 16 x 32 per glyph, black (0x000000) for a set pixel and white
// (0xFFFFFF) for a clear one: a glyph in opaque QImage::Format_RGB32, a
// sheet in one bit a pixel (QImage::Format_Mono), which every encoder
// writes as black and white.

#include "chardata/Block.h"

#include <QImage>

#include <vector>

class BlockPictures {
public:
    // The glyph's 16 x 32 picture.
    static QImage GlyphImage(const GlyphRows& rows);

    // The glyphs of the blocks in order (left, right, left, right, ...).
    static std::vector<GlyphRows> GlyphsOf(const std::vector<Block>& blocks);

    // A sheet stays within what veltrin-data and the window read back:
    // 256 megapixels, and at most 1,000,000 pixels a side (libpng refuses
    // more rows than that, writing and reading).
    static constexpr qint64 kMaxSheetPixels = 256LL * 1024 * 1024;
    static constexpr qint64 kMaxSheetSide = 1000000;
    // How many glyphs a sheet of that many columns (1 to 65,536) holds.
    static qint64 MaxSheetGlyphs(int columns);

    // The most cells across, up to 16, that fill every row of a sheet of
    // count glyphs, so that reading the sheet back finds no extra blank
    // blocks.
    static int FillingColumns(qint64 count);

    // A font sheet of 16 x 32 cells, columns cells across, the glyphs in
    // reading order; cells past the last glyph stay white. Null when there
    // is nothing to draw, the glyphs are more than MaxSheetGlyphs, or the
    // picture cannot be allocated.
    static QImage Sheet(const std::vector<GlyphRows>& glyphs, int columns);
};
