// The font window's layout: a zoom keeps the current character in sight,
// the sample text's strip is as tall as the text it shows (at every zoom,
// with a scroll bar for a long text), and in a large window the grid grows
// to fill the room until the user picks a zoom; Zoom to Fit picks the zoom
// that fills.
#include "fontwindow/FontGridView.h"
#include "fontwindow/FontWindow.h"
#include "fontwindow/GlyphCanvas.h"
#include "fontwindow/ImportFontDialog.h"
#include "font/FontDocument.h"
#include "tests/support/ScriptedAskUser.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Whether character c's cell is wholly inside the grid's scrolled view.
bool CellInView(FontWindow& window, int c)
{
    auto* area = qobject_cast<QScrollArea*>(window.Grid()->parentWidget()->parentWidget());
    if (!area)
        return false;
    const QRect cell = window.Grid()->CellRect(c);
    const QRect shown(window.Grid()->mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    return shown.contains(cell);
}

// Whether the preview shows its whole picture without a vertical scroll.
bool PreviewWhole(FontWindow& window)
{
    auto* area = qobject_cast<QScrollArea*>(window.PreviewLabel()->parentWidget()->parentWidget());
    return area && area->viewport()->height() >= window.PreviewLabel()->pixmap().height()
           && !area->verticalScrollBar()->isVisible();
}

}  // namespace

class TestFontWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void init() { m_ask = std::make_unique<ScriptedAskUser>(); }
    void cleanup()
    {
        for (FontWindow* w : FontWindow::Windows())
            delete w;
        m_ask.reset();
    }

    void zoomKeepsTheCurrentCharacterInView()
    {
        FontWindow window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Grid()->SetCurrent(200);
        QApplication::processEvents();
        QVERIFY(CellInView(window, 200));
        for (int zoom = window.Grid()->Zoom(); zoom < FontGridView::kMaxZoom; ++zoom) {
            window.Command("zoomIn")->trigger();
            QApplication::processEvents();
            QVERIFY2(CellInView(window, 200), qPrintable(QString::number(window.Grid()->Zoom())));
        }
        window.Grid()->SetCurrent(3);
        window.Command("zoomOut")->trigger();
        QApplication::processEvents();
        QVERIFY(CellInView(window, 3));
    }

    void sampleStripIsNeverCut()
    {
        FontWindow window;
        window.resize(900, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SampleEdit()->setText("AB");
        for (int zoom = 1; zoom <= 4; ++zoom) {
            window.Grid()->SetZoom(zoom);
            window.Command("zoomIn")->trigger();
            window.Command("zoomOut")->trigger();
            QApplication::processEvents();
            QCOMPARE(window.PreviewLabel()->pixmap().height(), 32 * window.Grid()->Zoom());
            QVERIFY2(PreviewWhole(window), qPrintable(QString::number(window.Grid()->Zoom())));
        }
        // A text wider than the window: a horizontal scroll bar, and still
        // the whole height.
        window.SampleEdit()->setText(QString(60, u'W'));
        QApplication::processEvents();
        QVERIFY(window.PreviewLabel()->pixmap().width() > window.width());
        QVERIFY(PreviewWhole(window));
    }

    void largeWindowGrowsTheGridUntilAZoomIsChosen()
    {
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        QCOMPARE(window.Grid()->Zoom(), FontWindow::kStartZoom);  // the window's own size
        window.resize(window.Grid()->WidthAt(4) + window.Canvas()->width() + 120, 900);
        QTRY_VERIFY(window.Grid()->Zoom() >= 4);
        const int grown = window.Grid()->Zoom();
        // The grid fits the room beside the glyph: no horizontal scroll.
        auto* area = qobject_cast<QScrollArea*>(window.Grid()->parentWidget()->parentWidget());
        QVERIFY(area);
        QVERIFY(window.Grid()->width() <= area->viewport()->width());
        QVERIFY(window.Grid()->WidthAt(grown + 1) > area->viewport()->width() || grown == FontGridView::kMaxZoom);
        // Smaller again: back to the start, not below.
        window.resize(400, 500);
        QTRY_COMPARE(window.Grid()->Zoom(), FontWindow::kStartZoom);
        // A zoom chosen stays, whatever the size.
        window.Command("zoomIn")->trigger();
        window.resize(window.Grid()->WidthAt(6) + window.Canvas()->width() + 120, 900);
        QTest::qWait(50);
        QApplication::processEvents();
        QCOMPARE(window.Grid()->Zoom(), FontWindow::kStartZoom + 1);
        // Zoom to Fit: the zoom that fills, and growing again.
        window.Command("zoomToFit")->trigger();
        QVERIFY(window.Grid()->Zoom() >= 6);
        QCOMPARE(window.Command("zoomToFit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    }

    // The Import Font dialog: Up on an "Automatic" size starts from the
    // size the automatic choice came to, and the dialog keeps its width
    // when the preview of a long sample appears.
    void importDialogStartsFromTheAutomaticSize()
    {
        const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
        if (!QFileInfo::exists(font))
            QSKIP("DejaVu Sans Mono is not installed (fonts-dejavu-core)");
        ImportFontDialog dialog(QString(40, u'W'));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QApplication::processEvents();
        const int width = dialog.width();
        QString reason;
        QVERIFY2(dialog.SetFile(font, 0, reason), qPrintable(reason));
        QApplication::processEvents();
        QVERIFY(!dialog.PreviewLabel()->pixmap().isNull());
        QVERIFY(dialog.PreviewLabel()->pixmap().width() > width);
        QCOMPARE(dialog.width(), width);
        // Automatic: 26 px for this font (the README's example says so).
        QCOMPARE(dialog.SizeBox()->value(), 0);
        QVERIFY(dialog.SummaryLabel()->text().contains("outline font at 26 px"));
        dialog.SizeBox()->stepBy(1);
        QCOMPARE(dialog.SizeBox()->value(), 26);
        dialog.SizeBox()->stepBy(1);
        QCOMPARE(dialog.SizeBox()->value(), 27);
        dialog.SizeBox()->setValue(0);
        dialog.SizeBox()->stepBy(-1);  // below Automatic there is nothing
        QCOMPARE(dialog.SizeBox()->value(), 0);
        // The baseline row too: from the row in use.
        QVERIFY(dialog.SummaryLabel()->text().contains("baseline row 24"));
        QCOMPARE(dialog.BaselineBox()->value(), -1);
        dialog.BaselineBox()->stepBy(1);
        QCOMPARE(dialog.BaselineBox()->value(), 24);
    }

private:
    std::unique_ptr<ScriptedAskUser> m_ask;
};

QTEST_MAIN(TestFontWindowLayout)
#include "tst_fontwindowlayout.moc"
