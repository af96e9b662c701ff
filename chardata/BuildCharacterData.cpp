#include "chardata/BuildCharacterData.h"

#include "glyph/BitRule.h"
#include "glyph/CImage.h"

#include <cstring>

GlyphRows GlyphRowsOf(const CImage& image)
{
    GlyphRows rows{};
    const QImage& bitmap = image;
    if (bitmap.format() == QImage::Format_RGB32 && bitmap.width() >= 16 && bitmap.height() >= 32) {
        // The glyph's own layout: its rows read where they are, each pixel
        // through the same bit rule, without a call per pixel.
        for (int y = 0; y < 32; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
            std::uint16_t mask = 0;
            for (int x = 0; x < 16; ++x) {
                const QRgb p = line[x];
                if (IsSetPixel(RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p)))))
                    mask |= std::uint16_t(1u << x);
            }
            rows[y] = mask;
        }
        return rows;
    }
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

namespace {

// The 8 binary digits of each byte value, the high bit first.
struct ByteDigits {
    char digits[256][8];
    constexpr ByteDigits() : digits{}
    {
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                digits[b][i] = (b >> (7 - i)) & 1 ? '1' : '0';
    }
};
constexpr ByteDigits kByteDigits;

}  // namespace

void AppendCharacterData(QByteArray& text, const Block& longs, const QString& lineEnd)
{
    // Written in place at the end of text, grown once by the block's
    // length: 32 lines of 8 spaces, "LONG %", 32 digits in groups of 8 and
    // the line end, each group of 8 digits copied from the table of a
    // byte's digits.
    static constexpr char kLead[] = "        LONG %";
    constexpr int kLeadLength = 14;
    const QByteArray end = lineEnd.toLatin1();
    const qsizetype lineLength = kLeadLength + 35 + end.size();
    const qsizetype at = text.size();
    text.resize(at + 32 * lineLength);
    char* out = text.data() + at;
    for (int y = 0; y < 32; ++y) {
        std::memcpy(out, kLead, kLeadLength);
        out += kLeadLength;
        for (int shift = 24; shift >= 0; shift -= 8) {
            std::memcpy(out, kByteDigits.digits[(longs[y] >> shift) & 0xFFu], 8);
            out += 8;
            // A separator after each group of 8 digits but the last.
            if (shift != 0)
                *out++ = '_';
        }
        std::memcpy(out, end.constData(), std::size_t(end.size()));
        out += end.size();
    }
}

QString FormatCharacterData(const Block& longs, const QString& lineEnd)
{
    QByteArray text;
    AppendCharacterData(text, longs, lineEnd);
    return QString::fromLatin1(text);
}

QString BuildCharacterData(const CImage& left, const CImage& right)
{
    // Each pixel is read once, by GlyphRowsOf; the one interleaver makes the
    // block, as it does for sheets and fonts.
    return FormatCharacterData(InterleaveRows(GlyphRowsOf(left), GlyphRowsOf(right)));
}
