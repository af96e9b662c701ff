#pragma once
// Reading pictures for veltrin-data, by the same steps as the main window's
// load: CImage::Load decodes the file (CImage::LoadFromData the bytes read
// from standard input), and a glyph is the 16 x 32 copy of the decoded
// picture made by CopyImage. The load command copies the decoded picture
// into the preview and that copy back into the glyph image; the second copy
// of a 16 x 32 bitmap is pixel for pixel, so one copy gives the same glyph.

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

    // Decodes the picture and makes glyph its 16 x 32 copy; glyph is empty
    // on failure.
    static bool LoadGlyph(const QString& path, QIODevice* in, CImage& glyph, QString& reason);

private:
    static QString Diagnose(const QString& path);
};
