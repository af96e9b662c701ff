// Hostile picture files: each is a clean failed load, through the glyph
// image and through the main window's Load command, within bounded memory
// (the address space is capped) and without hanging on special files.

#include "tests/support/AddressSpaceCap.h"
#include "glyph/CImage.h"
#include "ui/CStatic.h"
#include "app/CVeltrinDlg.h"
#include "glyph/CopyImage.h"
#include "glyph/LoadGlyph.h"
#include "picture/core/PictureCodec.h"
#include "picture/PictureCodecs.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/ScriptedAskUser.h"
#include "res/resource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kFailed = QStringLiteral("File not found or invalid format");
const QString kDamaged = QStringLiteral("damaged or cut off");

using picturebytes::WriteFile;

// The formats of the valid pictures whose every cut before the trailer
// must fail (a complete PNG may lose its end chunk and still be whole).
QList<hostile::NamedBytes> Valid()
{
    static const QList<hostile::NamedBytes> list = hostile::ValidPictures();
    return list;
}

}  // namespace

class TestHostilePictures : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString PathFor(const QString& name) const { return m_dir.filePath(name); }

    // Loads path into the left side of a fresh main window through the Load
    // command and checks the failed load: the one message, the left glyph
    // image rebuilt from its unchanged preview, the whole right side
    // unchanged, the remembered path unchanged.
    void CheckFailsThroughMainWindow(const QString& path)
    {
        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        // A good load first, so that there is a remembered path to keep.
        const QString before = PathFor(QStringLiteral("remembered-") + Valid().first().name);
        QVERIFY(WriteFile(before, Valid().first().bytes));
        ask.QueueFileAnswer(before);
        dlg.OnLoadLeftImage();
        QCOMPARE(dlg.LastPath(), before);
        ask.Clear();
        const QImage leftPreview = dlg.PreviewOf(Side::Left).GetBitmap();
        const QImage rightPreview = dlg.PreviewOf(Side::Right).GetBitmap();
        const QImage rightImage = static_cast<const QImage&>(dlg.ImageOf(Side::Right)).copy();
        ask.QueueFileAnswer(path);
        dlg.OnLoadLeftImage();
        QCOMPARE(ask.MessageTexts(), QStringList{kFailed});
        QCOMPARE(ask.messages.first().icon, AskUser::Icon::Exclamation);
        QVERIFY(!dlg.ImageOf(Side::Left).IsNull());
        QCOMPARE(static_cast<const QImage&>(dlg.ImageOf(Side::Left)), leftPreview);
        QCOMPARE(dlg.PreviewOf(Side::Left).GetBitmap(), leftPreview);
        QCOMPARE(dlg.PreviewOf(Side::Right).GetBitmap(), rightPreview);
        QCOMPARE(static_cast<const QImage&>(dlg.ImageOf(Side::Right)), rightImage);
        QCOMPARE(dlg.LastPath(), before);
        // The side kept its glyph: its save opens the dialog.
        dlg.OnSaveLeftImage();
        QCOMPARE(ask.MessageTexts(), QStringList{kFailed});
        QCOMPARE(ask.dialogs.size(), 2);
        dlg.EndDialog(IDCANCEL);
    }

    static void CheckFails(const QString& path)
    {
        CImage image;
        QCOMPARE(image.Load(path), E_FAIL);
        QVERIFY(image.IsNull());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString reason;
        if (!AddressSpaceCap::Apply(AddressSpaceCap::kDefaultBytes, &reason))
            qInfo("address space not capped: %s", qPrintable(reason));
    }

    // The valid pictures load: the failures below are the files' doing.
    // The tables below that start from valid pictures (cuts, flipped bits,
    // the main window's Load) cover every registered codec: each has a
    // valid picture here, and each valid picture is of a registered codec.
    void everyCodecHasValidPictures_data()
    {
        QTest::addColumn<QByteArray>("format");
        for (const PictureCodec* codec : PictureCodecs::All())
            QTest::newRow(codec->Name().toLatin1().constData()) << codec->Format();
    }
    void everyCodecHasValidPictures()
    {
        QFETCH(QByteArray, format);
        int files = 0;
        for (const hostile::NamedBytes& f : Valid()) {
            const PictureCodec* codec = PictureCodecs::Sniff(f.bytes);
            QVERIFY2(codec, qPrintable(f.name));
            files += codec->Format() == format;
        }
        QVERIFY2(files > 0, format.constData());
    }

    void validPicturesLoad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : Valid())
            QTest::newRow(qPrintable(f.name)) << f.bytes;
    }
    void validPicturesLoad()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        CImage image;
        QCOMPARE(image.LoadFromData(bytes), S_OK);
        const QImage glyph = CopyImage(image, 16, 32);
        QCOMPARE(glyph.size(), QSize(16, 32));
        // The frame's corner is ink, the middle of the right half is not.
        QVERIFY(glyph.pixel(0, 0) != qRgb(255, 255, 255));
        QCOMPARE(glyph.pixel(11, 16), qRgb(255, 255, 255));
    }

    void hostileFilesFail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : hostile::HostileHeaders())
            QTest::newRow(qPrintable(f.name)) << f.name << f.bytes;
    }
    void hostileFilesFail()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = PathFor(name);
        QVERIFY(WriteFile(path, bytes));
        CheckFails(path);
        CImage fromData;
        QCOMPARE(fromData.LoadFromData(bytes), E_FAIL);
        QVERIFY(fromData.IsNull());
        CheckFailsThroughMainWindow(path);
    }

    // Damage Qt's readers would fill in is refused by the structure checks,
    // through the glyph image and through the one load path, with the
    // reason that says so.
    void damagedPicturesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : hostile::DamagedPictures())
            QTest::newRow(qPrintable(f.name)) << f.name << f.bytes;
    }
    void damagedPicturesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = PathFor(name);
        QVERIFY(WriteFile(path, bytes));
        CheckFails(path);
        const GlyphLoad load = DecodeGlyphFile(path);
        QVERIFY(!load.ok());
        QCOMPARE(load.reason, kDamaged);
        QCOMPARE(DecodeGlyphData(bytes).reason, kDamaged);
    }

    // A run-length BMP cut at every sixteenth of its length is cut off.
    void runLengthBmpCutsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : Valid()) {
            if (!f.name.contains(QLatin1String("rle")))
                continue;
            for (int k = 1; k < 16; ++k) {
                const qsizetype at = f.bytes.size() * k / 16;
                QTest::addRow("%s at %d/16", qPrintable(f.name), k) << f.bytes.left(at);
            }
            QTest::addRow("%s without its last byte", qPrintable(f.name)) << f.bytes.chopped(1);
        }
    }
    void runLengthBmpCutsRefused()
    {
        QFETCH(QByteArray, bytes);
        CImage image;
        QCOMPARE(image.LoadFromData(bytes), E_FAIL);
        QVERIFY(image.IsNull());
        QCOMPARE(DecodeGlyphData(bytes).reason, kDamaged);
    }

    // GIFs coded as encoders code them, with growing code widths and a full
    // table, load pixel for pixel; cut in half, they are refused.
    void lzwGifsLoadExactly_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("minCodeSize");
        QTest::addColumn<bool>("deferredClear");
        // Pixels from a fixed sequence over `colours` entries: enough
        // variety to fill the 4,096-entry table several times.
        const auto noise = [](int w, int h, int colours) {
            QImage image(w, h, QImage::Format_Indexed8);
            QList<QRgb> table;
            for (int i = 0; i < colours; ++i)
                table << qRgb(i * 37 % 256, i * 91 % 256, i * 13 % 256);
            image.setColorTable(table);
            quint32 x = 12345;
            for (int y = 0; y < h; ++y)
                for (int i = 0; i < w; ++i) {
                    x = x * 1103515245u + 12345u;
                    image.scanLine(y)[i] = uchar((x >> 16) % quint32(colours));
                }
            return image;
        };
        QTest::newRow("4 colours, code size 2") << noise(64, 64, 4) << 2 << false;
        QTest::newRow("4 colours, code size 2, deferred clear") << noise(96, 64, 4) << 2 << true;
        QTest::newRow("256 colours, code size 8") << noise(128, 96, 256) << 8 << false;
        QTest::newRow("256 colours, code size 8, deferred clear") << noise(128, 96, 256) << 8 << true;
        // A code size of 11: codes of 12 bits from the first, the table
        // full after 2,046 more; kept full to the end, or cleared.
        QTest::newRow("16 colours, code size 11, deferred clear") << noise(100, 100, 16) << 11 << true;
        QTest::newRow("16 colours, code size 11") << noise(100, 100, 16) << 11 << false;
        QTest::newRow("256 colours, code size 10, deferred clear") << noise(64, 64, 256) << 10 << true;
    }
    void lzwGifsLoadExactly()
    {
        QFETCH(QImage, picture);
        QFETCH(int, minCodeSize);
        QFETCH(bool, deferredClear);
        const QByteArray gif = hostile::LzwGif(picture, minCodeSize, deferredClear);
        CImage image;
        QCOMPARE(image.LoadWholeFromData(gif), S_OK);
        const QImage loaded = static_cast<const QImage&>(image).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(loaded, picture.convertToFormat(QImage::Format_RGB32));
        const QByteArray half = gif.left(gif.size() / 2);
        QCOMPARE(image.LoadFromData(half), E_FAIL);
        QCOMPARE(DecodeGlyphData(half).reason, kDamaged);
    }

    // Valid pictures with quirks the readers take: they load, with their ink.
    void quirkyValidPicturesLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : hostile::QuirkyValidPictures())
            QTest::newRow(qPrintable(f.name)) << f.name << f.bytes;
    }
    void quirkyValidPicturesLoad()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = PathFor(name);
        QVERIFY(WriteFile(path, bytes));
        CImage image;
        QCOMPARE(image.Load(path), S_OK);
        const GlyphLoad load = DecodeGlyphFile(path);
        QCOMPARE(load.reason, QString());
        QVERIFY(load.ok());
        QVERIFY(load.glyph.pixel(0, 0) != qRgb(255, 255, 255));
        QCOMPARE(load.glyph.pixel(11, 16), qRgb(255, 255, 255));
    }

    // Files that would take many seconds or gigabytes are refused from
    // their structure, with a reason that names the excess.
    void costlyPicturesRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QList<hostile::NamedBytes> costly = hostile::CostlyPictures();
        QCOMPARE(costly.size(), 3);
        QTest::newRow(qPrintable(costly[0].name))
            << costly[0].bytes << QStringLiteral("too many scans (24 or more) for 5792 x 5792 pixels");
        QTest::newRow(qPrintable(costly[1].name))
            << costly[1].bytes << QStringLiteral("more than 1000 metadata segments");
        QTest::newRow(qPrintable(costly[2].name))
            << costly[2].bytes
            << QStringLiteral("too large: 65535 x 65535 pixels in its first frame, the limit is 256 megapixels");
    }
    void costlyPicturesRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        CImage image;
        QCOMPARE(image.LoadFromData(bytes), E_FAIL);
        QVERIFY(image.IsNull());
        QCOMPARE(DecodeGlyphData(bytes).reason, reason);
    }

    void icnsFileIsTheOneDescribed()
    {
        // 29 bytes, and its header claims 2 GB: whatever reader would take
        // it must never be reached.
        const QByteArray icns = hostile::IcnsClaiming2GB();
        QCOMPARE(icns.size(), 29);
        QVERIFY(icns.startsWith("icns"));
        QCOMPARE(quint32(uchar(icns[4])) << 24 | quint32(uchar(icns[5])) << 16 | quint32(uchar(icns[6])) << 8
                     | uchar(icns[7]),
                 0x7FFFFFFFu);
    }

    void manyScansJpegFails()
    {
        // A progressive file's few scans decode; thousands are refused
        // before decoding. (Copies of a refinement scan beyond the writer's
        // own are damaged data, refused by the decoder as such.)
        CImage image;
        const QByteArray few = hostile::JpegWithScans(1);
        QVERIFY(few.count(QByteArray("\xFF\xDA", 2)) > 1);
        QCOMPARE(image.LoadFromData(few), S_OK);
        QCOMPARE(image.LoadFromData(hostile::JpegWithScans(20)), E_FAIL);
        const QByteArray many = hostile::JpegWithScans(5000);
        QCOMPARE(int(many.count(QByteArray("\xFF\xDA", 2))), 5000);
        QCOMPARE(image.LoadFromData(many), E_FAIL);
        QVERIFY(image.IsNull());
    }

    void truncatedFilesFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : Valid()) {
            for (quint32 seed = 1; seed <= 12; ++seed) {
                const QByteArray cut = hostile::Truncated(f.bytes, seed * 7919u, hostile::TrailerBytes(f.name));
                QTest::addRow("%s cut at %d of %d", qPrintable(f.name), int(cut.size()), int(f.bytes.size())) << cut;
            }
        }
    }
    void truncatedFilesFail()
    {
        QFETCH(QByteArray, bytes);
        CImage image;
        QCOMPARE(image.LoadFromData(bytes), E_FAIL);
        QVERIFY(image.IsNull());
    }

    // A flipped bit may leave a valid picture; either way the load is
    // clean: a failure leaves the image empty, a success gives a picture
    // that copies to 16 x 32.
    void bitFlippedFilesLoadCleanly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const hostile::NamedBytes& f : Valid()) {
            for (quint32 seed = 1; seed <= 24; ++seed)
                QTest::addRow("%s seed %u", qPrintable(f.name), seed)
                    << hostile::BitFlipped(f.bytes, seed, 1 + int(seed % 4));
        }
    }
    void bitFlippedFilesLoadCleanly()
    {
        QFETCH(QByteArray, bytes);
        CImage image;
        if (image.LoadFromData(bytes) != S_OK) {
            QVERIFY(image.IsNull());
            return;
        }
        QVERIFY(image.GetWidth() > 0 && image.GetHeight() > 0);
        QCOMPARE(CopyImage(image, 16, 32).size(), QSize(16, 32));
    }

    void specialFilesFailWithoutBlocking_data()
    {
        QTest::addColumn<QString>("kind");
#ifdef _WIN32
        // Windows has no FIFOs or /dev; its devices are names in every folder.
        for (const char* kind : {"NUL", "con.png", "aux.bmp", "COM1.gif", "directory", "missing"})
#else
        for (const char* kind : {"fifo", "fifo with a writer", "/dev/zero", "/dev/urandom", "/dev/null", "directory",
                                 "missing", "dangling link", "link to fifo"})
#endif
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void specialFilesFailWithoutBlocking()
    {
        QFETCH(QString, kind);
        QString path;
        int writer = -1;
#ifdef _WIN32
        Q_UNUSED(writer);
        if (kind != QLatin1String("directory") && kind != QLatin1String("missing")) {
            path = PathFor(kind);
        } else
#else
        if (kind.startsWith(QLatin1String("fifo")) || kind == QLatin1String("link to fifo")) {
            path = PathFor(QStringLiteral("pipe-%1.png").arg(QString::number(qHash(kind))));
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            if (kind == QLatin1String("fifo with a writer")) {
                // A writer that never writes: a blocking read would wait forever.
                const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
                writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                ::close(reader);
                QVERIFY(writer >= 0);
            }
            if (kind == QLatin1String("link to fifo")) {
                const QString link = PathFor(QStringLiteral("link-to-pipe.png"));
                QFile::remove(link);
                QVERIFY(QFile::link(path, link));
                path = link;
            }
        } else if (kind.startsWith(QLatin1String("/dev/"))) {
            path = kind;
        } else
#endif
            if (kind == QLatin1String("directory")) {
            path = PathFor(QStringLiteral("folder.png"));
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("missing")) {
            path = PathFor(QStringLiteral("no such file.png"));
        } else {
            path = PathFor(QStringLiteral("dangling.png"));
            QFile::remove(path);
            QVERIFY(QFile::link(PathFor(QStringLiteral("gone.png")), path));
        }
        CheckFails(path);
        CheckFailsThroughMainWindow(path);
#ifndef _WIN32
        if (writer >= 0)
            ::close(writer);
#endif
    }

    // A file rewritten over and over while it is loaded: every load either
    // fails cleanly or gives a whole picture; none hangs or crashes.
    void fileChangingWhileRead()
    {
        const QString path = PathFor(QStringLiteral("changing.png"));
        const QByteArray good = Valid().at(3).bytes;  // ink.png
        const QByteArray big = hostile::ValidPictures().at(10).bytes;
        QVERIFY(WriteFile(path, good));
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            for (int i = 0; !stop; ++i) {
                QFile f(path);
                if (!f.open(QIODevice::ReadWrite))
                    continue;
                switch (i % 4) {
                case 0:
                    f.resize(0);
                    f.write(good);
                    break;
                case 1: f.resize(good.size() / 2); break;
                case 2:
                    f.seek(0);
                    f.write(big);
                    break;
                default:
                    f.seek(f.size());
                    f.write(QByteArray(4096, 'x'));
                    break;
                }
            }
        });
        int loaded = 0;
        int failed = 0;
        for (int i = 0; i < 300; ++i) {
            CImage image;
            if (image.Load(path) == S_OK) {
                ++loaded;
                if (CopyImage(image, 16, 32).size() != QSize(16, 32))
                    break;
            } else {
                ++failed;
                if (!image.IsNull())
                    break;
            }
        }
        stop = true;
        writer.join();
        QCOMPARE(loaded + failed, 300);
    }

    // Odd names load like any other, through the window's Load and Save.
    void unusualPathsLoadAndSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << QStringLiteral("with  some spaces .png");
        QTest::newRow("non-ascii") << QStringLiteral("Glyphe \u00e9\u00e8 \u00fc\u00df \u2713 \u65e5\u672c.png");
        QTest::newRow("leading dash") << QStringLiteral("-rf.png");
