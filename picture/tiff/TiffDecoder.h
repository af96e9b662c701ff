#pragma once
// Decodes the first picture of a TIFF (classic or BigTIFF) with libtiff into
// a picture sink, a strip's or a tile row's worth at a time: scanlines of
// strips as libtiff decodes them, tiles a row of tiles at a time, separate
// planes a strip of each plane at a time. Grey (min-is-black and
// min-is-white), RGB and palette pictures are read here from samples of 1
// to 32 and of 64 bits (unsigned; signed 8, 16 and 32; floating point of 16,
// 32 and 64 bits, 0 to 1), with an alpha sample where one is marked (a
// palette's index goes through the colour map, its alpha beside it); JPEG
// data in YCbCr comes out as RGB. Every other kind that libtiff can turn
// into RGBA (CMYK, CIE L*a*b*, YCbCr, LogLuv ...) goes through its RGBA
// reader by strips or tile rows. Pixels: 1-bit grey strips as
// QImage::Format_Mono, other grey as QImage::Format_Grayscale8, palette as
// QImage::Format_Indexed8, colour as QImage::Format_RGB888, alpha as
// QImage::Format_ARGB32 (QImage::Format_ARGB32_Premultiplied where grey or
// colour alpha is associated; a palette's colours with their alpha as
// QImage::Format_ARGB32 either way). The orientation tag is not applied. libtiff's
// errors, and the fax decoders' complaints about rows they could not
// decode whole, are damage; nothing is printed. Group 4 fax-coded strips
// of rows too wide for libtiff's fax decoder (it keeps 16 bytes a pixel of
// a row) are decoded by Group4Rows from the file's bytes instead.

#include <QByteArray>
#include <QSize>
#include <QString>

class PictureSink;

class TiffDecoder {
public:
    // False, with the reason, when the data is damaged or cut off, its kind
    // of picture is not read ("not a picture of a supported type"), the
    // picture has more than maxPixels pixels (refused from its directory)
    // or the sink refuses it. maxMemoryBytes bounds what one strip or row
    // of tiles may take.
    static bool Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, qint64 maxMemoryBytes,
                       QString* reason);

    // The size the first directory gives; empty when it cannot be read.
    static QSize HeaderSize(const QByteArray& data);
};
