#pragma once
// Picture files written with libpng and libjpeg-turbo in the layouts Qt's
// writers never make: every PNG colour type and bit depth, with and without
// tRNS, interlaced or not; grey, colour, CMYK and YCCK JPEGs, baseline and
// progressive, at several subsamplings. Pixels are seeded noise with flat
// runs, so that every sample value and the transparent colour occur.

#include <QByteArray>

namespace encoded {

struct PngLayout {
    int colourType;  // PNG_COLOR_TYPE_*
    int bitDepth;
    bool interlaced;
    bool trns;  // a tRNS chunk (a transparent colour, or palette alpha)
    // A palette's entries; 0 for one entry a sample value. Fewer make a
    // damaged file whose pixels use indices past its palette.
    int paletteSize = 0;
};
QByteArray Png(int width, int height, const PngLayout& layout, unsigned seed);

enum class JpegColours { Grey, Rgb, Cmyk, Ycck };
struct JpegLayout {
    JpegColours colours;
    bool progressive;
    int hSample, vSample;  // the first component's sampling factors
};
QByteArray Jpeg(int width, int height, const JpegLayout& layout, unsigned seed);

// A large 8-bit grey or colour PNG written row by row (nothing held whole):
// white, with a black bar across the middle third of the rows, fastest
// compression.
QByteArray LargePng(int width, int height, bool colour);

// Replaces the PNG's end chunk with a zlib-compressed stream of extra image
// data (a second IDAT) of about extraBytes, then the end chunk again.
QByteArray PngWithExtraImageData(const QByteArray& png, int extraBytes);

}  // namespace encoded
