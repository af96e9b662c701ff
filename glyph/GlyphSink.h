#pragma once
// A picture sink that resamples each row into the glyph as it comes
// (AreaResampler), so that a picture of any size takes memory for a row
// only. The result equals CopyImage of the whole picture.

#include "glyph/AreaResampler.h"
#include "glyph/PictureSink.h"

#include <QSize>
#include <memory>

class GlyphSink : public PictureSink {
public:
    GlyphSink(int cx, int cy) : m_cx(cx), m_cy(cy) {}

    bool Start(int width, int height, QImage::Format format, const QList<QRgb>& colours) override;
    uchar* Row(int) override { return m_row.scanLine(0); }
    void RowDone(int) override { m_resampler->AddRow(m_row, 0); }
    bool KeepsAllRows() const override { return false; }

    // The picture's size, known from Start.
    QSize PictureSize() const { return m_size; }
    // The cx x cy glyph; null unless every row was done.
    QImage Glyph() const { return m_resampler ? m_resampler->Result() : QImage(); }

private:
    int m_cx, m_cy;
    QSize m_size;
    QImage m_row;
    std::unique_ptr<AreaResampler> m_resampler;
};
