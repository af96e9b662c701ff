#pragma once
// The bitmap copy: a new opaque cx x cy bitmap (QImage::Format_RGB32) made
// from the whole source, each direction scaled on its own.
//
// Each destination pixel is the area average of the source pixels its
// footprint covers, with exact fractional coverage computed in integers, so
// the result is the same on every platform:
//  - a same-size copy is pixel for pixel;
//  - a footprint of one colour gives exactly that colour, so exact white
//    stays exact white;
//  - a footprint that holds any colour other than exact white never comes
//    out exact white, so a speck of ink in a large picture still sets its
//    glyph pixel.
// Pixels with alpha are flattened over white first. The source is read row
// by row in whatever format it has; no full-size converted copy is made.

#include <QImage>

QImage CopyImage(const QImage& source, int cx, int cy);
