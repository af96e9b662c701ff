#pragma once
// A picture sink that keeps the whole picture, in the layout the decoder
// gave it.

#include "picture/core/PictureSink.h"

class ImageSink : public PictureSink {
public:
    bool Start(int width, int height, QImage::Format format, const QList<QRgb>& colours) override;
    uchar* Row(int y) override { return m_image.scanLine(y); }
    void RowDone(int) override {}
    bool KeepsAllRows() const override { return true; }
    bool TakeWhole(QImage picture) override;

    // True when a host lowered Qt's allocation limit below Qt's own default
    // and a width x height picture in format, kept whole, would pass it.
    static bool OverHostLimit(int width, int height, QImage::Format format);

    // The picture; null before Start or when it failed.
    const QImage& Image() const { return m_image; }
    QImage TakeImage() { return std::move(m_image); }

private:
    QImage m_image;
};
