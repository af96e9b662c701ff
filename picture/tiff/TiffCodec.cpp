/*
 * Recognises TIFF data by its first four bytes and hands the work to TiffDecoder, adding the
 * program's limits on pixels and memory.
 */
#include "picture/tiff/TiffCodec.h"

#include "picture/core/PictureLimits.h"
#include "picture/tiff/TiffDecoder.h"

#include <QByteArrayView>

TiffCodec::TiffCodec() : PictureCodec({"TIFF", "tiff", "tif;tiff", "", "image/tiff", 3})
{
}

// The lengths are given because the signatures hold a zero byte, where a plain string would end.
bool TiffCodec::Matches(const QByteArray& data) const
{
    // Classic TIFF and BigTIFF, both read by libtiff.
    return data.startsWith(QByteArrayView("II*\0", 4)) || data.startsWith(QByteArrayView("MM\0*", 4))
           || data.startsWith(QByteArrayView("II+\0", 4)) || data.startsWith(QByteArrayView("MM\0+", 4));
}

QSize TiffCodec::HeaderSize(const QByteArray& data) const
{
    return TiffDecoder::HeaderSize(data);
}

bool TiffCodec::Decode(const QByteArray& data, PictureSink& sink, QString& why) const
{
    return TiffDecoder::Decode(data, sink, PictureLimits::kMaxPixels, PictureLimits::kMaxDecodeStepBytes, &why);
}
