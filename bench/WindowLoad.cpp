// Veltrin's main window, started as the program starts it, loading a
// picture into its left glyph (and another into its right one) as Load Left
// Image and Load Right Image do, then printing the data text and ending:
// the window's half of the memory benchmark (bench/memory.py).
// Usage: veltrin-window-load [QT-OPTIONS] LEFT [RIGHT]
// (Qt's options first, such as -platform offscreen)

#include "app/CVeltrinApp.h"
#include "bench/WindowLoadDriver.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const QStringList pictures = CVeltrinApp::WithoutQtOptions(raw).mid(1);
    if (pictures.isEmpty() || pictures.size() > 2 || raw.mid(argc - pictures.size()) != pictures) {
        std::fprintf(stderr, "usage: veltrin-window-load [QT-OPTIONS] LEFT [RIGHT]\n");
        return 2;
    }
    // The program itself is started with Qt's options only, as with no
    // pictures named: the driver loads them through the window's commands.
    int qtArgc = argc - int(pictures.size());
    CVeltrinApp app(qtArgc, argv);
    WindowLoadDriver driver(pictures);
    qApp->installEventFilter(&driver);
    app.InitInstance();
    return 1;  // not reached once the window was painted
}
