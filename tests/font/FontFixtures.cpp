/*
 * Builds small bitmap fonts in memory as PSF1, PSF2 and BDF bytes, so that tests need no font
 * files on disk. The PSF builders ask a callback for the bytes of each glyph row, glyph by glyph
 * and top row first, and append a Unicode table only when one is given. The results can go through
 * the external gzip program or to a file, and decoded rows can be drawn as text. No state is kept
 * between calls.
 */
#include "tests/font/FontFixtures.h"

#include <algorithm>

#include <QFile>
#include <QProcess>

namespace fontfixtures {

namespace {

// Low byte first whatever the host's byte order: 0x00000120 becomes 20 01 00 00.
void PutLe32(QByteArray& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// A failed start, a timeout, a crash and a non-zero exit code all give an empty array, so callers
// test for emptiness.
QByteArray RunGzip(const QStringList& args, const QByteArray& input)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), args);
    if (!gzip.waitForStarted(10000))
        return QByteArray();
    gzip.write(input);
    // gzip reads to end of input; with the channel left open it would keep waiting and the wait
    // below would time out.
    gzip.closeWriteChannel();
    if (!gzip.waitForFinished(30000) || gzip.exitStatus() != QProcess::NormalExit || gzip.exitCode() != 0)
        return QByteArray();
    return gzip.readAllStandardOutput();
}

} // namespace

// Glyph, row and byte index all enter the value, so misplaced rows tend to show up. Glyph 2, row
// 3, byte 1 gives 74 + 33 + 101 + 6 = 214, or 0xD6.
QByteArray PatternRow(int glyph, int y, int bytesPerRow)
{
    QByteArray row;
    for (int i = 0; i < bytesPerRow; ++i)
        row.append(char((glyph * 37 + y * 11 + i * 101 + (glyph * y) % 7) & 0xFF));
    return row;
}

// Glyphs are 8 pixels wide and there are 256 of them; height must fit the single header byte.
QByteArray Psf1(int height, const RowBytes& rows, const std::vector<std::vector<std::uint16_t>>& table)
{
    QByteArray bytes;
    bytes.append(char(0x36)).append(char(0x04));
    bytes.append(char(table.empty() ? 0x00 : 0x02));
    bytes.append(char(height));
    // Longer rows are cut to one byte but empty ones are not padded, so the callback must supply
    // at least one byte or later rows shift.
    for (int g = 0; g < 256; ++g)
        for (int y = 0; y < height; ++y)
            bytes.append(rows(g, y).left(1));
    if (!table.empty()) {
        for (int g = 0; g < 256; ++g) {
            if (std::size_t(g) < table.size())
                for (const std::uint16_t v : table[std::size_t(g)])
                    bytes.append(char(v & 0xFF)).append(char(v >> 8));
            // Written even for a glyph without table entries, since readers match lists to glyphs
            // by counting terminators.
            bytes.append(char(0xFF)).append(char(0xFF));
        }
    }
    return bytes;
}

QByteArray Psf2(int width, int height, int count, const RowBytes& rows, const std::vector<QByteArray>& table)
{
    // Rounds up to whole bytes: width 12 takes 2.
    const int rowBytes = (width + 7) / 8;
    QByteArray bytes;
    bytes.append(char(0x72)).append(char(0xb5)).append(char(0x4a)).append(char(0x86));
    PutLe32(bytes, 0);
    // Header length: the 4 magic bytes and seven 32-bit fields.
    PutLe32(bytes, 32);
    PutLe32(bytes, table.empty() ? 0 : 1);
    PutLe32(bytes, std::uint32_t(count));
    PutLe32(bytes, std::uint32_t(rowBytes * height));
    PutLe32(bytes, std::uint32_t(height));
    PutLe32(bytes, std::uint32_t(width));
    for (int g = 0; g < count; ++g)
        for (int y = 0; y < height; ++y)
            bytes.append(rows(g, y).left(rowBytes).leftJustified(rowBytes, '\0'));
    if (!table.empty()) {
        for (int g = 0; g < count; ++g) {
            if (std::size_t(g) < table.size())
                bytes.append(table[std::size_t(g)]);
            // FF never occurs in UTF-8, so it can end a glyph's sequences.
            bytes.append(char(0xFF));
        }
    }
    return bytes;
}

