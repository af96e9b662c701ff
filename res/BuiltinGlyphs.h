#pragma once
// The two built-in glyph bitmaps, compiled into the program: the framed L
// (IDB_GLYPH_LEFT) and the framed R (IDB_GLYPH_RIGHT).

#include <QImage>

// The bitmap resource with the given IDB_ number as an opaque 16 x 32
// QImage::Format_RGB32, or a null image for an unknown number.
QImage LoadBitmapResource(int resourceId);
