#pragma once
// PNG: PngStructure's walk of the chunks, then PngDecoder (libpng); written
// with Qt's writer.

#include "picture/core/PictureCodec.h"

class PngCodec : public PictureCodec {
public:
    PngCodec();
    bool Matches(const QByteArray& data) const override;
    QSize HeaderSize(const QByteArray& data) const override;
    QString StructureFault(const QByteArray& data) const override;
    bool Decode(const QByteArray& data, PictureSink& sink, QString& why) const override;
};
