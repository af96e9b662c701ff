/*
 * Draws text as a picture of glyph bitmaps, one cell for each character. Render has CheckText
 * accept the text and PictureSize accept the size before it reads a glyph, so its pixel loops need
 * no range checks of their own. The three count code points, not UTF-16 units, so that checks,
 * columns and cells agree.
 */
#include "font/TextPreview.h"

#include <QCoreApplication>

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kCellWidth = 16;
constexpr int kCellHeight = 32;

}  // namespace

QString TextPreview::CheckText(const QString& text, int glyphCount, int firstGlyph)
{
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\n')
            continue;
        if (c > 255)
            return QCoreApplication::translate("TextPreview", "'%1' (U+%2) is not one of the characters 0 to 255")
                .arg(QString::fromUcs4(&c, 1))
                .arg(uint(c), 4, 16, QChar(u'0'));
        if (int(c) < firstGlyph)
            return QCoreApplication::translate("TextPreview",
                                               "character %1 is before the first one the data holds (%2)")
                .arg(uint(c))
                .arg(firstGlyph);
        // Added in 64 bits so that a large firstGlyph cannot overflow. With firstGlyph 64 and 32
        // glyphs, 95 is the last character accepted.
        if (qint64(c) >= qint64(firstGlyph) + glyphCount)
            return QCoreApplication::translate("TextPreview", "character %1 is past the last one the data holds (%2)")
                .arg(uint(c))
                .arg(qint64(firstGlyph) + glyphCount - 1);
    }
    return QString();
}

QSize TextPreview::PictureSize(const QString& text, int scale)
{
    // The longest line sets the width: "AB\nC" at scale 2 gives 2 * 16 * 2 = 64 by 2 * 32 * 2 =
    // 128. The products stay in 64 bits until they have passed the limit. Text without a character
    // has width 0 and so gets an invalid size.
    qint64 columns = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines)
        columns = std::max<qint64>(columns, line.toUcs4().size());
    const qint64 width = columns * kCellWidth * scale;
    const qint64 height = qint64(lines.size()) * kCellHeight * scale;
    if (width < 1 || width > kMaxSide || height > kMaxSide)
        return QSize();
    return QSize(int(width), int(height));
}

QImage TextPreview::Render(const std::vector<GlyphRows>& glyphs, const QString& text, int scale, int firstGlyph)
{
    if (scale < 1 || scale > kMaxScale || !CheckText(text, int(glyphs.size()), firstGlyph).isEmpty())
        return QImage();
    const QSize size = PictureSize(text, scale);
    if (!size.isValid())
        return QImage();
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(qRgb(255, 255, 255));
    const QRgb ink = qRgb(0, 0, 0);
    const QStringList lines = text.split(u'\n');
    for (int line = 0; line < lines.size(); ++line) {
        const QList<uint> characters = lines[line].toUcs4();
        for (int i = 0; i < characters.size(); ++i) {
            // CheckText has made sure that this index lies within glyphs.
            const GlyphRows& rows = glyphs[std::size_t(int(characters[i]) - firstGlyph)];
            for (int y = 0; y < kCellHeight * scale; ++y) {
                const int top = (line * kCellHeight) * scale;
                QRgb* out = reinterpret_cast<QRgb*>(picture.scanLine(top + y)) + i * kCellWidth * scale;
                // Dividing by scale repeats each glyph row scale times.
                const std::uint16_t row = rows[std::size_t(y / scale)];
                for (int x = 0; x < kCellWidth * scale; ++x) {
                    // Bit 0 is the leftmost pixel: at scale 3, x 0 to 2 read bit 0 and x 3 to 5
                    // read bit 1. Clear bits leave the white fill.
                    if ((row >> (x / scale)) & 1u)
                        out[x] = ink;
                }
            }
        }
    }
    return picture;
}
