/*
 * Packs two glyphs into one 32-bit long per pixel row and takes them apart again. Both getters
 * share one unpacking loop, and their offsets 0 and 1 must match the shifts used for packing, or
 * the glyphs come back swapped.
 */
#include "chardata/Block.h"

namespace {

// The rows held by the bits 2x + offset of each long.
GlyphRows Deinterleave(const Block& block, int offset)
{
    GlyphRows rows{};
    for (int y = 0; y < 32; ++y) {
        std::uint16_t mask = 0;
        for (int x = 0; x < 16; ++x) {
            if ((block[std::size_t(y)] >> (2 * x + offset)) & 1u)
                mask |= std::uint16_t(1u << x);
        }
        rows[std::size_t(y)] = mask;
    }
    return rows;
}

}  // namespace

Block InterleaveRows(const GlyphRows& left, const GlyphRows& right)
{
    Block block{};
    for (int y = 0; y < 32; ++y) {
        std::uint32_t v = 0;
        for (int x = 0; x < 16; ++x) {
            // Pixel 3 of the right glyph lands in bit 7, pixel 3 of the left in bit 6.
            if (right[std::size_t(y)] & (1u << x))
                v |= 1u << (2 * x + 1);
            if (left[std::size_t(y)] & (1u << x))
                v |= 1u << (2 * x);
        }
        block[std::size_t(y)] = v;
    }
    return block;
}

GlyphRows LeftRowsOf(const Block& block)
{
    return Deinterleave(block, 0);
}

GlyphRows RightRowsOf(const Block& block)
{
    return Deinterleave(block, 1);
}
