/*
 * Holds reference glyphs and the helpers that turn glyph images into text and back, so that tests
 * can compare drawings, pixels or data text. ImageFromRows makes an image of a drawing and RowsOf
 * draws an image again, reading a CImage through PictureOf. DataTextOf builds its lines by looking
 * up set pixels in the two digit tables through DigitsOf. Wherever pixels are read, only red,
 * green and blue all at 255 count as white; alpha is masked off.
 */
#include "tests/support/GlyphFixtures.h"

#include <QFile>

#include <utility>

namespace fixtures {

// The stem fills columns 4 and 5 of rows 4 to 24 and the foot reaches column 12, so a mirrored or
// upside-down copy compares as different.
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

// A COLORREF keeps red in its low byte, so 0x0000FF is red. FFFFFE and FEFFFF each miss white by
// one step in a single channel, red and blue.
const QList<ColourBit> kColourBits = {
    {"white FFFFFF", 0xFFFFFF, 0}, {"black 000000", 0x000000, 1}, {"FEFEFE", 0xFEFEFE, 1},     {"FFFFFE", 0xFFFFFE, 1},
    {"FEFFFF", 0xFEFFFF, 1},       {"grey C0C0C0", 0xC0C0C0, 1},  {"red 0000FF", 0x0000FF, 1},
};

// Indexed by column, so the order matters: without the underscores, the '1' of entry x is
// character 31 - 2x, such as 25 for x = 3.
const QStringList kLeftPixelDigits = {
    "00000000_00000000_00000000_00000001",  // left x = 0
    "00000000_00000000_00000000_00000100",  // left x = 1
    "00000000_00000000_00000000_00010000",  // left x = 2
    "00000000_00000000_00000000_01000000",  // left x = 3
    "00000000_00000000_00000001_00000000",  // left x = 4
    "00000000_00000000_00000100_00000000",  // left x = 5
    "00000000_00000000_00010000_00000000",  // left x = 6
    "00000000_00000000_01000000_00000000",  // left x = 7
    "00000000_00000001_00000000_00000000",  // left x = 8
    "00000000_00000100_00000000_00000000",  // left x = 9
    "00000000_00010000_00000000_00000000",  // left x = 10
    "00000000_01000000_00000000_00000000",  // left x = 11
    "00000001_00000000_00000000_00000000",  // left x = 12
    "00000100_00000000_00000000_00000000",  // left x = 13
    "00010000_00000000_00000000_00000000",  // left x = 14
    "01000000_00000000_00000000_00000000",  // left x = 15
};

const QStringList kRightPixelDigits = {
    "00000000_00000000_00000000_00000010",  // right x = 0
    "00000000_00000000_00000000_00001000",  // right x = 1
    "00000000_00000000_00000000_00100000",  // right x = 2
    "00000000_00000000_00000000_10000000",  // right x = 3
    "00000000_00000000_00000010_00000000",  // right x = 4
    "00000000_00000000_00001000_00000000",  // right x = 5
    "00000000_00000000_00100000_00000000",  // right x = 6
    "00000000_00000000_10000000_00000000",  // right x = 7
    "00000000_00000010_00000000_00000000",  // right x = 8
    "00000000_00001000_00000000_00000000",  // right x = 9
    "00000000_00100000_00000000_00000000",  // right x = 10
    "00000000_10000000_00000000_00000000",  // right x = 11
    "00000010_00000000_00000000_00000000",  // right x = 12
    "00001000_00000000_00000000_00000000",  // right x = 13
    "00100000_00000000_00000000_00000000",  // right x = 14
    "10000000_00000000_00000000_00000000",  // right x = 15
};

QString DigitsOf(const QString& line)
{
    // Without a '%', indexOf gives -1 and mid starts at 0, so a table entry passes whole; trimming
    // drops a data line's CR LF.
    QString digits = line.mid(line.indexOf(u'%') + 1).trimmed();
    digits.remove(u'_');
    return digits;
}

// Both glyphs must be at least 16 x 32, as the loops read that area unchecked.
QString DataTextOf(const QImage& left, const QImage& right)
{
    auto isSet = [](const QImage& glyph, int x, int y) { return (glyph.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; };
    QString text;
    for (int y = 0; y < 32; ++y) {
        QString digits(32, u'0');
        for (int x = 0; x < 16; ++x) {
            for (const auto& [glyph, places] :
                 {std::pair{&left, &kLeftPixelDigits}, std::pair{&right, &kRightPixelDigits}}) {
                if (!isSet(*glyph, x, y))
                    continue;
                // The place of the '1' comes from the table, not from arithmetic on x. Writing '1'
                // over '0' acts as the OR: column 0 set in both glyphs gives a line ending in 11.
                const QString alone = DigitsOf((*places)[x]);
                digits[alone.indexOf(u'1')] = u'1';
            }
        }
        text += QStringLiteral("        LONG %") + digits.mid(0, 8) + u'_' + digits.mid(8, 8) + u'_' + digits.mid(16, 8)
                + u'_' + digits.mid(24, 8) + QStringLiteral("\r\n");
    }
    return text;
}

QImage ImageFromRows(const QStringList& rows)
{
    QImage image(16, 32, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so short or missing rows are white only because of
    // this fill; rows and columns beyond 16 x 32 are ignored.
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
    return RowsOf(PictureOf(image));
}

// Follows the image's own size, and draws every colour but exact white as '#', so a grey pixel
// shows as ink.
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
    // The returned QImage shares its pixel data until one side is written to, which then detaches.
    return static_cast<const QImage&>(image);
}

QImage Solid(COLORREF colour)
{
    QImage bitmap(16, 32, QImage::Format_RGB32);
    // The channels are taken out one by one because COLORREF and QRgb order them differently:
    // 0x0000FF must become red, not blue.
    bitmap.fill(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    return bitmap;
}

void FillSolid(CImage& image, COLORREF colour)
{
    image.Destroy();
    image.Attach(Solid(colour));
}

bool SamePixels(const QImage& a, const QImage& b)
{
    // Equal sizes also keep the reads of b within its bounds.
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
    // Opened without QIODevice::Text, so the CR LF line ends arrive unchanged on every platform.
    QFile file(QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/builtin_pair.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WithLf(QString text)
{
    // Changes only its own by-value copy; a lone CR or LF stays as it is.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

}  // namespace fixtures
