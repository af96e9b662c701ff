/*
 * Recognises WebP data by its signature and hands header reading and decoding to WebpDecoder.
 */
#include "picture/webp/WebpCodec.h"

#include "picture/core/PictureLimits.h"
#include "picture/webp/WebpDecoder.h"

WebpCodec::WebpCodec() : PictureCodec({"WebP", "webp", "webp", "", "image/webp", 0})
{
}

bool WebpCodec::Matches(const QByteArray& data) const
{
    // Bytes 4 to 7 hold the RIFF length, which varies, so they are left out of the comparison.
    return data.startsWith("RIFF") && data.size() >= 12 && data.mid(8, 4) == "WEBP";
}

QSize WebpCodec::HeaderSize(const QByteArray& data) const
{
    return WebpDecoder::HeaderSize(data);
}

bool WebpCodec::Decode(const QByteArray& data, PictureSink& sink, QString& why) const
{
    return WebpDecoder::Decode(data, sink, PictureLimits::kMaxPixels, PictureLimits::kMaxDecodeBytes, &why);
}
