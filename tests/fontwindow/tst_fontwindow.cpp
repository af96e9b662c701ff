// The font window through the scripted "ask the user": opening, importing
// and saving, their failures, closing with unsaved changes (every answer),
// moving by keys, drawing with the mouse, the clipboard and the pair
// commands against a pair of the test's own (tests/app/tst_appwindows.cpp
// exchanges it with the main window).
#include "fontwindow/FontGridView.h"
#include "fontwindow/FontWindow.h"
#include "fontwindow/GlyphCanvas.h"
#include "fontwindow/ImportFontDialog.h"
#include "chardata/BuildCharacterData.h"
#include "font/BlockPictures.h"
#include "font/FontDocument.h"
#include "font/FontFile.h"
#include "tests/support/FontFixtures.h"
#include "editor/CQuenbyEdit.h"
#include "tests/support/ModalRun.h"
#include "tests/cli/DataProcess.h"
#include "font/Font.h"
#include "tests/support/ScriptedAskUser.h"

#include <QDir>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the font window and its import dialog by commands, keys and mouse, and compares what the
// document, the status line, the clipboard and the disk hold afterwards. A test queues its answers
// in the scripted user first, then triggers a command, then reads the questions, dialogs and
// messages recorded there; a queue filled too late has no effect on a command that has already
// run. Imports are checked against a run of the command line program with the same options.
// Expected glyphs are mostly stripes, one full row on an empty glyph, so the number of the row
// tells which character ended up where.
const QString kCorners = QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/font_corners.txt");
// These fonts come with the system and not with the sources, so the tests that read them look for
// the file first and skip when it is not installed.
const QString kConsoleFont = QStringLiteral("/usr/share/consolefonts/Lat15-Terminus32x16.psf.gz");
const QString kPcfFont = QStringLiteral("/usr/share/fonts/X11/misc/ter-u32n_iso-8859-1.pcf.gz");
const QString kDejaVuDir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// A file that cannot be opened gives the same empty array as an empty file. A comparison of two
// results therefore proves something only if one of them is known to hold data.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY needs a function returning void, and on failure it leaves this helper alone: the calling
// test goes on, though it already counts as failed. The file is closed by its destructor, so the
// bytes are there for the next reader when this returns.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A console font of 256 glyphs of 16 x 32 without a Unicode table: glyph g
// has row g % 32 all set and nothing else.
QByteArray StripeFont()
{
    // Sixteen pixels take two bytes, so a row is either FF FF or 00 00. Glyph 65 gets row 65 % 32
    // = 1 and glyph 66 row 2, which are the stripes the import test looks for; glyphs 32 apart
    // look the same.
    return fontfixtures::Psf2(16, 32, 256, [](int g, int y) {
        return y == g % 32 ? QByteArray("\xff\xff", 2) : QByteArray(2, '\0');
    });
}

// A font collection of the given font files: the "ttcf" header, then each
// font with its tables' offsets moved to where the font now starts.
QByteArray Collection(const QList<QByteArray>& fonts)
{
    // Font files store numbers with the highest byte first: i = 0 shifts by 24, i = 3 by 0, so 20
    // is written as 00 00 00 14. The four bytes must already exist, as nothing is appended here.
    const auto put32 = [](QByteArray& bytes, int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    // The reverse of put32. The cast to quint8 matters where char is signed: a byte of 0x80 or
    // more would otherwise be widened with ones and spoil the higher bytes already gathered.
    const auto get32 = [](const QByteArray& bytes, int at) {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | quint8(bytes[at + i]);
        return value;
    };
    // The length is given because the literal holds zero bytes, at the first of which a plain
    // conversion from a C string would stop. The four bytes after the tag are the version, 1.0.
    QByteArray out("ttcf\0\1\0\0", 8);
    // Room for the number of fonts and one offset per font, filled in as the fonts are placed.
    // With two fonts that is 4 + 8 = 12 bytes, so the first font starts at byte 20.
    out.append(QByteArray(4 + 4 * fonts.size(), '\0'));
    put32(out, 8, quint32(fonts.size()));
    for (int f = 0; f < fonts.size(); ++f) {
        // Fonts start at a multiple of four, so that the tables inside, whose offsets are
        // multiples of four within their own file, keep that alignment after the move.
        while (out.size() % 4)
            out.append('\0');
        // Taken after the padding; read earlier, it would point at the zero bytes and shift the
        // offsets of the font's tables by the same error.
        const quint32 start = quint32(out.size());
        put32(out, 12 + 4 * f, start);
        QByteArray font = fonts[f];
        // The table count is a two byte number at byte 4 of a font file. The font must therefore
        // have its full header: an empty array, as ReadAll gives for an absent file, must not come
        // here, which is why the caller checks that both files exist.
        const int tables = (quint8(font[4]) << 8) | quint8(font[5]);
        // Table records follow the 12 byte header, 16 bytes each, with the table's offset at byte
        // 8 of the record: byte 20 for table 0, byte 36 for table 1. In a collection these offsets
        // count from the start of the whole file, hence the added start.
        for (int t = 0; t < tables; ++t)
            put32(font, 12 + 16 * t + 8, get32(font, 12 + 16 * t + 8) + start);
        out.append(font);
    }
    return out;
}

// A glyph with one row set across its 16 pixels and the others zero. The row must be 0 to 31; it
// is not checked here.
GlyphRows Stripe(int row)
{
    GlyphRows rows{};
    rows[std::size_t(row)] = 0xFFFF;
    return rows;
}

// The glyph a 16 x 32 picture shows.
GlyphRows RowsOf(const QImage& picture)
{
    // The picture goes through a CImage because GlyphRowsOf reads one. The glyph comes back as
    // rows of bits, which can be compared directly with a Stripe.
    CImage image;
    image.Attach(picture);
    return GlyphRowsOf(image);
}

// A pair of the test's own for the pair commands: what was sent to it, and
// the images it gives back.
class TestPair : public PairExchange {
public:
    // Both getters hand out references to the members, so an image a test attaches between two
    // commands is what the window finds at the next one. A side left as constructed is an empty
    // image, which the window treats as having no pair to take.
    const CImage& LeftGlyph() const override { return left; }
    const CImage& RightGlyph() const override { return right; }
    // Keeps the latest two pictures and counts the calls. The count shows that a command got here
    // even when it sends pictures like the ones before, or that it did not get here when the
    // pictures merely stayed the same.
    void SetGlyphPair(const QImage& l, const QImage& r) override
    {
        sentLeft = l;
        sentRight = r;
        ++sent;
    }
    CImage left, right;
    QImage sentLeft, sentRight;
    int sent = 0;
};

}  // namespace

// Qt Test runs each private slot as a test, except init and cleanup, which run around every test
// and every data row, and the slots ending in _data, which supply the rows for the test of the
// same name. Tests share nothing but m_ask, which is made anew each time.
class TestFontWindow : public QObject {
    Q_OBJECT
private slots:
    // No test passes this object to a window or dialog: that it exists is enough for their
    // questions to reach it, so it has to be made before the test makes a window. A new one per
    // test also keeps unused answers from reaching the next test.
    void init() { m_ask = std::make_unique<ScriptedAskUser>(); }
    void cleanup()
    {
        // Windows on a test's stack are gone by now, also when a check failed and the test
        // returned early. Those made by OpenNew or by the New command live on the heap and would
        // otherwise stay listed and upset the window count of a later test.
        for (FontWindow* w : FontWindow::Windows())
            delete w;
        // Released after the windows, so that the script outlives them and is still there while
        // they are being destroyed.
        m_ask.reset();
    }

