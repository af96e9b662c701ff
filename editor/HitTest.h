#pragma once
// Where the character editor paints, in pixels of its client area, and
// which glyph pixel a point of the client area hits. These are fixed pixel
// values: they do not follow the dialog font.

#include <QPoint>
#include <QRect>

#include <optional>

namespace editor_geometry {

constexpr int kColumns = 16;  // glyph width
constexpr int kRows = 32;  // glyph height
constexpr int kGridLeft = 10;  // top-left corner of the square of pixel (0, 0)
constexpr int kGridTop = 10;
constexpr int kPitch = 6;  // from one square to the next, across and down
constexpr int kSquare = 5;  // side of a square; the sixth pixel is the gap
constexpr int kViewLeft = 126;  // top-left corner of the actual-size view
constexpr int kViewTop = 30;

// The square of glyph pixel (column, row): 5 x 5 pixels.
constexpr QRect SquareOf(int column, int row)
{
    return QRect(kGridLeft + kPitch * column, kGridTop + kPitch * row, kSquare, kSquare);
}

// What the editor paints: the grid's squares (x 10..104, y 10..200) and the
// actual-size view (x 126..141, y 30..61), inclusive.
constexpr QRect kGridArea{QPoint(kGridLeft, kGridTop), QPoint(kGridLeft + kPitch * (kColumns - 1) + kSquare - 1,
                                                              kGridTop + kPitch * (kRows - 1) + kSquare - 1)};
constexpr QRect kViewArea{kViewLeft, kViewTop, kColumns, kRows};
// Every point that hits a pixel: x 5..105, y 5..201, inclusive.
constexpr QRect kHitArea{QPoint(5, 5), QPoint(105, 201)};

}  // namespace editor_geometry

// The glyph pixel (column, row) that the client point (x, y) hits, or
// nothing. column = (x - 10) / 6 and row = (y - 10) / 6 with the quotient
// truncated toward zero, so x from 5 to 9 still gives column 0 and x = 4
// gives -1; a point hits when the column is 0..15 and the row 0..31.
std::optional<QPoint> HitTest(int x, int y);
