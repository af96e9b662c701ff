// Edit Left Image and Edit Right Image on the main window: the editor works
// on the side's glyph image; OK commits it to the preview, every other
// ending rebuilds the image from the preview; the data text is left alone
// until the next Generate; an emptied side opens no editor.

#include "editor/CQuenbyEdit.h"
#include "ui/CStatic.h"
#include "app/CVeltrinDlg.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/ModalRun.h"
#include "editor/HitTest.h"
#include "tests/support/ScriptedAskUser.h"
#include "res/resource.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

QString Golden()
{
    return QString::fromLatin1(fixtures::BuiltinPairText());
}

using fixtures::WithLf;

QPoint Centre(int c, int r)
{
    return editor_geometry::SquareOf(c, r).center();
}

// The digit of pixel x of a side's glyph in one line of data text: where
// that pixel alone puts its 1.
QChar Digit(const QString& line, int x, Side side)
{
    const QString& alone = side == Side::Left ? fixtures::kLeftPixelDigits[x] : fixtures::kRightPixelDigits[x];
    return fixtures::DigitsOf(line).at(fixtures::DigitsOf(alone).indexOf(u'1'));
}

// Fails unless the data text holds `glyph` in the bits of `side` and the
// bits of the other glyph as in `reference`.
bool TextHolds(const QString& text, const QImage& glyph, Side side, const QString& reference, QString* why)
{
    const QStringList lines = WithLf(text).split(u'\n', Qt::SkipEmptyParts);
    const QStringList refLines = WithLf(reference).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() != 32 || refLines.size() != 32) {
        *why = QStringLiteral("%1 lines").arg(lines.size());
        return false;
    }
    const Side other = side == Side::Left ? Side::Right : Side::Left;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QChar want = (glyph.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? u'0' : u'1';
            if (Digit(lines[y], x, side) != want || Digit(lines[y], x, other) != Digit(refLines[y], x, other)) {
                *why = QStringLiteral("pixel %1,%2 in: %3").arg(x).arg(y).arg(lines[y]);
                return false;
            }
        }
    }
    return true;
}

// Runs a side's Edit command; `inside` gets the editor it opens and ends it.
// Returns whether an editor opened.
bool RunEdit(CVeltrinDlg& dlg, Side side, const std::function<void(CQuenbyEdit&)>& inside)
{
    bool opened = false;
    ModalRun::Open([&] { side == Side::Left ? dlg.OnEditLeftImage() : dlg.OnEditRightImage(); },
                   [&](QWidget* w) {
                       if (auto* editor = qobject_cast<CQuenbyEdit*>(w)) {
                           opened = true;
                           inside(*editor);
                       }
                   });
    return opened;
}

void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

Q_DECLARE_METATYPE(Side)

// A main window whose glyph image can be emptied from outside: the state a
// side is left in when a copy cannot be made.
class EmptiableDlg : public CVeltrinDlg {
public:
    void EmptySide(Side side) { GlyphImage(side).Destroy(); }
};

