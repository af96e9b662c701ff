#pragma once
// Glyphs for tests, drawn as text: one string per row, '#' a black pixel,
// '.' a white one.

#include "glyph/CImage.h"

#include <QImage>
#include <QStringList>

namespace fixtures {

// The framed L and framed R, as drawn in the program's documentation.
extern const QStringList kFramedL;
extern const QStringList kFramedR;

// A 16 x 32 RGB32 image of the drawing.
QImage ImageFromRows(const QStringList& rows);
// The drawing of a 16 x 32 glyph image ('#' for every set pixel).
QStringList RowsOf(const CImage& image);
QStringList RowsOf(const QImage& image);
// The picture a glyph image holds.
QImage PictureOf(const CImage& image);
// A 16 x 32 RGB32 picture of one colour.
QImage Solid(COLORREF colour);
// A glyph image holding a 16 x 32 solid colour.
void FillSolid(CImage& image, COLORREF colour);
// True when the two hold the same colours at every pixel.
bool SamePixels(const QImage& a, const QImage& b);

// Colours, each with the bit it stands for: 0 for exact white only, 1 for
// every other colour, however close to white.
struct ColourBit {
    const char* name;
    COLORREF colour;
    int bit;
};
extern const QList<ColourBit> kColourBits;

// The digits of a line of data text (as they follow '%') when the only set
// pixel of the pair in that row is in column x of the left or the right
// glyph, worked out by hand: the left glyph's pixels are the even bits, the
// right glyph's the odd bits, pixel 0 the lowest.
extern const QStringList kLeftPixelDigits;
extern const QStringList kRightPixelDigits;
// The 32 digits of one line of data text, or of one of the lines above,
// without the '_' between groups.
QString DigitsOf(const QString& line);

// The data text of a pair of 16 x 32 glyphs as this file works it out: each
// line the digit-wise OR of the lines of its row's set pixels (above), in
// the layout of tests/data/builtin_pair.txt.
QString DataTextOf(const QImage& left, const QImage& right);

// The data text of the built-in pair, with CR LF line ends, from
// tests/data/builtin_pair.txt; empty when the file cannot be read.
QByteArray BuiltinPairText();
// The text with its CR LF line ends as LF, as a text box holds it.
QString WithLf(QString text);

}  // namespace fixtures
