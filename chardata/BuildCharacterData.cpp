#include "chardata/BuildCharacterData.h"

#include "glyph/BitRule.h"
#include "glyph/CImage.h"

GlyphRows GlyphRowsOf(const CImage& image)
{
    GlyphRows rows{};
    for (int y = 0; y < 32; ++y) {
        std::uint16_t mask = 0;
        for (int x = 0; x < 16; ++x) {
            if (IsSetPixel(image.GetPixel(x, y)))
                mask |= std::uint16_t(1u << x);
        }
        rows[y] = mask;
    }
    return rows;
}

QString FormatCharacterData(const Block& longs, const QString& lineEnd)
{
    QString text;
    text.reserve(32 * (49 + lineEnd.size()));
    for (int y = 0; y < 32; ++y) {
        text += QLatin1String("        LONG %");
        for (int bit = 31; bit >= 0; --bit) {
            text += (longs[y] >> bit) & 1u ? u'1' : u'0';
            // A separator after each group of 8 digits but the last.
            if (bit % 8 == 0 && bit != 0)
                text += u'_';
        }
        text += lineEnd;
    }
    return text;
}

QString BuildCharacterData(const CImage& left, const CImage& right)
{
    // Row by row, x from 15 down to 0, the right glyph's pixel before the
    // left one's: the order in which the digits are written.
    Block longs{};
    for (int y = 0; y < 32; ++y) {
        std::uint32_t v = 0;
        for (int x = 15; x >= 0; --x) {
            v |= std::uint32_t(PixelBit(right.GetPixel(x, y))) << (2 * x + 1);
            v |= std::uint32_t(PixelBit(left.GetPixel(x, y))) << (2 * x);
        }
        longs[y] = v;
    }
    return FormatCharacterData(longs);
}
