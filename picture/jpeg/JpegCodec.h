#pragma once
// JPEG: JpegStructure's walk of the markers (scans, their cost, metadata
// segments), then JpegDecoder (libjpeg); written by JpegEncoder.

#include "picture/core/PictureCodec.h"

class JpegCodec : public PictureCodec {
public:
    JpegCodec();
    bool Matches(const QByteArray& data) const override;
    QSize HeaderSize(const QByteArray& data) const override;
    QString StructureFault(const QByteArray& data) const override;
    bool Decode(const QByteArray& data, PictureSink& sink, QString& why) const override;
    // libjpeg directly: Qt's writer subsamples the colours at any quality.
    bool Encode(const QImage& image, QIODevice& device, QString& reason) const override;
    bool IsLossy() const override { return true; }
};