QByteArray BdfFont(const QByteArray& registry, const QByteArray& encoding, int ascent, int descent,
                   const std::vector<BdfGlyph>& glyphs)
{
    // Starting at 1 keeps the bounding box valid when there are no glyphs.
    int width = 1;
    for (const BdfGlyph& g : glyphs)
        width = std::max({width, g.width, g.advance});
    QByteArray bdf = "STARTFONT 2.1\nFONT -misc-fixture-medium-r-normal--" + QByteArray::number(ascent + descent)
                     + "-200-75-75-p-80-" + registry.toLower() + "-" + encoding.toLower() + "\n";
    bdf += "SIZE " + QByteArray::number(ascent + descent) + " 75 75\n";
    // The minus sign is literal, so descent must be zero or positive.
    bdf += "FONTBOUNDINGBOX " + QByteArray::number(width) + " " + QByteArray::number(ascent + descent) + " 0 -"
           + QByteArray::number(descent) + "\n";
    bdf += "STARTPROPERTIES 5\nFAMILY_NAME \"Fixture\"\nFONT_ASCENT " + QByteArray::number(ascent)
           + "\nFONT_DESCENT " + QByteArray::number(descent) + "\nCHARSET_REGISTRY \"" + registry
           + "\"\nCHARSET_ENCODING \"" + encoding + "\"\nENDPROPERTIES\n";
    bdf += "CHARS " + QByteArray::number(qsizetype(glyphs.size())) + "\n";
    for (const BdfGlyph& g : glyphs) {
        bdf += "STARTCHAR c" + QByteArray::number(g.code) + "\nENCODING " + QByteArray::number(g.code)
               + "\nSWIDTH 500 0\nDWIDTH " + QByteArray::number(g.advance) + " 0\nBBX " + QByteArray::number(g.width)
               + " " + QByteArray::number(g.height) + " " + QByteArray::number(g.xOffset) + " "
               + QByteArray::number(g.yOffset) + "\nBITMAP\n";
        // Rows are already hex text and must match the glyph's height and width.
        for (const QByteArray& row : g.rows)
            bdf += row + "\n";
        bdf += "ENDCHAR\n";
    }
    return bdf + "ENDFONT\n";
}

// The glyphs cover three cases: A stands on the baseline, g reaches 3 rows below it, and W is 20
// pixels wide, so its rows take 3 bytes with 4 padding bits.
QByteArray Bdf()
{
    return QByteArrayLiteral(
        "STARTFONT 2.1\n"
        "FONT -misc-fixture-medium-r-normal--20-200-75-75-p-80-iso10646-1\n"
        "SIZE 20 75 75\n"
        "FONTBOUNDINGBOX 20 20 0 -4\n"
        "STARTPROPERTIES 5\n"
        "FAMILY_NAME \"Fixture\"\n"
        "FONT_ASCENT 16\n"
        "FONT_DESCENT 4\n"
        "CHARSET_REGISTRY \"ISO10646\"\n"
        "CHARSET_ENCODING \"1\"\n"
        "ENDPROPERTIES\n"
        "CHARS 3\n"
        "STARTCHAR A\nENCODING 65\nSWIDTH 400 0\nDWIDTH 8 0\nBBX 6 8 1 0\nBITMAP\n"
        "FC\n84\n84\nFC\n84\n84\n84\n84\nENDCHAR\n"
        "STARTCHAR g\nENCODING 103\nSWIDTH 400 0\nDWIDTH 8 0\nBBX 5 6 1 -3\nBITMAP\n"
        "F8\nF8\nF8\nF8\nF8\nF8\nENDCHAR\n"
        "STARTCHAR W\nENCODING 87\nSWIDTH 1000 0\nDWIDTH 20 0\nBBX 20 4 0 2\nBITMAP\n"
        "FFFFF0\nFFFFF0\nFFFFF0\nFFFFF0\nENDCHAR\n"
        "ENDFONT\n");
}

QByteArray Gzip(const QByteArray& bytes)
{
    // Without -n the header could carry a timestamp and equal input could give different bytes.
    return RunGzip({QStringLiteral("-c"), QStringLiteral("-n")}, bytes);
}

QByteArray Gunzip(const QByteArray& bytes)
{
    return RunGzip({QStringLiteral("-d"), QStringLiteral("-c")}, bytes);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lowest bit is the leftmost pixel: row 0x0005 has ink at x 0 and 2.
bool Ink(const Rows& rows, int x, int y)
{
    return (rows[std::size_t(y)] >> x) & 1u;
}

QString Show(const Rows& rows)
{
    QString s;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x)
            s += Ink(rows, x, y) ? u'#' : u'.';
        s += u'\n';
    }
    return s;
}

} // namespace fontfixtures
