/*
 * Recognises PNG data by its signature and passes the header, structure and pixel work to
 * PngDecoder and PngStructure.
 */
#include "picture/png/PngCodec.h"

#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureLimits.h"
#include "picture/png/PngDecoder.h"
#include "picture/png/PngStructure.h"

PngCodec::PngCodec() : PictureCodec({"PNG", "png", "png", "", "image/png", 4, true})
{
}

bool PngCodec::Matches(const QByteArray& data) const
{
    return data.startsWith("\x89PNG\r\n\x1A\n");
}

QSize PngCodec::HeaderSize(const QByteArray& data) const
{
    return PngDecoder::HeaderSize(data);
}

QString PngCodec::StructureFault(const QByteArray& data) const
{
    return PngStructure::IsWhole(data) ? QString() : DecodeFailure::Damaged();
}

// The reason stays unnamed because PngDecoder tells only success or failure; a failed decode
// leaves the caller's string as it was.
bool PngCodec::Decode(const QByteArray& data, PictureSink& sink, QString&) const
{
    return PngDecoder::Decode(data, sink, PictureLimits::kMaxPixels);
}
