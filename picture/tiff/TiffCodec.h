#pragma once
// TIFF and BigTIFF: TiffDecoder (libtiff, opened on first use), which checks
// the directory itself; written with Qt's writer where it has one.

#include "picture/core/PictureCodec.h"

class TiffCodec : public PictureCodec {
public:
    TiffCodec();
    bool Matches(const QByteArray& data) const override;
    QSize HeaderSize(const QByteArray& data) const override;
    bool Decode(const QByteArray& data, PictureSink& sink, QString& why) const override;
};
