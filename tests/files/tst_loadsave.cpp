// The load and save commands of the main window, driven through the scripted
// seam for asking the user: pictures of every accepted kind and size, failed
// loads that keep the glyph, the emptied side, saves by extension and failed
// saves, the dialogs' parameters, the remembered path, and pictures dropped
// onto a preview.

#include "ui/CStatic.h"
#include "app/CVeltrinDlg.h"
#include "glyph/CodecSession.h"
#include "glyph/LoadGlyph.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/ModalRun.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/ScriptedAskUser.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace picturebytes;

namespace {

const QString kLoadFilter = picturebytes::LoadDialogFilter();
const QString kSaveFilter = QStringLiteral("Windows Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||");
const QString kNotFound = QStringLiteral("File not found or invalid format");
const QString kResized = QStringLiteral("Image resized to 16x32 pixels");

// The scripted seam, which also notes what both sides show at the moment
// each message appears.
class WatchingAsk : public ScriptedAskUser {
public:
    struct Seen {
        QImage preview[2];
        QSize image[2];
    };

    explicit WatchingAsk(CVeltrinDlg& dlg) : m_dlg(dlg) {}

    void MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                    const QString& informative = QString()) override
    {
        Seen s;
        for (Side side : {Side::Left, Side::Right}) {
            const int i = side == Side::Left ? 0 : 1;
            s.preview[i] = m_dlg.PreviewOf(side).GetBitmap();
            const CImage& image = m_dlg.ImageOf(side);
            s.image[i] = image.IsNull() ? QSize() : QSize(image.GetWidth(), image.GetHeight());
        }
        seen.append(s);
        ScriptedAskUser::MessageBox(owner, text, caption, icon, informative);
    }

    QList<Seen> seen;

private:
    CVeltrinDlg& m_dlg;
};

int Index(Side side)
{
    return side == Side::Left ? 0 : 1;
}

Side Other(Side side)
{
    return side == Side::Left ? Side::Right : Side::Left;
}

// The built-in glyph of a side, as drawn.
QStringList BuiltIn(Side side)
{
    return side == Side::Left ? fixtures::kFramedL : fixtures::kFramedR;
}

void Load(CVeltrinDlg& dlg, Side side)
{
    side == Side::Left ? dlg.OnLoadLeftImage() : dlg.OnLoadRightImage();
}

void Save(CVeltrinDlg& dlg, Side side)
{
    side == Side::Left ? dlg.OnSaveLeftImage() : dlg.OnSaveRightImage();
}

void Edit(CVeltrinDlg& dlg, Side side)
{
    side == Side::Left ? dlg.OnEditLeftImage() : dlg.OnEditRightImage();
}

// The side holds a 16 x 32 glyph equal to its preview.
bool Synchronised(CVeltrinDlg& dlg, Side side)
{
    const QImage preview = dlg.PreviewOf(side).GetBitmap();
    return !dlg.ImageOf(side).IsNull() && preview.size() == QSize(16, 32)
           && fixtures::PictureOf(dlg.ImageOf(side)).size() == QSize(16, 32)
           && fixtures::SamePixels(fixtures::PictureOf(dlg.ImageOf(side)), preview);
}

// The side still shows and holds its built-in glyph.
bool Untouched(CVeltrinDlg& dlg, Side side)
{
    return Synchronised(dlg, side) && fixtures::RowsOf(dlg.ImageOf(side)) == BuiltIn(side)
           && fixtures::RowsOf(dlg.PreviewOf(side).GetBitmap()) == BuiltIn(side);
}

// Releases the picture codecs and makes their next start fail, until the
// returned guard goes.
auto CodecsThatCannotStart()
{
    CImage::ReleaseGDIPlus();
    CodecSession::StartFunction normal = CodecSession::Instance().ReplaceStart([] { return false; });
    return qScopeGuard([normal] { CodecSession::Instance().ReplaceStart(normal); });
}

}  // namespace

// A window whose side can be emptied, as only a copy that cannot be made
// would leave it.
class EmptiableDlg : public CVeltrinDlg {
public:
    void EmptySide(Side side) { GlyphImage(side).Destroy(); }
};

Q_DECLARE_METATYPE(Side)

class TestLoadSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A picture of any accepted kind and size ends up resampled in the
    // preview and the glyph image; a size other than 16 x 32 is reported
    // once, while the preview already shows the new glyph.
    void loads_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("expected");
        QTest::addColumn<bool>("resized");

        // Every accepted type at 16 x 32 (odd sizes are the decoder's
        // concern; resampling follows below, at sizes whose blocks divide
        // evenly).
        int n = 0;
        for (const AcceptedPicture& p : AcceptedPictures()) {
            if (p.picture.size() != QSize(16, 32))
                continue;
            QTest::newRow(p.name.constData()) << (n++ % 2 ? Side::Right : Side::Left)
                                              << QStringLiteral("picture.") + p.suffix << p.bytes << p.picture << false;
            // The PNG rows are of the colour type they are named after.
            const QList<QPair<const char*, int>> pngTypes = {{"png grey", 0}, {"png rgb", 2}, {"png palette", 3}};
            for (const auto& [name, type] : pngTypes)
                if (p.name == name)
                    QCOMPARE(int(p.bytes[25]), type);
        }
        // Transparent background, opaque ink: the background reads white.
        QImage rgba(16, 32, QImage::Format_ARGB32);
        rgba.fill(qRgba(0, 0, 0, 0));
        QImage rgbaExpected(16, 32, QImage::Format_RGB32);
        rgbaExpected.fill(qRgb(255, 255, 255));
        for (int y = 4; y < 28; ++y) {
            rgba.setPixel(5, y, qRgba(0, 0, 0, 255));
            rgbaExpected.setPixel(5, y, qRgb(0, 0, 0));
            rgba.setPixel(6 + y % 5, y, qRgba(255, 0, 0, 255));
            rgbaExpected.setPixel(6 + y % 5, y, qRgb(255, 0, 0));
        }
        const QByteArray rgbaPng = Encode(rgba, "png");
        QCOMPARE(int(rgbaPng[25]), 6);  // RGB with alpha
        QTest::newRow("png rgba transparent") << Side::Left << "rgba.png" << rgbaPng << rgbaExpected << false;
        // Recognised by content, whatever the name says.
        const QImage eight = BlockPicture(16, 32, Colours(8));
        QTest::newRow("png named .txt") << Side::Right << "picture.txt" << Encode(eight, "png") << eight << false;

        for (const QSize size : {QSize(32, 64), QSize(16, 16), QSize(32, 32), QSize(1, 1), QSize(32, 16)}) {
            const QImage pic = BlockPicture(size.width(), size.height(), Colours(8));
            const QString name = QStringLiteral("%1x%2.png").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(name)) << Side::Left << name << Encode(pic, "png") << ExpectedGlyph(pic) << true;
            QTest::newRow(qPrintable(name + " right"))
                << Side::Right << name << Encode(pic, "png") << ExpectedGlyph(pic) << true;
        }
        const QImage big = BlockPicture(32, 64, Colours(2));
        QTest::newRow("bmp 1 bpp 32x64") << Side::Right << "big.bmp" << Bmp(big, 1) << ExpectedGlyph(big) << true;
    }

    void loads()
    {
        QFETCH(Side, side);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, expected);
        QFETCH(bool, resized);
        const QString path = m_dir.filePath(name);
        QVERIFY(WriteFile(path, bytes));

        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        WatchingAsk ask(dlg);
        dlg.DataEdit()->setPlainText(QStringLiteral("text before\n"));
        QVERIFY(dlg.UpdateData(true));
        QCOMPARE(dlg.DataText(), QStringLiteral("text before\r\n"));
        ask.QueueFileAnswer(path);
        Load(dlg, side);

        QCOMPARE(ask.dialogs.size(), 1);
        QVERIFY(ask.dialogs.first().open);
        if (resized) {
            QCOMPARE(ask.MessageTexts(), QStringList{kResized});
            const ScriptedAskUser::Message& m = ask.messages.first();
            QCOMPARE(m.icon, AskUser::Icon::None);
            QCOMPARE(m.caption, CDialog::ApplicationName());
            QCOMPARE(m.owner, &dlg);
            // When the message shows, the preview already has the resampled
            // glyph and the glyph image still the picture at its own size.
            const WatchingAsk::Seen& s = ask.seen.first();
            QVERIFY(fixtures::SamePixels(s.preview[Index(side)], expected));
            const QImage original = QImage::fromData(bytes);
            QCOMPARE(s.image[Index(side)], original.size());
            QCOMPARE(fixtures::RowsOf(s.preview[Index(Other(side))]), BuiltIn(Other(side)));
        } else {
            QCOMPARE(ask.MessageTexts(), QStringList());
        }
        QCOMPARE(dlg.PreviewOf(side).GetBitmap().size(), QSize(16, 32));
        QVERIFY(fixtures::SamePixels(dlg.PreviewOf(side).GetBitmap(), expected));
        QVERIFY(Synchronised(dlg, side));
        QVERIFY(Untouched(dlg, Other(side)));
        QCOMPARE(dlg.LastPath(), path);
        // A load never regenerates the data text.
        QCOMPARE(dlg.DataText(), QStringLiteral("text before\r\n"));
    }

    // A load that fails reports it, naming the file and the reason, and
    // keeps the side's glyph: the glyph image is rebuilt from the preview,
    // so Save, Generate and Edit go on using the glyph the user sees.
    // Nothing else changes: the other side, the data text, the remembered
    // path, the clipboard and the file that failed.
    void failedLoads_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // written unless the name is "missing" or "folder"
        QTest::addColumn<QString>("reason");  // empty: the reason veltrin-data gives, whatever its words

        const QByteArray png = Encode(BlockPicture(64, 64, Colours(8)), "png");
        const QByteArray jpeg = Encode(BlockPicture(128, 128, Colours(8)), "jpeg", 90);
        QTest::newRow("missing file") << Side::Left << "missing" << QByteArray() << "no such file";
        QTest::newRow("text file") << Side::Right << "readme.txt" << QByteArray("Load me if you can.\n")
                                   << "not a picture of a supported type";
        QTest::newRow("zero bytes") << Side::Left << "empty.png" << QByteArray() << "empty, not a picture";
        QTest::newRow("truncated png") << Side::Right << "cut.png" << png.left(png.size() / 2) << QString();
        QTest::newRow("truncated jpeg") << Side::Left << "cut.jpg" << jpeg.left(jpeg.size() * 2 / 3) << QString();
        QTest::newRow("bmp claiming a huge size")
            << Side::Right << "huge.bmp" << BmpClaimingSize(60000, 60000) << QString();
        QTest::newRow("folder") << Side::Left << "folder" << QByteArray() << "is a directory, not a picture";
    }

    void failedLoads()
    {
        QFETCH(Side, side);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name == QLatin1String("missing") ? QStringLiteral("nowhere.png") : name);
        if (name == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(name));
        else if (name != QLatin1String("missing"))
            QVERIFY(WriteFile(path, bytes));
        if (reason.isEmpty()) {
            reason = DecodeGlyphFile(path).reason;
            QVERIFY(!reason.isEmpty());
        }
        const QString good = dir.filePath(QStringLiteral("good.png"));
        QVERIFY(WriteFile(good, Encode(ColourGlyph(), "png")));

        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        WatchingAsk ask(dlg);
        ask.QueueFileAnswer(good);
        Load(dlg, side);
        QVERIFY(Synchronised(dlg, side));
        dlg.OnGenerateCharacterData();
        const QString text = dlg.DataText();
        QCOMPARE(text.count(QStringLiteral("\r\n")), 32);
        QApplication::clipboard()->setText(QStringLiteral("held before"));
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        ask.Clear();
        ask.seen.clear();
        ask.QueueFileAnswer(path);
        Load(dlg, side);
        QCOMPARE(ask.MessageTexts(), QStringList{kNotFound});
        const ScriptedAskUser::Message& m = ask.messages.first();
        QCOMPARE(m.icon, AskUser::Icon::Exclamation);
        QCOMPARE(m.caption, CDialog::ApplicationName());
        QCOMPARE(m.informative, QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason);
        // When the message shows, the side already holds its glyph again.
        QCOMPARE(ask.seen.first().image[Index(side)], QSize(16, 32));
        QVERIFY(Synchronised(dlg, side));
        QVERIFY(fixtures::SamePixels(fixtures::PictureOf(dlg.ImageOf(side)), ColourGlyph()));
        QVERIFY(fixtures::SamePixels(dlg.PreviewOf(side).GetBitmap(), ColourGlyph()));
        QVERIFY(Untouched(dlg, Other(side)));
        QCOMPARE(dlg.LastPath(), good);
        QCOMPARE(dlg.DataText(), text);
        QCOMPARE(dlg.DataEdit()->toPlainText(), QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("held before"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
        if (name != QLatin1String("missing") && name != QLatin1String("folder"))
            QCOMPARE(ReadAll(path), bytes);

        // Every command goes on working with the kept glyph.
        ask.Clear();
        const QString saved = dir.filePath(QStringLiteral("saved.bmp"));
        ask.QueueFileAnswer(saved);
        Save(dlg, side);
        QCOMPARE(QImage(saved).convertToFormat(QImage::Format_RGB32), ColourGlyph());
        dlg.DataEdit()->clear();
        QVERIFY(dlg.UpdateData(true));
        QVERIFY(dlg.DataText().isEmpty());
        dlg.OnGenerateCharacterData();
        QCOMPARE(dlg.DataText(), text);
        {
            ModalRun closeEditor({[](QWidget* w) { w->close(); }});
            Edit(dlg, side);
            QVERIFY(closeEditor.Done());
        }
        QCOMPARE(ask.MessageTexts(), QStringList());
        QVERIFY(Synchronised(dlg, side));
        QVERIFY(fixtures::SamePixels(fixtures::PictureOf(dlg.ImageOf(side)), ColourGlyph()));
    }

    // A side whose glyph image is empty (no failed load leaves one so any
    // more; only a copy that could not be made could): each command says so
    // and changes nothing.
    void emptiedSideRefusesCommands_data()
    {
        QTest::addColumn<Side>("side");
        QTest::newRow("left") << Side::Left;
        QTest::newRow("right") << Side::Right;
    }

    void emptiedSideRefusesCommands()
    {
        QFETCH(Side, side);
        EmptiableDlg dlg;
        QVERIFY(dlg.Create());
        WatchingAsk ask(dlg);
        dlg.OnGenerateCharacterData();
        const QString text = dlg.DataText();
        dlg.EmptySide(side);

        Save(dlg, side);
        QCOMPARE(ask.MessageTexts(), QStringList{QStringLiteral("No image to save!")});
        QCOMPARE(ask.messages.last().icon, AskUser::Icon::Exclamation);
        QCOMPARE(ask.dialogs.size(), 0);
        dlg.OnGenerateCharacterData();
        QCOMPARE(ask.messages.last().text, QStringLiteral("No image to generate from!"));
        QCOMPARE(ask.messages.last().icon, AskUser::Icon::Exclamation);
        QCOMPARE(dlg.DataText(), text);
        {
            // Closes an editor that should not have opened.
            ModalRun guard({[](QWidget* w) { w->close(); }});
            Edit(dlg, side);
            QVERIFY(!guard.Done());
        }
        QCOMPARE(ask.messages.last().text, QStringLiteral("No image to edit!"));
        QCOMPARE(ask.messages.last().icon, AskUser::Icon::Exclamation);
        QCOMPARE(ask.messages.size(), 3);
        QVERIFY(dlg.ImageOf(side).IsNull());
        QCOMPARE(fixtures::RowsOf(dlg.PreviewOf(side).GetBitmap()), BuiltIn(side));
        QCOMPARE(dlg.LastPath(), QString());
    }

    // The extension of the confirmed path picks the format; the glyph is
    // written 16 x 32 in its own colours, and the path is remembered
    // whether or not anything was written. A save that writes nothing says
    // so, with the file and the reason, and leaves every file as it was.
    void saves_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("path");  // relative to the folder, or absolute
        QTest::addColumn<QByteArray>("format");  // empty: nothing written
        QTest::addColumn<QString>("setup");  // "", "old file", "read-only file", "read-only folder"
        QTest::addColumn<QString>("reason");  // of a failed save; "*" ends a prefix

        QTest::newRow(".bmp") << Side::Left << "glyph.bmp" << QByteArray("bmp") << ""
                              << "";
        QTest::newRow(".BMP") << Side::Right << "GLYPH2.BMP" << QByteArray("bmp") << ""
                              << "";
        QTest::newRow(".png") << Side::Left << "glyph.png" << QByteArray("png") << ""
                              << "";
        QTest::newRow(".jpg") << Side::Right << "glyph.jpg" << QByteArray("jpeg") << ""
                              << "";
        // A name typed without extension comes back from the dialog with
        // ".bmp" appended (shown with the real dialog elsewhere).
        QTest::newRow("typed without extension") << Side::Left << "typed.bmp" << QByteArray("bmp") << ""
                                                 << "";
        QTest::newRow("extension no encoder claims") << Side::Right << "glyph.xyz" << QByteArray() << ""
                                                     << "no picture type is saved with the extension \".xyz\"*";
        QTest::newRow(".gif over an old file") << Side::Left << "old.gif" << QByteArray() << "old file"
                                               << "no picture type is saved with the extension \".gif\"*";
        QTest::newRow("no extension") << Side::Right << "plain" << QByteArray() << ""
                                      << "no picture type is saved with a name without an extension*";
        QTest::newRow("missing folder") << Side::Left << "no/such/folder/glyph.bmp" << QByteArray() << ""
                                        << "no such folder";
        QTest::newRow("unwritable folder") << Side::Right << "/proc/veltrin-glyph.bmp" << QByteArray() << ""
                                           << "*";
        QTest::newRow("read-only file") << Side::Left << "locked.bmp" << QByteArray() << "read-only file"
                                        << "the file is read-only";
        QTest::newRow("read-only folder") << Side::Right << "locked/glyph.bmp" << QByteArray() << "read-only folder"
                                          << "the folder is read-only";
        QTest::newRow("a folder's name") << Side::Left << "folder.bmp" << QByteArray() << "folder"
                                         << "is a folder";
        QTest::newRow("replace an existing bmp") << Side::Left << "existing.bmp" << QByteArray("bmp") << ""
                                                 << "";
        // The picture just loaded, replaced in its own format although the
        // dialog's selected entry is Windows Bitmap.
        QTest::newRow("replace the loaded png") << Side::Right << "colour.png" << QByteArray("png") << ""
                                                << "";
    }

    void saves()
    {
        QFETCH(Side, side);
        QFETCH(QString, path);
        QFETCH(QByteArray, format);
        QFETCH(QString, setup);
        QFETCH(QString, reason);
#ifdef Q_OS_WIN
        if (path.startsWith(QLatin1String("/proc/")))
            QSKIP("no /proc on Windows");
        if (setup == QLatin1String("read-only folder"))
            QSKIP("a folder's read-only attribute does not keep files from being written on Windows");
#endif
        QTemporaryDir dir;
        const QString full = QDir::isAbsolutePath(path) ? path : dir.filePath(path);
        const QString loaded = dir.filePath(QStringLiteral("colour.png"));
        QVERIFY(WriteFile(loaded, Encode(ColourGlyph(), "png")));
        const QString existing = dir.filePath(QStringLiteral("existing.bmp"));
        QVERIFY(WriteFile(existing, Bmp(BlockPicture(16, 32, Colours(2)), 1)));
        const QByteArray old("old bytes, kept as they are");
        if (setup == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(full));
        } else if (!setup.isEmpty()) {
            if (setup == QLatin1String("read-only folder"))
                QVERIFY(QDir().mkpath(QFileInfo(full).path()));
            QVERIFY(WriteFile(full, old));
            if (setup == QLatin1String("read-only file"))
                QVERIFY(QFile::setPermissions(full, QFileDevice::ReadOwner));
            if (setup == QLatin1String("read-only folder"))
                QVERIFY(QFile::setPermissions(QFileInfo(full).path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const auto restore = qScopeGuard([&] {
            if (setup == QLatin1String("read-only folder"))
                QFile::setPermissions(QFileInfo(full).path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        const QString locked = setup == QLatin1String("read-only folder") ? QFileInfo(full).path() : full;
        if (setup.startsWith(QLatin1String("read-only")) && QFileInfo(locked).isWritable())
            QSKIP("read-only files are writable here: the tests run as root (or with CAP_DAC_OVERRIDE)");

        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        WatchingAsk ask(dlg);
        ask.QueueFileAnswer(loaded);
        Load(dlg, side);
        QVERIFY(Synchronised(dlg, side));
        const QImage glyph = fixtures::PictureOf(dlg.ImageOf(side));
        const QImage otherPreview = dlg.PreviewOf(Other(side)).GetBitmap();
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        dlg.OnGenerateCharacterData();
        const QString text = dlg.DataText();

        ask.Clear();
        ask.QueueFileAnswer(full);
        Save(dlg, side);
        QCOMPARE(ask.dialogs.size(), 1);
        const FileDialogParams& p = ask.dialogs.first();
        QVERIFY(!p.open);
        QCOMPARE(p.defaultExt, QStringLiteral("bmp"));
        QVERIFY(p.overwritePrompt);
        // The dialog asks to replace only a name that saves.
        QVERIFY(p.canSave);
        QVERIFY(!p.canSave(dir.filePath(QStringLiteral("old.xyz"))) && !p.canSave(dir.filePath(QStringLiteral("old"))));
        QVERIFY(p.canSave(dir.filePath(QStringLiteral("a.PNG"))) && p.canSave(dir.filePath(QStringLiteral("a.bmp"))));
        QCOMPARE(p.filter, kSaveFilter);
        QCOMPARE(p.initialName, loaded);
        QCOMPARE(dlg.LastPath(), full);
        // Saving only reads the glyph, written or not.
        QVERIFY(Synchronised(dlg, side));
        QVERIFY(fixtures::SamePixels(fixtures::PictureOf(dlg.ImageOf(side)), glyph));
        QVERIFY(fixtures::SamePixels(dlg.PreviewOf(Other(side)).GetBitmap(), otherPreview));
        QCOMPARE(dlg.DataText(), text);

        if (format.isEmpty()) {
            QCOMPARE(ask.MessageTexts(), QStringList{QStringLiteral("Could not save the image.")});
            const ScriptedAskUser::Message& m = ask.messages.first();
            QCOMPARE(m.icon, AskUser::Icon::Exclamation);
            QCOMPARE(m.caption, CDialog::ApplicationName());
            const QString prefix = QDir::toNativeSeparators(full) + QStringLiteral(": ");
            QVERIFY2(m.informative.startsWith(prefix), qPrintable(m.informative));
            const QString said = m.informative.mid(prefix.size());
            if (reason.endsWith(u'*'))
                QVERIFY2(said.startsWith(reason.chopped(1)) && said.size() > reason.size(), qPrintable(said));
            else
                QCOMPARE(said, reason);
            if (reason.startsWith(QLatin1String("no picture type"))) {
                // The extensions that do save are listed.
                for (const char* ext : {".bmp", ".jpg", ".png"})
                    QVERIFY2(said.contains(QLatin1String(ext)), qPrintable(said));
                QVERIFY(!said.contains(QLatin1String(".gif,")) && !said.endsWith(QLatin1String(".gif")));
            }
            if (setup == QLatin1String("folder"))
                QVERIFY(QFileInfo(full).isDir());
            else if (!setup.isEmpty())
                QCOMPARE(ReadAll(full), old);
            else
                QVERIFY(!QFileInfo::exists(full));
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
            if (setup == QLatin1String("read-only folder"))
                QCOMPARE(QDir(QFileInfo(full).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                         QStringList{QFileInfo(full).fileName()});
            return;
        }
        QCOMPARE(FormatOfFile(full), format);
        const QImage back = QImage::fromData(ReadAll(full)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(back.size(), QSize(16, 32));
        if (format == "jpeg") {
            // The file is read back, here by Qt's own reader: a pixel is ink
            // unless exactly white.
            int changed = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 16; ++x)
                    changed +=
                        ((glyph.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) != ((back.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF);
            if (changed == 0) {
                QCOMPARE(ask.MessageTexts(), QStringList());
            } else {
                QCOMPARE(ask.MessageTexts(),
                         QStringList{"The image was saved, but the JPEG file does not keep the glyph exactly."});
                QCOMPARE(ask.messages.first().icon, AskUser::Icon::Exclamation);
                QCOMPARE(ask.messages.first().informative,
                         QStringLiteral(
                             "the JPEG file reads back with %1 %2 changed; PNG or BMP keep the glyph exactly")
                             .arg(changed)
                             .arg(changed == 1 ? "pixel" : "pixels"));
            }
        } else {
            QCOMPARE(ask.MessageTexts(), QStringList());
        }
        if (format != "jpeg") {
            QVERIFY(fixtures::SamePixels(back, glyph));
            return;
        }
        // JPEG keeps the colours roughly: the red blocks stay red and the
        // blue ones blue.
        const KeptColours kept = CountKeptColours(glyph, back);
        QVERIFY(kept.red > 20);
        QVERIFY(kept.blue > 20);
    }

    // A JPEG save: quality 100 with every component at full resolution (a
    // greyscale file for a black and white glyph), then the file read back;
    // when its bits differ from the glyph's a message says how many, and
    // the file stays written.
    void jpegSaveReadBack_data()
    {
        QTest::addColumn<QImage>("glyph");
        QTest::addColumn<int>("components");  // in the file
        QTest::newRow("all white") << fixtures::Solid(kWhite) << 1;
        QTest::newRow("all black") << fixtures::Solid(kBlack) << 1;
        QTest::newRow("framed L") << fixtures::ImageFromRows(fixtures::kFramedL) << 1;
        QStringList dots;
        for (int r = 0; r < 32; ++r) {
            QString row(16, u'.');
            if (r % 3 == 1)
                row[(r * 5) % 16] = u'#';
            dots << row;
        }
        QTest::newRow("lone pixels") << fixtures::ImageFromRows(dots) << 1;
        QImage colour = fixtures::ImageFromRows(fixtures::kFramedR);
        for (int y = 8; y < 16; ++y)
            for (int x = 4; x < 12; ++x)
                colour.setPixel(x, y, qRgb(255, 0, 0));
        QTest::newRow("red block") << colour << 3;
    }

    void jpegSaveReadBack()
    {
        QFETCH(QImage, glyph);
        QFETCH(int, components);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("glyph.png"));
        const QString saved = dir.filePath(QStringLiteral("glyph.jpg"));
        QVERIFY(WriteFile(source, Encode(glyph, "png")));
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        WatchingAsk ask(dlg);
        ask.QueueFileAnswer(source);
        dlg.OnLoadLeftImage();
        QCOMPARE(ask.MessageTexts(), QStringList());
        ask.QueueFileAnswer(saved);
        dlg.OnSaveLeftImage();

        const QByteArray file = ReadAll(saved);
        QCOMPARE(FormatOfFile(saved), QByteArray("jpeg"));
        // The frame header: the components and their sampling factors; the
        // quantisation tables: every step 1 (quality 100).
        int frameComponents = 0;
        QList<int> sampling;
        QList<int> steps;
        for (qsizetype i = 2; i + 4 <= file.size();) {
            if (uchar(file[i]) != 0xFF)
                break;
            const int marker = uchar(file[i + 1]);
            const int length = (uchar(file[i + 2]) << 8) | uchar(file[i + 3]);
            const QByteArray body = file.mid(i + 4, length - 2);
            if (marker >= 0xC0 && marker <= 0xC2) {
                frameComponents = uchar(body[5]);
                for (int c = 0; c < frameComponents; ++c)
                    sampling << uchar(body[6 + 3 * c + 1]);
            } else if (marker == 0xDB) {
                for (qsizetype t = 0; t + 65 <= body.size(); t += 65)
                    for (int k = 1; k <= 64; ++k)
                        steps << uchar(body[t + k]);
            } else if (marker == 0xDA) {
                break;
            }
            i += 2 + length;
        }
        QCOMPARE(frameComponents, components);
        QCOMPARE(sampling, QList<int>(components, 0x11));
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps, QList<int>(steps.size(), 1));

        // Read back here by Qt's own reader: a pixel is ink unless exactly
        // white, in the glyph as in the file.
        const QImage back = QImage::fromData(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(back.size(), QSize(16, 32));
        int changed = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                changed += ((glyph.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) != ((back.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF);
        qInfo("%d pixels changed", changed);
        // A flat glyph has no detail to lose.
        if (glyph == fixtures::Solid(kWhite) || glyph == fixtures::Solid(kBlack))
            QCOMPARE(changed, 0);
        if (changed == 0) {
            QCOMPARE(ask.MessageTexts(), QStringList());
            return;
        }
        QCOMPARE(ask.MessageTexts(),
                 QStringList{"The image was saved, but the JPEG file does not keep the glyph exactly."});
        const ScriptedAskUser::Message& m = ask.messages.first();
        QCOMPARE(m.icon, AskUser::Icon::Exclamation);
        QCOMPARE(m.informative,
                 QStringLiteral("the JPEG file reads back with %1 %2 changed; PNG or BMP keep the glyph exactly")
                     .arg(changed)
                     .arg(changed == 1 ? "pixel" : "pixels"));
        QVERIFY(QFileInfo(saved).size() > 0);  // the file stays, as asked
    }

    // A save whose codec session cannot be started says so too.
    void saveWithoutCodecs()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("glyph.bmp"));
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        WatchingAsk ask(dlg);
        const auto restore = CodecsThatCannotStart();
        ask.QueueFileAnswer(path);
        dlg.OnSaveLeftImage();
        QCOMPARE(ask.MessageTexts(), QStringList{QStringLiteral("Could not save the image.")});
        QCOMPARE(ask.messages.first().informative,
                 QDir::toNativeSeparators(path) + QStringLiteral(": the picture codecs could not be started"));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(dlg.LastPath(), path);
        QVERIFY(Untouched(dlg, Side::Left));
    }

    // A load whose codec session cannot be started says so, and keeps the
    // glyph, as any failed load does.
    void loadWithoutCodecs()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("good.png"));
        QVERIFY(WriteFile(path, Encode(ColourGlyph(), "png")));
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        WatchingAsk ask(dlg);
        const auto restore = CodecsThatCannotStart();
        ask.QueueFileAnswer(path);
        dlg.OnLoadRightImage();
        QCOMPARE(ask.MessageTexts(), QStringList{kNotFound});
        QCOMPARE(ask.messages.first().informative,
                 QDir::toNativeSeparators(path) + QStringLiteral(": the picture codecs could not be started"));
        QCOMPARE(dlg.LastPath(), QString());
        QVERIFY(Untouched(dlg, Side::Right));
    }

    // Every dialog starts with the one remembered path, whichever side and
    // direction set it last; cancelled dialogs change nothing.
    void rememberedPathAndCancels()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.png"));
        const QString b = dir.filePath(QStringLiteral("b.bmp"));
        const QString bad = dir.filePath(QStringLiteral("bad.png"));
        QVERIFY(WriteFile(a, Encode(BlockPicture(32, 64, Colours(8)), "png")));
        QVERIFY(WriteFile(bad, "no picture"));

        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        WatchingAsk ask(dlg);
        QCOMPARE(dlg.LastPath(), QString());

        // A cancelled load changes nothing; the load dialog's parameters.
        ask.QueueFileAnswer(std::nullopt);
        dlg.OnLoadLeftImage();
        QCOMPARE(ask.dialogs.size(), 1);
        const FileDialogParams& load = ask.dialogs.first();
        QVERIFY(load.open);
        QCOMPARE(load.defaultExt, QString());
        QCOMPARE(load.initialName, QString());
        QVERIFY(!load.overwritePrompt);
        QCOMPARE(load.filter, kLoadFilter);
        QCOMPARE(ask.MessageTexts(), QStringList());
        QVERIFY(Untouched(dlg, Side::Left));
        QVERIFY(Untouched(dlg, Side::Right));
        QCOMPARE(dlg.LastPath(), QString());

        // Load right: the path is remembered for the left save.
        ask.QueueFileAnswer(a);
        dlg.OnLoadRightImage();
        QCOMPARE(dlg.LastPath(), a);
        ask.QueueFileAnswer(std::nullopt);
        dlg.OnSaveLeftImage();
        QCOMPARE(ask.dialogs.last().initialName, a);
        QCOMPARE(dlg.LastPath(), a);
        QVERIFY(!QFileInfo::exists(b));
        QVERIFY(Untouched(dlg, Side::Left));

        // A confirmed left save sets it for the right load.
        ask.QueueFileAnswer(b);
        dlg.OnSaveLeftImage();
        QCOMPARE(dlg.LastPath(), b);
        QVERIFY(QFileInfo::exists(b));
        ask.QueueFileAnswer(std::nullopt);
        dlg.OnLoadRightImage();
        QCOMPARE(ask.dialogs.last().initialName, b);
        QCOMPARE(dlg.LastPath(), b);

        // A failed load leaves it; the next dialog of the other side and
        // direction still starts with it.
        ask.QueueFileAnswer(bad);
        dlg.OnLoadLeftImage();
        QCOMPARE(ask.dialogs.last().initialName, b);
        QCOMPARE(dlg.LastPath(), b);
        ask.QueueFileAnswer(std::nullopt);
        dlg.OnSaveRightImage();
        QCOMPARE(ask.dialogs.last().initialName, b);
        QCOMPARE(ask.dialogs.size(), 7);
        QCOMPARE(ask.MessageTexts(), (QStringList{kResized, kNotFound}));

        // The side of the failed load kept its glyph: its save opens the
        // dialog, with the same remembered path.
        dlg.OnSaveLeftImage();
        QCOMPARE(ask.dialogs.size(), 8);
        QCOMPARE(ask.dialogs.last().initialName, b);
        QCOMPARE(dlg.LastPath(), b);
    }

    // The codec session starts with the first load and serves the next.
    void codecSessionStartsOnce()
    {
        CodecSession& session = CodecSession::Instance();
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        QVERIFY(!session.IsRunning());
        const int starts = session.StartCount();
        WatchingAsk ask(dlg);
        const QString a = m_dir.filePath(QStringLiteral("session.png"));
        QVERIFY(WriteFile(a, Encode(ColourGlyph(), "png")));
        ask.QueueFileAnswer(a);
        dlg.OnLoadLeftImage();
        ask.QueueFileAnswer(a);
        dlg.OnLoadRightImage();
        QVERIFY(session.IsRunning());
        QCOMPARE(session.StartCount(), starts + 1);
        QVERIFY(Synchronised(dlg, Side::Left));
        QVERIFY(Synchronised(dlg, Side::Right));
    }

    // A picture file dropped onto a preview loads into that side, with the
    // load's messages; anything else is refused.
    void drops_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("picture onto left") << Side::Left << "picture" << true << QStringList{kResized};
        QTest::newRow("picture onto right") << Side::Right << "picture" << true << QStringList{kResized};
        QTest::newRow("16x32 bmp onto right") << Side::Right << "bmp" << true << QStringList();
        QTest::newRow("file that is no picture") << Side::Left << "text file" << true << QStringList{kNotFound};
        QTest::newRow("two files onto left") << Side::Left << "two files" << true << QStringList{kResized};
        QTest::newRow("two files onto right") << Side::Right << "two files" << true << QStringList{kResized};
        QTest::newRow("three files") << Side::Right << "three files" << true
                                     << QStringList{kResized,
                                                    "Only the first two pictures were loaded: 1 file was left out."};
        QTest::newRow("a file and a folder") << Side::Left << "file and folder" << false << QStringList();
        QTest::newRow("web address") << Side::Right << "http" << false << QStringList();
        QTest::newRow("plain text") << Side::Left << "text" << false << QStringList();
        QTest::newRow("folder") << Side::Right << "folder" << false << QStringList();
    }

    void drops()
    {
        QFETCH(Side, side);
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        QFETCH(QStringList, messages);
        QTemporaryDir dir;
        const QImage pic = BlockPicture(32, 64, Colours(8));
        const QString picture = dir.filePath(QStringLiteral("drop.png"));
        QVERIFY(WriteFile(picture, Encode(pic, "png")));
        const QString bmp = dir.filePath(QStringLiteral("drop.bmp"));
        QVERIFY(WriteFile(bmp, Bmp(ColourGlyph(), 24)));
        const QString text = dir.filePath(QStringLiteral("drop.png.txt"));
        QVERIFY(WriteFile(text, "words"));

        QMimeData mime;
        QString path;
        if (kind == QLatin1String("picture"))
            path = picture;
        else if (kind == QLatin1String("bmp"))
            path = bmp;
        else if (kind == QLatin1String("text file"))
            path = text;
        if (!path.isEmpty())
            mime.setUrls({QUrl::fromLocalFile(path)});
        else if (kind == QLatin1String("two files"))
            mime.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(bmp)});
        else if (kind == QLatin1String("three files"))
            mime.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(bmp), QUrl::fromLocalFile(text)});
        else if (kind == QLatin1String("file and folder"))
            mime.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(dir.path())});
        else if (kind == QLatin1String("http"))
            mime.setUrls({QUrl(QStringLiteral("https://example.org/drop.png"))});
        else if (kind == QLatin1String("text"))
            mime.setText(picture);
        else if (kind == QLatin1String("folder"))
            mime.setUrls({QUrl::fromLocalFile(dir.path())});

        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        WatchingAsk ask(dlg);
        // The preview is the widget a user drops onto.
        CStatic& preview = const_cast<CStatic&>(dlg.PreviewOf(side));
        const QPoint at(4, 4);

        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&preview, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        move.setAccepted(false);
        QCoreApplication::sendEvent(&preview, &move);
        QCOMPARE(move.isAccepted(), accepted);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QCoreApplication::sendEvent(&preview, &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        // The load runs after the drop has been answered.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        QCOMPARE(ask.MessageTexts(), messages);
        QCOMPARE(ask.dialogs.size(), 0);
        if (kind == QLatin1String("two files") || kind == QLatin1String("three files")) {
            // The first into the side dropped onto, the second into the
            // other; a third is named as left out, and not read.
            QVERIFY(fixtures::SamePixels(preview.GetBitmap(), ExpectedGlyph(pic)));
            QVERIFY(fixtures::SamePixels(dlg.PreviewOf(Other(side)).GetBitmap(), ColourGlyph()));
            QVERIFY(Synchronised(dlg, side));
            QVERIFY(Synchronised(dlg, Other(side)));
            QCOMPARE(dlg.LastPath(), bmp);
            if (kind == QLatin1String("three files"))
                QCOMPARE(ask.messages.last().informative,
                         QStringLiteral("The window holds two glyphs, left and right. Left out:\n")
                             + QDir::toNativeSeparators(text));
            return;
        }
        QVERIFY(Untouched(dlg, Other(side)));
        if (kind == QLatin1String("picture") || kind == QLatin1String("bmp")) {
            const QImage expected = kind == QLatin1String("bmp") ? ColourGlyph() : ExpectedGlyph(pic);
            QVERIFY(fixtures::SamePixels(preview.GetBitmap(), expected));
            QVERIFY(Synchronised(dlg, side));
            QCOMPARE(dlg.LastPath(), path);
            if (!messages.isEmpty())
                QVERIFY(fixtures::SamePixels(ask.seen.first().preview[Index(side)], expected));
        } else if (kind == QLatin1String("text file")) {
            // A failed load keeps the glyph and names the file.
            QVERIFY(Untouched(dlg, side));
            QCOMPARE(ask.messages.first().informative,
                     QDir::toNativeSeparators(text) + QStringLiteral(": not a picture of a supported type"));
            QCOMPARE(dlg.LastPath(), QString());
        } else {
            QVERIFY(Untouched(dlg, side));
            QCOMPARE(dlg.LastPath(), QString());
        }
    }

    // The data box takes dropped text, but refuses any drop that carries
    // addresses (a file from a file manager, a web link), which it would
    // insert as text; the glyphs, the data text and the path stay.
    void dataBoxDrops_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("picture file") << "file" << false;
        QTest::newRow("picture file with its path as text") << "file and text" << false;
        QTest::newRow("web address") << "http" << false;
        QTest::newRow("plain text") << "text" << true;
    }

    void dataBoxDrops()
    {
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("drop.png"));
        QVERIFY(WriteFile(picture, Encode(BlockPicture(32, 64, Colours(8)), "png")));
        QMimeData mime;
        if (kind.startsWith(QLatin1String("file")))
            mime.setUrls({QUrl::fromLocalFile(picture)});
        if (kind == QLatin1String("http"))
            mime.setUrls({QUrl(QStringLiteral("https://example.org/drop.png"))});
        if (kind == QLatin1String("file and text"))
            mime.setText(picture);
        if (kind == QLatin1String("text"))
            mime.setText(QStringLiteral("; dropped words"));

        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        WatchingAsk ask(dlg);
        dlg.OnGenerateCharacterData();
        const QString text = dlg.DataText();
        const QString box = dlg.DataEdit()->toPlainText();
        QWidget* viewport = dlg.DataEdit()->viewport();
        const QPoint at(4, 4);

        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(viewport, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        move.setAccepted(false);
        QCoreApplication::sendEvent(viewport, &move);
        QCOMPARE(move.isAccepted(), accepted);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QCoreApplication::sendEvent(viewport, &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        QCoreApplication::processEvents();

        if (accepted) {
            QCOMPARE(dlg.DataEdit()->toPlainText().size(), box.size() + 15);
            QVERIFY(dlg.DataEdit()->toPlainText().contains(QLatin1String("; dropped words")));
        } else {
            QCOMPARE(dlg.DataEdit()->toPlainText(), box);
        }
        QVERIFY(!dlg.DataEdit()->toPlainText().contains(QLatin1String("file:")));
        QCOMPARE(ask.MessageTexts(), QStringList());
        QCOMPARE(ask.dialogs.size(), 0);
        QCOMPARE(dlg.DataText(), text);
        QVERIFY(Untouched(dlg, Side::Left));
        QVERIFY(Untouched(dlg, Side::Right));
        QCOMPARE(dlg.LastPath(), QString());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestLoadSave)
#include "tst_loadsave.moc"
