/*
 * Forwards the codec interface to BmpStructure and BmpDecoder, giving the same pixel limit to the
 * streaming test and both decodes so that their verdicts agree.
 */
#include "picture/bmp/BmpCodec.h"

#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureLimits.h"
#include "picture/bmp/BmpDecoder.h"
#include "picture/bmp/BmpStructure.h"

BmpCodec::BmpCodec() : PictureCodec({"BMP", "bmp", "bmp", "dib;rle", "image/bmp", 1, true})
{
}

bool BmpCodec::Matches(const QByteArray& data) const
{
    // Data shorter than two bytes does not match; the header is checked later.
    return data.startsWith("BM");
}

QSize BmpCodec::HeaderSize(const QByteArray& data) const
{
    return BmpDecoder::HeaderSize(data);
}

QString BmpCodec::StructureFault(const QByteArray& data) const
{
    return BmpStructure::IsWhole(data) ? QString() : DecodeFailure::Damaged();
}

bool BmpCodec::Decode(const QByteArray& data, PictureSink& sink, QString& why) const
{
    return BmpDecoder::Decode(data, sink, PictureLimits::kMaxPixels, &why);
}

bool BmpCodec::Streams(const PictureStream& stream) const
{
    // False for run-length data, for instance, which is then decoded from the whole file.
    return BmpDecoder::Streams(stream, PictureLimits::kMaxPixels);
}

bool BmpCodec::DecodeStream(PictureStream& stream, PictureSink& sink, QString& why) const
{
    return BmpDecoder::DecodeStream(stream, sink, PictureLimits::kMaxPixels, &why);
}
