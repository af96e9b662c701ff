// The font window's costs that a whole-process timing cannot show, on the
// offscreen platform (or any other): how many grid cells a stroke repaints,
// and how long the Import Font dialog takes to follow a change of its
// settings (render, preview and summary) for a bitmap and an outline font.
// Prints one line per figure; the medians are over the runs given (default
// 21). Usage: veltrin-fontwindow-bench DATA-TEXT BITMAP-FONT [OUTLINE-FONT] [RUNS]
#include "fontwindow/FontGridView.h"
#include "fontwindow/FontWindow.h"
#include "fontwindow/ImportFontDialog.h"
#include "font/FontDocument.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double MedianMs(int runs, const std::function<void(int)>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: veltrin-fontwindow-bench DATA-TEXT BITMAP-FONT [OUTLINE-FONT] [RUNS]\n");
        return 2;
    }
    const int runs = args.size() > 4 ? std::max(1, args[4].toInt()) : 21;

    FontWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !window.OpenFile(args[1]))
        return 1;
    QApplication::processEvents();
    FontGridView* grid = window.Grid();
    grid->repaint();
    const int cells = window.Document().CharacterCount();
    std::printf("characters: %d\n", cells);
    // A stroke of 16 pixels across character 70, one point at a time as
    // the pointer reports them, each followed by the repaint it asked for.
    grid->ResetPaintedCells();
    window.Document().BeginStroke(70, QPoint(0, 10), true);
    for (int x = 1; x < 16; ++x) {
        window.Document().ContinueStroke(QPoint(x, 10 + x / 4));
        QApplication::processEvents();
    }
    window.Document().EndStroke();
    QApplication::processEvents();
    std::vector<int> painted = grid->PaintedCharacters();
    const int repaints = int(painted.size());
    std::sort(painted.begin(), painted.end());
    painted.erase(std::unique(painted.begin(), painted.end()), painted.end());
    QStringList which;
    for (int c : painted)
        which << QString::number(c);
    std::printf("stroke of 16 pixels on character 70: %d cell repaints, of the cells %s (of %d)\n", repaints,
                qPrintable(which.join(u',')), cells);
    grid->ResetPaintedCells();
    const double whole = MedianMs(runs, [&](int) { grid->repaint(); });
    std::printf("whole grid repaint: %d visible cells, %.2f ms median\n", grid->PaintedCells() / runs, whole);

    const auto dialogCase = [&](const QString& font, const char* what,
                                const std::function<void(ImportFontDialog&, int)>& change) {
        ImportFontDialog dialog(FontWindow::kDefaultSample);
        QString reason;
        if (!dialog.SetFile(font, 0, reason)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(font), qPrintable(reason));
            return false;
        }
        dialog.show();
        QApplication::processEvents();
        const double ms = MedianMs(runs, [&](int i) {
            change(dialog, i);
            dialog.PreviewLabel()->repaint();
        });
        std::printf("import preview after a settings change, %s: %.2f ms median\n", what, ms);
        return true;
    };
    bool ok = dialogCase(args[2], "bitmap font, range edited", [](ImportFontDialog& d, int i) {
        d.CharsEdit()->setText(i % 2 ? QStringLiteral("0-255") : QStringLiteral("32-126"));
    });
    ok = dialogCase(args[2], "bitmap font, offset changed",
                    [](ImportFontDialog& d, int i) { d.OffsetXBox()->setValue(i % 2 ? 1 : 0); })
         && ok;
    if (args.size() > 3 && !args[3].isEmpty()) {
        // The automatic size fitted to the cell tries sizes until the ink
        // fits: the slowest change.
        ok = dialogCase(args[3], "outline font, fit changed",
                        [](ImportFontDialog& d, int i) { d.FitBox()->setCurrentIndex(i % 2); })
             && ok;
        ok = dialogCase(args[3], "outline font, threshold changed",
                        [](ImportFontDialog& d, int i) { d.ThresholdBox()->setValue(i % 2 ? 100 : 128); })
             && ok;
        ok = dialogCase(args[3], "outline font, width changed",
                        [](ImportFontDialog& d, int i) { d.WidthBox()->setValue(i % 2 ? 18 : 20); })
             && ok;
        ok = dialogCase(args[3], "outline font, bold changed",
                        [](ImportFontDialog& d, int i) { d.BoldBox()->setValue(i % 2); })
             && ok;
        ok = dialogCase(args[3], "outline font, size changed",
                        [](ImportFontDialog& d, int i) { d.SizeBox()->setValue(i % 2 ? 26 : 27); })
             && ok;
        ok = dialogCase(args[3], "outline font, baseline changed",
                        [](ImportFontDialog& d, int i) { d.BaselineBox()->setValue(i % 2 ? 24 : 25); })
             && ok;
    }
    return ok ? 0 : 1;
}
