/*
 * Builds small bitmap and outline fonts in memory, byte by byte, and offers helpers to compress
 * them, store them and look at rendered rows. The PSF builders take their pixels from a callback
 * and the BDF builder from ready glyph records, while the TrueType builder draws the same
 * rectangle for its glyphs and can spoil chosen ones. The results are plain byte arrays that can
 * go through Gzip or WriteFile. Those two helpers report failure by an empty array or false, not
 * by an exception.
 */
#include "tests/support/FontFixtures.h"

#include <algorithm>

#include <QFile>
#include <QProcess>

namespace fontfixtures {

namespace {

void PutLe32(QByteArray& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

QByteArray RunGzip(const QStringList& args, const QByteArray& input)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), args);
    if (!gzip.waitForStarted(10000))
        return QByteArray();
    // gzip reads standard input to its end, so it finishes only once the write channel is closed.
    // A failed start, a timeout, a crash and a non-zero exit code all give an empty array.
    gzip.write(input);
    gzip.closeWriteChannel();
    if (!gzip.waitForFinished(30000) || gzip.exitStatus() != QProcess::NormalExit || gzip.exitCode() != 0)
        return QByteArray();
    return gzip.readAllStandardOutput();
}

}  // namespace

QByteArray PatternRow(int glyph, int y, int bytesPerRow)
{
    QByteArray row;
    // The bytes depend only on the arguments, so expected rows can be computed again. Glyph 1, row
    // 2 starts with 37 + 22 + 0 + 2 = 61 (0x3D), then 61 + 101 = 162 (0xA2).
    for (int i = 0; i < bytesPerRow; ++i)
        row.append(char((glyph * 37 + y * 11 + i * 101 + (glyph * y) % 7) & 0xFF));
    return row;
}

QByteArray Psf1(int height, const RowBytes& rows, const std::vector<std::vector<std::uint16_t>>& table)
{
    QByteArray bytes;
    bytes.append(char(0x36)).append(char(0x04));
    // Mode bit 0x02 announces the Unicode table; the bit for 512 glyphs stays clear, hence the
    // fixed 256 below.
    bytes.append(char(table.empty() ? 0x00 : 0x02));
    bytes.append(char(height));
    for (int g = 0; g < 256; ++g)
        for (int y = 0; y < height; ++y)
            bytes.append(rows(g, y).left(1));
    if (!table.empty()) {
        for (int g = 0; g < 256; ++g) {
            if (std::size_t(g) < table.size())
                for (const std::uint16_t v : table[std::size_t(g)])
                    bytes.append(char(v & 0xFF)).append(char(v >> 8));
            // Readers find a glyph's entry by counting terminators, so glyphs past the end of the
            // table still get theirs.
            bytes.append(char(0xFF)).append(char(0xFF));
        }
    }
    return bytes;
}

QByteArray Psf2(int width, int height, int count, const RowBytes& rows, const std::vector<QByteArray>& table)
{
    // Rows are padded to whole bytes: a width of 12 takes 2.
    const int rowBytes = (width + 7) / 8;
    QByteArray bytes;
    bytes.append(char(0x72)).append(char(0xb5)).append(char(0x4a)).append(char(0x86));
    // Version 0, then the header size of 32 bytes, where the bitmaps begin, then the flag for a
    // Unicode table.
    PutLe32(bytes, 0);
    PutLe32(bytes, 32);
    PutLe32(bytes, table.empty() ? 0 : 1);
    PutLe32(bytes, std::uint32_t(count));
    PutLe32(bytes, std::uint32_t(rowBytes * height));
    PutLe32(bytes, std::uint32_t(height));
    PutLe32(bytes, std::uint32_t(width));
    // Cutting or zero-filling each row keeps a glyph at exactly the rowBytes * height bytes stated
    // in the header.
    for (int g = 0; g < count; ++g)
        for (int y = 0; y < height; ++y)
            bytes.append(rows(g, y).left(rowBytes).leftJustified(rowBytes, '\0'));
    if (!table.empty()) {
        for (int g = 0; g < count; ++g) {
            if (std::size_t(g) < table.size())
                bytes.append(table[std::size_t(g)]);
            // 0xFF cannot occur in UTF-8, so it ends the entry unambiguously. The entry itself is
            // copied as given.
            bytes.append(char(0xFF));
        }
    }
    return bytes;
}

