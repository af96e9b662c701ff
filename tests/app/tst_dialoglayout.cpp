// Dialog layout: dialog units against hand-worked values, and the main
// window and About box against their controls as designed (written out
// here, not read from the program's templates): every control, in order, of
// its kind, text, visibility and place, seen there in the rendered window,
// in the dialog font, with no text clipped; the Import Font dialog, laid
// out by Qt, with every text whole in each common desktop font.

#include "app/CAboutDlg.h"
#include "fontwindow/ImportFontDialog.h"
#include "ui/CStatic.h"
#include "app/CVeltrinDlg.h"
#include "ui/DialogUnits.h"
#include "res/resource.h"
#include "tests/support/DialogFonts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Any id other than IDD_MAIN_DIALOG gives the About box. The caller owns the dialog and calls
// Create() on it before looking at its controls.
std::unique_ptr<CDialog> MakeDialog(int templateId)
{
    if (templateId == IDD_MAIN_DIALOG)
        return std::make_unique<CVeltrinDlg>();
    return std::make_unique<CAboutDlg>();
}

// The dialog's controls in creation order (the system menu and other
// windows of its own left out).
QList<QWidget*> Controls(const CDialog& dlg)
{
    // Walks direct children only, so the inner parts of a control, such as the viewport of a text
    // edit, are not counted. Children that are not widgets fail the cast and are passed over. The
    // order matters, since templates() pairs the widgets with the expected list by position.
    QList<QWidget*> out;
    for (QObject* o : dlg.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            out << w;
    }
    return out;
}

// The position is printed counting from one, and is what tells apart the controls that share
// IDC_STATIC.
QString Describe(const ControlTemplate& c, int index)
{
    return QStringLiteral("control %1 (id %2, \"%3\")").arg(index + 1).arg(c.id).arg(c.text);
}

// The bounding box of the pixels in area that differ from the window
// background.
QRect InkBox(const QImage& shot, QRgb background, const QRect& area)
{
    // The area is clipped to the picture first, so pixel() is never asked for a point outside it.
    // Alpha is masked off both colours. With nothing but background the box stays empty; differing
    // pixels at 3,5 and 7,9 give a box at 3,5 of 5 x 5.
    QRect box;
    const QRect in = area & shot.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The ink of a control's text as rendered: the pixels that differ between
// the control drawn with its text and drawn without it, and their bounds.
struct TextInk {
    int pixels = 0;
    QRect box;
};

TextInk InkOfText(QWidget* control, const std::function<void(const QString&)>& setText, const QString& text)
{
    const QImage with = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    setText(QString());
    const QImage without = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    setText(text);
    TextInk ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++ink.pixels;
                ink.box |= QRect(x, y, 1, 1);
            }
    return ink;
}

// How much a control is grown to draw its text without bounds: an even
// number of pixels each way, so that a centred text moves by whole pixels
// (on a screen scaled 1.5x too) and is drawn with the same pixels.
const QSize kGrow(256, 128);

// Empty when the control shows its whole text: the text's ink drawn in the
// control equals its ink drawn in the control grown by grow; otherwise what
// is missing.
QString ClippedText(QWidget* control, const std::function<void(const QString&)>& setText, const QString& text,
                    QSize grow)
{
    const TextInk inPlace = InkOfText(control, setText, text);
    const QSize size = control->size();
    control->resize(size + grow);
    const TextInk unbounded = InkOfText(control, setText, text);
    control->resize(size);
    if (unbounded.pixels > 0 && inPlace.pixels == unbounded.pixels && inPlace.box.size() == unbounded.box.size())
        return QString();
    return QStringLiteral(
               "\"%1\" in %2 x %3 shows %4 pixels of ink in a %5 x %6 box (device pixels), unbounded %7 in %8 x %9")
        .arg(text)
        .arg(size.width())
        .arg(size.height())
        .arg(inPlace.pixels)
        .arg(inPlace.box.width())
        .arg(inPlace.box.height())
        .arg(unbounded.pixels)
        .arg(unbounded.box.width())
        .arg(unbounded.box.height());
}

