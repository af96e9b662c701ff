#include "picture/core/ImageSink.h"

#include <QImageReader>

bool ImageSink::Start(int width, int height, QImage::Format format, const QList<QRgb>& colours)
{
    if (OverHostLimit(width, height, format))
        return false;
    m_image = NewImage(width, height, format, colours);
    if (m_image.isNull())
        return false;
    return true;
}

bool ImageSink::OverHostLimit(int width, int height, QImage::Format format)
{
    // A host that lowered Qt's allocation limit below Qt's own default (the
    // fuzz harness keeps decodes small under the sanitizers) has it hold
    // for a picture kept whole, as it held when Qt's readers decoded.
    constexpr int kQtDefaultLimitMb = 128;
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0 || limitMb >= kQtDefaultLimitMb)
        return false;
    const qint64 bytes = (qint64(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4 * height;
    return bytes > qint64(limitMb) * 1024 * 1024;
}

bool ImageSink::TakeWhole(QImage picture)
{
    m_image = std::move(picture);
    return !m_image.isNull();
}
