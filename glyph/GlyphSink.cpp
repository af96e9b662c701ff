#include "glyph/GlyphSink.h"

bool GlyphSink::Start(int width, int height, QImage::Format format, const QList<QRgb>& colours)
{
    m_size = QSize(width, height);
    m_row = QImage(width, 1, format);
    if (m_row.isNull())
        return false;
    m_rows = m_row.bytesPerLine() <= kBatchBytes ? kRows : 1;
    if (m_rows > 1)
        m_row = QImage(width, m_rows, format);
    if (m_row.isNull())
        return false;
    if (!colours.isEmpty())
        m_row.setColorTable(colours);
    m_rowBits = m_row.bits();
    m_bytesPerLine = m_row.bytesPerLine();
    m_resampler = std::make_unique<AreaResampler>(width, height, m_cx, m_cy);
    return m_resampler->IsValid();
}

void GlyphSink::RowDone(int y)
{
    if (y % m_rows == m_rows - 1 || y == m_size.height() - 1)
        m_resampler->AddRows(m_row, 0, y % m_rows + 1);
}
