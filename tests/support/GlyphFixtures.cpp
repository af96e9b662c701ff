#include "tests/support/GlyphFixtures.h"

#include "glyph/BitRule.h"

#include <QFile>

namespace fixtures {

const QStringList kFramedL = {
    "################", "#..............#", "#..............#", "#..............#", "#...##.........#",
    "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#",
    "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#",
    "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#", "#...##.........#",
    "#...##.........#", "#...##.........#", "#...##.........#", "#...#########..#", "#...#########..#",
    "#..............#", "#..............#", "#..............#", "#..............#", "#..............#",
    "#..............#", "################",
};

const QStringList kFramedR = {
    "################", "#..............#", "#..............#", "#..............#", "#...#####......#",
    "#...######.....#", "#...##...##....#", "#...##....##...#", "#...##....##...#", "#...##.....##..#",
    "#...##.....##..#", "#...##.....##..#", "#...##....##...#", "#...##...###...#", "#...##..##.....#",
    "#...#####......#", "#...######.....#", "#...##...##....#", "#...##...##....#", "#...##....#....#",
    "#...##....##...#", "#...##....##...#", "#...##.....##..#", "#...##.....##..#", "#...##.....##..#",
    "#..............#", "#..............#", "#..............#", "#..............#", "#..............#",
    "#..............#", "################",
};

QImage ImageFromRows(const QStringList& rows)
{
    QImage image(16, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 32 && y < rows.size(); ++y) {
        for (int x = 0; x < 16 && x < rows[y].size(); ++x) {
            if (rows[y][x] == u'#')
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return image;
}

QStringList RowsOf(const CImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.GetHeight(); ++y) {
        QString row;
        for (int x = 0; x < image.GetWidth(); ++x)
            row += IsSetPixel(image.GetPixel(x, y)) ? u'#' : u'.';
        rows << row;
    }
    return rows;
}

QStringList RowsOf(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x)
            row += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? u'.' : u'#';
        rows << row;
    }
    return rows;
}

QImage PictureOf(const CImage& image)
{
    return static_cast<const QImage&>(image);
}

void FillSolid(CImage& image, COLORREF colour)
{
    QImage bitmap(16, 32, QImage::Format_RGB32);
    bitmap.fill(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    image.Destroy();
    image.Attach(bitmap);
}

bool SamePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

QByteArray BuiltinPairText()
{
    QFile file(QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/builtin_pair.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WithLf(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace fixtures
