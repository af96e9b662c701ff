// The font window's guides: the rows their lines run along, the View
// toggle, dragging them on the drawn glyph, the Guide Rows dialog, the
// baseline an import sets, the lines handed to the character editor; and
// the drawn glyph growing with a large window until its zoom is chosen.
#include "fontwindow/FontWindow.h"
#include "fontwindow/FontGridView.h"
#include "fontwindow/GlyphCanvas.h"
#include "fontwindow/GlyphGuides.h"
#include "fontwindow/GuidesDialog.h"
#include "editor/CQuenbyEdit.h"
#include "font/CharRange.h"
#include "font/FontDocument.h"
#include "tests/support/ModalRun.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// How many pixels of a row of the canvas's picture, across the glyph's 16
// columns, have the colour.
int PixelsOfColour(const QImage& picture, int y, int width, QColor colour)
{
    int count = 0;
    for (int x = 1; x <= width; ++x)  // after the canvas's one-pixel margin
        if (picture.pixelColor(x, y).rgb() == colour.rgb())
            ++count;
    return count;
}

void Drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

}  // namespace

class TestFontWindowGuides : public QObject {
    Q_OBJECT
private slots:
    // Rows and the edges between rows their lines run along: under the
    // row for the baseline and the descender, over it for the heights.
    void rowsAndEdges_data()
    {
        QTest::addColumn<int>("guide");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("edge");
        QTest::newRow("baseline under row 24") << int(GlyphGuides::Baseline) << 24 << 25;
        QTest::newRow("baseline under the last row") << int(GlyphGuides::Baseline) << 31 << 32;
        QTest::newRow("x-height over row 12") << int(GlyphGuides::XHeight) << 12 << 12;
        QTest::newRow("cap-height over the first row") << int(GlyphGuides::CapHeight) << 0 << 0;
        QTest::newRow("descender under row 29") << int(GlyphGuides::Descender) << 29 << 30;
    }

    void rowsAndEdges()
    {
        QFETCH(int, guide);
        QFETCH(int, row);
        QFETCH(int, edge);
        GlyphGuides guides;
        guides.SetRow(GlyphGuides::Guide(guide), row);
        QCOMPARE(guides.Row(GlyphGuides::Guide(guide)), row);
        QCOMPARE(guides.Edge(GlyphGuides::Guide(guide)), edge);
        QCOMPARE(GlyphGuides::RowForEdge(GlyphGuides::Guide(guide), edge), row);
    }

    void rowsStayInTheGlyph()
    {
        GlyphGuides guides;
        guides.SetRow(GlyphGuides::Baseline, -3);
        QCOMPARE(guides.Row(GlyphGuides::Baseline), 0);
        guides.SetRow(GlyphGuides::XHeight, 40);
        QCOMPARE(guides.Row(GlyphGuides::XHeight), 31);
        QCOMPARE(GlyphGuides::RowForEdge(GlyphGuides::Baseline, 0), 0);
        QCOMPARE(GlyphGuides::RowForEdge(GlyphGuides::CapHeight, 32), 31);
    }

