#pragma once
// The interleaved character data: two 16 x 32 glyphs as 32 lines of
// "        LONG %" data statements, one per pixel row from the top, each
// 51 characters with CR LF, 1,632 characters in all. In the long of row y,
// bit 2x + 1 is the right glyph's pixel x and bit 2x the left glyph's.

#include <QString>

#include <array>
#include <cstdint>

class CImage;

// The text for the pair. Reads each of the 1,024 pixels once through
// GetPixel and applies the bit rule; changes neither image.
QString BuildCharacterData(const CImage& left, const CImage& right);

// The 32 longs of a pair given as bits, row y of left and right as 16-bit
// masks with bit x for pixel x.
using GlyphRows = std::array<std::uint16_t, 32>;
std::array<std::uint32_t, 32> InterleaveRows(const GlyphRows& left, const GlyphRows& right);

// The text for 32 longs, in the same layout as BuildCharacterData.
QString FormatCharacterData(const std::array<std::uint32_t, 32>& longs, const QString& lineEnd = QStringLiteral("\r\n"));

// The 16-bit row masks of a 16 x 32 glyph image, by the bit rule.
GlyphRows GlyphRowsOf(const CImage& image);
