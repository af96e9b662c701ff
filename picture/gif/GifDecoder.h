#pragma once
// Decodes a GIF's first frame with giflib into a picture sink, row by row
// (an interlaced frame is decoded whole first). The picture is the logical
// screen (the frame's extent where the screen claims no size), the frame
// drawn on it at its place and clipped to it; the rest of the screen, and
// the frame's transparent pixels, are transparent. Pixels as
// QImage::Format_Indexed8 with the frame's colour table (its own or the
// global one), or QImage::Format_RGB888 with transparency flattened to
// white where the table leaves no index free for the screen. A pixel that
// indexes past the colour table is damage, as is an LZW stream that ends
// early. The screen counts against the pixel limit, and so does the frame.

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
