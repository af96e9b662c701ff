/*
 * Applies the host's size limit when a picture starts, except while a picture that is already
 * decoded is being taken whole.
 */
#include "glyph/ImageLoadSink.h"

#include "picture/core/ImageSink.h"

bool ImageLoadSink::Start(int width, int height, QImage::Format format, const QList<QRgb>& colours)
{
    if (!m_takingWhole && ImageSink::OverHostLimit(width, height, format))
        return false;
    return GlyphSink::Start(width, height, format, colours);
}

bool ImageLoadSink::TakeWhole(QImage picture)
{
    // Set only around the base call, so that a later Start is checked again.
    m_takingWhole = true;
    const bool taken = GlyphSink::TakeWhole(std::move(picture));
    m_takingWhole = false;
    return taken;
}