#ifdef _WIN32
        // Windows' names take no double quotes and no control characters.
        QTest::newRow("quote and dollar") << QStringLiteral("it's $HOME `x`.png");
#else
        QTest::newRow("quotes and dollar") << QStringLiteral("it's \"$HOME\" `x`.png");
        QTest::newRow("newline") << QStringLiteral("two\nlines.png");
#endif
        QTest::newRow("long") << QString(240, u'g') + QStringLiteral(".png");
    }
    void unusualPathsLoadAndSave()
    {
        QFETCH(QString, name);
#ifdef _WIN32
        if (name.size() > 200)
            QSKIP("on Windows the save of a 244-character name fails: the temporary file beside it would "
                  "take a name past the 255 characters Windows allows (not yet handled there)");
#endif
        const QString folder = PathFor(QStringLiteral("\u00f6rt mit Leerzeichen"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u'/' + name;
        QVERIFY(WriteFile(path, Valid().at(10).bytes));  // 32 x 64 PNG

        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        ask.QueueFileAnswer(path);
        dlg.OnLoadRightImage();
        QCOMPARE(ask.MessageTexts(), QStringList{QStringLiteral("Image resized to 16x32 pixels")});
        QCOMPARE(dlg.LastPath(), path);
        const QImage loaded = static_cast<const QImage&>(dlg.ImageOf(Side::Right)).copy();

        const QString saved = folder + u'/' + QStringLiteral("saved ") + name;
        ask.QueueFileAnswer(saved);
        dlg.OnSaveRightImage();
        QVERIFY(QFileInfo(saved).isFile());
        CImage back;
        QCOMPARE(back.Load(saved), S_OK);
        QCOMPARE(static_cast<const QImage&>(back).convertToFormat(QImage::Format_RGB32), loaded);
        dlg.EndDialog(IDCANCEL);
    }

    void unreadableFileFails()
    {
        const QString path = PathFor(QStringLiteral("unreadable.png"));
        QVERIFY(WriteFile(path, Valid().at(3).bytes));
#ifdef _WIN32
        QSKIP("Windows' file modes do not stop a read (only its access lists do)");
#endif
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly)) {
            QSKIP("the file is still readable with mode 000: the tests run as root (or with "
                  "CAP_DAC_OVERRIDE), for whom no file mode stops a read");
        }
        CheckFails(path);
        CheckFailsThroughMainWindow(path);
    }
};

QTEST_MAIN(TestHostilePictures)
#include "tst_hostilepictures.moc"
