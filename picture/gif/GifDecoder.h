#pragma once
// Decodes a GIF's first frame (see GifStructure: the images drawn before
// the first pause) with giflib into a picture sink. The picture is the
// logical screen (the first image's extent where the screen claims no
// size), the images drawn on it at their places and clipped to it; the rest
// of the screen, and the images' transparent pixels, are transparent. A
// frame of one image goes out row by row (an interlaced one is decoded
// whole first, unless the sink takes rows in any order: then each pass's
// rows go out as they come); a frame of several images is drawn whole
// first. Pixels as QImage::Format_Indexed8 with the colour table (the
// image's own, the global one, or where there is neither a table of black,
// white and grey levels), or QImage::Format_RGB888 with transparency
// flattened to white where the table leaves no index free for the screen
// or the images have different tables. A pixel that indexes past its
// colour table is damage, as is an LZW stream that ends early. The screen
// counts against the pixel limit, and so does each image.

#include <QByteArray>
#include <QSize>
#include <QString>

class PictureSink;

class GifDecoder {
public:
    // False, with the reason, when the data is damaged or cut off, the
    // screen or the frame has more than maxPixels pixels (refused before
    // anything is allocated), or the sink refuses the picture.
    static bool Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, QString* reason);

    // The picture size: the logical screen, or the first frame's extent
    // where the screen is 0 wide or high; empty when it cannot be told.
    static QSize HeaderSize(const QByteArray& data);
};
