#pragma once
// GIF: GifStructure's walk of the first frame, then GifDecoder (giflib,
// opened on first use); never written.

#include "picture/core/PictureCodec.h"

class GifCodec : public PictureCodec {
public:
    GifCodec();
    bool Matches(const QByteArray& data) const override;
    QSize HeaderSize(const QByteArray& data) const override;
    QString StructureFault(const QByteArray& data) const override;
    bool Decode(const QByteArray& data, PictureSink& sink, QString& why) const override;
};
