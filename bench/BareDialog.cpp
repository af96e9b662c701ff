// A bare Qt dialog of the main window's size, ending once it is first
// painted: the reference of the start-up comparison (bench/compare.py).
// With --label it shows one line of text, so that it loads the font
// database as any dialog with text does. With --controls it holds plain Qt
// widgets for the main window's controls, with their texts, in the
// template's font and places: what any dialog with those controls costs,
// without the program's own start (its icon, its previews, its menus).

#include "bench/FirstPaintExit.h"
#include "res/DialogTemplates.h"
#include "res/resource.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The main window's controls as plain widgets, placed by the dialog units
// of the template's font (a quarter of the letters' average width, an
// eighth of their height).
void AddControls(QDialog& dialog)
{
    const DialogTemplate& t = DialogTemplateById(IDD_MAIN_DIALOG);
    QFont font(t.fontFamily.isEmpty() ? QStringLiteral("MS Shell Dlg") : t.fontFamily);
    font.setPointSize(t.pointSize);
    font.setStyleHint(QFont::SansSerif);
    dialog.setFont(font);
    const QFontMetrics metrics(font);
    const int baseX =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1)
        / 2;
    const int baseY = metrics.height();
    dialog.resize(t.cx * baseX / 4, t.cy * baseY / 8);
    for (const ControlTemplate& c : t.controls) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::PushButton: w = new QPushButton(c.text, &dialog); break;
        case ControlKind::Edit: w = new QLineEdit(&dialog); break;
        case ControlKind::MultiLineEdit: w = new QPlainTextEdit(c.text, &dialog); break;
        case ControlKind::Label: w = new QLabel(c.text, &dialog); break;
        case ControlKind::Picture:
        case ControlKind::IconPicture: w = new QLabel(&dialog); break;
        }
        w->setGeometry(c.x * baseX / 4, c.y * baseY / 8, c.cx * baseX / 4, c.cy * baseY / 8);
        w->setVisible(!(c.style & StyleHidden));
    }
}

}  // namespace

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
    if (app.arguments().contains(QStringLiteral("--controls")))
        AddControls(dialog);
    dialog.exec();
    return 1;  // not reached when the dialog was painted
}
