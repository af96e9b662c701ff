#pragma once
// Why a save of a glyph picture to a path failed, in a few words for the
// message box, found from the path afterwards: an extension no installed
// encoder claims (with the extensions that do save), a missing folder, a
// read-only file or folder; otherwise the writer's own reason (a full disk,
// the file-size limit, the system's error when the file cannot be created).

#include <QString>
#include <QStringList>

// The reason the save to path failed; call it after a failed save.
// writerReason is what the writer said, empty when it said nothing.
QString SaveFailureReason(const QString& path, const QString& writerReason = QString());

// The extensions the installed encoders save, lower case with their dot, in
// the encoders' order (".bmp", ".dib", ...); empty while the codec session is
// not running.
QStringList SavedExtensions();
