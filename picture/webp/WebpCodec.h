#pragma once
// WebP: WebpDecoder (libwebp, opened on first use); never written.

#include "picture/core/PictureCodec.h"

class WebpCodec : public PictureCodec {
public:
    WebpCodec();
    bool Matches(const QByteArray& data) const override;
    QSize HeaderSize(const QByteArray& data) const override;
    bool Decode(const QByteArray& data, PictureSink& sink, QString& why) const override;
};
