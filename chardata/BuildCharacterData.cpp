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
    // Each pixel is read once, by GlyphRowsOf; the one interleaver makes the
    // block, as it does for sheets and fonts.
    return FormatCharacterData(InterleaveRows(GlyphRowsOf(left), GlyphRowsOf(right)));
}
