// veltrin-data font and preview, run as users run them, on fonts that
// Debian installs. Bitmap fonts are the exact oracle: Terminus 16 x 32 as a
// console font (decoded here, independently of the program) and as a PCF
// font must give the same glyphs, each equal to the font's own bitmap.
// Outline fonts have no pixel oracle; their tests check properties that a
// wrong size, baseline, placement or threshold would break. Tests that need
// a font skip, naming the package, when it is not installed; the project's
// scripts/install-deps.sh installs them all.

#include "tests/cli/DataProcess.h"
#include "tests/font/FontFixtures.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

using namespace fontfixtures;

namespace {


const QString kConsoleFont = QStringLiteral("/usr/share/consolefonts/Lat15-Terminus32x16.psf.gz");
const QString kPcfFont = QStringLiteral("/usr/share/fonts/X11/misc/ter-u32n_iso-8859-1.pcf.gz");
const QString kDejaVuDir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// The glyphs of a data text, two per block of 32 "LONG %" lines, read here
// by hand: bit 2x of a row's long is the left glyph's pixel x, 2x + 1 the
// right glyph's.
std::vector<Rows> GlyphsOf(const QByteArray& text)
{
    std::vector<std::uint32_t> longs;
    for (const QByteArray& line : text.split('\n')) {
        const int at = line.indexOf("LONG %");
        if (at >= 0)
            longs.push_back(line.mid(at + 6).trimmed().replace("_", "").toUInt(nullptr, 2));
    }
    std::vector<Rows> glyphs;
    for (std::size_t k = 0; k + 32 <= longs.size(); k += 32) {
        Rows left{}, right{};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x) {
                left[std::size_t(y)] |= std::uint16_t(((longs[k + std::size_t(y)] >> (2 * x)) & 1u) << x);
                right[std::size_t(y)] |= std::uint16_t(((longs[k + std::size_t(y)] >> (2 * x + 1)) & 1u) << x);
            }
        glyphs.push_back(left);
        glyphs.push_back(right);
    }
    return glyphs;
}

bool IsBlank(const Rows& rows)
{
    return rows == Rows{};
}

// The first and last rows with ink, or (-1, -1).
std::pair<int, int> InkRows(const Rows& rows)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < 32; ++y)
        if (rows[std::size_t(y)]) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    return {top, bottom};
}

// The Terminus console font, decoded from its bytes: a version 2 header of
// eight little-endian words, 16 x 32 glyphs of two bytes a row (high bit
// leftmost), then for each glyph its characters in UTF-8 up to 0xFF, a
// sequence of combined characters after 0xFE. The map holds, for each
// character 0 to 255 the table lists, the bitmap of the first glyph listing it.
struct ConsoleFont {
    std::map<int, Rows> glyphOf;
    std::map<int, int> indexOf;
};

std::optional<ConsoleFont> DecodeConsoleFont(const QByteArray& bytes)
{
    const auto le32 = [&](int at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | std::uint8_t(bytes[at + i]);
        return v;
    };
    if (bytes.size() < 32 || le32(0) != 0x864ab572 || le32(28) != 16 || le32(24) != 32 || !(le32(12) & 1))
        return std::nullopt;
    const int header = int(le32(8)), count = int(le32(16)), size = int(le32(20));
    ConsoleFont font;
    int at = header + count * size;
    for (int g = 0; g < count; ++g) {
        const int end = bytes.indexOf(char(0xFF), at);
        if (end < 0)
            return std::nullopt;
        // Single characters come before the first 0xFE.
        QByteArray entry = bytes.mid(at, end - at);
        if (entry.indexOf(char(0xFE)) >= 0)
            entry = entry.left(entry.indexOf(char(0xFE)));
        for (const uint c : QString::fromUtf8(entry).toUcs4()) {
            if (c < 256 && !font.glyphOf.count(int(c))) {
                Rows rows{};
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 16; ++x)
                        if ((std::uint8_t(bytes[header + g * size + 2 * y + x / 8]) >> (7 - x % 8)) & 1u)
                            rows[std::size_t(y)] |= std::uint16_t(1u << x);
                font.glyphOf[int(c)] = rows;
                font.indexOf[int(c)] = g;
            }
        }
        at = end + 1;
    }
    return font;
}

QString Summary(const DataProcess& run)
{
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    return QString::fromUtf8(lines.last());
}

