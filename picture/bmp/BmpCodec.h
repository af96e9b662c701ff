#pragma once
// Windows bitmaps: BmpStructure's walk of the rows and run-length data, then
// BmpDecoder; written with Qt's writer.

#include "picture/core/PictureCodec.h"

class BmpCodec : public PictureCodec {
public:
    BmpCodec();
    bool Matches(const QByteArray& data) const override;
    QSize HeaderSize(const QByteArray& data) const override;
    QString StructureFault(const QByteArray& data) const override;
    bool Decode(const QByteArray& data, PictureSink& sink, QString& why) const override;
    bool Streams(const PictureStream& stream) const override;
    bool DecodeStream(PictureStream& stream, PictureSink& sink, QString& why) const override;
};
