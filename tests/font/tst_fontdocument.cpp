// The font window's document: every change one undoable step, strokes
// joined into gap-free lines, the glyph tools, paste of pictures and data
// text, and save and open against hand-worked text.
#include "font/FontDocument.h"
#include "font/FontFile.h"
#include "font/GlyphClipboard.h"
#include "font/GlyphTools.h"
#include "font/PixelLine.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Test table columns are kept as QVariants between a _data method and QFETCH, so the type has to
// be a metatype before a column of it is added.
Q_DECLARE_METATYPE(GlyphRows)
Q_DECLARE_METATYPE(FontFile::Kind)

namespace {

// A glyph drawn as 32 strings of 16 characters, '#' for a set pixel; rows
// not given are clear.
GlyphRows Rows(std::initializer_list<const char*> lines)
{
    // The empty braces clear the rows first, because the loop below only ORs bits in.
    GlyphRows rows{};
    int y = 0;
    // Row y is not checked against the glyph's height, so callers may pass at most 32 lines.
    for (const char* line : lines) {
        // A short line ends at its terminator, which leaves the rest of the row clear; ""
        // therefore stands for an empty row.
        for (int x = 0; x < 16 && line[x]; ++x) {
            // Column x is bit x, so "###" gives 0x0007 and a '#' in column 15 gives 0x8000.
            if (line[x] == '#')
                rows[std::size_t(y)] |= std::uint16_t(1u << x);
        }
        ++y;
    }
    return rows;
}

// Reads a file below tests/data of the source tree, wherever the test is run from. It is opened
// without the Text flag, so CR LF line ends reach the comparison unchanged. A file that cannot be
// opened gives a null string and no failure of its own.
QString GoldenText(const QString& name)
{
    QFile file(QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// The glyph every test of the table starts from: an L in the top left.
const GlyphRows kStart = Rows({"#...............", "#...............", "###............."});

}  // namespace

// Qt Test runs the private slots in the order they are declared, and fills a test's table from the
// slot of the same name plus _data. The name makes the pair, not the position, so another test may
// stand between the two. No test leaves state for a later one.
class TestFontDocument : public QObject {
    Q_OBJECT
private slots:
    void stepsUndoAndRedo_data();
    void stepsUndoAndRedo();
    void unsavedFollowsTheStack();
    void strokeIsOneStepWithoutGaps();
    void pixelLine_data();
    void pixelLine();
    void tools_data();
    void tools();
    void pastePictureByTheLoadRules();
    void clipboardCarriesGlyphsAndPicture();
    void pasteDataTextGrowsTheFont();
    void strokeToolsAtTheEdges_data();
    void strokeToolsAtTheEdges();
    void saveAndOpenAgainstGoldenText();
    void openFailures_data();
    void openFailures();
    void sheetOpensToTheSameText();
    void openAndPasteEveryForm_data();
    void openBytesNamedAsDataWhateverTheyStartWith_data();
    void openBytesNamedAsDataWhateverTheyStartWith();
    void openAndPasteEveryForm();
};

// Each row is a step run on a 128-block font that has kStart in character 0. The step must return
// true and add exactly one entry to the undo stack; the other columns give a character to look at,
// its rows afterwards and the block count.
void TestFontDocument::stepsUndoAndRedo_data()
{
    using Step = std::function<bool(FontDocument&)>;
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("character");
    QTest::addColumn<GlyphRows>("after");
    QTest::addColumn<int>("blocksAfter");

    QTest::newRow("set a glyph") << Step([](FontDocument& d) {
        return d.SetGlyphs("Set", {{5, Rows({".#"})}});
    }) << 5 << Rows({".#"}) << 128;
    // The new rows come from ShiftRight, which moves the L one column to the right. The string is
    // only the step's label and takes no part in what is checked.
    QTest::newRow("tool on char 0") << Step([](FontDocument& d) {
        return d.SetGlyphs("Invert", {{0, GlyphTools::Apply(GlyphTools::Tool::ShiftRight, d.Glyph(0))}});
    }) << 0 << Rows({".#..............", ".#..............", ".###............"})
                                    << 128;
    // Characters 0 and 1 are pair 0. Character 1 is blank before the swap, so finding the L there
    // shows that the glyph moved.
    QTest::newRow("swap pair 0") << Step([](FontDocument& d) { return d.SwapPair(0); }) << 1 << kStart << 128;
    // Blocks 0 to 127 exist, so writing block 129 must grow the font to 130. Character 259 is 2 x
    // 129 + 1, the right glyph of the new last block, and bit 1 of 0x3 is its pixel 0.
    QTest::newRow("blocks past the end") << Step([](FontDocument& d) {
        Block block{};
        block[0] = 0x3;  // pixel 0 of row 0 in both glyphs
        return d.SetBlocks("Paste", 129, {block});
    }) << 259 << Rows({"#"}) << 130;
    QTest::newRow("stroke") << Step([](FontDocument& d) {
        // The drag runs leftwards from pixel 15 to pixel 13 of the bottom row, and pixel 14 is
        // filled in between them. Bits 13 to 15 make 0xE000.
        d.BeginStroke(0, QPoint(15, 31), true);
        d.ContinueStroke(QPoint(13, 31));
        d.EndStroke();
        return true;
    }) << 0 <<
        [] {
            GlyphRows r = kStart;
            r[31] = 0xE000;
            return r;
        }() << 128;
    QTest::newRow("erasing stroke") << Step([](FontDocument& d) {
        // The last argument false clears pixels instead of setting them. Column 0 goes in rows 0
        // to 2, so of the L only the two right pixels of its foot remain.
        d.BeginStroke(0, QPoint(0, 0), false);
        d.ContinueStroke(QPoint(0, 2));
        d.EndStroke();
        return true;
    }) << 0 << Rows({"", "", ".##"}) << 128;
}

// Runs one step from the table and walks the undo stack down and up again, comparing whole fonts
// at each stop, so a change to a glyph the row does not name is noticed too.
void TestFontDocument::stepsUndoAndRedo()
{
    using Step = std::function<bool(FontDocument&)>;
    QFETCH(Step, step);
    QFETCH(int, character);
    QFETCH(GlyphRows, after);
    QFETCH(int, blocksAfter);

    FontDocument doc;
    doc.Reset(Font(Font::kStandardBlocks), QString());
    // This first step gives the undo below a state to stop at that is not the blank font.
    QVERIFY(doc.SetGlyphs("Start", {{0, kStart}}));
    const Font before = doc.GetFont();
    QVERIFY(step(doc));
    // One entry is the start glyph and one the step, however many calls the step made; a stroke of
    // three calls still counts once.
    QCOMPARE(doc.UndoStack().count(), 2);
    QCOMPARE(doc.GetFont().BlockCount(), blocksAfter);
    QCOMPARE(doc.Glyph(character), after);
    const Font done = doc.GetFont();

    doc.UndoStack().undo();
    // Equality covers the block count, so a step that grew the font has to shrink it again here.
    QCOMPARE(doc.GetFont(), before);
    doc.UndoStack().redo();
    QCOMPARE(doc.GetFont(), done);
    // Two undos pass the start glyph as well and end at the blank font that Reset gave.
    doc.UndoStack().undo();
    doc.UndoStack().undo();
    QCOMPARE(doc.GetFont(), Font(Font::kStandardBlocks));
    doc.UndoStack().redo();
    doc.UndoStack().redo();
    QCOMPARE(doc.GetFont(), done);
}

// Being modified means standing at another place on the undo stack than the saved one, not having
// made a change at some time.
void TestFontDocument::unsavedFollowsTheStack()
{
    FontDocument doc;
    QVERIFY(!doc.IsModified());
    QVERIFY(!doc.SetGlyphs("Nothing", {{3, GlyphRows{}}}));  // no change, no step
    QCOMPARE(doc.UndoStack().count(), 0);
    QVERIFY(doc.SetGlyphs("Set", {{3, Rows({"#"})}}));
    QVERIFY(doc.IsModified());
    // Marks the present stack position as the saved one. Leaving it by undo makes the document
    // modified, and returning by redo makes it clean again.
    doc.MarkSaved("/tmp/x.txt");
    QVERIFY(!doc.IsModified());
    doc.UndoStack().undo();
    QVERIFY(doc.IsModified());  // the saved file has the glyph, the window not
    doc.UndoStack().redo();
    QVERIFY(!doc.IsModified());
    // Reset replaces the font and the path together and drops the steps of the old font, which
    // could not be undone on the new one.
    doc.Reset(Font(2), "/tmp/y.txt");
    QVERIFY(!doc.IsModified());
    QCOMPARE(doc.UndoStack().count(), 0);
    QCOMPARE(doc.FilePath(), QStringLiteral("/tmp/y.txt"));
}

void TestFontDocument::strokeIsOneStepWithoutGaps()
{
    FontDocument doc;
    // The spy is attached before the stroke starts so that it records the signals sent while
    // dragging; argument 0 of each is the list of changed characters.
    QSignalSpy changed(&doc, &FontDocument::CharactersChanged);
    // A fast drag reported at three points only: (0,0), (5,2), (5,9).
    doc.BeginStroke(7, QPoint(0, 0), true);
    doc.ContinueStroke(QPoint(5, 2));
    doc.ContinueStroke(QPoint(5, 9));
    doc.ContinueStroke(QPoint(20, 9));  // outside the glyph: clipped
    doc.EndStroke();
    // Worked by hand: (0,0) to (5,2) steps x each pixel and y after every
    // second one, (0,0) (1,0) (2,1) (3,1) (4,2) (5,2); (5,2) to (5,9) is the
    // column, and the row to (20,9) stops at the glyph's edge.
    const GlyphRows expected = Rows({
        "##..............",
        "..##............",
        "....##..........",
        ".....#..........",
        ".....#..........",
        ".....#..........",
        ".....#..........",
        ".....#..........",
        ".....#..........",
        ".....###########",
    });
    QCOMPARE(doc.Glyph(7), expected);
    // Four reported points, one of them outside the glyph, still make a single step.
    QCOMPARE(doc.UndoStack().count(), 1);
    // Each changed pixel told the views about character 7 alone.
    for (const QList<QVariant>& args : changed)
        QCOMPARE(args.at(0).value<std::vector<int>>(), std::vector<int>{7});
    doc.UndoStack().undo();
    QCOMPARE(doc.Glyph(7), GlyphRows{});
    // A stroke that changes nothing leaves no step.
    doc.BeginStroke(7, QPoint(1, 1), false);
    // Pixel (1, 1) is already clear after the undo, so erasing it changes nothing.
    doc.EndStroke();
    // The index is checked and not the count, since an undone step stays on the stack for redo. A
    // new step would have moved the index to 1.
    QCOMPARE(doc.UndoStack().index(), 0);
}

// Each list runs from the first point to the last, both included, and moves at most one pixel
// along each axis at a time, which is what keeps strokes free of gaps.
void TestFontDocument::pixelLine_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::newRow("one pixel") << QPoint(3, 3) << QPoint(3, 3) << QList<QPoint>{{3, 3}};
    QTest::newRow("across") << QPoint(0, 0) << QPoint(3, 0) << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    QTest::newRow("diagonal up-left") << QPoint(3, 3) << QPoint(0, 0) << QList<QPoint>{{3, 3}, {2, 2}, {1, 1}, {0, 0}};
    // Here y is the long axis. At y = 2 the exact x is 0.5, and the tie goes to the end point's
    // side, x = 1.
    QTest::newRow("steep") << QPoint(0, 0) << QPoint(1, 4) << QList<QPoint>{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}};
    // The same tie drawn the other way: at x = 2 the exact y is 0.5, and it goes to 0, again the
    // end point's side.
    QTest::newRow("shallow backwards") << QPoint(4, 1) << QPoint(0, 0)
                                       << QList<QPoint>{{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}};
}