int BaselineOf(const DataProcess& run)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("baseline row (\\d+)")).match(Summary(run));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int SizeOf(const DataProcess& run)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("outline font at (\\d+) px")).match(Summary(run));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class TestFontCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void consoleFontIsItsOwnBitmaps();
    void pcfEqualsConsoleFont();
    void outlineProperties_data();
    void outlineProperties();
    void outlineSizeAndBaseline();
    void accentsFit();
    void roundTripThroughSheet_data();
    void roundTripThroughSheet();
    void bitmapFontSummary();
    void familyName();
    void previewOfImportedFont();

private:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    void RequireFile(const QString& path, const char* package);
    DataProcess Run(const QStringList& args);
    QTemporaryDir m_dir;
};

void TestFontCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestFontCommand::RequireFile(const QString& path, const char* package)
{
    if (!QFileInfo::exists(path))
        QSKIP(qPrintable(QStringLiteral("%1 is missing: the Debian package %2 is not installed "
                                        "(scripts/install-deps.sh installs it)")
                             .arg(path, QString::fromLatin1(package))));
}

DataProcess TestFontCommand::Run(const QStringList& args)
{
    return DataProcess::Run(args, m_dir.path());
}

void TestFontCommand::consoleFontIsItsOwnBitmaps()
{
    RequireFile(kConsoleFont, "console-setup-linux");
    const std::optional<ConsoleFont> font = DecodeConsoleFont(Gunzip(ReadFile(kConsoleFont)));
    QVERIFY(font);
    const DataProcess run = Run({"font", kConsoleFont, "--lf"});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    const std::vector<Rows> glyphs = GlyphsOf(run.out);
    QCOMPARE(glyphs.size(), std::size_t(256));
    int fromFont = 0;
    for (int c = 0; c < 256; ++c) {
        const auto it = font->glyphOf.find(c);
        const Rows want = it == font->glyphOf.end() ? Rows{} : it->second;
        fromFont += it != font->glyphOf.end();
        QVERIFY2(glyphs[std::size_t(c)] == want,
                 qPrintable(QStringLiteral("character %1:\n%2").arg(c).arg(Show(glyphs[std::size_t(c)]))));
    }
    QVERIFY(fromFont > 180);
    QVERIFY2(Summary(run).endsWith(QStringLiteral(": 256 characters in 128 blocks: %1 from the font, %2 blank "
                                                  "(%2 not in the font, 0 outside --chars), 0 clipped to 16x32")
                                       .arg(fromFont)
                                       .arg(256 - fromFont)),
             qPrintable(Summary(run)));
}

void TestFontCommand::pcfEqualsConsoleFont()
{
    RequireFile(kConsoleFont, "console-setup-linux");
    RequireFile(kPcfFont, "xfonts-terminus");
    const std::optional<ConsoleFont> font = DecodeConsoleFont(Gunzip(ReadFile(kConsoleFont)));
    QVERIFY(font);
    const DataProcess run = Run({"font", kPcfFont, "--lf"});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    QVERIFY2(Summary(run).contains("Terminus"), qPrintable(Summary(run)));
    const std::vector<Rows> glyphs = GlyphsOf(run.out);
    QCOMPARE(glyphs.size(), std::size_t(256));
    int same = 0;
    for (const auto& [c, rows] : font->glyphOf) {
        if (c == 0xAD) {
            // The console font shows the soft hyphen with the hyphen's glyph
            // (one entry of its table lists both); the PCF font draws its own.
            QCOMPARE(font->indexOf.at(0xAD), font->indexOf.at('-'));
            continue;
        }
        QVERIFY2(glyphs[std::size_t(c)] == rows, qPrintable(QStringLiteral("character %1: PCF\n%2console font\n%3")
                                                                 .arg(c)
                                                                 .arg(Show(glyphs[std::size_t(c)]), Show(rows))));
        ++same;
    }
    // Printable ASCII and Latin-1 but the soft hyphen.
    QCOMPARE(same, int(font->glyphOf.size()) - 1);
    QVERIFY(same >= 94 + 95);

    // The same face encoded for all of Unicode gives the same text.
    const QString unicode = QStringLiteral("/usr/share/fonts/X11/misc/ter-u32n_unicode.pcf.gz");
    RequireFile(unicode, "xfonts-terminus");
    const DataProcess wide = Run({"font", unicode, "--lf"});
    QCOMPARE(wide.status, 0);
    QCOMPARE(wide.out, run.out);
}

