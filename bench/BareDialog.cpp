// A bare Qt dialog of the main window's size, ending once it is first
// painted: the reference of the start-up comparison (bench/compare.py).

#include "bench/FirstPaintExit.h"

#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaintExit exitOnPaint;
    app.installEventFilter(&exitOnPaint);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Dialog"));
    dialog.resize(480, 400);
    dialog.exec();
    return 1;  // not reached when the dialog was painted
}
