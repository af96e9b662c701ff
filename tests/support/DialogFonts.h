#pragma once
// The common desktop sans fonts that a dialog's text must fit in: the font
// the dialog templates name ("MS Shell Dlg") is matched to each of them in
// turn, as a desktop whose default sans font it is would match it.

#include <QString>
#include <QStringList>

namespace dialogfonts {

// DejaVu Sans, Noto Sans, Liberation Sans, Cantarell.
QStringList Families();
// Matches the dialog font to family from now on; false when the family is
// not installed. An empty family restores the platform's own match.
bool UseFamily(const QString& family);

}  // namespace dialogfonts
