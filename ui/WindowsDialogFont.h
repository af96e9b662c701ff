#pragma once
// On Windows, the face that the dialog templates' "MS Shell Dlg" stands
// for. Windows maps that name to the system's dialog face; Qt does not, and
// left alone it falls back to whatever face GDI offers first (a serif one
// in a fresh Wine prefix). Built on Windows only.

#include <QString>

// The system's message font (SystemParametersInfo, NONCLIENTMETRICS) when
// it is installed, else Qt's general system font, else the first installed
// of the common Windows and free sans faces; empty when none is installed.
QString WindowsDialogFontFamily();

// Whether family is one of the logical names "MS Shell Dlg" and
// "MS Shell Dlg 2", which no font file carries.
bool IsShellDialogFontName(const QString& family);
