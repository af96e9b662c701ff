// Seeded random model test of the main window: long runs of Load (good
// files, hostile files, cancelled dialogs), Save (good and failing paths),
// Generate and Edit (with random edits, ended by OK or Cancel) on both
// sides, with scripted dialog answers. After each command the window must
// equal the model: each side's glyph image equals its preview, also after a
// failed load, which keeps the old glyph; the other side never changes; the
// data text and the remembered path follow the rules; a failed save says so.

#include "glyph/CImage.h"
#include "editor/CQuenbyEdit.h"
#include "ui/CStatic.h"
#include "app/CVeltrinDlg.h"
#include "glyph/CopyImage.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/ModalRun.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/ScriptedAskUser.h"
#include "res/resource.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One expected picture serves both checks of a side: the preview must equal it as it stands, and
// the glyph image must equal it once converted to RGB32.
struct SideModel {
    QImage preview;
};

}  // namespace

class TestMainWindowModel : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_good;
    QStringList m_bad;

    // The state of one side against its model; empty when they agree.
    static QString Mismatch(CVeltrinDlg& dlg, Side side, const SideModel& m)
    {
        const char* name = side == Side::Left ? "left" : "right";
        if (dlg.PreviewOf(side).GetBitmap() != m.preview)
            return QStringLiteral("%1 preview differs").arg(QLatin1String(name));
        const CImage& image = dlg.ImageOf(side);
        // Tested before PictureOf reads the image, so an emptied glyph gets its own message and
        // not that of a differing picture.
        if (image.IsNull())
            return QStringLiteral("%1 image empty").arg(QLatin1String(name));
        // QImage's comparison also looks at the format, so the glyph is brought to RGB32 first;
        // otherwise equal pixels in another format would count as a difference.
        if (fixtures::PictureOf(image).convertToFormat(QImage::Format_RGB32) != m.preview)
            return QStringLiteral("%1 image differs from its preview").arg(QLatin1String(name));
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const hostile::NamedBytes& f : hostile::ValidPictures()) {
            m_good << m_dir.filePath(f.name);
            QVERIFY(picturebytes::WriteFile(m_good.last(), f.bytes));
        }
        const QList<hostile::NamedBytes> bad = hostile::HostileHeaders();
        // Takes one header in three (indexes 0, 3, 6 and so on), a sample that still mixes kinds
        // of damage into the random runs.
        for (int i = 0; i < bad.size(); i += 3) {
            // The prefix keeps a bad file from overwriting a good one of the same name, as both
            // lists share the folder.
            m_bad << m_dir.filePath(QStringLiteral("bad-") + bad[i].name);
            QVERIFY(picturebytes::WriteFile(m_bad.last(), bad[i].bytes));
        }
        // Three paths that are no picture file at all: a name that is not created here, an endless
        // device and a folder.
        m_bad << m_dir.filePath(QStringLiteral("missing.png")) << QStringLiteral("/dev/zero") << m_dir.path();
    }

    void randomCommands_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {11u, 23u, 1999u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void randomCommands()
    {
        QFETCH(quint32, seed);
        // The seed fixes the whole run, so a failing step comes back with the same commands before
        // it.
        QRandomGenerator rng(seed);
        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        CDialog::SetMainWindow(&dlg);

        // Index 0 is the left side and 1 the right. Both start from what the window shows after
        // Create, so the model assumes nothing about the built-in glyphs.
        SideModel model[2];
        model[0].preview = dlg.PreviewOf(Side::Left).GetBitmap();
        model[1].preview = dlg.PreviewOf(Side::Right).GetBitmap();
        QString dataText = dlg.DataText();
        QString lastPath;

        for (int step = 0; step < 250; ++step) {
            const Side side = rng.bounded(2) ? Side::Left : Side::Right;
            SideModel& m = model[side == Side::Left ? 0 : 1];
            // Drops the messages of earlier steps, so that the comparison at the end of the step
            // sees this command's alone.
            ask.Clear();
            QStringList wantMessages;
            QString what;
            // Draws 0 to 5, and both 4 and 5 fall to the default, so an edit is twice as likely as
            // any other command.
            switch (rng.bounded(6)) {
            case 0: {  // load a good file
                const QString path = m_good[int(rng.bounded(quint32(m_good.size())))];
                what = QStringLiteral("load ") + path;
                CImage decoded;
                QCOMPARE(decoded.Load(path), S_OK);
                // The expected preview is the decoded file brought to 16 x 32 by CopyImage. The
                // other side's model stays untouched, which the checks below rely on.
                m.preview = CopyImage(decoded, 16, 32);
                lastPath = path;
                // A 16 x 32 file must load silently; one of 64 x 128, or with just one side off,
                // must bring the notice.
                if (decoded.GetWidth() != 16 || decoded.GetHeight() != 32)
                    wantMessages << QStringLiteral("Image resized to 16x32 pixels");
                // Queued before the command runs, because the handler asks for the file during the
                // call.
                ask.QueueFileAnswer(path);
                side == Side::Left ? dlg.OnLoadLeftImage() : dlg.OnLoadRightImage();
                break;
            }
            case 1: {  // load a bad file, or cancel the dialog
                // About one time in four the dialog is cancelled. Neither branch changes the model
                // or lastPath: a refused file is not remembered, and a cancel must also show no
                // message.
                if (rng.bounded(4) == 0) {
                    what = QStringLiteral("cancelled load");
                    ask.QueueFileAnswer(std::nullopt);
                } else {
                    const QString path = m_bad[int(rng.bounded(quint32(m_bad.size())))];
                    what = QStringLiteral("load ") + path;
                    wantMessages << QStringLiteral("File not found or invalid format");
                    ask.QueueFileAnswer(path);
                }
                side == Side::Left ? dlg.OnLoadLeftImage() : dlg.OnLoadRightImage();
                break;
            }
            case 2: {  // save, to a new file or to a path that cannot be written
                const bool good = rng.bounded(3) != 0;
                // The step number gives a fresh name within one run; a later seed may write over
                // the files of an earlier one, since the folder is shared.
                const QString path = good ? m_dir.filePath(QStringLiteral("saved-%1.bmp").arg(step))
                                          : m_dir.filePath(QStringLiteral("missing.png/below.bmp"));
                what = QStringLiteral("save ") + path;
                // Set for both outcomes: a save remembers its path even when the write fails,
                // unlike a failed load.
                lastPath = path;
                ask.QueueFileAnswer(path);
                if (!good)
                    wantMessages << QStringLiteral("Could not save the image.");
                side == Side::Left ? dlg.OnSaveLeftImage() : dlg.OnSaveRightImage();
                if (good) {
                    // Reads the file back through a separate CImage, so success is judged by the
                    // pixels on disk and not by the lack of a message.
                    CImage back;
                    QCOMPARE(back.Load(path), S_OK);
                    QCOMPARE(fixtures::PictureOf(back).convertToFormat(QImage::Format_RGB32), m.preview);
                }
                break;
            }
            case 3: {  // generate
                what = QStringLiteral("generate");
                dlg.OnGenerateCharacterData();
                // Uses both sides, whichever side was drawn. No other command updates dataText, so
                // after a load or an edit the window must go on showing the old text until the
                // next generate.
                dataText = fixtures::DataTextOf(model[0].preview, model[1].preview);
                break;
            }
            default: {  // edit, with random edits, ended by OK or Cancel
                const bool ok = rng.bounded(2);
                what = ok ? QStringLiteral("edit, OK") : QStringLiteral("edit, Cancel");
                // A copy that follows the edits; writing to it detaches it from m.preview, so
                // Cancel needs no undoing.
                QImage edited = m.preview;
                // Drawn outside the callback, so the number of edits does not shift the main
                // sequence of commands.
                const quint32 editSeed = rng.generate();
                // Shows that the callback really met the editor; without it a cancelled edit would
                // pass even if no dialog appeared.
                bool opened = false;
                ModalRun::Open([&] { side == Side::Left ? dlg.OnEditLeftImage() : dlg.OnEditRightImage(); },
                               [&](QWidget* w) {
                                   auto* editor = qobject_cast<CQuenbyEdit*>(w);
                                   if (!editor)
                                       return;
                                   opened = true;
                                   QRandomGenerator edits(editSeed);
                                   // The upper bound is exclusive, so there are 1 to 29 edits.
                                   for (int i = 0, n = int(edits.bounded(1, 30)); i < n; ++i) {
                                       const int c = int(edits.bounded(16));
                                       const int r = int(edits.bounded(32));
                                       // Cells lie 6 pixels apart from 12: column 0, row 0 is hit
                                       // at (12, 12), and column 15, row 31 at (102, 198).
                                       const QPoint at(12 + 6 * c, 12 + 6 * r);
                                       // Of ten draws, one clears, one sets all, three whiten a
                                       // cell and five blacken one. Each edit is mirrored in
                                       // order, since a later fill wipes out earlier single cells.
                                       switch (edits.bounded(10)) {
                                       case 0:
                                           editor->OnClearAll();
                                           edited.fill(qRgb(255, 255, 255));
                                           break;
                                       case 1:
                                           editor->OnSetAll();
                                           edited.fill(qRgb(0, 0, 0));
                                           break;
                                       case 2:
                                       case 3:
                                       case 4:
                                           editor->OnRButtonUp(0, at);
                                           edited.setPixel(c, r, qRgb(255, 255, 255));
                                           break;
                                       default:
                                           editor->OnLButtonUp(0, at);
                                           edited.setPixel(c, r, qRgb(0, 0, 0));
                                           break;
                                       }
                                   }
                                   editor->EndDialog(ok ? IDOK : IDCANCEL);
                               });
                QVERIFY2(opened, "the editor did not open");
                if (ok)
                    m.preview = edited;
                break;
            }
            }

            const QString context = QStringLiteral("step %1 (%2): ").arg(step).arg(what);
            // Checks both sides after every command, so a change that spills over to the other
            // side is caught at the step that caused it.
            for (Side s : {Side::Left, Side::Right}) {
                const QString mismatch = Mismatch(dlg, s, model[s == Side::Left ? 0 : 1]);
                QVERIFY2(mismatch.isEmpty(), qPrintable(context + mismatch));
            }
            // Compares the whole list, so an unexpected or repeated message fails as surely as a
            // missing one.
            QVERIFY2(ask.MessageTexts() == wantMessages,
                     qPrintable(context + ask.MessageTexts().join(QLatin1String(" | "))));
            QVERIFY2(dlg.DataText() == dataText, qPrintable(context + QStringLiteral("data text")));
            QVERIFY2(dlg.LastPath() == lastPath,
                     qPrintable(context + QStringLiteral("remembered path ") + dlg.LastPath()));
        }
        CDialog::SetMainWindow(nullptr);
        dlg.EndDialog(IDCANCEL);
    }
};

// Widgets need a QApplication, which this main creates; the guiless variant would not do here.
QTEST_MAIN(TestMainWindowModel)
#include "tst_mainwindowmodel.moc"
