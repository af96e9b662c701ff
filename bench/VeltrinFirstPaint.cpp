// Veltrin's main window, started exactly as the program starts it, ending
// once the window is first painted: the start-up half of the start-up
// comparison (bench/compare.py).

#include "app/CVeltrinApp.h"
#include "bench/FirstPaintExit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    CVeltrinApp app(argc, argv);
    FirstPaintExit exitOnPaint;
    qApp->installEventFilter(&exitOnPaint);
    app.InitInstance();
    return 1;  // not reached when the window was painted
}
