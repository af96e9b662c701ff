#pragma once
// What the font window puts on the clipboard and takes from it: glyphs in
// a format of its own (between font windows, exactly), a black-and-white
// picture of them (for image editors), and reading a picture back into one
// glyph by the steps of Load (resampled to 16 x 32, the bit rule).

#include "chardata/Block.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

class QMimeData;

class GlyphClipboard {
public:
    static const QString kMimeType;

    // Clipboard data for the glyphs: the glyphs and their picture (16 x 32
    // cells, at most 16 across).
    static QMimeData* Make(const std::vector<GlyphRows>& glyphs);
    // The glyphs of data made by Make, or nothing.
    static std::optional<std::vector<GlyphRows>> Glyphs(const QMimeData* data);
    // The glyph of a picture, as Load makes it; nothing when no copy can be
    // made.
    static std::optional<GlyphRows> GlyphOfPicture(const QImage& picture);
};