QByteArray BdfFont(const QByteArray& registry, const QByteArray& encoding, int ascent, int descent,
                   const std::vector<BdfGlyph>& glyphs)
{
    // Starts at 1 so that a font without glyphs still has a bounding box; otherwise it covers the
    // widest bitmap or advance.
    int width = 1;
    for (const BdfGlyph& g : glyphs)
        width = std::max({width, g.width, g.advance});
    QByteArray bdf = "STARTFONT 2.1\nFONT -misc-fixture-medium-r-normal--" + QByteArray::number(ascent + descent)
                     + "-200-75-75-p-80-" + registry.toLower() + "-" + encoding.toLower() + "\n";
    bdf += "SIZE " + QByteArray::number(ascent + descent) + " 75 75\n";
    // The minus sign is written here, so descent is passed as a positive number: 4 becomes "-4".
    bdf += "FONTBOUNDINGBOX " + QByteArray::number(width) + " " + QByteArray::number(ascent + descent) + " 0 -"
           + QByteArray::number(descent) + "\n";
    bdf += "STARTPROPERTIES 5\nFAMILY_NAME \"Fixture\"\nFONT_ASCENT " + QByteArray::number(ascent) + "\nFONT_DESCENT "
           + QByteArray::number(descent) + "\nCHARSET_REGISTRY \"" + registry + "\"\nCHARSET_ENCODING \"" + encoding
           + "\"\nENDPROPERTIES\n";
    bdf += "CHARS " + QByteArray::number(qsizetype(glyphs.size())) + "\n";
    for (const BdfGlyph& g : glyphs) {
        bdf += "STARTCHAR c" + QByteArray::number(g.code) + "\nENCODING " + QByteArray::number(g.code)
               + "\nSWIDTH 500 0\nDWIDTH " + QByteArray::number(g.advance) + " 0\nBBX " + QByteArray::number(g.width)
               + " " + QByteArray::number(g.height) + " " + QByteArray::number(g.xOffset) + " "
               + QByteArray::number(g.yOffset) + "\nBITMAP\n";
        // Rows are copied as text, so they must already be hex digits padded to whole bytes, one
        // row per line of the BBX height.
        for (const QByteArray& row : g.rows)
            bdf += row + "\n";
        bdf += "ENDCHAR\n";
    }
    return bdf + "ENDFONT\n";
}

namespace {

// Masking keeps the low 16 bits, so negative values come out in two's complement: -400 becomes FE
// 70.
void Be16(QByteArray& b, int v)
{
    b += char((v >> 8) & 0xFF);
    b += char(v & 0xFF);
}

void Be32(QByteArray& b, std::uint32_t v)
{
    Be16(b, int(v >> 16));
    Be16(b, int(v & 0xFFFF));
}

// Sums the table as big-endian 32-bit words, wrapping on overflow as the format requires. The
// argument is a copy, so the zero padding does not change the caller's table.
std::uint32_t CheckSum(QByteArray table)
{
    while (table.size() % 4)
        table += '\0';
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4)
        sum += std::uint32_t(std::uint8_t(table[i])) << 24 | std::uint32_t(std::uint8_t(table[i + 1])) << 16
               | std::uint32_t(std::uint8_t(table[i + 2])) << 8 | std::uint32_t(std::uint8_t(table[i + 3]));
    return sum;
}

}  // namespace

