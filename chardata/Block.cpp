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

// Bit x of the 16 moved to bit 2x, by halves: the upper 8 bits by 8, then
// each half's upper half by 4, 2 and 1.
std::uint32_t SpreadToEven(std::uint32_t v)
{
    v = (v | v << 8) & 0x00FF00FFu;
    v = (v | v << 4) & 0x0F0F0F0Fu;
    v = (v | v << 2) & 0x33333333u;
    v = (v | v << 1) & 0x55555555u;
    return v;
}

}  // namespace

Block InterleaveRows(const GlyphRows& left, const GlyphRows& right)
{
    Block block{};
    for (std::size_t y = 0; y < 32; ++y)
        block[y] = SpreadToEven(left[y]) | SpreadToEven(right[y]) << 1;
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
