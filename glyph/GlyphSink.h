#pragma once
// A picture sink that resamples each row into the glyph as it comes
// (AreaResampler), so that a picture of any size takes memory for a row
// only. The result equals CopyImage of the whole picture.

#include "glyph/AreaResampler.h"
#include "picture/core/PictureSink.h"

#include <QSize>
#include <memory>

class GlyphSink : public PictureSink {
public:
    GlyphSink(int cx, int cy) : m_cx(cx), m_cy(cy) {}

    bool Start(int width, int height, QImage::Format format, const QList<QRgb>& colours) override;
    // Rows are handed to the resampler in batches (the last ones as they
    // are), so that it may sum them in one pass: narrow rows (at most
    // kNarrowBytes) kNarrowRows at a time, so that a tall picture costs
    // little per row, others eight at a time; a row longer than kBatchBytes
    // goes alone, so that a wide picture costs one row.
    //
    // Rows may also come in any order (an interlaced picture's passes as
    // they are decoded): from the first row that is not the next one, each
    // row goes to the resampler alone, at its place, as it is done. Area
    // sums do not depend on the order of the rows, so the glyph is the same.
    uchar* Row(int y) override
    {
        if (y != m_inOrder && !m_anyOrder)
            TakeAnyOrder();
        return m_anyOrder ? m_rowBits : m_rowBits + qsizetype(y & (m_rows - 1)) * m_bytesPerLine;
    }
    void RowDone(int y) override;
    bool KeepsAllRows() const override { return false; }
    bool TakesRowsInAnyOrder() const override { return true; }

    // The picture's size, known from Start.
    QSize PictureSize() const { return m_size; }
    // The cx x cy glyph; null unless every row was done.
    QImage Glyph() const { return m_resampler ? m_resampler->Result() : QImage(); }
    // True when the resampler could not have the memory for a row.
    bool OutOfMemory() const { return m_resampler && m_resampler->OutOfMemory(); }

private:
    int m_cx, m_cy;
    QSize m_size;
    static constexpr int kRows = 8;
    static constexpr int kNarrowRows = 256;
    static constexpr qsizetype kNarrowBytes = 256;
    static_assert((kRows & (kRows - 1)) == 0 && (kNarrowRows & (kNarrowRows - 1)) == 0);
    static constexpr qsizetype kBatchBytes = 1 << 20;
    int m_rows = 1;  // a power of two: a row's place is its number masked
    QImage m_row;  // m_rows rows
    uchar* m_rowBits = nullptr;
    qsizetype m_bytesPerLine = 0;
    std::unique_ptr<AreaResampler> m_resampler;
    // Rows done in order so far; once one comes out of order, the rest
    // are taken one by one (m_anyOrder).
    int m_inOrder = 0;
    bool m_anyOrder = false;
    // Hands the rows of the current batch to the resampler and takes rows
    // one by one from now on.
    void TakeAnyOrder();
};
