#pragma once
// A picture of text set in the glyphs of a data text: character c is glyph
// c of the blocks' glyphs (block c / 2, the left glyph for an even c), or,
// for the text of a part of a font whose glyphs start at firstGlyph (twice
// the number of its first block), glyph c - firstGlyph; each
// 16 x 32 cell drawn scale times its size with square pixels, black ink on
// white, the cells side by side with nothing between them. A newline in the
// text starts a new line of cells.

#include "chardata/Block.h"

#include <QImage>
#include <QString>

#include <vector>

class TextPreview {
public:
    static constexpr int kMaxScale = 64;
    // Pictures larger than this a side are refused.
    static constexpr int kMaxSide = 32768;

    // Why the text cannot be drawn from glyphCount glyphs that start with
    // character firstGlyph, empty when it can: a character past 255, before
    // the first glyph or past the last.
    static QString CheckText(const QString& text, int glyphCount, int firstGlyph = 0);

    // The picture's size, or an invalid size when a side would pass kMaxSide.
    static QSize PictureSize(const QString& text, int scale);

    // The picture. Null when the text is not drawable or too large.
    static QImage Render(const std::vector<GlyphRows>& glyphs, const QString& text, int scale, int firstGlyph = 0);
};