// Builds the tables first, then a directory that points at them. Entries of broken are glyph
// numbers from 1 to count; 0 has no effect. A glyph record takes 34 bytes, or 17 units in loca, so
// the 16-bit offsets hold up to 3855 glyphs.
QByteArray TrueType(int count, const std::vector<int>& broken)
{
    const int glyphs = count + 1;  // glyph 0 is the empty .notdef
    QByteArray head;
    Be32(head, 0x00010000);
    Be32(head, 0x00010000);
    Be32(head, 0);  // checksum adjustment
    Be32(head, 0x5F0F3CF5);  // magic
    Be16(head, 0x000B);  // baseline at y 0, left side bearing at x 0, integer sizes
    Be16(head, 1000);  // units per em
    head += QByteArray(16, '\0');  // created, modified
    Be16(head, 50), Be16(head, 0), Be16(head, 450), Be16(head, 700);
    // The fourth value, 0, selects short loca entries, which hold offsets divided by two.
    Be16(head, 0), Be16(head, 8), Be16(head, 2), Be16(head, 0), Be16(head, 0);

    QByteArray hhea;
    Be32(hhea, 0x00010000);
    Be16(hhea, 800), Be16(hhea, -200 & 0xFFFF), Be16(hhea, 0), Be16(hhea, 500);
    Be16(hhea, 50), Be16(hhea, 50), Be16(hhea, 450), Be16(hhea, 1), Be16(hhea, 0), Be16(hhea, 0);
    hhea += QByteArray(8, '\0');
    // The metric count equals the glyph count, so hmtx needs a full advance and bearing pair for
    // each glyph.
    Be16(hhea, 0), Be16(hhea, glyphs);

    QByteArray maxp;
    Be32(maxp, 0x00010000);
    Be16(maxp, glyphs);
    Be16(maxp, 4), Be16(maxp, 1);
    for (int i = 0; i < 3; ++i)
        Be16(maxp, i == 2 ? 2 : 0);  // composite points and contours, zones
    for (int i = 0; i < 8; ++i)
        Be16(maxp, 0);

    QByteArray hmtx;
    for (int g = 0; g < glyphs; ++g)
        Be16(hmtx, 500), Be16(hmtx, g == 0 ? 0 : 50);

    QByteArray glyf, loca;
    for (int g = 0; g < glyphs; ++g) {
        // Equal neighbouring offsets mean an empty glyph: glyphs 0 and 1 both start at 0, glyph 2
        // at 17.
        Be16(loca, int(glyf.size() / 2));
        if (g == 0)
            continue;
        const bool bad = std::find(broken.begin(), broken.end(), g) != broken.end();
        Be16(glyf, 1);
        Be16(glyf, 50), Be16(glyf, 0), Be16(glyf, 450), Be16(glyf, 700);
        // Index 3 means 4 points. 9999 promises 10000 where the record holds 4, so that glyph is
        // malformed while offsets and checksums stay consistent.
        Be16(glyf, bad ? 9999 : 3);  // the last point of the contour
        Be16(glyf, 0);  // no instructions
        glyf += QByteArray(4, '\x01');  // on the curve, 16-bit coordinates
        // Coordinates are stored as steps from the previous point: x runs 50, 450, 450, 50 and y
        // runs 0, 0, 700, 700, the rectangle given as the bounds above.
        for (const int dx : {50, 400, 0, -400})
            Be16(glyf, dx & 0xFFFF);
        for (const int dy : {0, 0, 700, 0})
            Be16(glyf, dy & 0xFFFF);
    }
    // One entry more than there are glyphs marks where the last one ends.
    Be16(loca, int(glyf.size() / 2));

    // A format 4 map: one segment 65 .. 64 + count to glyphs 1 .. count,
    // and the closing one.
    QByteArray cmap;
    Be16(cmap, 0), Be16(cmap, 1), Be16(cmap, 3), Be16(cmap, 1), Be32(cmap, 12);
    Be16(cmap, 4), Be16(cmap, 32), Be16(cmap, 0);
    Be16(cmap, 4), Be16(cmap, 4), Be16(cmap, 1), Be16(cmap, 0);
    Be16(cmap, 64 + count), Be16(cmap, 0xFFFF), Be16(cmap, 0);
    Be16(cmap, 65), Be16(cmap, 0xFFFF);
    // The delta is added modulo 65536: 65 - 64 gives glyph 1, and 0xFFFF + 1 wraps to glyph 0.
    Be16(cmap, (1 - 65) & 0xFFFF), Be16(cmap, 1);
    Be16(cmap, 0), Be16(cmap, 0);

    QByteArray name;
    Be16(name, 0), Be16(name, 0), Be16(name, 6);
    QByteArray post;
    // Version 3 carries no glyph names, so the 32-byte header is the whole table.
    Be32(post, 0x00030000);
    post += QByteArray(28, '\0');

    // Kept in tag order, since readers may search the directory by bisection.
    const std::vector<std::pair<QByteArray, QByteArray>> tables = {
        {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx},
        {"loca", loca}, {"maxp", maxp}, {"name", name}, {"post", post},
    };
    QByteArray font;
    Be32(font, 0x00010000);
    // Search values for 9 tables: 128 is 16 times 8, the largest power of two that fits, 3 is its
    // exponent, and 144 - 128 leaves 16.
    Be16(font, int(tables.size())), Be16(font, 128), Be16(font, 3), Be16(font, int(tables.size()) * 16 - 128);
    // Table data begins after the directory, at 12 + 16 * 9 = 156.
    std::uint32_t offset = std::uint32_t(12 + 16 * tables.size());
    QByteArray data;
    for (const auto& [tag, table] : tables) {
        font += tag;
        Be32(font, CheckSum(table));
        Be32(font, offset + std::uint32_t(data.size()));
        // The length excludes the padding added below, which starts the next table on a multiple
        // of 4.
        Be32(font, std::uint32_t(table.size()));
        data += table;
        while (data.size() % 4)
            data += '\0';
    }
    return font + data;
}

QByteArray Bdf()
{
    // The three glyphs differ in shape on purpose of layout: g reaches 3 rows below the baseline,
    // and W is 20 pixels wide, so its rows take 3 bytes with 4 padding bits.
    return QByteArrayLiteral("STARTFONT 2.1\n"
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
    // With -n no name or time goes into the header, so it does not vary with the time of the run.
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
    // A file that cannot be opened and an empty one give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Ink(const Rows& rows, int x, int y)
{
    // Bit 0 is the leftmost pixel: a row of 0x0005 has ink at x 0 and 2.
    return (rows[std::size_t(y)] >> x) & 1u;
}

QString Show(const Rows& rows)
{
    QString s;
    // Prints a fixed cell of 16 by 32, so rows must hold at least 32 entries.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x)
            s += Ink(rows, x, y) ? u'#' : u'.';
        s += u'\n';
    }
    return s;
}

}  // namespace fontfixtures
