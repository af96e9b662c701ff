#pragma once
// Why a save of a glyph picture to a path failed, in a few words for the
// message box. CImage::Save only says that it failed; the reason is found
// from the path afterwards: an extension no installed encoder claims (with
// the extensions that do save), a missing folder, a read-only file or
// folder, or the system's own error when the file cannot be created.

#include <QString>
#include <QStringList>

// The reason the save to path failed; call it after a failed save.
QString SaveFailureReason(const QString& path);

// The extensions the installed encoders save, lower case with their dot, in
// the encoders' order (".bmp", ".dib", ...); empty while the codec session is
// not running.
QStringList SavedExtensions();
