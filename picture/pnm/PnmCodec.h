#pragma once
// The portable maps: one codec for each of the three kinds (bitmap,
// graymap, pixmap), each recognised by its two magic digits (plain and
// raw), all decoded by PnmDecoder; never written.

#include "picture/core/PictureCodec.h"

class PnmCodec : public PictureCodec {
public:
    enum class Kind { Bitmap, Graymap, Pixmap };

    explicit PnmCodec(Kind kind);
    bool Matches(const QByteArray& data) const override;
    QSize HeaderSize(const QByteArray& data) const override;
    bool Decode(const QByteArray& data, PictureSink& sink, QString& why) const override;
    bool Streams(const PictureStream& stream) const override;
    bool DecodeStream(PictureStream& stream, PictureSink& sink, QString& why) const override;

private:
    // The magic digits of the plain (text) and raw kinds: '1' and '4'.
    char m_plain;
    char m_raw;
};
