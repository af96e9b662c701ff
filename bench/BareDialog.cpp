// A bare Qt dialog of the main window's size, ending once it is first
// painted: the reference of the start-up comparison (bench/compare.py).
// With --label it shows one line of text, so that it loads the font
// database as any dialog with text does.

#include "bench/FirstPaintExit.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaintExit exitOnPaint;
    app.installEventFilter(&exitOnPaint);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Dialog"));
    dialog.resize(480, 400);
    if (app.arguments().contains(QStringLiteral("--label")))
        (new QLabel(QStringLiteral("One line of text"), &dialog))->move(20, 20);
    dialog.exec();
    return 1;  // not reached when the dialog was painted
}
