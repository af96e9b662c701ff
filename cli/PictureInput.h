#pragma once
// Reading pictures for veltrin-data: a path, or "-" for the bytes of
// standard input. Pictures take the main window's own load path
// (glyph/LoadGlyph): a glyph is resampled as it is decoded, a font sheet is
// decoded at its own size.

#include "glyph/LoadGlyph.h"

#include <QString>

class CImage;
class QIODevice;

class PictureInput {
public:
    // The path that stands for standard input.
    static bool IsStandardInput(const QString& path) { return path == QLatin1String("-"); }
    // The name used in messages: the path, or "standard input" for "-".
    static QString DisplayName(const QString& path);

    // Decodes the picture at path (or, for "-", the bytes of in) into image
    // at its own size. On failure image is empty and reason says what is
    // wrong with the file, in a few words.
    static bool Decode(const QString& path, QIODevice* in, CImage& image, QString& reason);

    // The bytes of the picture file at path (or, for "-", of in), for a
    // decode into a sink of the caller's; false when they cannot be read,
    // and Decode then says why.
    static bool ReadBytes(const QString& path, QIODevice* in, QByteArray& data);

    // The 16 x 32 glyph of the picture at path (or, for "-", of the bytes
    // of in).
    static GlyphLoad Load(const QString& path, QIODevice* in);

private:
    // Reads standard input whole, up to the picture file-size limit; false
    // with reason when it cannot or there is more.
    static bool ReadStandardInput(QIODevice* in, QByteArray& data, QString& reason);
};