    void opensDataTextWithItsBlocks()
    {
        FontWindow window;
        QVERIFY(window.OpenFile(kCorners));
        QCOMPARE(window.Document().GetFont().BlockCount(), 2);
        // The text written from the opened font must equal the file byte for byte, so this covers
        // reading and writing together, line ends included.
        QCOMPARE(window.Document().GetFont().Text().toLatin1(), ReadAll(kCorners));
        // windowTitle gives the title as it was set: [*] is Qt's place for the mark of unsaved
        // changes, which appears on screen only while the window counts as modified.
        QCOMPARE(window.windowTitle(), QStringLiteral("font_corners.txt[*] - Veltrin Font"));
        QVERIFY(!window.isWindowModified());
        QVERIFY(m_ask->messages.isEmpty());
        // The status bar names the current character.
        QCOMPARE(window.StatusLabel()->text(),
                 QStringLiteral("Character 0 (0x00): a control character, U+0000; block 0, left (even)"));
    }

    void failedOpenKeepsTheContent_data()
    {
        // bytes is what the file holds, and a row without bytes leaves the file unwritten. reason
        // is how the message must go on after the file's path; only that beginning is compared, so
        // the wording after it may change freely.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("malformed text") << QByteArray("        LONG %12\r\n") << "line 1, column ";
        QTest::newRow("incomplete block") << QByteArray("        LONG %1\r\n") << "";
        QTest::newRow("a font file") << StripeFont() << "a font file: use Import Font";
        QTest::newRow("missing") << QByteArray() << "no such file";
    }

    // A font sheet is any picture a load reads: Open's first entry shows
    // data texts and sheets of every readable type.
    void openListsSheetsOfEveryPictureType()
    {
        FontWindow window;
        // No value stands for a file dialog the user cancelled. Nothing gets opened, and the test
        // looks only at what the dialog was asked to show.
        m_ask->QueueFileAnswer(std::nullopt);
        window.Command("open")->trigger();
        QCOMPARE(m_ask->dialogs.size(), 1);
        QVERIFY(m_ask->dialogs[0].open);
        // The filter alternates titles and patterns, parted by '|', with the patterns of one entry
        // parted by ';'. Entry 0 is thus the first title and entry 1 its patterns, which is why
        // two parts are needed before either is read.
        const QStringList entries = m_ask->dialogs[0].filter.split(u'|');
        QVERIFY2(entries.size() >= 2, qPrintable(m_ask->dialogs[0].filter));
        QVERIFY2(entries[0].startsWith("Data Text and Font Sheets ("), qPrintable(entries[0]));
        const QStringList patterns = entries[1].split(u';');
        for (const char* name : {"font.txt", "sheet.png", "sheet.bmp", "sheet.gif", "sheet.tif", "sheet.tiff",
                                 "sheet.webp", "sheet.jpg", "sheet.pbm", "sheet.pgm", "sheet.ppm"})
            QVERIFY2(QDir::match(patterns, QString::fromLatin1(name)), name);
        QVERIFY(!QDir::match(patterns, QStringLiteral("font.ttf")));  // fonts come through Import Font
    }

