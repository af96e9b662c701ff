#pragma once
// Pictures whose verdict a reader can get wrong either way, made byte by
// byte: valid files of the less common kinds (a plain PBM with its bits run
// together, comments in PNM headers and rasters, a bitmap's 56-byte
// header, TIFF samples of every width and floating point, tiles, separate
// planes) that must load, damaged ones that must be refused (a GIF pixel
// past its colour table, PNM samples past their maxval), and files that
// must be refused with their own reason.

#include "tests/support/HostilePictures.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace verdicts {

// A file, and the reason its load must give.
struct Refusal {
    QString name;
    QByteArray bytes;
    QString reason;
};

// The 16 x 32 ink picture every valid file here shows: a black frame and a
// black bar on white.
QImage Ink();

// Valid files of Ink() that must load to exactly its glyph.
QList<hostile::NamedBytes> ValidInk();

// GIFs whose first frame has no pixels: they load as their bare 16 x 32
// screen, all white.
QList<hostile::NamedBytes> EmptyFrameGifs();

// Files that must be refused, with the reason each must give.
QList<Refusal> Refused();

// A little-endian TIFF of Ink() in `samples` samples of `bits` bits of the
// given sample format (1 unsigned, 2 signed, 3 floating point) and
// photometric interpretation (0 min-is-white, 1 min-is-black, 2 RGB); white
// is the largest value (1.0 in floating point), black 0. `tiled` makes
// 16 x 16 tiles; `separate` puts each sample in a plane of its own.
QByteArray InkTiff(int bits, int format, int photometric, int samples, bool tiled = false, bool separate = false);

// A TIFF of width x height 1-bit min-is-white pixels, all white, in one
// uncompressed strip: 32 bits of it a byte.
QByteArray WhiteBitTiff(quint32 width, quint32 height);

}  // namespace verdicts