void TestFontCommand::outlineProperties_data()
{
    QTest::addColumn<QString>("font");
    QTest::newRow("DejaVu Sans") << kDejaVuDir + "DejaVuSans.ttf";
    QTest::newRow("DejaVu Sans Mono") << kDejaVuDir + "DejaVuSansMono.ttf";
    QTest::newRow("DejaVu Serif Bold") << kDejaVuDir + "DejaVuSerif-Bold.ttf";
}

void TestFontCommand::outlineProperties()
{
    QFETCH(QString, font);
    RequireFile(font, "fonts-dejavu-core");
    const DataProcess text = Run({"font", font, "--lf"});
    QVERIFY(text.finished);
    QCOMPARE(text.status, 0);
    const std::vector<Rows> glyphs = GlyphsOf(text.out);
    QCOMPARE(glyphs.size(), std::size_t(256));

    // The sheet holds nothing but black and white.
    const DataProcess sheet = Run({"font", font, "--sheet", "outline.png"});
    QCOMPARE(sheet.status, 0);
    const QImage picture(Path("outline.png"));
    QCOMPARE(picture.size(), QSize(16 * 16, 16 * 32));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y) & 0xFFFFFF;
            QVERIFY2(p == 0 || p == 0xFFFFFF, qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(p, 6, 16)));
        }

    // Letters have ink; spaces have none.
    for (const int c : {int('A'), int('a'), int('H'), int('x'), int('g'), int('0'), 0xC9, 0xE9})
        QVERIFY2(!IsBlank(glyphs[std::size_t(c)]), qPrintable(QStringLiteral("character %1 is blank").arg(c)));
    QVERIFY(IsBlank(glyphs[' ']));
    QVERIFY(IsBlank(glyphs[0xA0]));

    // One baseline: 'H', 'x', 'A' and 'z' stand on the row the summary
    // names; 'p' and 'g' reach below it and 'É' above 'E'.
    const int baseline = BaselineOf(text);
    QVERIFY2(baseline >= 20 && baseline <= 28, qPrintable(Summary(text)));
    for (const int c : {'H', 'x', 'A', 'z'})
        QCOMPARE(InkRows(glyphs[std::size_t(c)]).second, baseline);
    QVERIFY(InkRows(glyphs['p']).second > baseline);
    QVERIFY(InkRows(glyphs['g']).second > baseline);
    QVERIFY(InkRows(glyphs[0xC9]).first < InkRows(glyphs['E']).first);
    // Fitted to the cell by default: nothing is clipped, and the summary
    // says why the size is what it is.
    QVERIFY2(Summary(text).contains(", 0 clipped to 16x32"), qPrintable(Summary(text)));
    QVERIFY2(Summary(text).contains("(size: the largest at which the characters' ink fits 16x32; at "), qPrintable(Summary(text)));

    // By height, the full height is used: capitals reach the top third,
    // descenders the bottom rows.
    const DataProcess byHeight = Run({"font", font, "--lf", "--fit", "height"});
    QCOMPARE(byHeight.status, 0);
    const std::vector<Rows> tall = GlyphsOf(byHeight.out);
    QVERIFY(InkRows(tall['H']).first <= 8);
    QVERIFY(InkRows(tall['g']).second >= 28);
    QVERIFY(SizeOf(byHeight) >= SizeOf(text));
    QVERIFY2(Summary(byHeight).contains("(size: ascender and descender fill 32 rows)"), qPrintable(Summary(byHeight)));

    // Each glyph stays in its own cell: imported alone at the same size and
    // baseline it is the same, and the other character of its block stays
    // blank.
    const QString size = QString::number(SizeOf(text)), baselineRow = QString::number(baseline);
    for (const int c : {int('W'), int('@'), int('j'), int('M'), 0xC9, 0xFF}) {
        const DataProcess alone = Run({"font", font, "--lf", "--chars", QString::number(c), "--size", size, "--baseline", baselineRow});
        QCOMPARE(alone.status, 0);
        const std::vector<Rows> pair = GlyphsOf(alone.out);
        QCOMPARE(pair.size(), std::size_t(2));
        QCOMPARE(Show(pair[std::size_t(c % 2)]), Show(glyphs[std::size_t(c)]));
        QVERIFY(IsBlank(pair[std::size_t(1 - c % 2)]));
        QVERIFY2(Summary(alone).contains(": 2 characters in 1 block: 1 from the font, 1 blank (0 not in the font, 1 outside --chars)"),
                 qPrintable(Summary(alone)));
    }
}

