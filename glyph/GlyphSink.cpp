/*
 * Collects decoded rows in a buffer that is reused, and hands them to the resampler when its last
 * slot or the picture's last row is filled. Start must succeed before rows are written.
 */
#include "glyph/GlyphSink.h"

bool GlyphSink::Start(int width, int height, QImage::Format format, const QList<QRgb>& colours)
{
    m_size = QSize(width, height);
    m_row = NewImage(width, 1, format, colours);
    if (m_row.isNull())
        return false;
    const qsizetype bytes = m_row.bytesPerLine();
    m_rows = bytes <= kNarrowBytes ? kNarrowRows : bytes <= kBatchBytes ? kRows : 1;
    if (m_rows > 1)
        m_row = NewImage(width, m_rows, format, colours);
    if (m_row.isNull())
        return false;
    m_rowBits = m_row.bits();
    m_bytesPerLine = m_row.bytesPerLine();
    m_resampler = std::make_unique<AreaResampler>(width, height, m_cx, m_cy);
    return m_resampler->IsValid();
}

void GlyphSink::RowDone(int y)
{
    // With 8 slots and 20 rows, y = 7 and y = 15 each hand over 8 rows; y = 19 lands in slot 3 and
    // hands over the last 4.
    const int slot = y & (m_rows - 1);
    if (slot == m_rows - 1 || y == m_size.height() - 1)
        m_resampler->AddRows(m_row, 0, slot + 1);
}