    // View > Guides: off at first; on, the lines are drawn on the edges
    // between rows, with the strip for their letters beside the glyph.
    void viewTogglesTheLines()
    {
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        GlyphCanvas* canvas = window.Canvas();
        QAction* toggle = window.Command("guides");
        QVERIFY(toggle && toggle->isCheckable());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(toggle->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
        const int z = canvas->Zoom();
        const int hiddenWidth = canvas->width();
        const int baselineY = 1 + 25 * z;  // under row 24
        const QColor red = GlyphGuides::Color(GlyphGuides::Baseline);
        QCOMPARE(PixelsOfColour(canvas->grab().toImage(), baselineY, 16 * z, red), 0);

        toggle->trigger();
        QVERIFY(canvas->GuidesShown());
        QCOMPARE(canvas->width(), hiddenWidth + GlyphCanvas::kGuideStrip);
        QCOMPARE(canvas->GuideLineY(GlyphGuides::Baseline), baselineY);
        const QImage shown = canvas->grab().toImage();
        // Across the whole glyph, two pixels thick, and not a row above.
        QVERIFY(PixelsOfColour(shown, baselineY, 16 * z, red) >= 16 * z);
        QVERIFY(PixelsOfColour(shown, baselineY + 1, 16 * z, red) >= 16 * z);
        QCOMPARE(PixelsOfColour(shown, baselineY - 1, 16 * z, red), 0);
        const QColor green = GlyphGuides::Color(GlyphGuides::XHeight);
        QVERIFY(PixelsOfColour(shown, 1 + 12 * z, 16 * z, green) >= 16 * z);

        toggle->trigger();
        QVERIFY(!canvas->GuidesShown());
        QCOMPARE(canvas->width(), hiddenWidth);
        QCOMPARE(PixelsOfColour(canvas->grab().toImage(), baselineY, 16 * z, red), 0);
    }

    // A guide's letter dragged up or down puts its line on the nearest
    // edge; the glyph is not drawn on.
    void draggingMovesAGuide()
    {
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SetGuidesShown(true);
        GlyphCanvas* canvas = window.Canvas();
        const int z = canvas->Zoom();
        QSignalSpy moved(canvas, &GlyphCanvas::GuidesMoved);
        const QPoint handle = canvas->GuideHandle(GlyphGuides::Baseline);
        Drag(canvas, handle, QPoint(handle.x(), 1 + 20 * z + z / 3));
        QCOMPARE(canvas->Guides().Row(GlyphGuides::Baseline), 19);  // the line under row 19
        QVERIFY(moved.count() >= 1);
        const QPoint x = canvas->GuideHandle(GlyphGuides::XHeight);
        Drag(canvas, x, QPoint(x.x(), 1 + 9 * z - z / 3));
        QCOMPARE(canvas->Guides().Row(GlyphGuides::XHeight), 9);
        // Past the glyph's bottom: the last row.
        const QPoint d = canvas->GuideHandle(GlyphGuides::Descender);
        Drag(canvas, d, QPoint(d.x(), 1 + 40 * z));
        QCOMPARE(canvas->Guides().Row(GlyphGuides::Descender), 31);
        QCOMPARE(canvas->Guides().Row(GlyphGuides::CapHeight), GlyphGuides().Row(GlyphGuides::CapHeight));
        QCOMPARE(window.Document().Glyph(0), GlyphRows{});
        QCOMPARE(window.Document().UndoStack().count(), 0);
        // With the guides hidden, the same press in the glyph draws.
        window.SetGuidesShown(false);
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(1 + 3 * z + z / 2, 1 + 20 * z + z / 2));
        QCOMPARE(window.Document().Glyph(0)[20], std::uint16_t(1u << 3));
    }

    void guideRowsDialogSetsEachRow()
    {
        GlyphGuides start;
        start.SetRow(GlyphGuides::Baseline, 22);
        GuidesDialog dialog(start);
        QCOMPARE(dialog.RowBox(GlyphGuides::Baseline)->value(), 22);
        QCOMPARE(dialog.RowBox(GlyphGuides::Baseline)->maximum(), 31);
        QCOMPARE(dialog.RowBox(GlyphGuides::Baseline)->minimum(), 0);
        dialog.RowBox(GlyphGuides::CapHeight)->setValue(3);
        dialog.RowBox(GlyphGuides::Descender)->setValue(30);
        const GlyphGuides set = dialog.Guides();
        QCOMPARE(set.Row(GlyphGuides::Baseline), 22);
        QCOMPARE(set.Row(GlyphGuides::CapHeight), 3);
        QCOMPARE(set.Row(GlyphGuides::Descender), 30);
        QCOMPARE(set.Row(GlyphGuides::XHeight), start.Row(GlyphGuides::XHeight));

        // Through the menu: the rows taken, and the guides shown.
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const bool opened = ModalRun::Open([&] { window.Command("guideRows")->trigger(); },
                                           [](QWidget* w) {
                                               auto* d = qobject_cast<GuidesDialog*>(w);
                                               if (!d)
                                                   return w->close(), void();
                                               d->RowBox(GlyphGuides::Baseline)->setValue(20);
                                               d->accept();
                                           });
        QVERIFY(opened);
        QCOMPARE(window.Canvas()->Guides().Row(GlyphGuides::Baseline), 20);
        QVERIFY(window.Canvas()->GuidesShown());
        QVERIFY(window.Command("guides")->isChecked());
    }