void TestFontDocument::pixelLine()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, points);
    // The points are copied into a QList to match the column's type, and the comparison includes
    // their order.
    const std::vector<QPoint> line = PixelLine::Points(from, to);
    QCOMPARE(QList<QPoint>(line.begin(), line.end()), points);
}

void TestFontDocument::tools_data()
{
    // The tool is stored as an int and cast back to the enum by the test.
    QTest::addColumn<int>("tool");
    QTest::addColumn<GlyphRows>("after");
    using T = GlyphTools::Tool;
    // Every tool applied to kStart, the L in the top left corner.
    QTest::newRow("flip horizontally") << int(T::FlipHorizontal)
                                       << Rows({"...............#", "...............#", ".............###"});
    QTest::newRow("shift down") << int(T::ShiftDown) << Rows({"", "#", "#", "###"});
    QTest::newRow("shift up: top row lost") << int(T::ShiftUp) << Rows({"#", "###"});
    QTest::newRow("shift left: left column lost") << int(T::ShiftLeft) << Rows({"", "", "##"});
    QTest::newRow("shift right") << int(T::ShiftRight) << Rows({".#", ".#", ".###"});
    GlyphRows flipped{};
    // Row y goes to row 31 - y and the bits within a row stay, so the foot 0x0007 moves from row 2
    // to row 29.
    flipped[31] = 0x0001;
    flipped[30] = 0x0001;
    flipped[29] = 0x0007;
    QTest::newRow("flip vertically") << int(T::FlipVertical) << flipped;
    GlyphRows inverted;
    inverted.fill(0xFFFF);
    // The L's pixels become the only clear ones: 0x0001 turns into 0xFFFE and the foot 0x0007 into
    // 0xFFF8.
    inverted[0] = inverted[1] = 0xFFFE;
    inverted[2] = 0xFFF8;
    QTest::newRow("invert") << int(T::Invert) << inverted;
    // Each pixel also sets its right neighbour, so a run grows by one: "#" becomes "##" and "###"
    // becomes "####".
    QTest::newRow("embolden") << int(T::Embolden) << Rows({"##", "##", "####"});
    // Each run gives up its last pixel unless it has only one, so the upright stays whole and the
    // foot shrinks from three pixels to two.
    QTest::newRow("thin: single pixels stay") << int(T::Thin) << Rows({"#", "#", "##"});
    GlyphRows rotated{};
    // Both axes turn: pixel x goes to 15 - x and row y to 31 - y. The foot's bits 0 to 2 in row 2
    // become bits 13 to 15 in row 29, 0xE000.
    rotated[31] = 0x8000;
    rotated[30] = 0x8000;
    rotated[29] = 0xE000;
    QTest::newRow("rotate 180") << int(T::Rotate180) << rotated;
}

