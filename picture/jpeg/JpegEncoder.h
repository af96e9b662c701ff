#pragma once
// Writing JPEG through libjpeg-turbo directly, for the fewest changed pixels
// a lossy format allows: quality 100, every colour component at full
// resolution (no chroma subsampling, which Qt's writer always applies), the
// exact integer transform, and a greyscale file for a picture whose pixels
// are all grey (a glyph drawn in the editor), so no colour conversion
// rounds its greys.

#include <QByteArray>
#include <QImage>
#include <QString>

class JpegEncoder {
public:
    // The JPEG file of the picture in out; false, with reason, when libjpeg
    // refuses it.
    static bool Encode(const QImage& image, QByteArray& out, QString& reason);
};