void TestFontCommand::outlineSizeAndBaseline()
{
    const QString font = kDejaVuDir + "DejaVuSans.ttf";
    RequireFile(font, "fonts-dejavu-core");
    const DataProcess normal = Run({"font", font, "--lf", "--chars", "72,120"});
    const DataProcess small = Run({"font", font, "--lf", "--chars", "72,120", "--size", "14"});
    const DataProcess low = Run({"font", font, "--lf", "--chars", "72,120", "--baseline", "30"});
    for (const DataProcess* run : {&normal, &small, &low})
        QCOMPARE(run->status, 0);
    const std::vector<Rows> n = GlyphsOf(normal.out), s = GlyphsOf(small.out), l = GlyphsOf(low.out);
    // Blocks 36 ('H', 72) and 60 ('x', 120).
    QCOMPARE(n.size(), std::size_t(4));
    const auto height = [](const Rows& r) { return InkRows(r).second - InkRows(r).first + 1; };
    const int size = SizeOf(normal);
    QVERIFY2(size >= 20 && size <= 32, qPrintable(Summary(normal)));
    QCOMPARE(SizeOf(small), 14);
    // Glyph heights follow the size: 'H' at 14 pixels per em is 14 / size
    // of its height at the default, give or take a pixel of hinting.
    QVERIFY2(std::abs(height(s[0]) - height(n[0]) * 14.0 / size) <= 1.5,
             qPrintable(QStringLiteral("H: %1 rows at %2 px, %3 at 14 px").arg(height(n[0])).arg(size).arg(height(s[0]))));
    QVERIFY(std::abs(height(s[2]) - height(n[2]) * 14.0 / size) <= 1.5);
    QCOMPARE(InkRows(s[0]).second, BaselineOf(small));
    QCOMPARE(InkRows(s[2]).second, BaselineOf(small));
    // --baseline moves every glyph onto the row given, unchanged in shape.
    QCOMPARE(BaselineOf(low), 30);
    for (const int i : {0, 2}) {
        QCOMPARE(InkRows(l[std::size_t(i)]).second, 30);
        const int shift = 30 - BaselineOf(normal);
        Rows moved{};
        for (int y = 0; y + shift < 32; ++y)
            moved[std::size_t(y + shift)] = n[std::size_t(i)][std::size_t(y)];
        QCOMPARE(Show(l[std::size_t(i)]), Show(moved));
    }
}

void TestFontCommand::accentsFit()
{
    // The ascender is rounded up above the baseline: the accents of a
    // monospaced font's capitals stay whole at the default size.
    const QString font = kDejaVuDir + "DejaVuSansMono.ttf";
    RequireFile(font, "fonts-dejavu-core");
    const DataProcess run = Run({"font", font, "--chars", "192-221", "--lf"});
    QCOMPARE(run.status, 0);
    QVERIFY2(Summary(run).endsWith(": 30 characters in 15 blocks: 30 from the font, 0 blank (0 not in the font, 0 outside --chars), 0 clipped to 16x32"),
             qPrintable(Summary(run)));
    // And they stand on the baseline with the letters below them.
    const std::vector<Rows> glyphs = GlyphsOf(run.out);
    for (const int c : {194, 202, 212, 219})
        QCOMPARE(InkRows(glyphs[std::size_t(c - 192)]).second, BaselineOf(run));
}

void TestFontCommand::roundTripThroughSheet_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QSize>("sheetSize");
    QTest::newRow("outline, all 256") << kDejaVuDir + "DejaVuSans.ttf" << "0-255" << QSize(16 * 16, 16 * 32);
    // 64 to 71: 8 cells in one row.
    QTest::newRow("outline, 4 blocks") << kDejaVuDir + "DejaVuSansMono.ttf" << "65-70" << QSize(8 * 16, 32);
    // Blocks 24 to 28 and 32 to 45: 38 cells, which only 2 and 19 divide.
    QTest::newRow("outline, 19 blocks") << kDejaVuDir + "DejaVuSerif.ttf" << "48-57,65-90" << QSize(2 * 16, 19 * 32);
    QTest::newRow("outline, 6 blocks") << kDejaVuDir + "DejaVuSerif.ttf" << "100-111" << QSize(12 * 16, 32);
    QTest::newRow("outline, 17 blocks") << kDejaVuDir + "DejaVuSans-Bold.ttf" << "0-33" << QSize(2 * 16, 17 * 32);
    QTest::newRow("console font") << kConsoleFont << "32-126" << QSize(16 * 16, 6 * 32);
    QTest::newRow("PCF font") << kPcfFont << "0-255" << QSize(16 * 16, 16 * 32);
}

