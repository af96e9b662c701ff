/*
 * Paints glyph bit rows into 32-bit images, one 16 x 32 cell at a time. Draw does the painting for
 * single pictures and sheets alike; its callers keep the cell inside the image.
 */
#include "cli/BlockPictures.h"

namespace {

void Draw(QImage& image, int left, int top, const GlyphRows& rows)
{
    for (int y = 0; y < 32; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + left;
        // Bit 0 is the leftmost pixel: a row of 0x0005 is black at x 0 and 2.
        for (int x = 0; x < 16; ++x)
            line[x] = (rows[y] >> x) & 1u ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
}

} // namespace

QImage BlockPictures::GlyphImage(const GlyphRows& rows)
{
    QImage image(16, 32, QImage::Format_RGB32);
    if (!image.isNull())
        Draw(image, 0, 0, rows);
    return image;
}

std::vector<GlyphRows> BlockPictures::GlyphsOf(const std::vector<Block>& blocks)
{
    std::vector<GlyphRows> glyphs;
    glyphs.reserve(blocks.size() * 2);
    for (const Block& block : blocks) {
        // Left goes first, so block 3 gives glyphs 6 and 7.
        glyphs.push_back(LeftRowsOf(block));
        glyphs.push_back(RightRowsOf(block));
    }
    return glyphs;
}

QImage BlockPictures::Sheet(const std::vector<GlyphRows>& glyphs, int columns)
{
    if (glyphs.empty() || columns < 1)
        return QImage();
    const qint64 count = qint64(glyphs.size());
    // Rounds up: 5 glyphs in 2 columns need (5 + 1) / 2 = 3 rows. The sum is 64-bit, so a huge
    // columns value cannot overflow before the limit test.
    const qint64 rows = (count + columns - 1) / columns;
    const qint64 width = qint64(columns) * 16, height = rows * 32;
    if (width > 1 << 20 || height > 1 << 20)
        return QImage();
    QImage sheet(int(width), int(height), QImage::Format_RGB32);
    if (sheet.isNull())
        return sheet;
    sheet.fill(qRgb(255, 255, 255));
    for (qint64 i = 0; i < count; ++i)
        Draw(sheet, int(i % columns) * 16, int(i / columns) * 32, glyphs[std::size_t(i)]);
    return sheet;
}
