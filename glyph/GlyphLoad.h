#pragma once
// A picture loaded as a 16 x 32 glyph (see LoadGlyph.h for the load path).

#include <QImage>
#include <QSize>
#include <QString>

struct GlyphLoad {
    // The 16 x 32 QImage::Format_RGB32 copy of the picture; null when the
    // load failed.
    QImage glyph;
    // The picture's own size; empty when it could not be decoded.
    QSize pictureSize;
    // Why the load failed, in a few words; empty on success.
    QString reason;

    bool ok() const { return !glyph.isNull(); }
};

// The 16 x 32 glyph of a picture already decoded (a cell of a font sheet, a
// built-in bitmap); fails only when the copy cannot be made.
GlyphLoad GlyphFromPicture(const QImage& picture);