    void failedOpenKeepsTheContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.txt");
        if (!bytes.isEmpty())
            WriteFile(path, bytes);
        FontWindow window;
        // An unsaved drawing serves twice: it makes Open ask about the changes, and it is the
        // content that has to survive the failed load.
        QVERIFY(window.Document().SetGlyphs("Draw", {{3, Stripe(4)}}));
        const Font before = window.Document().GetFont();
        // The path is queued although the question has no queued answer and counts as Cancel. If
        // the window went on after the Cancel it would get this bad file and show a message, which
        // the check for an empty message list would catch.
        m_ask->QueueFileAnswer(path);
        window.Command("open")->trigger();
        QVERIFY(m_ask->questions.size() == 1);  // unsaved changes: asked first
        QCOMPARE(m_ask->MessageTexts(), QStringList());  // Cancel: nothing opened
        // Empties the record, so that the counts and texts checked next belong to the second
        // attempt alone.
        m_ask->Clear();
        // Discard lets Open go on to the file. Agreeing to lose the changes must still not lose
        // them when the new file turns out to be unreadable: the font and its modified state are
        // compared below.
        m_ask->QueueSaveAnswer(AskUser::SaveAnswer::Discard);
        m_ask->QueueFileAnswer(path);
        window.Command("open")->trigger();
        QCOMPARE(m_ask->MessageTexts(), QStringList{"File not found or invalid format"});
        QVERIFY2(m_ask->messages[0].informative.startsWith(QDir::toNativeSeparators(path) + ": " + reason),
                 qPrintable(m_ask->messages[0].informative));
        QCOMPARE(window.Document().GetFont(), before);
        QVERIFY(window.Document().IsModified());
    }

    void importTakesTheRangeOnly()
    {
        QTemporaryDir dir;
        const QString fontPath = dir.filePath("stripes.psf");
        WriteFile(fontPath, StripeFont());
        FontWindow window;
        // 64 and 67 are the neighbours of the range 65-66 and share its blocks: block 32 holds 64
        // and 65, block 33 holds 66 and 67. An import that replaced whole blocks would wipe these
        // two stripes.
        QVERIFY(window.Document().SetGlyphs("Draw", {{64, Stripe(9)}, {67, Stripe(9)}}));
        ImportFontDialog dialog(QStringLiteral("AB"));
        QString reason;
        QVERIFY2(dialog.SetFile(fontPath, 0, reason), qPrintable(reason));
        QVERIFY(!dialog.SizeBox()->isEnabled());  // a bitmap font has no size
        QVERIFY(dialog.AlignBox()->isEnabled());
        QVERIFY(dialog.HasResult());
        QVERIFY(dialog.SummaryLabel()->text().contains(": 256 characters in 128 blocks: 256 from the font"));
        const QImage whole = dialog.PreviewLabel()->pixmap().toImage();
        // The sample text AB is two glyphs of 16 x 32 side by side, drawn at twice the size: 64 x
        // 64 pixels.
        QCOMPARE(whole.size(), QSize(2 * 16 * 2, 32 * 2));
        // 'A' is glyph 65: row 1 set, drawn twice the size.
        QCOMPARE(whole.pixel(5, 2), qRgb(0, 0, 0));
        // At twice the size, row 1 covers y = 2 and y = 3, so y = 4 is the first line of row 2,
        // which is blank in this glyph.
        QCOMPARE(whole.pixel(5, 4), qRgb(255, 255, 255));
        dialog.CharsEdit()->setText("65-66");  // the preview follows at once
        // The range names two characters but touches blocks 32 and 33, and blocks are whole in the
        // result: 4 characters, of which 2 come from the font.
        QVERIFY(dialog.SummaryLabel()->text().contains(": 4 characters in 2 blocks: 2 from the font"));
        QCOMPARE(dialog.PreviewLabel()->pixmap().toImage().pixel(5, 2), qRgb(0, 0, 0));
        // A range that cannot be read takes the result away, and the summary line gives the reason
        // in its place. Correcting the text brings the result back without choosing the file
        // again.
        dialog.CharsEdit()->setText("90-70");
        QVERIFY(!dialog.HasResult());
        QCOMPARE(dialog.SummaryLabel()->text(), QStringLiteral("Characters: '90-70' is a reversed range; write 70-90"));
        dialog.CharsEdit()->setText("65-66");
        QVERIFY(dialog.HasResult());

        // The drawing above already put a step on the stack, so the import is measured as a
        // difference: however many characters it sets, it must add exactly one step, which a
        // single undo takes back.
        const int steps = window.Document().UndoStack().count();
        QVERIFY(window.ApplyImport(dialog.Result(), dialog.Range()));
        QCOMPARE(window.Document().UndoStack().count(), steps + 1);
        QCOMPARE(window.Document().Glyph(65), Stripe(1));
        QCOMPARE(window.Document().Glyph(66), Stripe(2));
        QCOMPARE(window.Document().Glyph(64), Stripe(9));  // outside the range: kept
        QCOMPARE(window.Document().Glyph(67), Stripe(9));
        window.Document().UndoStack().undo();
        QCOMPARE(window.Document().Glyph(65), GlyphRows{});
    }

    void importFromAnInstalledFamily()
    {
        ImportFontDialog dialog(QStringLiteral("Hx"));
        QListWidget* list = dialog.FamilyList();
        QVERIFY(list->count() > 0);
        // The search hides every family whose name does not hold the text.
        const auto filter = dialog.findChildren<QLineEdit*>();
        // The search field is found by its placeholder text among the dialog's line edits, so a
        // change of that text has to be made here too.
        QLineEdit* search = nullptr;
        for (QLineEdit* edit : filter)
            if (edit->placeholderText() == QLatin1String("Search"))
                search = edit;
        QVERIFY(search);
        search->setText("dejavu sans mono");
        // shown stays -1 if the family is not in the list, which leads to the skip below. visible
        // is counted over the whole list, to show that the search hid the other families and not
        // just that it kept this one.
        int shown = -1, visible = 0;
        for (int i = 0; i < list->count(); ++i) {
            if (!list->item(i)->isHidden()) {
                ++visible;
                if (list->item(i)->text() == QLatin1String("DejaVu Sans Mono"))
                    shown = i;
            }
        }
        if (shown < 0)
            QSKIP("DejaVu Sans Mono is not installed (fonts-dejavu-core)");
        QCOMPARE(visible, 1);
        // Choosing the row is enough: the dialog loads the family and renders it with its default
        // options, with no button pressed, so a result must be there at once.
        list->setCurrentRow(shown);
        QVERIFY(dialog.HasResult());
        QVERIFY(dialog.SizeBox()->isEnabled());  // an outline font
        QVERIFY(!dialog.AlignBox()->isEnabled());
        // The defaults of veltrin-data font, and its figures for this font.
        QVERIFY2(dialog.SummaryLabel()->text().endsWith(
                     ": 256 characters in 128 blocks: 191 from the font, 65 blank (65 not in the font, 0 "
                     "outside --chars), 0 clipped to 16x32"),
                 qPrintable(dialog.SummaryLabel()->text()));
        // The figures in the two summary checks depend on the installed font. In the one before,
        // 191 characters from the font and 65 blank make up the 256.
        QVERIFY(dialog.SummaryLabel()->text().contains(" at 26 px, baseline row 24 (size: "));
        // A smaller size gives fewer rows of ink in the preview.
        const auto inkRows = [&] {
            const QImage picture = dialog.PreviewLabel()->pixmap().toImage();
            int rows = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (picture.pixel(x, y) == qRgb(0, 0, 0)) {
                        ++rows;
                        break;
                    }
            return rows;
        };
        // Taken before the size changes, since inkRows reads the preview as it is at the moment of
        // the call.
        const int atDefault = inkRows();
        dialog.SizeBox()->setValue(14);
        QVERIFY2(dialog.SummaryLabel()->text().contains(" at 14 px, "), qPrintable(dialog.SummaryLabel()->text()));
        QVERIFY(inkRows() < atDefault);
    }

    // Each option set in the dialog gives what veltrin-data font gives with
    // the same options (run as a program): the same data text, the same
    // summary after the program's name and path, and, put into a font that
    // holds other characters, what --into makes of that font.
    void importMatchesTheCommand_data()
    {
        // options holds names and values in turn, the form the program takes on its command line.
        // The test reads them two at a time, so an option without a value would put the ones after
        // it out of step.
        QTest::addColumn<QString>("font");
        QTest::addColumn<QStringList>("options");
        const QString mono = kDejaVuDir + QStringLiteral("DejaVuSansMono.ttf");
        const QString sans = kDejaVuDir + QStringLiteral("DejaVuSans.ttf");
        QTest::newRow("mono, defaults") << mono << QStringList{};
        QTest::newRow("mono, fit height") << mono << QStringList{"--fit", "height"};
        QTest::newRow("mono, size 20") << mono << QStringList{"--size", "20"};
        QTest::newRow("mono, size 24, width 18, baseline 22")
            << mono << QStringList{"--size", "24", "--width", "18", "--baseline", "22"};
        QTest::newRow("mono, threshold 100") << mono << QStringList{"--threshold", "100"};
        QTest::newRow("mono, hinting light") << mono << QStringList{"--hinting", "light"};
        QTest::newRow("mono, hinting none, bold 1") << mono << QStringList{"--hinting", "none", "--bold", "1"};
        QTest::newRow("mono, offset -2,3") << mono << QStringList{"--offset", "-2,3"};
        // The 32 code points from 0x2500 to 0x251F go to characters 0 to 31, and 65-90 stay where
        // they are. The result then has a gap between its blocks, 0 to 15 and 32 to 45, which the
        // comparison has to fill.
        QTest::newRow("mono, box drawing remapped to 0") << mono << QStringList{"--chars", "0x2500-0x251F=>0,65-90"};
        QTest::newRow("sans, width 12, letters") << sans << QStringList{"--width", "12", "--chars", "97-122"};
        QTest::newRow("terminus, defaults") << kConsoleFont << QStringList{};
        QTest::newRow("terminus, top left, offset 1,-1")
            << kConsoleFont << QStringList{"--align", "top-left", "--offset", "1,-1"};
        QTest::newRow("terminus, digits") << kConsoleFont << QStringList{"--chars", "48-57"};
        QTest::newRow("terminus pcf, converted") << kPcfFont << QStringList{"--chars", "160-175"};
    }

    void importMatchesTheCommand()
    {
        QFETCH(QString, font);
        QFETCH(QStringList, options);
        if (!QFile::exists(font))
            QSKIP(qPrintable(font + " is not installed (fonts-dejavu-core, console-setup-linux, xfonts-terminus)"));
        QTemporaryDir dir;
        // A font with characters drawn in, outside every row's range.
        const QString before = dir.filePath("before.txt");
        // 128 blocks are 256 characters, the size of the font a new window starts with. This file
        // and the window further down hold the same two stripes, so --into and ApplyImport start
        // from equal fonts.
        Font drawn(128);
        drawn.SetGlyph(254, Stripe(5));
        drawn.SetGlyph(255, Stripe(30));
        WriteFile(before, drawn.Text().toLatin1());

        // Two runs, because they answer two questions: the plain one shows what was rendered, and
        // the one with --into shows how that is merged into a font that already has content.
        const DataProcess plain = DataProcess::Run(QStringList{"font", font} + options);
        QVERIFY2(plain.finished && plain.status == 0, plain.err.constData());
        const DataProcess into = DataProcess::Run(QStringList{"font", font} + options + QStringList{"--into", before});
        QVERIFY2(into.finished && into.status == 0, into.err.constData());

        ImportFontDialog dialog(QStringLiteral("AB"));
        QString reason;
        QVERIFY2(dialog.SetFile(font, 0, reason), qPrintable(reason));
        // Sets the matching control for each pair of name and value. For the boxes with fixed
        // choices, the list written here must keep the order of the box's entries: height is index
        // 1 of the fit box. An option without a branch fails the test, so a new data row cannot
        // pass with its option left out.
        for (int i = 0; i + 1 < options.size(); i += 2) {
            const QString& name = options[i];
            const QString& value = options[i + 1];
            if (name == "--chars")
                dialog.CharsEdit()->setText(value);
            else if (name == "--fit")
                dialog.FitBox()->setCurrentIndex(QStringList{"cell", "height"}.indexOf(value));
            else if (name == "--size")
                dialog.SizeBox()->setValue(value.toInt());
            else if (name == "--width")
                dialog.WidthBox()->setValue(value.toInt());
            else if (name == "--baseline")
                dialog.BaselineBox()->setValue(value.toInt());
            else if (name == "--threshold")
                dialog.ThresholdBox()->setValue(value.toInt());
            else if (name == "--hinting")
                dialog.HintingBox()->setCurrentIndex(QStringList{"full", "light", "none"}.indexOf(value));
            else if (name == "--bold")
                dialog.BoldBox()->setValue(value.toInt());
            else if (name == "--align")
                dialog.AlignBox()->setCurrentIndex(QStringList{"centre", "top-left"}.indexOf(value));
            else if (name == "--offset") {
                // The value is x, then y: -2,3 gives section 0 as -2 and section 1 as 3.
                dialog.OffsetXBox()->setValue(value.section(',', 0, 0).toInt());
                dialog.OffsetYBox()->setValue(value.section(',', 1, 1).toInt());
            } else
                QFAIL(qPrintable("no control for " + name));
        }
        QVERIFY2(dialog.HasResult(), qPrintable(dialog.SummaryLabel()->text()));
        // The dialog is not shown in this test, so isVisible would be false whatever the box's
        // state. isVisibleTo tells whether the box would appear once the dialog does.
        QVERIFY(!dialog.FaceBox()->isVisibleTo(&dialog));  // one face in the file

        // The command writes the blocks from the first the range touches to
        // the last, those between blank.
        const FontImport::Result& result = dialog.Result();
        // The result names its blocks by their number in the whole font, while the program's text
        // starts at the first of them. For 97-122 that is block 48, so character 97 lands at 2 *
        // (48 - 48) + 1 = 1 of a font of 14 blocks. An empty result gives a font of no blocks.
        const int first = result.blocks.empty() ? 0 : result.blocks.front();
        Font imported(result.blocks.empty() ? 0 : result.blocks.back() - first + 1);
        // glyphs holds two entries per listed block, in the order of blocks, so entry 2 * i
        // belongs to block blocks[i] and not to character 2 * i. Blocks in a gap get no SetGlyph
        // and stay blank, as in the program's output.
        for (std::size_t i = 0; i < result.blocks.size(); ++i) {
            for (int half = 0; half < 2; ++half)
                imported.SetGlyph(2 * (result.blocks[i] - first) + half, result.glyphs[2 * i + std::size_t(half)]);
        }
        QCOMPARE(imported.Text().toLatin1(), plain.out);
        // The program puts its name and the font's path before the summary. With those removed and
        // the line end trimmed, it must match the dialog's line word for word.
        const QByteArray prefix = "veltrin-data: " + font.toUtf8() + ": ";
        QVERIFY2(plain.err.startsWith(prefix), plain.err.constData());
        QCOMPARE(dialog.SummaryLabel()->text(), QString::fromUtf8(plain.err.mid(prefix.size()).trimmed()));

        FontWindow window;
        QVERIFY(window.Document().SetGlyphs("Draw", {{254, Stripe(5)}, {255, Stripe(30)}}));
        const int steps = window.Document().UndoStack().count();
        window.ApplyImport(dialog.Result(), dialog.Range());
        QCOMPARE(window.Document().UndoStack().count(), steps + 1);
        // The window's font must be the same text as the program's merged file, which covers the
        // characters kept as well as those replaced.
        QCOMPARE(window.Document().GetFont().Text().toLatin1(), into.out);
    }

    // A collection's faces: the face box shows only for a file of several,
    // and each face gives what --face gives.
    void importTakesTheFaceOfACollection()
    {
        const QString mono = kDejaVuDir + QStringLiteral("DejaVuSansMono.ttf");
        const QString sans = kDejaVuDir + QStringLiteral("DejaVuSans.ttf");
        if (!QFile::exists(mono) || !QFile::exists(sans))
            QSKIP("DejaVu is not installed (fonts-dejavu-core)");
        QTemporaryDir dir;
        const QString collection = dir.filePath("two.ttc");
        WriteFile(collection, Collection({ReadAll(mono), ReadAll(sans)}));
        ImportFontDialog dialog(QStringLiteral("AB"));
        QString reason;
        QVERIFY2(dialog.SetFile(collection, 0, reason), qPrintable(reason));
        QVERIFY(dialog.FaceBox()->isVisibleTo(&dialog));
        // Faces count from 0, so a file of two fonts allows 0 and 1.
        QCOMPARE(dialog.FaceBox()->maximum(), 1);
        dialog.CharsEdit()->setText("65-90");
        // SetFile left the box at face 0. Going to 1 first makes both passes a real change;
        // starting with 0 would set the value the box already has and leave the render from
        // SetFile in place.
        for (int face : {1, 0}) {
            dialog.FaceBox()->setValue(face);
            QCOMPARE(dialog.Face(), face);
            QVERIFY2(dialog.HasResult(), qPrintable(dialog.SummaryLabel()->text()));
            const DataProcess run =
                DataProcess::Run({"font", collection, "--face", QString::number(face), "--chars", "65-90"});
            QVERIFY2(run.finished && run.status == 0, run.err.constData());
            const FontImport::Result& result = dialog.Result();
            // The range 65-90 touches blocks 32 to 45 without a gap, so the result's glyphs can be
            // copied in order: entry 0 is character 64, the blank left side of the first block.
            Font imported(int(result.blocks.size()));
            for (int c = 0; c < imported.CharacterCount(); ++c)
                imported.SetGlyph(c, result.glyphs[std::size_t(c)]);
            QCOMPARE(imported.Text().toLatin1(), run.out);
            // The summary begins with the name of the font rendered, which shows that the number
            // in the box reached the collection's right font.
            QVERIFY(dialog.SummaryLabel()->text().startsWith(face == 0 ? "DejaVu Sans Mono" : "DejaVu Sans Book"));
        }
        // A file of one face hides the box again.
        QVERIFY(dialog.SetFile(mono, 0, reason));
        QVERIFY(!dialog.FaceBox()->isVisibleTo(&dialog));
    }

    // The options that do not concern the font's kind are off, as the
    // command refuses them there; a size given turns the fit off.
    void importOffersTheOptionsOfTheKind()
    {
        const QString mono = kDejaVuDir + QStringLiteral("DejaVuSansMono.ttf");
        if (!QFile::exists(mono) || !QFile::exists(kConsoleFont))
            QSKIP("DejaVu or Terminus is not installed (fonts-dejavu-core, console-setup-linux)");
        ImportFontDialog dialog(QStringLiteral("AB"));
        const QList<QWidget*> outline = {dialog.FitBox(),      dialog.SizeBox(),      dialog.WidthBox(),
                                         dialog.BaselineBox(), dialog.ThresholdBox(), dialog.HintingBox(),
                                         dialog.BoldBox()};
        QString reason;
        // The same dialog takes a bitmap font and then an outline font, so the controls must come
        // back on when the kind changes and not just start out right.
        QVERIFY(dialog.SetFile(kConsoleFont, 0, reason));
        for (QWidget* control : outline)
            QVERIFY(!control->isEnabled());
        QVERIFY(dialog.AlignBox()->isEnabled());
        QVERIFY(dialog.OffsetXBox()->isEnabled());
        QVERIFY(dialog.SetFile(mono, 0, reason));
        for (QWidget* control : outline)
            QVERIFY(control->isEnabled());
        QVERIFY(!dialog.AlignBox()->isEnabled());
        dialog.SizeBox()->setValue(20);
        QVERIFY(!dialog.FitBox()->isEnabled());
        // 0 stands for no size given: the fit then decides the size again, so its box has to be
        // usable.
        dialog.SizeBox()->setValue(0);
        QVERIFY(dialog.FitBox()->isEnabled());
    }

    void importMarksBlankAndClipped()
    {
        FontWindow window;
        FontImport::Result result;
        // A result made by hand, without a font file: block 0 with its two glyphs, of which
        // character 1 alone is marked as rendered, and as clipped. Character 0 is in the range but
        // was not rendered and is blank in the document, so it must be marked as left blank.
        result.blocks = {0};
        result.glyphs = {GlyphRows{}, Stripe(0)};
        result.rendered.set(1);
        result.clippedChars = {1};
        QString reason;
        QVERIFY(window.ApplyImport(result, *CharRange::Parse("0-1", reason)));
        QCOMPARE(window.Document().MarkOf(0), FontDocument::LeftBlank);
        QCOMPARE(window.Document().MarkOf(1), FontDocument::Clipped);
        // A new window stands on character 0, so its status line must now end with that
        // character's mark.
        QVERIFY(window.StatusLabel()->text().endsWith("left blank by the import"));
        // The marks belong to the undo step along with the glyphs: once the import is undone, no
        // mark may remain to describe it.
        window.Document().UndoStack().undo();
        QCOMPARE(window.Document().MarkOf(0), FontDocument::Unmarked);
    }

    void importKeepsWhatTheFontLacks()
    {
        // Characters 0 and 2 are drawn. The font renders 1 (a stripe) and 2
        // (a space: blank) but lacks 0 and 3: 0 keeps its drawing, 2 is
        // replaced by the space, as veltrin-data font --into does; a block
        // past the font's end is added, blank where nothing was rendered.
        FontWindow window;
        // Three blocks are characters 0 to 5, so block number 3 is the first one past the end and
        // its characters are 6 and 7.
        const int blocksBefore = 3;
        window.Document().Reset(Font(blocksBefore), QString());
        QVERIFY(window.Document().SetGlyphs(QStringLiteral("Draw"), {{0, Stripe(5)}, {2, Stripe(6)}}));
        FontImport::Result result;
        result.blocks = {0, 1, blocksBefore};
        // Two glyphs for each of the blocks 0, 1 and 3. The fifth entry, Stripe(7), therefore
        // belongs to character 6 and not to character 4.
        result.glyphs = {GlyphRows{}, Stripe(3), GlyphRows{}, GlyphRows{}, Stripe(7), GlyphRows{}};
        // rendered goes by character number and not by position in glyphs, hence 2 * blocksBefore
        // = 6 for the stripe in the added block. Characters 0, 3 and 7 stay unset, as lacking in
        // the font.
        result.rendered.set(1);
        result.rendered.set(2);
        result.rendered.set(2 * blocksBefore);
        QString reason;
        const auto range =
            CharRange::Parse(QStringLiteral("0-3,%1-%2").arg(2 * blocksBefore).arg(2 * blocksBefore + 1), reason);
        QVERIFY2(range, qPrintable(reason));
        QVERIFY(window.ApplyImport(result, *range));
        QCOMPARE(window.Document().Glyph(0), Stripe(5));
        QCOMPARE(window.Document().MarkOf(0), FontDocument::Unmarked);
        QCOMPARE(window.Document().Glyph(1), Stripe(3));
        QCOMPARE(window.Document().Glyph(2), GlyphRows{});
        // Character 2 was rendered, but as a blank, so it loses its drawing and gets the mark.
        // Character 0 was not rendered and keeps its drawing, and with it stays unmarked.
        QCOMPARE(window.Document().MarkOf(2), FontDocument::LeftBlank);
        QCOMPARE(window.Document().Glyph(3), GlyphRows{});
        QCOMPARE(window.Document().MarkOf(3), FontDocument::LeftBlank);
        // Importing block 3 into a font of blocks 0 to 2 makes 4 blocks, 8 characters. The undo
        // below must take the added block away again as well as restore the glyphs.
        QCOMPARE(window.Document().CharacterCount(), 2 * blocksBefore + 2);
        QCOMPARE(window.Document().Glyph(2 * blocksBefore), Stripe(7));
        QCOMPARE(window.Document().Glyph(2 * blocksBefore + 1), GlyphRows{});
        QCOMPARE(window.Document().MarkOf(2 * blocksBefore + 1), FontDocument::LeftBlank);
        window.Document().UndoStack().undo();
        QCOMPARE(window.Document().Glyph(2), Stripe(6));
        QCOMPARE(window.Document().CharacterCount(), 2 * blocksBefore);
    }

    void importOfNoFontSaysWhy()
    {
        FontWindow window;
        // A data text is a file the window can open but not import: the failure must show its
        // message and leave the document unmodified.
        QVERIFY(!window.ImportFile(kCorners));
        QCOMPARE(m_ask->MessageTexts(), QStringList{"File not found or invalid format"});
        QVERIFY(m_ask->messages[0].informative.startsWith(QDir::toNativeSeparators(kCorners) + ": "));
        QVERIFY(!window.Document().IsModified());
    }

    void saveWritesTheTextAndFailuresSaySo()
    {
        QTemporaryDir dir;
        FontWindow window;
        // Starts from an empty font of two blocks without a file name, the size of the corners
        // file, so that the saved text can be compared with that file as a whole.
        window.Document().Reset(Font(2), QString());
        QVERIFY(window.Document().SetGlyphs("Draw", {{0, [] {
                                                          GlyphRows r{};
                                                          r[0] = 1;
                                                          return r;
                                                      }()}}));
        // Bit 0 is the leftmost pixel and 0x8000 the rightmost. Character 0 has its top left pixel
        // set and character 1 its bottom right one: opposite corners of block 0, which show a
        // mirrored or upside down text at once.
        window.Document().SetGlyphs("Draw", {{1, [] {
                                                  GlyphRows r{};
                                                  r[31] = 0x8000;
                                                  return r;
                                              }()}});
        QVERIFY(window.isWindowModified());
        // No name yet: Save asks for one.
        const QString path = dir.filePath("font.txt");
        m_ask->QueueFileAnswer(path);
        window.Command("save")->trigger();
        QCOMPARE(m_ask->dialogs.size(), 1);
        QVERIFY(!m_ask->dialogs[0].open);
        QCOMPARE(ReadAll(path), ReadAll(kCorners));
        QVERIFY(!window.isWindowModified());
        QCOMPARE(window.windowTitle(), QStringLiteral("font.txt[*] - Veltrin Font"));
        // A failed save says which file and why, and keeps the window's state.
        window.Document().SwapPair(0);
        // The folders on this path do not exist, so the file cannot be created. The swap just
        // before has made the saved document modified again, which the failed save must not clear.
        const QString missing = dir.filePath("no/such/folder.txt");
        QVERIFY(!window.SaveTo(missing));
        QCOMPARE(m_ask->MessageTexts(), QStringList{"Could not save the data text."});
        QVERIFY(m_ask->messages[0].informative.startsWith(QDir::toNativeSeparators(missing) + ": "));
        QVERIFY(window.isWindowModified());
        // The window still belongs to the file of the successful save, so a later Save goes there
        // and not to the path that failed.
        QCOMPARE(window.Document().FilePath(), QFileInfo(path).absoluteFilePath());
    }

    // A sheet opens as glyphs without a data text's name: Save asks where
    // the text goes and proposes the sheet's name as .txt, the sheet stays
    // as it was; Export Sheet proposes a picture's name again.
    void sheetSavedAsTextElsewhere()
    {
        QTemporaryDir dir;
        const QString sheet = dir.filePath("glyphs.png");
        {
            // A window of its own, gone at the end of the block, supplies a font for the sheet.
            // The window under test then knows nothing but the picture.
            FontWindow source;
            QVERIFY(source.OpenFile(kCorners));
            QString reason;
            QVERIFY2(FontFile::ExportSheet(sheet, source.Document().GetFont(), reason), qPrintable(reason));
        }
        // Read before the sheet is opened and edited, to be compared after the save: the picture
        // must be unchanged byte for byte.
        const QByteArray picture = ReadAll(sheet);
        FontWindow window;
        QVERIFY(window.OpenFile(sheet));
        // Gives the window something to save, so that the check for an unmodified window after
        // Save means something.
        QVERIFY(window.Document().SetGlyphs("Draw", {{0, Stripe(5)}}));
        const QString text = dir.filePath("glyphs.txt");
        m_ask->QueueFileAnswer(text);
        window.Command("save")->trigger();
        QCOMPARE(m_ask->dialogs.size(), 1);
        QCOMPARE(m_ask->dialogs[0].initialName, text);
        QCOMPARE(ReadAll(sheet), picture);
        QVERIFY(ReadAll(text).startsWith("        LONG %"));
        QVERIFY(!window.isWindowModified());
        // The export is cancelled at once, since the name proposed in the dialog is all that
        // matters here.
        m_ask->QueueFileAnswer(std::nullopt);
        window.Command("exportSheet")->trigger();
        QCOMPARE(m_ask->dialogs.size(), 2);
        QCOMPARE(m_ask->dialogs[1].initialName, sheet);
    }

    void closeWithUnsavedChanges_data()
    {
        // nameGiven tells whether a path is queued for the file dialog. It is also true for Cancel
        // and Discard, which should not reach that dialog: a save made there by mistake would then
        // write the file and be noticed.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("nameGiven");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("Cancel") << int(AskUser::SaveAnswer::Cancel) << true << false << false;
        QTest::newRow("Discard") << int(AskUser::SaveAnswer::Discard) << true << true << false;
        QTest::newRow("Save") << int(AskUser::SaveAnswer::Save) << true << true << true;
        // Giving up the file dialog after choosing Save gives up the closing as well; otherwise
        // the changes would be lost although the user asked to keep them.
        QTest::newRow("Save, then the file dialog cancelled")
            << int(AskUser::SaveAnswer::Save) << false << false << false;
    }

    void closeWithUnsavedChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, nameGiven);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.txt");
        // A window from OpenNew deletes itself once closed. The QPointer turns null at that
        // moment, so the test can tell a closed window from one that stayed open without touching
        // freed memory.
        QPointer<FontWindow> window = FontWindow::OpenNew();
        QVERIFY(window->Document().SetGlyphs("Draw", {{2, Stripe(3)}}));
        m_ask->QueueSaveAnswer(AskUser::SaveAnswer(answer));
        if (nameGiven)
            m_ask->QueueFileAnswer(path);
        window->close();
        // The deletion after closing is a posted event and no event loop is running here, so it is
        // delivered by hand. Without this line the pointer would still be set for a window that
        // did close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_ask->questions.size(), 1);
        QCOMPARE(m_ask->questions[0].text, QStringLiteral("Save the changes to Untitled?"));
        QCOMPARE(window.isNull(), closes);
        QCOMPARE(QFileInfo::exists(path), written);
        // A full font of 128 blocks, each with 32 lines of 51 bytes, line end included: 208,896
        // bytes.
        if (written)
            QCOMPARE(ReadAll(path).size(), 128 * 32 * 51);
    }

    void closeUnmodifiedAsksNothing()
    {
        QPointer<FontWindow> window = FontWindow::OpenNew();
        window->Document().SetGlyphs("Draw", {{2, Stripe(3)}});
        // The modified state follows the undo stack's position and not the fact that an edit once
        // took place, so closing must not ask here.
        window->Document().UndoStack().undo();  // back to the state opened
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QVERIFY(m_ask->questions.isEmpty());
    }

    void keysMoveAndSelect()
    {
        FontWindow window;
        window.show();
        // Key presses need a focus widget, and the window gets its focus only once it is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(QApplication::focusWidget(), window.Grid());
        QTest::keyClick(window.Grid(), Qt::Key_Down);
        QTest::keyClick(window.Grid(), Qt::Key_Right);
        // The grid has 16 characters to a row: Down goes from 0 to 16, Right to 17.
        QCOMPARE(window.Grid()->Current(), 17);
        QTest::keyClick(window.Grid(), Qt::Key_End);
        QCOMPARE(window.Grid()->Current(), 255);
        QTest::keyClick(window.Grid(), Qt::Key_PageUp);
        // Page Up goes back 128 characters, eight rows of 16: 255 becomes 127.
        QCOMPARE(window.Grid()->Current(), 127);
        // Back to 0 without Shift, which sets the anchor there. The two steps with Shift then move
        // the current character to 2 while the anchor stays.
        QTest::keyClick(window.Grid(), Qt::Key_Home);
        QTest::keyClick(window.Grid(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(window.Grid(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(window.Grid()->SelectionFirst(), 0);
        QCOMPARE(window.Grid()->SelectionLast(), 2);
        QCOMPARE(window.Canvas()->Character(), 2);
        QTest::keyClick(window.Grid(), Qt::Key_Up);  // no row above: stays
        QCOMPARE(window.Grid()->Current(), 2);
        // Although the key could not move, it came without Shift, so the selection 0 to 2 shrinks
        // to the current character.
        QCOMPARE(window.Grid()->SelectionFirst(), 2);
        QCOMPARE(window.StatusLabel()->text(),
                 QStringLiteral("Character 2 (0x02): a control character, U+0002; block 1, left (even)"));
        window.Grid()->SetCurrent(65);
        QCOMPARE(window.StatusLabel()->text(),
                 QStringLiteral("Character 65 (0x41): 'A', U+0041; block 32, right (odd)"));
        // The zoom keys change the grid and the sample text's scale with it.
        window.SampleEdit()->setText("A");
        // One glyph of 16 x 32 at the grid's starting zoom of 2.
        QCOMPARE(window.PreviewLabel()->pixmap().size(), QSize(32, 64));
        QTest::keyClick(window.Grid(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(window.Grid()->Zoom(), 3);
        QCOMPARE(window.Grid()->CellRect(0).size(), QSize(48, 96));
        QCOMPARE(window.PreviewLabel()->pixmap().size(), QSize(48, 96));
        // More presses than the two needed to go from 3 to 1, to show that the zoom stops at 1.
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(window.Grid(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(window.Grid()->Zoom(), 1);
        // A character past the font's last one is named, not drawn.
        window.SampleEdit()->setText(QString(QChar(0x100)));
        QVERIFY(window.PreviewLabel()->pixmap().isNull());
        QVERIFY(!window.PreviewLabel()->text().isEmpty());
        // The tools work on the whole selection as one step.
        window.Grid()->SetCurrent(4);
        // The true extends the selection from the anchor instead of starting a new one, as the
        // arrow keys do with Shift.
        window.Grid()->SetCurrent(5, true);
        window.Command("invert")->trigger();
        GlyphRows full;
        full.fill(0xFFFF);
        QCOMPARE(window.Document().Glyph(4), full);
        QCOMPARE(window.Document().Glyph(5), full);
        QCOMPARE(window.Document().UndoStack().count(), 1);
        window.Command("undo")->trigger();
        QCOMPARE(window.Document().Glyph(4), GlyphRows{});
        window.Command("redo")->trigger();
        QCOMPARE(window.Document().Glyph(5), full);
    }

    // Swap Pair exchanges the characters of every block the selection
    // touches, as one step.
    void swapPairActsOnTheSelection_data()
    {
        // The selection runs from anchor to current in either direction. The blocks expected are
        // half the lower and half the higher end, rounded down: 3 and 6 give blocks 1 to 3, that
        // is characters 2 to 7.
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("firstBlock");
        QTest::addColumn<int>("lastBlock");
        QTest::newRow("one character") << 3 << 3 << 1 << 1;
        QTest::newRow("one block, both sides") << 0 << 1 << 0 << 0;
        QTest::newRow("right side to left side") << 3 << 6 << 1 << 3;
        QTest::newRow("selected backwards") << 7 << 2 << 1 << 3;
    }

    void swapPairActsOnTheSelection()
    {
        QFETCH(int, anchor);
        QFETCH(int, current);
        QFETCH(int, firstBlock);
        QFETCH(int, lastBlock);
        FontWindow window;
        std::vector<std::pair<int, GlyphRows>> drawn;
        // Ten different stripes, so that any glyph moved to a wrong place shows, also outside the
        // selected blocks.
        for (int c = 0; c < 10; ++c)
            drawn.emplace_back(c, Stripe(c));
        QVERIFY(window.Document().SetGlyphs("Draw", drawn));
        const int steps = window.Document().UndoStack().count();
        window.Grid()->SetCurrent(anchor);
        window.Grid()->SetCurrent(current, true);
        window.Command("swapPair")->trigger();
        QCOMPARE(window.Document().UndoStack().count(), steps + 1);
        for (int c = 0; c < 10; ++c) {
            // c ^ 1 flips the lowest bit and so names the other side of the same block: 6 gives 7
            // and 7 gives 6. For a selection of 3 to 6, character 2 must now show stripe 3,
            // although it was not selected itself.
            const bool swapped = c / 2 >= firstBlock && c / 2 <= lastBlock;
            QCOMPARE(window.Document().Glyph(c), Stripe(swapped ? c ^ 1 : c));
        }
        window.Command("undo")->trigger();
        for (int c = 0; c < 10; ++c)
            QCOMPARE(window.Document().Glyph(c), Stripe(c));
    }

    void mouseStrokeRepaintsOnlyItsCell()
    {
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Grid()->SetCurrent(20);
        GlyphCanvas* canvas = window.Canvas();
        const int z = canvas->Zoom();
        // The middle of pixel (x, y) on the canvas: one pixel of frame, then squares of z. At a
        // zoom of 16, pixel 3 would be hit at 1 + 48 + 8 = 57. Aiming at the middle keeps rounding
        // at the edges out of the test.
        const auto at = [z](int x, int y) { return QPoint(1 + x * z + z / 2, 1 + y * z + z / 2); };
        QApplication::processEvents();
        window.Grid()->ResetPaintedCells();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at(0, 0));
        // A single move from (0, 0) to (3, 3), so the canvas has to fill in the pixels between.
        // The event is built by hand to say that the left button is held: a move names no button
        // of its own, just those that are down.
        QMouseEvent move(QEvent::MouseMove, at(3, 3), canvas->mapToGlobal(at(3, 3)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at(3, 3));
        // Row i has bit i set: 1, 2, 4, 8 in rows 0 to 3, a diagonal from the top left corner, as
        // bit 0 is the leftmost pixel.
        GlyphRows diagonal{};
        for (int i = 0; i < 4; ++i)
            diagonal[std::size_t(i)] = std::uint16_t(1u << i);
        QCOMPARE(window.Document().Glyph(20), diagonal);
        // Press, move and release make up one undo step, however many pixels were drawn.
        QCOMPARE(window.Document().UndoStack().count(), 1);
        QVERIFY(window.isWindowModified());
        // Repaint the grid now: only cell 20 was marked for it (a frame's
        // width beyond its edges touches no other cell).
        window.Grid()->repaint();
        QApplication::processEvents();
        // Set to zero once the full repaint is done, so the count that follows comes from the next
        // stroke alone.
        window.Grid()->ResetPaintedCells();
        // Drawn through the document and not the canvas. Pixel (8, 8) is not on the diagonal, so
        // the glyph does change and the grid must hear of it from the document.
        window.Document().BeginStroke(20, QPoint(8, 8), true);
        window.Document().EndStroke();
        QApplication::processEvents();
        // Painting may come a little later than the change, so the check is repeated for a while
        // before it fails.
        QTRY_COMPARE(window.Grid()->PaintedCells(), 1);
        // The right button clears.
        QTest::mousePress(canvas, Qt::RightButton, Qt::NoModifier, at(0, 0));
        QTest::mouseRelease(canvas, Qt::RightButton, Qt::NoModifier, at(0, 0));
        QCOMPARE(window.Document().Glyph(20)[0], std::uint16_t(0));
        // Three strokes, three steps: the diagonal, the single pixel and the one cleared with the
        // right button.
        QCOMPARE(window.Document().UndoStack().count(), 3);
    }

    void enterEditsTheCharacterAsOneStep_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK writes the glyph back") << true;
        QTest::newRow("Cancel leaves it") << false;
    }

    void enterEditsTheCharacterAsOneStep()
    {
        QFETCH(bool, ok);
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Grid()->SetCurrent(9);
        window.Document().SetGlyphs("Draw", {{9, Stripe(5)}});
        // Set while the editor is open and checked after it has closed. It stays false if a
        // different window came up, so that case fails too.
        bool sawStripe = false;
        const bool opened =
            ModalRun::Open([&] { QTest::keyClick(window.Grid(), Qt::Key_Return); },
                           [&](QWidget* w) {
                               auto* editor = qobject_cast<CQuenbyEdit*>(w);
                               // Any other window is closed, so that the modal run comes to an end
                               // and the test fails on its checks instead of hanging.
                               if (!editor)
                                   return w->close(), void();
                               // The editor starts from the character's glyph.
                               sawStripe = editor->m_pImage
                                           && editor->m_pImage->GetPixel(3, 5) != editor->m_pImage->GetPixel(3, 6);
                               // Sets the whole glyph, a result that differs from the stripe in
                               // every other row, so it is plain afterwards whether the editor's
                               // image was written back.
                               editor->OnSetAll();
                               editor->EndDialog(ok ? IDOK : IDCANCEL);
                           });
        QVERIFY(opened);
        QVERIFY(sawStripe);
        GlyphRows full;
        full.fill(0xFFFF);
        QCOMPARE(window.Document().Glyph(9), ok ? full : Stripe(5));
        // The stripe was step one. OK adds one step for the whole visit to the editor, Cancel adds
        // none.
        QCOMPARE(window.Document().UndoStack().count(), ok ? 2 : 1);
    }

    void clipboardBetweenWindows()
    {
        FontWindow first, second;
        first.Document().SetGlyphs("Draw", {{10, Stripe(1)}, {11, Stripe(2)}});
        first.Grid()->SetCurrent(10);
        first.Grid()->SetCurrent(11, true);
        first.Command("copy")->trigger();
        const QImage picture = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
        // Two glyphs of 16 x 32 side by side make one picture of 32 x 32.
        QCOMPARE(picture.size(), QSize(32, 32));
        second.Grid()->SetCurrent(40);
        second.Command("paste")->trigger();
        QCOMPARE(second.Document().Glyph(40), Stripe(1));
        // The picture holds two glyphs, so it fills two characters from the current one on, though
        // a single one is selected here.
        QCOMPARE(second.Document().Glyph(41), Stripe(2));
        first.Command("cut")->trigger();
        QCOMPARE(first.Document().Glyph(10), GlyphRows{});
        // A picture from another program goes into the current glyph by the
        // rules of Load: 32 x 64 with a black top row is row 0 of the glyph.
        QImage other(32, 64, QImage::Format_RGB32);
        other.fill(Qt::white);
        for (int x = 0; x < 32; ++x)
            other.setPixel(x, 0, qRgb(0, 0, 0));
        QApplication::clipboard()->setImage(other);
        second.Grid()->SetCurrent(7);
        second.Command("paste")->trigger();
        QCOMPARE(second.Document().Glyph(7), Stripe(0));
        // Data text goes in from the current block on.
        QApplication::clipboard()->setText(QString::fromLatin1(ReadAll(kCorners)));
        // Character 255 is the right side of block 127, the last one. Data text goes in by whole
        // blocks, so its two blocks become 127 and 128 and the font grows to 129; its first glyph
        // lands on 254, not on 255.
        second.Grid()->SetCurrent(255);
        second.Command("pasteDataText")->trigger();
        QCOMPARE(second.Document().GetFont().BlockCount(), 129);
        QCOMPARE(second.Document().Glyph(254)[0], std::uint16_t(1));
        QApplication::clipboard()->setText("no data");
        // A clipboard without data text must change nothing and say so: its message comes second
        // in the list below, after the one about the growth.
        second.Command("pasteDataText")->trigger();
        // The paste that grew the font said so.
        QCOMPARE(m_ask->MessageTexts(),
                 (QStringList{"2 blocks were pasted from block 127 on; 1 of them went past the font's end, which now "
                              "has 129 blocks (258 characters) instead of 128.",
                              "The clipboard holds no data text: nothing was pasted."}));
        // Copy All Data Text: the whole font, CR LF.
        first.Command("copyAll")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), first.Document().GetFont().Text());
    }

    // Glyphs pasted near the end of a font go in as far as it reaches, and
    // the message says how many did not.
    // The keys that move far (End, Page Down, Home) scroll the grid so that
    // the current character stays in sight.
    void gridScrollsToTheCurrentCharacter()
    {
        FontWindow window;
        // Small enough that the grid does not fit and has to scroll.
        window.resize(700, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* viewport = window.Grid()->parentWidget();
        // True only if the whole cell lies within the visible part. CellRect counts from the
        // grid's corner, which moves as the grid scrolls, so the position is first turned into the
        // viewport's.
        const auto inSight = [&](int c) {
            const QRect cell = window.Grid()->CellRect(c);
            const QRect shown(window.Grid()->mapTo(viewport, cell.topLeft()), cell.size());
            return viewport->rect().contains(shown);
        };
        QVERIFY(inSight(0));
        // Makes sure the last character really starts out of sight; in a window large enough for
        // the whole grid, the checks after the keys would prove nothing.
        QVERIFY(!inSight(255));
        window.Grid()->setFocus();
        QTest::keyClick(window.Grid(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(window.Grid()->Current(), 255);
        QVERIFY(inSight(255));
        QTest::keyClick(window.Grid(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(window.Grid()->Current(), 0);
        QVERIFY(inSight(0));
    }

    void pasteAtTheEndSaysWhatDidNotFit()
    {
        FontWindow first;
        first.Document().SetGlyphs("Draw", {{20, Stripe(1)}, {21, Stripe(2)}, {22, Stripe(3)}});
        first.Grid()->SetCurrent(20);
        first.Grid()->SetCurrent(22, true);
        first.Command("copy")->trigger();
        FontWindow small;
        QVERIFY(small.OpenFile(kCorners));  // characters 0 to 3
        // The font ends at character 3, so from 2 on there is room for two of the three glyphs.
        // Unlike pasted data text, pasted glyphs do not make the font longer.
        small.Grid()->SetCurrent(2);
        small.Command("paste")->trigger();
        QCOMPARE(small.Document().Glyph(2), Stripe(1));
        QCOMPARE(small.Document().Glyph(3), Stripe(2));
        QCOMPARE(small.Document().CharacterCount(), 4);
        QCOMPARE(m_ask->MessageTexts(), QStringList{"2 of 3 characters were pasted: the font ends at character 3."});
        // All of them fit: nothing to say.
        m_ask->Clear();
        small.Grid()->SetCurrent(0);
        small.Command("paste")->trigger();
        // From 0 on the three glyphs fill 0, 1 and 2, so character 2 now holds the third stripe
        // instead of the first.
        QCOMPARE(small.Document().Glyph(2), Stripe(3));
        QVERIFY(m_ask->messages.isEmpty());
    }

    // The pair commands through the pair the window is given: the current
    // block's two glyphs go out as 16 x 32 pictures, the pair's images come
    // back into the current block as one step, a pair with a side missing
    // is said and taken not, and a window without a pair does nothing.
    void pairCommandsReachTheGivenPair()
    {
        TestPair pair;
        // Counts how often the window asks for the pair. It asks anew at each command instead of
        // keeping the pointer: one send and two takes make 3 further down, the refused take
        // included.
        int reached = 0;
        FontWindow window(nullptr, [&]() -> PairExchange* {
            ++reached;
            return &pair;
        });
        window.Document().SetGlyphs("Draw", {{4, Stripe(1)}, {5, Stripe(31)}});
        // The right side of block 2 is current, yet both 4 and 5 must go out, with 4 as the left
        // picture.
        window.Grid()->SetCurrent(5);
        window.Command("sendPair")->trigger();
        QCOMPARE(reached, 1);
        QCOMPARE(pair.sent, 1);
        QCOMPARE(pair.sentLeft.size(), QSize(16, 32));
        QCOMPARE(pair.sentRight.size(), QSize(16, 32));
        QCOMPARE(RowsOf(pair.sentLeft), Stripe(1));
        QCOMPARE(RowsOf(pair.sentRight), Stripe(31));

        // One side empty: nothing is taken, and the message says why.
        pair.left.Attach(BlockPictures::GlyphImage(Stripe(7)));
        // Character 9 is the right side of block 4, so a pair taken here goes into 8 and 9.
        window.Grid()->SetCurrent(9);
        window.Command("takePair")->trigger();
        QCOMPARE(m_ask->MessageTexts(), QStringList{"The main window has no pair to take."});
        QCOMPARE(window.Document().Glyph(8), GlyphRows{});
        // The refused take must not leave an empty step behind: the one step is the drawing at the
        // start.
        QCOMPARE(window.Document().UndoStack().count(), 1);

        m_ask->Clear();
        pair.right.Attach(BlockPictures::GlyphImage(Stripe(12)));
        window.Command("takePair")->trigger();
        QVERIFY(m_ask->messages.isEmpty());
        QCOMPARE(window.Document().Glyph(8), Stripe(7));
        QCOMPARE(window.Document().Glyph(9), Stripe(12));
        QCOMPARE(window.Document().UndoStack().count(), 2);
        QCOMPARE(reached, 3);

        // A new window opened from this one reaches the same pair.
        window.Command("new")->trigger();
        // The window on the stack and the one the New command made; the newest is last in the
        // list.
        QCOMPARE(FontWindow::Windows().size(), 2);
        FontWindow* opened = FontWindow::Windows().last();
        QVERIFY(opened != &window);
        opened->Command("sendPair")->trigger();
        QCOMPARE(pair.sent, 2);
        // The new window stands on its blank block 0, so a blank left picture shows that it sent
        // its own glyphs and not those of the first window.
        QCOMPARE(RowsOf(pair.sentLeft), GlyphRows{});

        // Without a pair the commands do nothing.
        FontWindow alone;
        alone.Command("sendPair")->trigger();
        alone.Command("takePair")->trigger();
        QCOMPARE(alone.Document().UndoStack().count(), 0);
        QCOMPARE(pair.sent, 2);
        QVERIFY(m_ask->messages.isEmpty());
    }

    void whatOpensInTheFontWindow()
    {
        QTemporaryDir dir;
        // One file of each kind: a font file and a data text belong in the font window, while a
        // picture, a text that is no data text and a path without a file do not. The picture has
        // the size of one glyph, which still does not make it a font.
        WriteFile(dir.filePath("font.psf"), StripeFont());
        WriteFile(dir.filePath("bad.txt"), "hello");
        QImage picture(16, 32, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QVERIFY(picture.save(dir.filePath("glyph.png")));
        QVERIFY(FontWindow::OpensInFontWindow(kCorners));
        QVERIFY(FontWindow::OpensInFontWindow(dir.filePath("font.psf")));
        QVERIFY(!FontWindow::OpensInFontWindow(dir.filePath("glyph.png")));
        QVERIFY(!FontWindow::OpensInFontWindow(dir.filePath("bad.txt")));  // the main window says why
        QVERIFY(!FontWindow::OpensInFontWindow(dir.filePath("missing.txt")));
    }

private:
    // Holds the script of the running test, from init to cleanup; outside a test it is null.
    std::unique_ptr<ScriptedAskUser> m_ask;
};

QTEST_MAIN(TestFontWindow)
#include "tst_fontwindow.moc"
