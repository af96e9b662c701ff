#pragma once
// One block of character data: the 32 longs that hold a glyph pair, one
// long per pixel row from the top. In the long of row y, bit 2x is pixel x
// of the left glyph and bit 2x + 1 pixel x of the right glyph. A glyph is
// given as its 32 rows of 16-bit masks, bit x for pixel x.
//
// Both directions live here: interleaving a pair into a block, and taking
// each glyph of a block back out.

#include <array>
#include <cstdint>

using Block = std::array<std::uint32_t, 32>;
using GlyphRows = std::array<std::uint16_t, 32>;

// The block of a pair: left in the even bits, right in the odd bits.
Block InterleaveRows(const GlyphRows& left, const GlyphRows& right);

// The glyphs of a block: the even bits of each long, and the odd bits.
GlyphRows LeftRowsOf(const Block& block);
GlyphRows RightRowsOf(const Block& block);