void TestFontDocument::strokeToolsAtTheEdges_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<GlyphRows>("before");
    QTest::addColumn<GlyphRows>("after");
    using T = GlyphTools::Tool;
    // Runs of one, two and three pixels; the right edge.
    const GlyphRows runs = Rows({"#.##.###.......#"});
    // The runs start at columns 0, 2 and 5 and each grows one pixel into the gap after it, which
    // fills columns 0 to 8. The pixel at column 15 has no neighbour to set and must not wrap into
    // another column or row.
    QTest::newRow("embolden: joins runs a pixel apart, stops at the edge")
        << int(T::Embolden) << runs << Rows({"#########......#"});
    // Columns 0 and 15 are single pixels and stay; 2 to 3 shrinks to 2, and 5 to 7 shrinks to 5
    // and 6.
    QTest::newRow("thin: each run loses its last pixel but one alone")
        << int(T::Thin) << runs << Rows({"#.#..##........#"});
    QTest::newRow("thin after embolden, strokes two pixels apart")
        << int(T::Thin) << Rows({"##..###..##"}) << Rows({"#...##...#"});
    QTest::newRow("rotate 180 twice is the glyph") << int(T::Rotate180) << Rows({"", ".#", "..##"}) << [] {
        GlyphRows r{};
        r[30] = 0x4000;
        r[29] = 0x3000;
        return r;
    }();
}

