#pragma once
// The save entry of the glyph model's codec session: the picture layer's
// writer (picture/PictureWriter) with the session's table of installed
// encoders, the session started first. The window's Save, the font
// window's sheets and veltrin-data's pictures are saved by these.

#include <QImage>
#include <QString>
#include <QStringList>

struct EncoderInfo;

class PictureSave {
public:
    // The first installed encoder claiming the path's extension, starting
    // the codec session first; null when none does or it cannot start.
    static const EncoderInfo* EncoderFor(const QString& path);

    // Writes the picture to path in the format its extension names
    // (PictureWriter::Save), starting the codec session first; a session
    // that cannot start has no encoders.
    static bool Save(const QImage& image, const QString& path, QString& reason);

    // The extensions that the installed encoders save, lower case with
    // their dot, in the encoders' order (".bmp", ".dib", ...). Starts the
    // codec session; empty when it cannot start.
    static QStringList SavedExtensions();
    // The same as patterns for a message: "*.bmp;*.dib;...;*.png".
    static QString KnownSaveExtensions();
};