// The controls of the two dialogs as designed, in template order, in dialog
// units.
const QList<ControlTemplate> kMainControls = {
    {IDOK, ControlKind::PushButton, "Quit", 205, 205, 50, 16, StyleTabStop | StyleDefaultButton, 0},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 148, 205, 50, 16, StyleHidden | StyleTabStop, 0},
    {IDC_LOAD_LEFT, ControlKind::PushButton, "Load Left Image", 36, 7, 69, 18, StyleTabStop, 0},
    {IDC_COLORS, ControlKind::Edit, "", 179, 69, 70, 12, StyleHidden | StyleBorder | StyleTabStop, 0},
    {IDC_STATIC, ControlKind::Label, "Colors:", 233, 66, 24, 13, StyleHidden, 0},
    {IDC_PREVIEW_LEFT, ControlKind::Picture, "", 7, 23, 15, 23, StyleNone, 0},
    {IDC_DATA, ControlKind::MultiLineEdit, "", 15, 100, 240, 93, StyleTabStop, 0},
    {IDC_LOAD_RIGHT, ControlKind::PushButton, "Load Right Image", 164, 7, 69, 18, StyleTabStop, 0},
    {IDC_PREVIEW_RIGHT, ControlKind::Picture, "", 137, 23, 15, 23, StyleNone, 0},
    {IDC_GENERATE, ControlKind::PushButton, "Generate Character Data", 19, 73, 92, 22, StyleTabStop, 0},
    {IDC_COPY, ControlKind::PushButton, "Copy Data to Clipboard", 119, 74, 88, 22, StyleTabStop, 0},
    {IDC_STATIC, ControlKind::Label, "Note:  White pixels are 0, all other colors are 1", 7, 200, 82, 21, StyleWordWrap,
     0},
    {IDC_EDIT_LEFT, ControlKind::PushButton, "Edit Left Image", 35, 26, 69, 17, StyleTabStop, 0},
    {IDC_EDIT_RIGHT, ControlKind::PushButton, "Edit Right Image", 164, 26, 69, 17, StyleTabStop, 0},
    {IDC_SAVE_LEFT, ControlKind::PushButton, "Save Left Image", 36, 45, 69, 17, StyleTabStop, 0},
    {IDC_SAVE_RIGHT, ControlKind::PushButton, "Save Right Image", 164, 44, 69, 17, StyleTabStop, 0},
    {IDC_ABOUT, ControlKind::PushButton, "About", 102, 201, 31, 20, StyleTabStop, 0},
};

const QList<ControlTemplate> kAboutControls = {
    {IDC_STATIC, ControlKind::IconPicture, "", 11, 17, 20, 20, StyleNone, 0},
    {IDC_STATIC, ControlKind::Label, "Veltrin Version 1.0", 40, 10, 119, 8, StyleNone, 0},
    {IDC_STATIC, ControlKind::Label, "Copyright (C) 2026 Veltrin authors", 40, 25, 119, 8, StyleNone, 0},
    {IDOK, ControlKind::PushButton, "OK", 178, 7, 50, 16, StyleTabStop | StyleDefaultButton, 0},
    {IDC_STATIC, ControlKind::Label, "MIT License", 77, 39, 72, 9, StyleNone, 0},
};

}  // namespace

