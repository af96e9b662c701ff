// veltrin-data font and preview, run as users run them, on fonts that
// Debian installs. Bitmap fonts are the exact oracle: Terminus 16 x 32 as a
// console font (decoded here, independently of the program) and as a PCF
// font must give the same glyphs, each equal to the font's own bitmap.
// Outline fonts have no pixel oracle; their tests check properties that a
// wrong size, baseline, placement or threshold would break. Tests that need
// a font skip, naming the package, when it is not installed; the project's
// scripts/install-deps.sh installs them all.

#include "tests/cli/DataProcess.h"
#include "tests/support/FontFixtures.h"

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
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("outline font at (\\d+) px")).match(Summary(run));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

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
    void fitsTheCell_data();
    void fitsTheCell();
    void remapAndMerge();
    void otherCharacterSets();
    void environmentChangesNothing();
    void collectionFaces();
    void absurdMetrics();
    void renderingOptions();
    void previewOfPartialImport();
    void unpackRoundTrip_data();
    void unpackRoundTrip();
    void bitmapCellOfOtb();
    void accentsAboveTheAscent();
    void unreadableGlyphsSummary();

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
            QVERIFY2(p == 0 || p == 0xFFFFFF,
                     qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(p, 6, 16)));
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
    QVERIFY2(Summary(text).contains("(size: the largest at which the characters' ink fits 16x32; at "),
             qPrintable(Summary(text)));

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
        const DataProcess alone =
            Run({"font", font, "--lf", "--chars", QString::number(c), "--size", size, "--baseline", baselineRow});
        QCOMPARE(alone.status, 0);
        const std::vector<Rows> pair = GlyphsOf(alone.out);
        QCOMPARE(pair.size(), std::size_t(2));
        QCOMPARE(Show(pair[std::size_t(c % 2)]), Show(glyphs[std::size_t(c)]));
        QVERIFY(IsBlank(pair[std::size_t(1 - c % 2)]));
        QVERIFY2(Summary(alone).contains(
                     ": 2 characters in 1 block: 1 from the font, 1 blank (0 not in the font, 1 outside --chars)"),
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
    // Blocks 36 ('H', 72) to 60 ('x', 120), those between blank: 'H' is
    // glyph 0, 'x' glyph 48.
    QCOMPARE(n.size(), std::size_t(50));
    constexpr std::size_t x = 48;
    const auto height = [](const Rows& r) { return InkRows(r).second - InkRows(r).first + 1; };
    const int size = SizeOf(normal);
    QVERIFY2(size >= 20 && size <= 32, qPrintable(Summary(normal)));
    QCOMPARE(SizeOf(small), 14);
    // Glyph heights follow the size: 'H' at 14 pixels per em is 14 / size
    // of its height at the default, give or take a pixel of hinting.
    QVERIFY2(std::abs(height(s[0]) - height(n[0]) * 14.0 / size) <= 1.5,
             qPrintable(
                 QStringLiteral("H: %1 rows at %2 px, %3 at 14 px").arg(height(n[0])).arg(size).arg(height(s[0]))));
    QVERIFY(std::abs(height(s[x]) - height(n[x]) * 14.0 / size) <= 1.5);
    QCOMPARE(InkRows(s[0]).second, BaselineOf(small));
    QCOMPARE(InkRows(s[x]).second, BaselineOf(small));
    // --baseline moves every glyph onto the row given, unchanged in shape.
    QCOMPARE(BaselineOf(low), 30);
    for (const std::size_t i : {std::size_t(0), x}) {
        QCOMPARE(InkRows(l[i]).second, 30);
        const int shift = 30 - BaselineOf(normal);
        Rows moved{};
        for (int y = 0; y + shift < 32; ++y)
            moved[std::size_t(y + shift)] = n[i][std::size_t(y)];
        QCOMPARE(Show(l[i]), Show(moved));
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
    QVERIFY2(Summary(run).endsWith(": 30 characters in 15 blocks: 30 from the font, 0 blank (0 not in the font, 0 "
                                   "outside --chars), 0 clipped to 16x32"),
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
    QTest::newRow("outline, all 256") << kDejaVuDir + "DejaVuSans.ttf"
                                      << "0-255" << QSize(16 * 16, 16 * 32);
    // 64 to 71: 8 cells in one row.
    QTest::newRow("outline, 4 blocks") << kDejaVuDir + "DejaVuSansMono.ttf"
                                       << "65-70" << QSize(8 * 16, 32);
    // Blocks 24 to 28 and 32 to 45, and 29 to 31 between them blank: 44
    // cells, 11 across and 4 down.
    QTest::newRow("outline, 22 blocks with a gap") << kDejaVuDir + "DejaVuSerif.ttf"
                                                   << "48-57,65-90" << QSize(11 * 16, 4 * 32);
    QTest::newRow("outline, 6 blocks") << kDejaVuDir + "DejaVuSerif.ttf"
                                       << "100-111" << QSize(12 * 16, 32);
    QTest::newRow("outline, 17 blocks") << kDejaVuDir + "DejaVuSans-Bold.ttf"
                                        << "0-33" << QSize(2 * 16, 17 * 32);
    QTest::newRow("console font") << kConsoleFont << "32-126" << QSize(16 * 16, 6 * 32);
    QTest::newRow("PCF font") << kPcfFont << "0-255" << QSize(16 * 16, 16 * 32);
}

void TestFontCommand::roundTripThroughSheet()
{
    QFETCH(QString, font);
    QFETCH(QString, chars);
    QFETCH(QSize, sheetSize);
    RequireFile(font, font.contains("dejavu") ? "fonts-dejavu-core"
                      : font.contains("misc") ? "xfonts-terminus"
                                              : "console-setup-linux");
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
    QVERIFY2(bold.err.startsWith("veltrin-data: DejaVu Sans:bold: " + kDejaVuDir.toUtf8() + "DejaVuSans-Bold.ttf\n"),
             bold.err.constData());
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

namespace {

std::uint32_t Be32(const QByteArray& b, qsizetype at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16
           | std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

void PutBe32(QByteArray& b, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

// Where the table of a TrueType font starts, or -1.
qsizetype TableOffset(const QByteArray& font, const char* tag)
{
    const int tables = (std::uint8_t(font[4]) << 8) | std::uint8_t(font[5]);
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * i;
        if (font.mid(record, 4) == tag)
            return qsizetype(Be32(font, record + 8));
    }
    return -1;
}

// A TrueType collection of the fonts, as the format lays it out: "ttcf",
// version 1.0, the number of fonts and the offset of each font's table
// directory, whose table offsets count from the start of the file.
QByteArray Collection(const QList<QByteArray>& fonts)
{
    QByteArray ttc("ttcf\x00\x01\x00\x00", 8);
    ttc += QByteArray(4 + 4 * fonts.size(), '\0');
    PutBe32(ttc, 8, std::uint32_t(fonts.size()));
    for (int f = 0; f < fonts.size(); ++f) {
        while (ttc.size() % 4)
            ttc += '\0';
        const std::uint32_t base = std::uint32_t(ttc.size());
        PutBe32(ttc, 12 + 4 * f, base);
        QByteArray font = fonts[f];
        const int tables = (std::uint8_t(font[4]) << 8) | std::uint8_t(font[5]);
        for (int i = 0; i < tables; ++i)
            PutBe32(font, 12 + 16 * i + 8, Be32(font, 12 + 16 * i + 8) + base);
        ttc += font;
    }
    return ttc;
}

int InkCount(const Rows& rows)
{
    int n = 0;
    for (const std::uint16_t r : rows)
        n += qPopulationCount(r);
    return n;
}

}  // namespace

void TestFontCommand::fitsTheCell_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("package");
    QTest::addColumn<bool>("monospaced");
    QTest::newRow("DejaVu Sans Mono") << kDejaVuDir + "DejaVuSansMono.ttf"
                                      << "fonts-dejavu-core" << true;
    QTest::newRow("DejaVu Sans") << kDejaVuDir + "DejaVuSans.ttf"
                                 << "fonts-dejavu-core" << false;
    QTest::newRow("Liberation Mono") << "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"
                                     << "fonts-liberation2" << true;
}

void TestFontCommand::fitsTheCell()
{
    // By default no character of the range is clipped, and the size is the
    // largest that does it: one pixel more clips, or widens the advance
    // of a monospaced font past 16 columns.
    QFETCH(QString, font);
    QFETCH(QString, package);
    QFETCH(bool, monospaced);
    RequireFile(font, qPrintable(package));
    for (const QString chars : {"0-255", "65-90", "48-57"}) {
        const DataProcess fitted = Run({"font", font, "--lf", "--chars", chars});
        QCOMPARE(fitted.status, 0);
        QVERIFY2(Summary(fitted).endsWith(" 0 clipped to 16x32"), qPrintable(Summary(fitted)));
        const int size = SizeOf(fitted);
        const DataProcess larger = Run({"font", font, "--lf", "--chars", chars, "--size", QString::number(size + 1)});
        QCOMPARE(larger.status, 0);
        const bool clips = !Summary(larger).endsWith(" 0 clipped to 16x32");
        QVERIFY2(clips || monospaced || Summary(fitted).contains("taller than 32 rows"),
                 qPrintable(Summary(fitted) + "\n" + Summary(larger)));
        // The glyphs at that size are those of --size with the same baseline.
        const DataProcess given = Run({"font", font, "--lf", "--chars", chars, "--size", QString::number(size),
                                       "--baseline", QString::number(BaselineOf(fitted))});
        QCOMPARE(given.out, fitted.out);
    }
    // --width condenses a proportional font instead: at the height rule's
    // size, fewer glyphs are clipped with a narrower width.
    const DataProcess wide = Run({"font", font, "--lf", "--fit", "height"});
    const DataProcess narrow = Run({"font", font, "--lf", "--fit", "height", "--width", "18"});
    QCOMPARE(narrow.status, 0);
    QVERIFY2(Summary(narrow).contains(" px (18 px across), baseline row "), qPrintable(Summary(narrow)));
    const auto clipped = [](const DataProcess& run) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(\\d+) clipped to 16x32")).match(Summary(run));
        return m.captured(1).toInt();
    };
    QVERIFY2(clipped(narrow) <= clipped(wide), qPrintable(Summary(wide) + "\n" + Summary(narrow)));
    const std::vector<Rows> w = GlyphsOf(wide.out), n = GlyphsOf(narrow.out);
    QVERIFY(InkCount(n['M']) < InkCount(w['M']) || clipped(wide) == 0);
}

void TestFontCommand::remapAndMerge()
{
    // The merge of the manual: Terminus as the base, then box drawing from
    // DejaVu Sans Mono into slots 0 to 31 over it.
    RequireFile(kConsoleFont, "console-setup-linux");
    const QString mono = kDejaVuDir + "DejaVuSansMono.ttf";
    RequireFile(mono, "fonts-dejavu-core");
    QCOMPARE(Run({"font", kConsoleFont, "--lf", "-o", "merged.txt"}).status, 0);
    const QByteArray base = ReadFile(Path("merged.txt"));
    const DataProcess box = Run({"font", mono, "--lf", "--chars", "0x2500-0x251F=>0"});
    QCOMPARE(box.status, 0);
    QVERIFY2(Summary(box).contains(": 32 characters in 16 blocks: 32 from the font"), qPrintable(Summary(box)));
    const DataProcess merge =
        Run({"font", mono, "--lf", "--chars", "0x2500-0x251F=>0", "--into", "merged.txt", "-o", "merged.txt"});
    QCOMPARE(merge.status, 0);
    const QByteArray merged = ReadFile(Path("merged.txt"));
    QCOMPARE(merged.size(), base.size());
    // Blocks 0 to 15 are the box drawing, the rest Terminus as it was.
    const qsizetype blockBytes =
        32 * qsizetype(QByteArray("        LONG %00000000_00000000_00000000_00000000\n").size());
    QCOMPARE(merged.left(16 * blockBytes), box.out);
    QCOMPARE(merged.mid(16 * blockBytes), base.mid(16 * blockBytes));
    // U+2500 (light horizontal) is one band of full rows across the cell
    // and U+2502 (light vertical) one band of columns down it, the same in
    // every row it has ink (most of them: box drawing joins up).
    const std::vector<Rows> glyphs = GlyphsOf(merged);
    int fullRows = 0;
    for (const std::uint16_t r : glyphs[0])
        fullRows += r == 0xFFFF;
    QVERIFY2(fullRows >= 1 && InkCount(glyphs[0]) == 16 * fullRows, qPrintable(Show(glyphs[0])));
    int inkRows = 0;
    bool sameBand = true;
    for (const std::uint16_t r : glyphs[2]) {
        inkRows += r != 0;
        sameBand = sameBand && (r == 0 || r == glyphs[2][16]);
    }
    QVERIFY2(sameBand && inkRows >= 28 && glyphs[2][16] != 0, qPrintable(Show(glyphs[2])));

    // Slots the import does not reach, and characters the font lacks,
    // keep the text's glyphs; a range past the text's end adds blocks.
    QVERIFY(WriteFile(Path("short.txt"), base.left(2 * blockBytes)));
    const DataProcess grow = Run({"font", mono, "--lf", "--chars", "1,7=>5", "--into", "short.txt"});
    QCOMPARE(grow.status, 0);
    QCOMPARE(GlyphsOf(grow.out).size(), std::size_t(6));
    const std::vector<Rows> grown = GlyphsOf(grow.out), before = GlyphsOf(base);
    QCOMPARE(Show(grown[0]), Show(before[0]));  // slot 0, outside the range
    QCOMPARE(Show(grown[1]), Show(before[1]));  // U+0001: not in the font
    QCOMPARE(Show(grown[4]), Show(Rows{}));  // a new block
    QCOMPARE(Show(grown[5]), Show(Rows{}));  // U+0007: not in the font
    QCOMPARE(Run({"font", mono, "--into", "missing.txt"}).status, 1);
    QCOMPARE(Run({"font", mono, "--into", "merged.txt", "--sheet", "x.png"}).status, 2);
}

void TestFontCommand::otherCharacterSets()
{
    // Terminus in ISO 8859-15 has the euro sign where Latin-1 has the
    // currency sign (164): converted to Unicode, slot 164 is blank, and the
    // euro goes where it is asked for, as in the Unicode encoding of the
    // same face. Other slots match that encoding too.
    const QString latin9 = QStringLiteral("/usr/share/fonts/X11/misc/ter-u32n_iso-8859-15.pcf.gz");
    const QString unicode = QStringLiteral("/usr/share/fonts/X11/misc/ter-u32n_unicode.pcf.gz");
    RequireFile(latin9, "xfonts-terminus");
    RequireFile(unicode, "xfonts-terminus");
    const DataProcess run = Run({"font", latin9, "--lf"});
    QCOMPARE(run.status, 0);
    QVERIFY2(Summary(run).contains(", converted from ISO8859-15 to Unicode:"), qPrintable(Summary(run)));
    const std::vector<Rows> glyphs = GlyphsOf(run.out);
    QCOMPARE(Show(glyphs[164]), Show(Rows{}));
    const std::vector<Rows> reference = GlyphsOf(Run({"font", unicode, "--lf"}).out);
    for (const int c : {65, 97, 0xE9, 0xD7})
        QCOMPARE(Show(glyphs[std::size_t(c)]), Show(reference[std::size_t(c)]));
    const DataProcess euro = Run({"font", latin9, "--lf", "--chars", "0x20AC=>164"});
    const DataProcess euroReference = Run({"font", unicode, "--lf", "--chars", "0x20AC=>164"});
    QCOMPARE(euro.status, 0);
    QVERIFY(!IsBlank(GlyphsOf(euro.out)[0]));
    QCOMPARE(euro.out, euroReference.out);
}

void TestFontCommand::environmentChangesNothing()
{
    // FreeType's settings from the environment (here the older TrueType
    // interpreter) do not reach the import.
    const QString font = kDejaVuDir + "DejaVuSans.ttf";
    RequireFile(font, "fonts-dejavu-core");
    const DataProcess plain = Run({"font", font, "--lf", "--fit", "height"});
    qputenv("FREETYPE_PROPERTIES",
            "truetype:interpreter-version=35 cff:no-stem-darkening=0 autofitter:no-stem-darkening=0");
    const DataProcess set = Run({"font", font, "--lf", "--fit", "height"});
    qunsetenv("FREETYPE_PROPERTIES");
    QCOMPARE(plain.status, 0);
    QCOMPARE(set.status, 0);
    QCOMPARE(set.out, plain.out);
}

void TestFontCommand::collectionFaces()
{
    const QString mono = kDejaVuDir + "DejaVuSansMono.ttf", sans = kDejaVuDir + "DejaVuSans.ttf";
    RequireFile(mono, "fonts-dejavu-core");
    QVERIFY(WriteFile(Path("two.ttc"), Collection({ReadFile(mono), ReadFile(sans)})));
    for (const int face : {0, 1}) {
        const DataProcess fromCollection =
            Run({"font", "two.ttc", "--lf", "--chars", "32-126", "--face", QString::number(face)});
        const DataProcess alone = Run({"font", face == 0 ? mono : sans, "--lf", "--chars", "32-126"});
        QCOMPARE(fromCollection.status, 0);
        QCOMPARE(fromCollection.out, alone.out);
        QVERIFY2(Summary(fromCollection).contains(QStringLiteral(" (face %1 of 2), outline font").arg(face)),
                 qPrintable(Summary(fromCollection)));
    }
    const DataProcess none = Run({"font", "two.ttc", "--face", "2"});
    QCOMPARE(none.status, 1);
    QVERIFY2(none.err.contains("two.ttc: has no face 2; its faces are 0 to 1"), none.err.constData());
    QCOMPARE(Run({"font", "two.ttc", "--face", "-1"}).status, 2);
}

void TestFontCommand::absurdMetrics()
{
    // An ascender of 3 units of 2,048 would need 21,845 pixels per em to
    // fill 32 rows: refused with the reason, at once.
    const QString mono = kDejaVuDir + "DejaVuSansMono.ttf";
    RequireFile(mono, "fonts-dejavu-core");
    QByteArray font = ReadFile(mono);
    const qsizetype hhea = TableOffset(font, "hhea");
    QVERIFY(hhea > 0);
    font[hhea + 4] = 0;  // ascender
    font[hhea + 5] = 3;
    font[hhea + 6] = 0;  // descender
    font[hhea + 7] = 0;
    QVERIFY(WriteFile(Path("flat.ttf"), font));
    const DataProcess run = Run({"font", "flat.ttf"});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("flat.ttf: damaged font: its ascender and descender (3 and 0 units of 2048 per em) would "
                              "need 21845 pixels per em"),
             run.err.constData());
    // A size given still renders it.
    QCOMPARE(Run({"font", "flat.ttf", "--size", "20", "--chars", "65"}).status, 0);
}

void TestFontCommand::renderingOptions()
{
    const QString font = kDejaVuDir + "DejaVuSans.ttf";
    RequireFile(font, "fonts-dejavu-core");
    const QStringList common = {"font", font, "--lf", "--chars", "72", "--size", "24", "--baseline", "24"};
    const auto ink = [&](const QStringList& more) {
        const DataProcess run = Run(common + more);
        return run.status == 0 ? InkCount(GlyphsOf(run.out)[0]) : -1;
    };
    // Emboldening adds ink; a lower threshold makes more ink than a higher.
    const int plain = ink({}), bold = ink({"--bold", "2"});
    QVERIFY2(plain > 0 && bold > plain, qPrintable(QStringLiteral("%1 %2").arg(plain).arg(bold)));
    const int low = ink({"--threshold", "30"}), mid = ink({"--threshold", "128"}), high = ink({"--threshold", "230"});
    QVERIFY2(low >= mid && mid >= high && high > 0 && low > high,
             qPrintable(QStringLiteral("%1 %2 %3").arg(low).arg(mid).arg(high)));
    QVERIFY(ink({"--hinting", "none"}) > 0);
    QVERIFY(ink({"--hinting", "light", "--threshold", "128"}) > 0);
    // Rendering options are for outline fonts, and need sound values.
    RequireFile(kConsoleFont, "console-setup-linux");
    for (const QStringList& bad : QList<QStringList>{{"--threshold", "256"},
                                                     {"--hinting", "some"},
                                                     {"--bold", "9"},
                                                     {"--fit", "width"},
                                                     {"--width", "0"},
                                                     {"--offset", "1"},
                                                     {"--offset", "16,0"},
                                                     {"--fit", "cell", "--size", "20"}})
        QCOMPARE(Run(QStringList{"font", font} + bad).status, 2);
    QCOMPARE(Run({"font", kConsoleFont, "--bold", "1"}).status, 2);
    QCOMPARE(Run({"font", kConsoleFont, "--fit", "height"}).status, 2);
    // --offset moves a bitmap font's glyphs.
    const std::vector<Rows> at = GlyphsOf(Run({"font", kConsoleFont, "--lf", "--chars", "65"}).out);
    const std::vector<Rows> moved =
        GlyphsOf(Run({"font", kConsoleFont, "--lf", "--chars", "65", "--offset", "-1,2"}).out);
    Rows expected{};
    for (int y = 0; y + 2 < 32; ++y)
        expected[std::size_t(y + 2)] = std::uint16_t(at[1][std::size_t(y)] >> 1);
    QCOMPARE(Show(moved[1]), Show(expected));
}

void TestFontCommand::previewOfPartialImport()
{
    // The text of 'A' to 'Z' starts at block 32: with --first-block the
    // preview draws the same picture as from the whole font.
    RequireFile(kConsoleFont, "console-setup-linux");
    QCOMPARE(Run({"font", kConsoleFont, "-o", "whole.txt"}).status, 0);
    QCOMPARE(Run({"font", kConsoleFont, "--chars", "65-90", "-o", "part.txt"}).status, 0);
    QCOMPARE(Run({"preview", "whole.txt", "--text", "AZ\nQ", "-o", "whole.png"}).status, 0);
    QCOMPARE(Run({"preview", "part.txt", "--text", "AZ\nQ", "--first-block", "32", "-o", "part.png"}).status, 0);
    QCOMPARE(QImage(Path("part.png")), QImage(Path("whole.png")));
    const DataProcess before = Run({"preview", "part.txt", "--text", "?", "--first-block", "32", "-o", "p.png"});
    QCOMPARE(before.status, 1);
    QVERIFY2(before.err.contains("character 63 is before the first one the data holds (64)"), before.err.constData());
    const DataProcess without = Run({"preview", "part.txt", "--text", "A", "-o", "p.png"});
    QCOMPARE(without.status, 1);
    QCOMPARE(Run({"preview", "part.txt", "--text", "A", "--first-block", "128", "-o", "p.png"}).status, 2);
}

void TestFontCommand::unpackRoundTrip_data()
{
    QTest::addColumn<int>("blocks");
    for (const int n : {1, 7, 8, 12, 19, 23, 24, 37, 100, 127, 128})
        QTest::addRow("%d blocks", n) << n;
}

void TestFontCommand::unpackRoundTrip()
{
    // font -o, unpack --sheet, sheet: the same text for any block count.
    QFETCH(int, blocks);
    RequireFile(kConsoleFont, "console-setup-linux");
    const DataProcess text =
        Run({"font", kConsoleFont, "--chars", QStringLiteral("0-%1").arg(2 * blocks - 1), "-o", "n.txt"});
    QCOMPARE(text.status, 0);
    QCOMPARE(Run({"unpack", "n.txt", "--sheet", "n.png"}).status, 0);
    const DataProcess back = Run({"sheet", "n.png"});
    QCOMPARE(back.status, 0);
    QCOMPARE(back.out, ReadFile(Path("n.txt")));
}

void TestFontCommand::bitmapCellOfOtb()
{
    // Terminus as an OpenType bitmap font: 16 pixels wide, 32 high.
    const QString otb = QStringLiteral("/usr/share/fonts/opentype/terminus/terminus-normal.otb");
    RequireFile(otb, "fonts-terminus-otb");
    const DataProcess run = Run({"font", otb, "--chars", "65"});
    QCOMPARE(run.status, 0);
    QVERIFY2(Summary(run).contains(", bitmap font of 16x32 cells:"), qPrintable(Summary(run)));
}

void TestFontCommand::accentsAboveTheAscent()
{
    // Helvetica 14 of the 75 dpi fonts has its capitals' accents and j's
    // hook outside its 15 x 16 cell: placed top left or centred, nothing is
    // cut, and each glyph is the same shape either way.
    const QString helvetica = QStringLiteral("/usr/share/fonts/X11/75dpi/helvR14-ISO8859-1.pcf.gz");
    RequireFile(helvetica, "xfonts-75dpi");
    const DataProcess topLeft = Run({"font", helvetica, "--lf", "--align", "top-left"});
    const DataProcess centre = Run({"font", helvetica, "--lf"});
    QCOMPARE(topLeft.status, 0);
    QVERIFY2(Summary(topLeft).endsWith(" 0 clipped to 16x32"), qPrintable(Summary(topLeft)));
    QVERIFY2(Summary(centre).endsWith(" 0 clipped to 16x32"), qPrintable(Summary(centre)));
    const std::vector<Rows> a = GlyphsOf(topLeft.out), b = GlyphsOf(centre.out);
    for (const int c : {int('j'), 0xC0, 0xC5, 0xD1})
        QCOMPARE(InkCount(a[std::size_t(c)]), InkCount(b[std::size_t(c)]));
    QVERIFY(InkCount(a[0xC5]) > InkCount(a['A']));  // the ring is there
}

void TestFontCommand::unreadableGlyphsSummary()
{
    // The made TrueType font with 'B' and 'E' broken: named in the summary
    // apart from the characters the font lacks; with most broken, refused.
    QVERIFY(WriteFile(Path("squares.ttf"), TrueType(10, {2, 5})));
    const DataProcess run = Run({"font", "squares.ttf", "--chars", "65-74", "--lf"});
    QCOMPARE(run.status, 0);
    QVERIFY2(Summary(run).endsWith(": 12 characters in 6 blocks: 8 from the font, 4 blank (0 not in the font, "
                                   "2 that could not be read (66, 69), 2 outside --chars), 0 clipped to 16x32"),
             qPrintable(Summary(run)));
    QVERIFY(WriteFile(Path("broken.ttf"), TrueType(10, {1, 2, 3, 4, 5, 6, 7})));
    const DataProcess refused = Run({"font", "broken.ttf", "-o", "broken.txt"});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(
                 "broken.ttf: damaged font: 7 of the 10 glyphs it has for the characters cannot be read"),
             refused.err.constData());
    QVERIFY(!QFileInfo::exists(Path("broken.txt")));
}

QTEST_GUILESS_MAIN(TestFontCommand)
#include "tst_fontcommand.moc"