    // An outline font's import reports the baseline row it used; the
    // baseline guide goes there. A bitmap font's reports none.
    void importSetsTheBaseline_data()
    {
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("expected");
        QTest::newRow("outline font, row 21") << 21 << 21;
        QTest::newRow("outline font, row 27") << 27 << 27;
        QTest::newRow("bitmap font, no baseline") << -1 << GlyphGuides().Row(GlyphGuides::Baseline);
    }

    void importSetsTheBaseline()
    {
        QFETCH(int, reported);
        QFETCH(int, expected);
        FontWindow window;
        FontImport::Result result;
        result.blocks = {0};
        result.glyphs = {GlyphRows{}, GlyphRows{}};
        result.glyphs[0][5] = 0x00F0;
        result.rendered.set(0);
        result.fromFont = 1;
        result.baseline = reported;
        QString reason;
        QVERIFY(window.ApplyImport(result, *CharRange::Parse("0-1", reason)));
        QCOMPARE(window.Canvas()->Guides().Row(GlyphGuides::Baseline), expected);
    }

    // The character editor draws the lines only when the window shows the
    // guides; by default it has none.
    void editorGetsTheLinesWhenShown_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }

    void editorGetsTheLinesWhenShown()
    {
        QFETCH(bool, shown);
        QVERIFY(CQuenbyEdit().GuideLines().empty());
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SetGuidesShown(shown);
        std::vector<int> edges;
        QColor gapColour;
        const bool opened = ModalRun::Open([&] { window.Command("editCharacter")->trigger(); },
                                           [&](QWidget* w) {
                                               auto* editor = qobject_cast<CQuenbyEdit*>(w);
                                               if (!editor)
                                                   return w->close(), void();
                                               for (const CQuenbyEdit::GuideLine& line : editor->GuideLines())
                                                   edges.push_back(line.edge);
                                               // The baseline under row 24: the gap above row 25's
                                               // squares, y = 10 + 6 * 25 - 1.
                                               gapColour = editor->grab().toImage().pixelColor(50, 159);
                                               editor->EndDialog(IDCANCEL);
                                           });
        QVERIFY(opened);
        if (shown) {
            QCOMPARE(edges, (std::vector<int>{25, 12, 6, 30}));
            QCOMPARE(gapColour.rgb(), GlyphGuides::Color(GlyphGuides::Baseline).rgb());
        } else {
            QVERIFY(edges.empty());
            QVERIFY(gapColour.rgb() != GlyphGuides::Color(GlyphGuides::Baseline).rgb());
        }
    }

    // In a tall window the drawn glyph takes the zoom that fills the height
    // beside the grid; a zoom the user picks stays, and the keys still work.
    void glyphGrowsWithTheWindow()
    {
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        GlyphCanvas* canvas = window.Canvas();
        QCOMPARE(canvas->Zoom(), FontWindow::kStartGlyphZoom);
        const QSize startSize = canvas->size();
        window.resize(1600, 1200);
        QTRY_VERIFY(canvas->Zoom() > FontWindow::kStartGlyphZoom);
        // The grown glyph does not keep the window from being made smaller:
        // it asks for no more room than it had at the start.
        QVERIFY(canvas->height() > startSize.height());
        QCOMPARE(canvas->minimumSize(), startSize);
        QCOMPARE(canvas->minimumSizeHint().expandedTo(canvas->minimumSize()), startSize);
        // It fits: the whole glyph inside the window's central part.
        const QRect inWindow(canvas->mapTo(&window, QPoint(0, 0)), canvas->size());
        QVERIFY(window.centralWidget()->geometry().contains(inWindow));
        const int grown = canvas->Zoom();
        window.Command("glyphZoomOut")->trigger();
        QCOMPARE(canvas->Zoom(), grown - 4);
        window.resize(1700, 1300);
        QTest::qWait(50);
        QApplication::processEvents();
        QCOMPARE(canvas->Zoom(), grown - 4);
        window.Command("glyphZoomIn")->trigger();
        QCOMPARE(canvas->Zoom(), grown);
        // Smaller again after Zoom to Fit: back to the start, not below.
        window.Command("zoomToFit")->trigger();
        window.resize(500, 600);
        QTRY_COMPARE(canvas->Zoom(), FontWindow::kStartGlyphZoom);
    }
};

QTEST_MAIN(TestFontWindowGuides)
#include "tst_fontwindowguides.moc"