void TestFontCommand::roundTripThroughSheet()
{
    QFETCH(QString, font);
    QFETCH(QString, chars);
    QFETCH(QSize, sheetSize);
    RequireFile(font, font.contains("dejavu") ? "fonts-dejavu-core" : font.contains("misc") ? "xfonts-terminus" : "console-setup-linux");
    const DataProcess text = Run({"font", font, "--chars", chars, "-o", "font.txt"});
    QCOMPARE(text.status, 0);
    const DataProcess sheet = Run({"font", font, "--chars", chars, "--sheet", "font.png"});
    QCOMPARE(sheet.status, 0);
    QCOMPARE(QImage(Path("font.png")).size(), sheetSize);
    const DataProcess back = Run({"sheet", "font.png"});
    QCOMPARE(back.status, 0);
    QVERIFY(!back.out.isEmpty());
    QCOMPARE(back.out, ReadFile(Path("font.txt")));
}

void TestFontCommand::bitmapFontSummary()
{
    // The hand-made BDF font (FontFixtures.h): 'A', 'W' and 'g' in a 20-row
    // cell; 'W' is 20 pixels wide and loses 4 columns. The summary counts
    // every kind of glyph and names the clipped one.
    QVERIFY(WriteFile(Path("font.bdf.gz"), Gzip(Bdf())));
    const DataProcess run = Run({"font", "font.bdf.gz", "--chars", "65-90", "--lf"});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    QCOMPARE(GlyphsOf(run.out).size(), std::size_t(28));  // blocks 32 to 45
    QCOMPARE(run.err, QByteArray("veltrin-data: font.bdf.gz: Fixture Regular, bitmap font of 20x20 cells: "
                                 "28 characters in 14 blocks: 2 from the font, 26 blank (24 not in the font, "
                                 "2 outside --chars), 1 clipped to 16x32 (87)\n"));
}

void TestFontCommand::familyName()
{
    RequireFile(kDejaVuDir + "DejaVuSansMono.ttf", "fonts-dejavu-core");
    const DataProcess byFamily = Run({"font", "DejaVu Sans Mono", "--chars", "32-126"});
    QVERIFY(byFamily.finished);
    QCOMPARE(byFamily.status, 0);
    const QList<QByteArray> lines = byFamily.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], "veltrin-data: DejaVu Sans Mono: " + (kDejaVuDir + "DejaVuSansMono.ttf").toUtf8());
    const DataProcess byFile = Run({"font", kDejaVuDir + "DejaVuSansMono.ttf", "--chars", "32-126"});
    QCOMPARE(byFile.status, 0);
    QCOMPARE(byFamily.out, byFile.out);
    // A pattern with a style, and a generic family, resolve too.
    const DataProcess bold = Run({"font", "DejaVu Sans:bold", "--chars", "65"});
    QCOMPARE(bold.status, 0);
    QVERIFY2(bold.err.startsWith("veltrin-data: DejaVu Sans:bold: " + kDejaVuDir.toUtf8() + "DejaVuSans-Bold.ttf\n"), bold.err.constData());
    const DataProcess generic = Run({"font", "monospace", "--chars", "65"});
    QCOMPARE(generic.status, 0);
}

void TestFontCommand::previewOfImportedFont()
{
    RequireFile(kConsoleFont, "console-setup-linux");
    const std::optional<ConsoleFont> font = DecodeConsoleFont(Gunzip(ReadFile(kConsoleFont)));
    QVERIFY(font);
    QCOMPARE(Run({"font", kConsoleFont, "-o", "terminus.txt"}).status, 0);
    const QString text = QString::fromUtf8("Hé, 1!");
    const DataProcess run = Run({"preview", "terminus.txt", "--text", text, "-o", "preview.png", "--scale", "3"});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    const QImage picture(Path("preview.png"));
    const QList<uint> chars = text.toUcs4();
    QCOMPARE(picture.size(), QSize(int(chars.size()) * 16 * 3, 32 * 3));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int c = int(chars[x / 48]);
            const bool ink = font->glyphOf.count(c) && Ink(font->glyphOf.at(c), (x % 48) / 3, y / 3);
            QCOMPARE(picture.pixel(x, y) & 0xFFFFFF, ink ? 0u : 0xFFFFFFu);
        }
}

QTEST_GUILESS_MAIN(TestFontCommand)
#include "tst_fontcommand.moc"
