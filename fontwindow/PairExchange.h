#pragma once
// The glyph pair the font window's pair commands exchange with: the main
// window's two glyphs, left and right, out as images and in as 16 x 32
// pictures. The main window implements it; the font window knows nothing
// else of it.

#include "glyph/CImage.h"

#include <QImage>

#include <functional>

class PairExchange {
public:
    virtual ~PairExchange() = default;

    // The pair's glyph images; a side that holds none is a null image.
    virtual const CImage& LeftGlyph() const = 0;
    virtual const CImage& RightGlyph() const = 0;
    // Puts two 16 x 32 glyph pictures into the sides, left and right, as a
    // successful load would.
    virtual void SetGlyphPair(const QImage& left, const QImage& right) = 0;
};

// How a font window reaches the pair when a pair command runs: the pair to
// exchange with (opened then, if need be), or none.
using PairExchangeSource = std::function<PairExchange*()>;