class TestEditCommands : public QObject {
    Q_OBJECT

private slots:
    void endings_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("ending");
        for (const char* edit : {"none", "pixels", "Clear All", "Set All"}) {
            for (const char* ending : {"OK", "Cancel", "Escape", "close box"})
                QTest::addRow("left, %s, %s", edit, ending) << Side::Left << QString(edit) << QString(ending);
        }
        QTest::newRow("right, pixels, OK") << Side::Right << "pixels"
                                           << "OK";
        QTest::newRow("right, pixels, Escape") << Side::Right << "pixels"
                                               << "Escape";
        QTest::newRow("right, Clear All, OK") << Side::Right << "Clear All"
                                              << "OK";
        QTest::newRow("right, Set All, close box") << Side::Right << "Set All"
                                                   << "close box";
    }

    void endings()
    {
        QFETCH(Side, side);
        QFETCH(QString, edit);
        QFETCH(QString, ending);

        CVeltrinDlg dlg;
        CDialog::SetMainWindow(&dlg);
        QVERIFY(dlg.Create());
        dlg.OnGenerateCharacterData();
        const QString golden = Golden();
        QCOMPARE(dlg.DataEdit()->toPlainText(), WithLf(golden));

        const QImage original = side == Side::Left ? fixtures::ImageFromRows(fixtures::kFramedL)
                                                   : fixtures::ImageFromRows(fixtures::kFramedR);
        QVERIFY(fixtures::SamePixels(fixtures::PictureOf(dlg.ImageOf(side)), original));
        const Side other = side == Side::Left ? Side::Right : Side::Left;
        const QImage otherBefore = dlg.PreviewOf(other).GetBitmap();

        // The glyph as the edits should leave it.
        QImage edited = original;
        if (edit == "pixels") {
            edited.setPixel(6, 10, qRgb(0, 0, 0));  // left click on white
            edited.setPixel(0, 0, qRgb(255, 255, 255));  // right click on the frame
            for (int x = 8; x <= 9; ++x)  // left drag on row 12 from x = 7,
                edited.setPixel(x, 12, qRgb(0, 0, 0));  // where the press changed nothing
            edited.setPixel(15, 20, qRgb(255, 255, 255));  // right drag on the frame
        } else if (edit == "Clear All") {
            edited.fill(Qt::white);
        } else if (edit == "Set All") {
            edited.fill(Qt::black);
        }

        CImage* pointedAt = nullptr;
        bool editedInPlace = false;
        const bool opened = RunEdit(dlg, side, [&](CQuenbyEdit& editor) {
            pointedAt = editor.m_pImage;
            if (edit == "pixels") {
                QTest::mouseClick(&editor, Qt::LeftButton, {}, Centre(6, 10));
                QTest::mouseClick(&editor, Qt::RightButton, {}, Centre(0, 0));
                QTest::mousePress(&editor, Qt::LeftButton, {}, Centre(7, 12));
                QTest::mouseMove(&editor, Centre(8, 12));
                QTest::mouseMove(&editor, Centre(9, 12));
                QTest::mouseRelease(&editor, Qt::LeftButton, {}, Centre(9, 12));
                Send(&editor, QEvent::MouseButtonPress, Centre(14, 20), Qt::RightButton, Qt::RightButton);
                Send(&editor, QEvent::MouseMove, Centre(15, 20), Qt::NoButton, Qt::RightButton);
                Send(&editor, QEvent::MouseButtonRelease, QPoint(-10, -10), Qt::RightButton, Qt::NoButton);
            } else if (edit != "none") {
                qobject_cast<QPushButton*>(editor.GetDlgItem(edit == "Clear All" ? IDC_CLEAR_ALL : IDC_SET_ALL))
                    ->click();
            }
            // The side's glyph image changes while the editor runs; the
            // preview does not.
            editedInPlace = fixtures::SamePixels(fixtures::PictureOf(dlg.ImageOf(side)), edited)
                            && fixtures::SamePixels(dlg.PreviewOf(side).GetBitmap(), original);
            if (ending == "OK")
                qobject_cast<QPushButton*>(editor.GetDlgItem(IDOK))->click();
            else if (ending == "Cancel")
                qobject_cast<QPushButton*>(editor.GetDlgItem(IDCANCEL))->click();
            else if (ending == "Escape")
                QTest::keyClick(&editor, Qt::Key_Escape);
            else
                editor.close();
        });
        QVERIFY(opened);
        QCOMPARE(pointedAt, &dlg.ImageOf(side));
        QVERIFY(editedInPlace);

        const QImage committed = ending == "OK" ? edited : original;
        QVERIFY(fixtures::SamePixels(fixtures::PictureOf(dlg.ImageOf(side)), committed));
        QVERIFY(fixtures::SamePixels(dlg.PreviewOf(side).GetBitmap(), committed));
        QCOMPARE(dlg.ImageOf(side).GetWidth(), 16);
        QCOMPARE(dlg.ImageOf(side).GetHeight(), 32);
        // The other side is untouched.
        QVERIFY(fixtures::SamePixels(dlg.PreviewOf(other).GetBitmap(), otherBefore));
        QVERIFY(fixtures::SamePixels(fixtures::PictureOf(dlg.ImageOf(other)), otherBefore));
        // The data box keeps the text generated before the edit.
        QCOMPARE(dlg.DataEdit()->toPlainText(), WithLf(golden));
        QCOMPARE(dlg.DataText(), golden);

        // The next Generate shows exactly the committed glyph.
        dlg.OnGenerateCharacterData();
        QString why;
        QVERIFY2(TextHolds(dlg.DataText(), committed, side, golden, &why), qPrintable(why));
        if (ending != "OK" || edit == "none")
            QCOMPARE(dlg.DataText(), golden);
    }

    void opensCentredOverTheMainWindow()
    {
        CVeltrinDlg dlg;
        CDialog::SetMainWindow(&dlg);
        QVERIFY(dlg.Create());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QWidget* owner = nullptr;
        QRect frame;
        QVERIFY(RunEdit(dlg, Side::Right, [&](CQuenbyEdit& editor) {
            owner = editor.parentWidget();
            frame = editor.frameGeometry();
            editor.EndDialog(IDCANCEL);
        }));
        QCOMPARE(owner, &dlg);
        const QPoint offset = frame.center() - dlg.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 1, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void emptiedSideOpensNoEditor_data()
    {
        QTest::addColumn<Side>("side");
        QTest::newRow("left") << Side::Left;
        QTest::newRow("right") << Side::Right;
    }

    void emptiedSideOpensNoEditor()
    {
        QFETCH(Side, side);
        ScriptedAskUser ask;
        EmptiableDlg dlg;
        CDialog::SetMainWindow(&dlg);
        QVERIFY(dlg.Create());
        dlg.OnGenerateCharacterData();
        const QImage preview = dlg.PreviewOf(side).GetBitmap();
        dlg.EmptySide(side);

        const bool opened = RunEdit(dlg, side, [](CQuenbyEdit& editor) { editor.EndDialog(IDCANCEL); });
        QVERIFY(!opened);
        QCOMPARE(ask.MessageTexts(), QStringList{QStringLiteral("No image to edit!")});
        QCOMPARE(ask.messages.first().icon, AskUser::Icon::Exclamation);
        QCOMPARE(ask.messages.first().caption, CDialog::ApplicationName());
        // Nothing changes: the side stays empty, its preview and the text stay.
        QVERIFY(dlg.ImageOf(side).IsNull());
        QVERIFY(fixtures::SamePixels(dlg.PreviewOf(side).GetBitmap(), preview));
        QCOMPARE(dlg.DataEdit()->toPlainText(), WithLf(Golden()));
    }
};

QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
