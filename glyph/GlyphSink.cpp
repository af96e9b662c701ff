#include "glyph/GlyphSink.h"

bool GlyphSink::Start(int width, int height, QImage::Format format, const QList<QRgb>& colours)
{
    m_size = QSize(width, height);
    m_row = QImage(width, 1, format);
    if (m_row.isNull())
        return false;
    if (!colours.isEmpty())
        m_row.setColorTable(colours);
    m_resampler = std::make_unique<AreaResampler>(width, height, m_cx, m_cy);
    return m_resampler->IsValid();
}