class TestDialogLayout : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a rectangle as x, y, width and height in dialog units and the pixels it must
    // become. The corners are scaled and rounded, and the size is what lies between them.
    void conversion_data()
    {
        QTest::addColumn<int>("baseX");
        QTest::addColumn<int>("baseY");
        QTest::addColumn<QRect>("units");
        QTest::addColumn<QRect>("pixels");
        // Quit: x 205*7/4 = 358.75 -> 359, right 255*7/4 = 446.25 -> 446;
        // y 205*13/8 = 333.125 -> 333, bottom 221*13/8 = 359.125 -> 359.
        QTest::newRow("Quit, 7 x 13") << 7 << 13 << QRect(205, 205, 50, 16) << QRect(359, 333, 87, 26);
        // Halves round away from zero: 2*6/4 = 3, 6*6/4 = 9; 4*12/8 = 6.
        QTest::newRow("halves, 6 x 12") << 6 << 12 << QRect(2, 4, 4, 4) << QRect(3, 6, 6, 6);
        // 1*7/4 = 1.75 -> 2, 3*7/4 = 5.25 -> 5: widths follow the corners.
        QTest::newRow("corners, not sizes") << 7 << 13 << QRect(1, 1, 2, 2) << QRect(2, 2, 3, 3);
        // -2*7/4 = -3.5 goes to -4, away from zero, and -4*16/8 = -8; right and bottom are both 0,
        // which leaves 4 x 8.
        QTest::newRow("negative") << 7 << 16 << QRect(-2, -4, 2, 4) << QRect(-4, -8, 4, 8);
    }

    void conversion()
    {
        QFETCH(int, baseX);
        QFETCH(int, baseY);
        QFETCH(QRect, units);
        QFETCH(QRect, pixels);
        const DialogUnits du(baseX, baseY);
        QCOMPARE(du.ToPixels(units.x(), units.y(), units.width(), units.height()), pixels);
    }

    void baseUnitsFollowTheFont()
    {
        // Both sides of each comparison use this same font object, so the test still holds if Qt
        // puts another family in its place.
        QFont font(QStringLiteral("DejaVu Sans"));
        for (int size : {8, 10, 14}) {
            font.setPointSize(size);
            const DialogUnits du(font);
            const QFontMetricsF fm(font);
            const qreal average =
                fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
            // The average advance of the 52 letters is seldom a whole number. Rounding it moves it
            // by up to 0.5, and 0.6 leaves a little over for measuring differences.
            QVERIFY2(qAbs(du.BaseX() - average) <= 0.6,
                     qPrintable(QStringLiteral("%1 against %2").arg(du.BaseX()).arg(average)));
            // The height is already a whole number, so it is compared exactly.
            QCOMPARE(du.BaseY(), QFontMetrics(font).height());
        }
    }

    void templates_data()
    {
        QTest::addColumn<int>("templateId");
        QTest::newRow("main window") << IDD_MAIN_DIALOG;
        QTest::newRow("About box") << IDD_ABOUTBOX;
    }

    // The controls as the dialogs are designed, against the widgets made
    // and against where the rendered window shows them.
    void templates()
    {
        QFETCH(int, templateId);
        std::unique_ptr<CDialog> dlg = MakeDialog(templateId);
        QVERIFY(dlg->Create());
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const QList<ControlTemplate>& expected = templateId == IDD_MAIN_DIALOG ? kMainControls : kAboutControls;
        const DialogUnits& du = dlg->Units();

        // The dialog font: 8 point, normal weight, upright; its base units.
        QCOMPARE(dlg->font().pointSize(), 8);
        QCOMPARE(dlg->font().weight(), QFont::Normal);
        QVERIFY(!dlg->font().italic());
        QCOMPARE(du.BaseY(), QFontMetrics(dlg->font()).height());
        // The size of the window's inside in dialog units. With base units of 7 x 13, 273 x 228
        // gives 477.75 and 370.5, so 478 x 371 pixels.
        const QSize units = templateId == IDD_MAIN_DIALOG ? QSize(273, 228) : QSize(235, 55);
        QCOMPARE(dlg->size(), du.ToPixels(0, 0, units.width(), units.height()).size());

        const QImage shot = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // One image pixel per widget pixel: InkBox() is given widget coordinates and uses them
        // directly in the picture.
        QCOMPARE(shot.size(), dlg->size());
        const QRgb background = dlg->palette().color(QPalette::Window).rgb();

        const QList<QWidget*> widgets = Controls(*dlg);
        // Comes before the loop because expected is indexed by the widget's position; a differing
        // count ends the test here instead of reading past the list.
        QCOMPARE(widgets.size(), expected.size());
        for (int i = 0; i < widgets.size(); ++i) {
            const ControlTemplate& c = expected[i];
            QWidget* w = widgets[i];
            const QString what = Describe(c, i);
            // Several labels share IDC_STATIC, so a lookup by id can't single one out. ControlAt()
            // below covers them by position.
            if (c.id != IDC_STATIC)
                QVERIFY2(dlg->GetDlgItem(c.id) == w, qPrintable(what));
            QVERIFY2(dlg->ControlAt(size_t(i)) == w, qPrintable(what));
            QVERIFY2(w->font() == dlg->font(), qPrintable(what));
            // isHidden() tells the control's own state, which is what the template style sets;
            // hidden controls are still checked for kind, text and place.
            QVERIFY2(w->isHidden() == bool(c.style & StyleHidden), qPrintable(what));

            // Worked out from Units(), the base units of the dialog's own font, so this test needs
            // the controls placed with exactly those.
            const QRect cell = du.ToPixels(c.x, c.y, c.cx, c.cy);
            QRect placed = cell;  // where the control should be seen
            switch (c.kind) {
            case ControlKind::PushButton: {
                // In each case the cast proves the kind of widget, and its result is checked for
                // null before it is used.
                auto* b = qobject_cast<QPushButton*>(w);
                QVERIFY2(b, qPrintable(what));
                QCOMPARE(b->text(), c.text);
                QCOMPARE(b->isDefault(), bool(c.style & StyleDefaultButton));
                QCOMPARE(b->geometry(), cell);
                break;
            }
            case ControlKind::Edit: {
                auto* e = qobject_cast<QLineEdit*>(w);
                QVERIFY2(e, qPrintable(what));
                QCOMPARE(e->text(), c.text);
                QCOMPARE(e->hasFrame(), bool(c.style & StyleBorder));
                QCOMPARE(e->geometry(), cell);
                break;
            }
            case ControlKind::MultiLineEdit: {
                auto* e = qobject_cast<QPlainTextEdit*>(w);
                QVERIFY2(e, qPrintable(what));
                // Without wrapping, the line breaks in the box are those of its text alone. The
                // scroll bars are fixed, so the text area keeps its size whatever it holds.
                QCOMPARE(e->lineWrapMode(), QPlainTextEdit::NoWrap);
                QCOMPARE(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                QCOMPARE(e->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                QVERIFY(!e->isReadOnly());
                // Tab moves on to the next control instead of typing a tab into the data.
                QVERIFY(e->tabChangesFocus());
                QCOMPARE(e->geometry(), cell);
                break;
            }
            case ControlKind::Label: {
                auto* l = qobject_cast<QLabel*>(w);
                QVERIFY2(l, qPrintable(what));
                QCOMPARE(l->text(), c.text);
                QCOMPARE(l->wordWrap(), bool(c.style & StyleWordWrap));
                QVERIFY(l->alignment() & Qt::AlignLeft);
                QCOMPARE(l->geometry(), cell);
                break;
            }
            case ControlKind::Picture: {
                // Placed at its corner, sized to its bitmap inside the frame.
                auto* p = qobject_cast<CStatic*>(w);
                QVERIFY2(p, qPrintable(what));
                QCOMPARE(p->GetBitmap().size(), QSize(16, 32));
                // Only the corner comes from the template; its 15 x 23 units are ignored. The size
                // is in pixels, so it doesn't change with the dialog font.
                placed = QRect(cell.topLeft(), QSize(16, 32) + QSize(2 * CStatic::kBorder, 2 * CStatic::kBorder));
                QCOMPARE(p->geometry(), placed);
                break;
            }
            case ControlKind::IconPicture: {
                auto* l = qobject_cast<QLabel*>(w);
                QVERIFY2(l, qPrintable(what));
                placed = QRect(cell.topLeft(), CDialog::LargeIconSize());
                QCOMPARE(l->geometry(), placed);
                QCOMPARE(l->pixmap().size(), CDialog::LargeIconSize());
                break;
            }
            }
            // Only template tab stops take the focus, and only when shown.
            const bool tabStop = (c.style & StyleTabStop) && !(c.style & StyleHidden);
            // Only the Tab bit is compared, so a control that also takes focus by click or wheel
            // passes.
            QVERIFY2((w->focusPolicy() & Qt::TabFocus) == (tabStop ? Qt::TabFocus : 0), qPrintable(what));
            if (w->isHidden())
                continue;
            QVERIFY2(dlg->rect().contains(w->geometry()), qPrintable(what + QStringLiteral(" leaves the window")));

            // In the rendered window: a framed control is painted exactly
            // over its place; a label's text starts at its left edge and
            // stays inside it.
            const QRect ink = InkBox(shot, background, placed.adjusted(-1, -1, 1, 1));
            const QString seen = what
                                 + QStringLiteral(" is seen at %1,%2 %3 x %4")
                                       .arg(ink.x())
                                       .arg(ink.y())
                                       .arg(ink.width())
                                       .arg(ink.height());
            // A letter may start a little to the right of its origin, hence the two pixels allowed
            // on the left. The other kinds must mark all four of their edges in a colour that
            // differs from the background.
            if (c.kind == ControlKind::Label)
                QVERIFY2(!ink.isEmpty() && placed.contains(ink) && ink.left() <= placed.left() + 2, qPrintable(seen));
            else
                QVERIFY2(ink == placed, qPrintable(seen));
        }
        // Not reached when a check above fails, since those return at once; the unique_ptr then
        // destroys the dialog while it is still shown.
        dlg->EndDialog(IDCANCEL);
    }

    // Every text whole in each common desktop font as the dialog font (the
    // test also runs on screens scaled 1.5x and 2x).
    void noTextClipped_data()
    {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<QString>("family");
        for (const QString& family : dialogfonts::Families()) {
            QTest::addRow("main window, %s", qPrintable(family)) << int(IDD_MAIN_DIALOG) << family;
            QTest::addRow("About box, %s", qPrintable(family)) << int(IDD_ABOUTBOX) << family;
        }
    }

    void noTextClipped()
    {
        QFETCH(int, templateId);
        QFETCH(QString, family);
        if (!dialogfonts::UseFamily(family))
            QSKIP(qPrintable(family + QStringLiteral(" is not installed")));
        const auto restore = qScopeGuard([] { dialogfonts::UseFamily(QString()); });
        std::unique_ptr<CDialog> dlg = MakeDialog(templateId);
        QVERIFY(dlg->Create());
        qInfo("font base units %d x %d, placed with %d x %d", dlg->Units().BaseX(), dlg->Units().BaseY(),
              dlg->PlacedUnits().BaseX(), dlg->PlacedUnits().BaseY());
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        // Each text drawn in its control against the same text drawn in the
        // control grown far beyond what the text needs: the same ink unless
        // the control clips it.
        for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
            if (b->isHidden() || b->text().isEmpty())
                continue;
            const QString clipped = ClippedText(
                b, [b](const QString& t) { b->setText(t); }, b->text(), kGrow);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        }
        for (QLabel* l : dlg->findChildren<QLabel*>()) {
            if (l->isHidden() || l->text().isEmpty())
                continue;
            // A wrapped label grows in height only, so that it wraps where
            // it does in place.
            const QSize grow = l->wordWrap() ? QSize(0, kGrow.height()) : kGrow;
            const QString clipped = ClippedText(
                l, [l](const QString& t) { l->setText(t); }, l->text(), grow);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        }
        dlg->EndDialog(IDCANCEL);
    }

    // The Import Font dialog, with an outline font read so that its
    // settings are on, in each common desktop font as the application's
    // font: every label, button, list and spin box has the room its text
    // needs, and the dialog fits the screen.
    void importFontDialogFits_data()
    {
        QTest::addColumn<QString>("family");
        for (const QString& family : dialogfonts::Families())
            QTest::addRow("%s", qPrintable(family)) << family;
    }

    void importFontDialogFits()
    {
        QFETCH(QString, family);
        // Asked before the font is set, because Qt would quietly use another family for a missing
        // one and the row would test the wrong font.
        if (!QFontDatabase::hasFamily(family))
            QSKIP(qPrintable(family + QStringLiteral(" is not installed")));
        const QString mono = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
        if (!QFile::exists(mono))
            QSKIP("DejaVu Sans Mono is not installed (fonts-dejavu-core)");
        const QFont before = QApplication::font();
        // Puts the application's font back on every way out, after the dialog has been destroyed,
        // so later tests start from the font they expect.
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        // Set before the dialog is built, so that its layout is measured in this font from the
        // start.
        QApplication::setFont(QFont(family, 10));
        ImportFontDialog dlg(QStringLiteral("Hello"));
        QString reason;
        QVERIFY2(dlg.SetFile(mono, 0, reason), qPrintable(reason));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // QFontInfo names the family really in use, while QFont would only repeat the one asked
        // for.
        QCOMPARE(QFontInfo(dlg.font()).family(), family);
        // The available area leaves out panels and docks, and the frame geometry includes the
        // title bar, so this compares the whole window with the space it really has. The frame is
        // known only once the window is shown.
        const QRect screen = dlg.screen()->availableGeometry();
        QVERIFY2(dlg.frameGeometry().width() <= screen.width() && dlg.frameGeometry().height() <= screen.height(),
                 qPrintable(QStringLiteral("the dialog is %1 x %2, the screen %3 x %4")
                                .arg(dlg.frameGeometry().width())
                                .arg(dlg.frameGeometry().height())
                                .arg(screen.width())
                                .arg(screen.height())));
        const QFontMetrics fm(dlg.font());
        for (QLabel* l : dlg.findChildren<QLabel*>()) {
            // The summary is left out because it wraps: measured as a single line it would seem
            // too wide. It has its own check below.
            if (!l->isVisible() || l->text().isEmpty() || l == dlg.SummaryLabel())
                continue;
            // The ampersand marks the shortcut letter and is not drawn, so &Size is measured as
            // Size.
            const QString text = QString(l->text()).remove(QLatin1Char('&'));
            QVERIFY2(fm.horizontalAdvance(text) <= l->contentsRect().width()
                         && fm.height() <= l->contentsRect().height(),
                     qPrintable(QStringLiteral("\"%1\" needs %2, has %3 x %4")
                                    .arg(text)
                                    .arg(fm.horizontalAdvance(text))
                                    .arg(l->contentsRect().width())
                                    .arg(l->contentsRect().height())));
        }
        // The summary wraps; all its lines are seen.
        const QRect summary = dlg.SummaryLabel()->contentsRect();
        // Wrapped at the label's present width, so only the height can run over.
        const QRect need = fm.boundingRect(summary, Qt::TextWordWrap, dlg.SummaryLabel()->text());
        QVERIFY2(need.height() <= summary.height(),
                 qPrintable(QStringLiteral("the summary needs %1 rows of pixels, has %2")
                                .arg(need.height())
                                .arg(summary.height())));
        for (QPushButton* b : dlg.findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            // The size hint covers the text together with the style's frame and margins, so a
            // button smaller than it in either direction could cut its text.
            QVERIFY2(b->width() >= b->sizeHint().width() && b->height() >= b->sizeHint().height(),
                     qPrintable(b->text()));
        }
        // Selecting an entry may change other parts of the dialog, so this comes after the labels
        // and buttons are measured. Each list is left on its last entry, and the spin boxes below
        // are seen in that state. A list without entries is not measured.
        for (QComboBox* c : dlg.findChildren<QComboBox*>()) {
            for (int i = 0; i < c->count(); ++i) {
                c->setCurrentIndex(i);
                QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->currentText()));
            }
        }
        for (QSpinBox* box : dlg.findChildren<QSpinBox*>()) {
            // The hint of a spin box allows for its lowest and highest values and its special
            // text, so the width is enough whatever value it shows now.
            if (box->isVisible())
                QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->specialValueText()));
        }
    }
};

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
