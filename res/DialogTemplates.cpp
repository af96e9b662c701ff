/*
 * Keeps the dialogs as constant tables, built once at program start and handed out by reference
 * through a lookup on the dialog number. Their texts are stored in English and only marked for the
 * translation tools; TranslatedTemplateText turns one into the user's language when it is called,
 * so the tables stay the same whatever translation is installed. The tables are objects with
 * run-time initialisation, so a static initialiser in another source file cannot rely on them
 * being filled yet.
 */
#include "res/DialogTemplates.h"

#include "res/resource.h"

#include <QCoreApplication>

namespace {

// After the caption come width, height, font, point size and the taskbar flag; each row is id,
// kind, text, x, y, width, height, style, resource. The OK button, for example, spans x 178 to 228
// in a box 235 wide. Four rows share IDC_STATIC, so that id does not single out one control.
const DialogTemplate kAboutBox{
    IDD_ABOUTBOX,
    QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "About Veltrin")),
    235,
    55,
    QStringLiteral("MS Shell Dlg"),
    8,
    false,
    {
        {IDC_STATIC, ControlKind::IconPicture, QString(), 11, 17, 20, 20, StyleNone, IDR_MAINFRAME},
        {IDC_STATIC, ControlKind::Label, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Veltrin Version 1.0")), 40,
         10, 119, 8, StyleGroup | StyleNoPrefix, 0},
        {IDC_STATIC, ControlKind::Label,
         QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Copyright (C) 2026 Veltrin authors")), 40, 25, 119, 8,
         StyleGroup, 0},
        {IDOK, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "OK")), 178, 7, 50, 16,
         StyleGroup | StyleTabStop | StyleDefaultButton, 0},
        {IDC_STATIC, ControlKind::Label, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "MIT License")), 77, 39, 72,
         9, StyleGroup, 0},
    }};

// Row order is also the Tab order, so a row moved or inserted changes how the keyboard walks the
// dialog. The Cancel button, the colours box and its label carry StyleHidden; the box (x 179 to
// 249) and the label (from x 233) overlap, which would show if both were made visible. Quit ends
// at x 255 (205 + 50), level with the data box (15 + 240).
const DialogTemplate kMainDialog{
    IDD_MAIN_DIALOG,
    QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Talvern Interleaved Character Generator")),
    273,
    228,
    QStringLiteral("MS Shell Dlg"),
    8,
    true,
    {
        {IDOK, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Quit")), 205, 205, 50, 16,
         StyleTabStop | StyleDefaultButton, 0},
        {IDCANCEL, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Cancel")), 148, 205, 50,
         16, StyleHidden | StyleTabStop, 0},
        {IDC_LOAD_LEFT, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Load Left Image")),
         36, 7, 69, 18, StyleTabStop, 0},
        {IDC_COLORS, ControlKind::Edit, QString(), 179, 69, 70, 12,
         StyleHidden | StyleBorder | StyleTabStop | StyleAutoHScroll, 0},
        {IDC_STATIC, ControlKind::Label, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Colors:")), 233, 66, 24,
         13, StyleHidden | StyleGroup, 0},
        {IDC_PREVIEW_LEFT, ControlKind::Picture, QString(), 7, 23, 15, 23, StyleBorder | StyleModalFrame,
         IDB_GLYPH_LEFT},
        {IDC_DATA, ControlKind::MultiLineEdit, QString(), 15, 100, 240, 93,
         StyleBorder | StyleVScroll | StyleTabStop | StyleAutoHScroll, 0},
        {IDC_LOAD_RIGHT, ControlKind::PushButton,
         QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Load Right Image")), 164, 7, 69, 18, StyleTabStop, 0},
        {IDC_PREVIEW_RIGHT, ControlKind::Picture, QString(), 137, 23, 15, 23, StyleBorder | StyleModalFrame,
         IDB_GLYPH_RIGHT},
        {IDC_GENERATE, ControlKind::PushButton,
         QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Generate Character Data")), 19, 73, 92, 22, StyleTabStop,
         0},
        {IDC_COPY, ControlKind::PushButton,
         QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Copy Data to Clipboard")), 119, 74, 88, 22, StyleTabStop,
         0},
        {IDC_STATIC, ControlKind::Label,
         QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Note:  White pixels are 0, all other colors are 1")), 7,
         200, 82, 21, StyleGroup | StyleWordWrap, 0},
        {IDC_EDIT_LEFT, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Edit Left Image")),
         35, 26, 69, 17, StyleTabStop, 0},
        {IDC_EDIT_RIGHT, ControlKind::PushButton,
         QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Edit Right Image")), 164, 26, 69, 17, StyleTabStop, 0},
        {IDC_SAVE_LEFT, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Save Left Image")),
         36, 45, 69, 17, StyleTabStop, 0},
        {IDC_SAVE_RIGHT, ControlKind::PushButton,
         QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Save Right Image")), 164, 44, 69, 17, StyleTabStop, 0},
        {IDC_ABOUT, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "About")), 102, 201, 31,
         20, StyleTabStop, 0},
    }};

// No row covers the area left of x 90 above y 138, so the template alone leaves it blank. The
// right-hand controls all end at x 165 (124 + 41, 115 + 50, 90 + 75), 7 units inside the width of
// 172.
const DialogTemplate kCharacterEditor{
    IDD_CHARACTER_EDITOR,
    QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Character Editor")),
    172,
    159,
    QStringLiteral("MS Shell Dlg"),
    8,
    false,
    {
        {IDOK, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "OK")), 115, 138, 50, 14,
         StyleTabStop | StyleDefaultButton, 0},
        {IDCANCEL, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Cancel")), 59, 138, 50,
         14, StyleTabStop, 0},
        {IDC_CLEAR_ALL, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Clear All")), 124,
         28, 41, 14, StyleTabStop, 0},
        {IDC_SET_ALL, ControlKind::PushButton, QStringLiteral(QT_TRANSLATE_NOOP("DialogTemplate", "Set All")), 124, 46,
         41, 14, StyleTabStop, 0},
        {IDC_STATIC, ControlKind::Label,
         QStringLiteral(
             QT_TRANSLATE_NOOP("DialogTemplate", "Use Left mouse button to set, right mouse button to clear pixels")),
         90, 95, 75, 32, StyleGroup | StyleWordWrap, 0},
    }};

// Stands in for an unknown number: callers get a valid reference whose id is 0 and whose control
// list is empty, so a loop over its controls does nothing.
const DialogTemplate kNone{0, QString(), 0, 0, QString(), 8, false, {}};

}  // namespace

QString TranslatedTemplateText(const QString& text)
{
    // Edit boxes and pictures have no caption, so there is nothing to look up for them.
    if (text.isEmpty())
        return text;
    // The lookup key is the context plus the exact English text, so both must match the
    // QT_TRANSLATE_NOOP marks above, down to the two spaces after "Note:". A caption edited here
    // falls back to English until the translation files carry the new wording.
    return QCoreApplication::translate("DialogTemplate", text.toUtf8().constData());
}

const DialogTemplate& DialogTemplateById(int id)
{
    switch (id) {
    case IDD_ABOUTBOX: return kAboutBox;
    case IDD_MAIN_DIALOG: return kMainDialog;
    case IDD_CHARACTER_EDITOR: return kCharacterEditor;
    default: return kNone;
    }
}