void TestFontDocument::strokeToolsAtTheEdges()
{
    QFETCH(int, tool);
    QFETCH(GlyphRows, before);
    QFETCH(GlyphRows, after);
    QCOMPARE(GlyphTools::Apply(GlyphTools::Tool(tool), before), after);
    // Only the rotation is its own inverse; shifting, emboldening and thinning lose pixels or gaps
    // that a second call cannot bring back.
    if (GlyphTools::Tool(tool) == GlyphTools::Tool::Rotate180)
        QCOMPARE(GlyphTools::Apply(GlyphTools::Tool(tool), after), before);
}

void TestFontDocument::tools()
{
    QFETCH(int, tool);
    QFETCH(GlyphRows, after);
    QCOMPARE(GlyphTools::Apply(GlyphTools::Tool(tool), kStart), after);
}

void TestFontDocument::pastePictureByTheLoadRules()
{
    // A 32 x 64 picture, white with one black 2 x 2 square at (4, 6) and a
    // light grey pixel at (30, 0): twice the glyph's size, so each glyph
    // pixel is a 2 x 2 area, and any non-white in it sets the pixel.
    QImage picture(32, 64, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the white has to be painted before the marks.
    picture.fill(Qt::white);
    for (int y = 6; y < 8; ++y)
        for (int x = 4; x < 6; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    // This pixel lies in the area of x 30 to 31 and y 0 to 1, which is pixel 15 of row 0. At 250
    // it is nearly white, so a rule that rounded to the nearer of black and white would miss it.
    picture.setPixel(31, 0, qRgb(250, 250, 250));
    const std::optional<GlyphRows> rows = GlyphClipboard::GlyphOfPicture(picture);
    QVERIFY(rows);
    GlyphRows expected{};
    // The square at x 4 to 5 and y 6 to 7, halved, is pixel 2 of row 3.
    expected[3] = 1u << 2;
    expected[0] = 1u << 15;
    QCOMPARE(*rows, expected);
    // Transparent pixels are white.
    QImage clear(16, 32, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so reading the colour without the alpha would set
    // every pixel.
    clear.fill(Qt::transparent);
    QCOMPARE(*GlyphClipboard::GlyphOfPicture(clear), GlyphRows{});
    // A null picture gives no glyph at all, which a caller can tell from the blank glyph above.
    QVERIFY(!GlyphClipboard::GlyphOfPicture(QImage()));
}

void TestFontDocument::clipboardCarriesGlyphsAndPicture()
{
    const std::vector<GlyphRows> glyphs = {kStart, Rows({"", "", "", "...............#"})};
    // The caller owns the data that Make returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(GlyphClipboard::Make(glyphs));
    QCOMPARE(*GlyphClipboard::Glyphs(data.get()), glyphs);
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    // The glyphs stand side by side, 16 pixels each, on a picture as high as one glyph.
    QCOMPARE(picture.size(), QSize(32, 32));
    // Row 2 is the foot of the L, black from x = 0 to 2 and white from 3 on.
    QCOMPARE(picture.pixel(0, 2), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(2, 2), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(3, 2), qRgb(255, 255, 255));
    // The second glyph starts at x = 16, so its pixel 15 is at 31, while its pixel 0, at 16, stays
    // white.
    QCOMPARE(picture.pixel(31, 3), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(16, 3), qRgb(255, 255, 255));
    // Data of another kind, or cut short, is no glyphs.
    QMimeData text;
    text.setText("x");
    QVERIFY(!GlyphClipboard::Glyphs(&text));
    QMimeData cut;
    // Two glyphs of 32 rows with 16 bits each come to 128 bytes, so 70 bytes cannot hold both. The
    // whole data is refused; the part that is there is not returned.
    cut.setData(GlyphClipboard::kMimeType, data->data(GlyphClipboard::kMimeType).left(70));
    QVERIFY(!GlyphClipboard::Glyphs(&cut));
}

void TestFontDocument::pasteDataTextGrowsTheFont()
{
    std::vector<Block> blocks;
    QString reason;
    QVERIFY2(FontFile::ParseDataText(GoldenText("font_corners.txt"), blocks, reason), qPrintable(reason));
    QCOMPARE(blocks.size(), std::size_t(2));
    FontDocument doc;
    doc.Reset(Font(3), QString());
    // Two blocks pasted at block 2 of a font of three replace the last one and add one more, which
    // makes four. The pasted glyphs start at character 4, the left one of block 2.
    QVERIFY(doc.SetBlocks("Paste Data Text", 2, blocks));
    QCOMPARE(doc.GetFont().BlockCount(), 4);
    QCOMPARE(doc.Glyph(4), Rows({"#"}));
    GlyphRows corner{};
    corner[31] = 0x8000;
    QCOMPARE(doc.Glyph(5), corner);
    doc.UndoStack().undo();
    QCOMPARE(doc.GetFont(), Font(3));
    // Malformed text names its place.
    QVERIFY(!FontFile::ParseDataText("        LONG %2\r\n", blocks, reason));
    // The digit 2 is not binary. Only the start of the reason is compared, which leaves the column
    // and the wording open.
    QVERIFY2(reason.startsWith("line 1, column "), qPrintable(reason));
    // This long is well formed, but a block needs 32 of them, so a lone one is refused too.
    QVERIFY(!FontFile::ParseDataText("        LONG %1\r\n", blocks, reason));
}

void TestFontDocument::saveAndOpenAgainstGoldenText()
{
    QTemporaryDir dir;
    FontDocument doc;
    doc.Reset(Font(2), QString());
    // Pixel 0 of row 0 in the left glyph and pixel 15 of row 31 in the right one are bit 0 of the
    // first long and bit 31 of the last. Bits or rows written in the wrong order would move them
    // in the text.
    QVERIFY(doc.SetGlyphs("Draw", {{0, Rows({"#"})}}));
    // A stroke ended without a move still sets the pixel it began on.
    doc.BeginStroke(1, QPoint(15, 31), true);
    doc.EndStroke();
    const QString path = dir.filePath("corners.txt");
    QString reason;
    QVERIFY2(FontFile::Save(path, doc.GetFont(), reason), qPrintable(reason));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(saved.readAll()), GoldenText("font_corners.txt"));
    Font opened;
    QVERIFY2(FontFile::Open(path, opened, reason), qPrintable(reason));
    QCOMPARE(opened, doc.GetFont());
    // An unwritable place fails with the system's reason and writes nothing.
    QVERIFY(!FontFile::Save(dir.filePath("missing/corners.txt"), doc.GetFont(), reason));
    // The wording comes from the system, so the test only asks that there is some.
    QVERIFY(!reason.isEmpty());
}

// The reason column is the beginning of the expected message; an empty one accepts any message
// that is not empty.
void TestFontDocument::openFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("incomplete block") << QByteArray("        LONG %0\r\n") << "";
    QTest::newRow("not data text") << QByteArray("hello\n") << "line 1, column ";
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    QTest::newRow("font file") << QByteArray("\x72\xb5\x4a\x86\x00\x00", 6) << "a font file: use Import Font";
    QTest::newRow("sheet of the wrong size") << [] {
        // The height fits one cell and only the width, 20, is no multiple of 16. The picture is
        // encoded to PNG in memory so that the table can hold it as bytes.
        QImage picture(20, 32, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }() << "20x32 pixels is not a whole number of 16x32 cells";
}

void TestFontDocument::openFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before Open reads them.
    file.close();
    // A font that is not the default one shows below that a failed Open leaves the caller's font
    // as it was.
    Font font(1);
    QString why;
    QVERIFY(!FontFile::Open(path, font, why));
    QVERIFY2(why.startsWith(reason) && !why.isEmpty(), qPrintable(why));
    QCOMPARE(font, Font(1));
    QVERIFY(!FontFile::Open(dir.filePath("none"), font, why));
    QCOMPARE(why, QStringLiteral("no such file"));
}

void TestFontDocument::sheetOpensToTheSameText()
{
    QTemporaryDir dir;
    for (const int blocks : {3, 10, 128}) {
        Font font(blocks);
        font.SetGlyph(0, kStart);
        font.SetGlyph(5, Rows({"", "...#"}));
        // The last character marks the end of the sheet. With three blocks it is character 5
        // again, and these rows replace the ones set just before.
        font.SetGlyph(2 * blocks - 1, Rows({"", "", "", "", "###"}));
        QString reason;
        const QString sheet = dir.filePath(QStringLiteral("sheet%1.png").arg(blocks));
        QVERIFY2(FontFile::ExportSheet(sheet, font, reason), qPrintable(reason));
        QCOMPARE(FontFile::SniffFile(sheet), FontFile::Kind::Picture);
        // 6 glyphs in one row of 6, 20 in two rows of 10, 256 in 16 rows of 16.
        const QSize expected = blocks == 3    ? QSize(6 * 16, 32)
                               : blocks == 10 ? QSize(10 * 16, 2 * 32)
                                              : QSize(256, 512);
        // These sizes leave no cell of the grid over, so the number of cells gives back the number
        // of characters when the sheet is opened.
        QCOMPARE(QImage(sheet).size(), expected);
        Font opened;
        QVERIFY2(FontFile::Open(sheet, opened, reason), qPrintable(reason));
        QCOMPARE(opened.Text(), font.Text());
    }
}

void TestFontDocument::openAndPasteEveryForm_data()
{
    QTest::addColumn<QString>("golden");
    QTest::addColumn<bool>("text");
    QTest::newRow("long") << QStringLiteral("forms/font128_long.txt") << true;
    QTest::newRow("long-hex") << QStringLiteral("forms/font128_long-hex.txt") << true;
    QTest::newRow("c") << QStringLiteral("forms/font128_c.txt") << true;
    QTest::newRow("asm") << QStringLiteral("forms/font128_asm.txt") << true;
    // Raw bytes are not text, so this form is opened as a file but not passed to the text parser.
    QTest::newRow("bytes") << QStringLiteral("forms/font128_bytes.bin") << false;
}

// The font window's Open reads every form's golden file to the font of the
// long form's, and its Paste Data Text every text form.
void TestFontDocument::openAndPasteEveryForm()
{
    QFETCH(QString, golden);
    QFETCH(bool, text);
    const QString dir = QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/");
    Font expected, opened;
    QString reason;
    QVERIFY2(FontFile::Open(dir + QStringLiteral("forms/font128_long.txt"), expected, reason), qPrintable(reason));
    // Checked first, because two empty fonts would also compare equal below.
    QCOMPARE(expected.BlockCount(), 128);
    QVERIFY2(FontFile::Open(dir + golden, opened, reason), qPrintable(reason));
    QCOMPARE(opened, expected);
    if (text) {
        std::vector<Block> blocks;
        QVERIFY2(FontFile::ParseDataText(GoldenText(golden), blocks, reason), qPrintable(reason));
        QCOMPARE(Font(std::move(blocks)), expected);
    }
}

void TestFontDocument::openBytesNamedAsDataWhateverTheyStartWith_data()
{
    QTest::addColumn<QByteArray>("start");
    // The kind found when the file's name does not say that it holds data.
    QTest::addColumn<FontFile::Kind>("byContent");
    QTest::newRow("a PNG's signature") << QByteArray("\x89PNG\r\n\x1a\n", 8) << FontFile::Kind::Picture;
    QTest::newRow("a GIF's signature") << QByteArray("GIF89a") << FontFile::Kind::Picture;
    QTest::newRow("gzip's signature") << QByteArray("\x1f\x8b\x08\x00", 4) << FontFile::Kind::FontFile;
    // The first byte is zero, so without the length the array would be empty.
    QTest::newRow("a TrueType font's") << QByteArray("\x00\x01\x00\x00", 4) << FontFile::Kind::FontFile;
}

// Raw longs are any bytes: a bytes file whose first bytes happen to be a
// picture's or a font's signature opens as data when its name says data
// (.bin, as Export Data names it), its first long those bytes read little
// end first. Named otherwise, its content decides, as for every file.
void TestFontDocument::openBytesNamedAsDataWhateverTheyStartWith()
{
    QFETCH(QByteArray, start);
    QFETCH(FontFile::Kind, byContent);
    // Two blocks of 32 longs with 4 bytes each, 256 bytes. The signature then overwrites as many
    // bytes as it has, which keeps the size a whole number of blocks.
    QByteArray bytes(2 * 128, '\0');
    bytes.replace(0, start.size(), start);
    bytes[128] = '\x05';  // block 1, long 0: 5
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The ending counts in either case.
    for (const QString& name : {QStringLiteral("glyphs.bin"), QStringLiteral("GLYPHS.BIN")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QCOMPARE(FontFile::SniffFile(file.fileName()), FontFile::Kind::DataText);
        Font font;
        QString reason;
        QVERIFY2(FontFile::Open(file.fileName(), font, reason), qPrintable(reason));
        QCOMPARE(font.BlockCount(), 2);
        // The step through unsigned char matters where char is signed: 0x89 would otherwise widen
        // to 0xFFFFFF89 and spoil the upper bytes of the long.
        const auto b = [&](int i) { return std::uint32_t(static_cast<unsigned char>(bytes[i])); };
        // For the gzip row the bytes 1F 8B 08 00 give 0x00088B1F.
        QCOMPARE(font.Blocks()[0][0], b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
        QCOMPARE(font.Blocks()[1][0], 5u);
    }
    // The same bytes under a name that does not say data: now the signature decides the kind. Open
    // then fails, since zeros follow the signature and no readable picture does, and a font file
    // is not taken by Open.
    QFile other(dir.filePath(QStringLiteral("glyphs.dat")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(bytes);
    other.close();
    QCOMPARE(FontFile::SniffFile(other.fileName()), byContent);
    Font font;
    QString reason;
    QVERIFY(!FontFile::Open(other.fileName(), font, reason));
}

// Runs with a QCoreApplication only; QImage and QMimeData work without a display, so the test
// needs none.
QTEST_GUILESS_MAIN(TestFontDocument)
#include "tst_fontdocument.moc"
