#pragma once
// The one load path from a picture to a glyph, used by the main window's
// Load and by veltrin-data: decode the picture into a glyph image at its
// own size (CImage::Load, which starts the codec session), or say in a few
// words why that failed; then make its 16 x 32 copy (CopyImage). The window
// keeps the decoded picture in its glyph image until its own copy steps
// have made the preview; veltrin-data takes the glyph at once, and its
// loads resample the rows as they are decoded, holding no picture.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class CImage;

struct GlyphLoad {
    // The 16 x 32 QImage::Format_RGB32 copy of the picture; null when the
    // load failed.
    QImage glyph;
    // The picture's own size; empty when it could not be decoded.
    QSize pictureSize;
    // Why the load failed, in a few words ("no such file", "not a picture
    // of a supported type", ...); empty on success.
    QString reason;

    bool ok() const { return !glyph.isNull(); }
};

// Decodes the picture file at path into image at its own size (the image is
// emptied first). Empty on success, otherwise why it failed, with the image
// left empty.
QString LoadPicture(const QString& path, CImage& image);
// The same from the bytes of a picture file already read.
QString LoadPictureFromData(const QByteArray& data, CImage& image);

// Loads the picture file at path into a glyph.
GlyphLoad LoadGlyph(const QString& path);
// The same from the bytes of a picture file already read (standard input).
GlyphLoad LoadGlyphFromData(const QByteArray& data);
// The same without the codec session: these start nothing and count no
// image object, so that worker threads may load pictures side by side once
// the session runs (it is used from one thread only).
GlyphLoad DecodeGlyphFile(const QString& path);
GlyphLoad DecodeGlyphFromData(const QByteArray& data);
// The 16 x 32 glyph of a picture already decoded (a cell of a font sheet, a
// built-in bitmap); fails only when the copy cannot be made.
GlyphLoad GlyphFromPicture(const QImage& picture);

