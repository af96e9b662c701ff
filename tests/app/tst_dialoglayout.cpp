// Dialog layout: dialog units against hand-worked values, and the main
// window and About box built from their templates: every control of the
// template, in template order, of its kind, text, visibility and place, in
// the dialog font, with no text clipped.

#include "app/CAboutDlg.h"
#include "ui/CStatic.h"
#include "app/CVeltrinDlg.h"
#include "ui/DialogUnits.h"
#include "res/resource.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QtTest>

#include <memory>

namespace {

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
    QList<QWidget*> out;
    for (QObject* o : dlg.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            out << w;
    }
    return out;
}

QString Describe(const ControlTemplate& c, int index)
{
    return QStringLiteral("control %1 (id %2, \"%3\")").arg(index + 1).arg(c.id).arg(c.text);
}

} // namespace

class TestDialogLayout : public QObject {
    Q_OBJECT

private slots:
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
        QFont font(QStringLiteral("DejaVu Sans"));
        for (int size : {8, 10, 14}) {
            font.setPointSize(size);
            const DialogUnits du(font);
            const QFontMetricsF fm(font);
            const qreal average =
                fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
            QVERIFY2(qAbs(du.BaseX() - average) <= 0.6,
                     qPrintable(QStringLiteral("%1 against %2").arg(du.BaseX()).arg(average)));
            QCOMPARE(du.BaseY(), QFontMetrics(font).height());
        }
    }

    void templates_data()
    {
        QTest::addColumn<int>("templateId");
        QTest::newRow("main window") << IDD_MAIN_DIALOG;
        QTest::newRow("About box") << IDD_ABOUTBOX;
    }

    void templates()
    {
        QFETCH(int, templateId);
        std::unique_ptr<CDialog> dlg = MakeDialog(templateId);
        QVERIFY(dlg->Create());
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const DialogTemplate& t = DialogTemplateById(templateId);
        const DialogUnits& du = dlg->Units();

        // The dialog font: 8 point, normal weight, upright; its base units.
        QCOMPARE(dlg->font().pointSize(), 8);
        QCOMPARE(dlg->font().weight(), QFont::Normal);
        QVERIFY(!dlg->font().italic());
        QCOMPARE(du.BaseY(), QFontMetrics(dlg->font()).height());
        QCOMPARE(dlg->size(), du.ToPixels(0, 0, t.cx, t.cy).size());

        const QList<QWidget*> widgets = Controls(*dlg);
        QCOMPARE(widgets.size(), qsizetype(t.controls.size()));
        for (int i = 0; i < widgets.size(); ++i) {
            const ControlTemplate& c = t.controls[size_t(i)];
            QWidget* w = widgets[i];
            const QString what = Describe(c, i);
            if (c.id != IDC_STATIC)
                QVERIFY2(dlg->GetDlgItem(c.id) == w, qPrintable(what));
            QVERIFY2(dlg->ControlAt(size_t(i)) == w, qPrintable(what));
            QVERIFY2(w->font() == dlg->font(), qPrintable(what));
            QVERIFY2(w->isHidden() == bool(c.style & StyleHidden), qPrintable(what));

            const QRect cell = du.ToPixels(c.x, c.y, c.cx, c.cy);
            switch (c.kind) {
            case ControlKind::PushButton: {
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
                QCOMPARE(e->lineWrapMode(), QPlainTextEdit::NoWrap);
                QCOMPARE(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                QCOMPARE(e->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                QVERIFY(!e->isReadOnly());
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
                QCOMPARE(p->geometry(),
                         QRect(cell.topLeft(), QSize(16, 32) + QSize(2 * CStatic::kBorder, 2 * CStatic::kBorder)));
                break;
            }
            case ControlKind::IconPicture: {
                auto* l = qobject_cast<QLabel*>(w);
                QVERIFY2(l, qPrintable(what));
                QCOMPARE(l->geometry(), QRect(cell.topLeft(), CDialog::LargeIconSize()));
                QCOMPARE(l->pixmap().size(), CDialog::LargeIconSize());
                break;
            }
            }
            // Only template tab stops take the focus, and only when shown.
            const bool tabStop = (c.style & StyleTabStop) && !(c.style & StyleHidden);
            QVERIFY2((w->focusPolicy() & Qt::TabFocus) == (tabStop ? Qt::TabFocus : 0), qPrintable(what));
            if (!w->isHidden())
                QVERIFY2(dlg->rect().contains(w->geometry()), qPrintable(what + QStringLiteral(" leaves the window")));
        }
        dlg->EndDialog(IDCANCEL);
    }

    void noTextClipped_data() { templates_data(); }

    void noTextClipped()
    {
        QFETCH(int, templateId);
        std::unique_ptr<CDialog> dlg = MakeDialog(templateId);
        QVERIFY(dlg->Create());
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const QFontMetrics fm(dlg->font());
        for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
            if (b->isHidden())
                continue;
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            if (b->isDefault())
                opt.features |= QStyleOptionButton::DefaultButton;
            const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            const QSize need(fm.horizontalAdvance(b->text()), fm.height());
            QVERIFY2(need.width() <= room.width() && need.height() <= room.height(),
                     qPrintable(QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
                                    .arg(b->text())
                                    .arg(need.width())
                                    .arg(need.height())
                                    .arg(room.width())
                                    .arg(room.height())));
        }
        for (QLabel* l : dlg->findChildren<QLabel*>()) {
            if (l->isHidden() || l->text().isEmpty())
                continue;
            const QRect room = l->contentsRect();
            const int flags = Qt::AlignLeft | Qt::AlignTop | (l->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect need = fm.boundingRect(room, flags, l->text());
            QVERIFY2(room.contains(need) && (l->wordWrap() || fm.horizontalAdvance(l->text()) <= room.width()),
                     qPrintable(QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
                                    .arg(l->text())
                                    .arg(need.width())
                                    .arg(need.height())
                                    .arg(room.width())
                                    .arg(room.height())));
        }
        dlg->EndDialog(IDCANCEL);
    }
};

QTEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
