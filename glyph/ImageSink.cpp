/*
 * Holds one whole picture, either allocated at the given size by Start or moved in ready-made by
 * TakeWhole.
 */
#include "glyph/ImageSink.h"

bool ImageSink::Start(int width, int height, QImage::Format format, const QList<QRgb>& colours)
{
    m_image = QImage(width, height, format);
    if (m_image.isNull())
        return false;
    if (!colours.isEmpty())
        m_image.setColorTable(colours);
    return true;
}

bool ImageSink::TakeWhole(QImage picture)
{
    m_image = std::move(picture);
    return !m_image.isNull();
}
