/*
 * Gathers decoded rows in a small buffer and hands them to the area resampler in batches, or one
 * at a time once they come out of order.
 */
#include "glyph/GlyphSink.h"

bool GlyphSink::Start(int width, int height, QImage::Format format, const QList<QRgb>& colours)
{
    m_size = QSize(width, height);
    m_inOrder = 0;
    m_anyOrder = false;
    m_row = NewImage(width, 1, format, colours);
    if (m_row.isNull())
        return false;
    const qsizetype bytes = m_row.bytesPerLine();
    // A 64-pixel row of 4-byte pixels has 256 bytes and gets 256 slots; 65 pixels make 260 bytes
    // and get 8.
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

void GlyphSink::TakeAnyOrder()
{
    // After 19 rows with 8 slots, 19 & 7 leaves 3 rows waiting; they must go before slot 0 is
    // reused.
    const int batched = m_inOrder & (m_rows - 1);
    if (batched > 0)
        m_resampler->AddRows(m_row, 0, batched);
    m_anyOrder = true;
}

void GlyphSink::RowDone(int y)
{
    if (m_anyOrder) {
        m_resampler->AddRowAt(m_row, 0, y);
        return;
    }
    ++m_inOrder;
    const int slot = y & (m_rows - 1);
    // The last row flushes a part batch: of 19 rows, row 18 sits in slot 2, so 3 rows go.
    if (slot == m_rows - 1 || y == m_size.height() - 1)
        m_resampler->AddRows(m_row, 0, slot + 1);
}
