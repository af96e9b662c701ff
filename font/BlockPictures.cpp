#include "font/BlockPictures.h"

#include <algorithm>

namespace {

void Draw(QImage& image, int left, int top, const GlyphRows& rows)
{
    for (int y = 0; y < 32; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + left;
        for (int x = 0; x < 16; ++x)
            line[x] = (rows[y] >> x) & 1u ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
}

// Reverses the order of the 8 bits of a byte.
uchar Reversed(uchar b)
{
    b = uchar((b & 0xF0u) >> 4 | (b & 0x0Fu) << 4);
    b = uchar((b & 0xCCu) >> 2 | (b & 0x33u) << 2);
    return uchar((b & 0xAAu) >> 1 | (b & 0x55u) << 1);
}

// Draws a glyph into a one-bit sheet (index 1 black, most significant bit
// first) at a cell whose left edge is a multiple of 16 pixels: each row is
// two whole bytes.
void DrawMono(QImage& sheet, int left, int top, const GlyphRows& rows)
{
    for (int y = 0; y < 32; ++y) {
        uchar* bytes = sheet.scanLine(top + y) + left / 8;
        bytes[0] = Reversed(uchar(rows[std::size_t(y)] & 0xFFu));
        bytes[1] = Reversed(uchar(rows[std::size_t(y)] >> 8));
    }
}

}  // namespace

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
        glyphs.push_back(LeftRowsOf(block));
        glyphs.push_back(RightRowsOf(block));
    }
    return glyphs;
}

qint64 BlockPictures::MaxSheetGlyphs(int columns)
{
    if (columns < 1 || 16LL * columns > kMaxSheetSide)
        return 0;
    const qint64 rows = std::min(kMaxSheetSide / 32, kMaxSheetPixels / (16LL * 32 * columns));
    return rows * columns;
}

QImage BlockPictures::Sheet(const std::vector<GlyphRows>& glyphs, int columns)
{
    const qint64 count = qint64(glyphs.size());
    if (count == 0 || count > MaxSheetGlyphs(columns))
        return QImage();
    const qint64 rows = (count + columns - 1) / columns;
    // One bit a pixel: the largest sheet takes 32 MB instead of 1 GB.
    QImage sheet(columns * 16, int(rows * 32), QImage::Format_Mono);
    if (sheet.isNull())
        return sheet;
    sheet.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    sheet.fill(0);
    for (qint64 i = 0; i < count; ++i)
        DrawMono(sheet, int(i % columns) * 16, int(i / columns) * 32, glyphs[std::size_t(i)]);
    return sheet;
}

int BlockPictures::FillingColumns(qint64 count)
{
    for (int columns = 16; columns > 1; --columns) {
        if (count % columns == 0)
            return columns;
    }
    return 1;
}
