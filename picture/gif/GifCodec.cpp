/*
 * Tells a GIF by its six-byte signature, then passes the bytes to GifDecoder for size and pixels
 * and to GifStructure for faults, keeping no state between calls.
 */
#include "picture/gif/GifCodec.h"

#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureLimits.h"
#include "picture/gif/GifDecoder.h"
#include "picture/gif/GifStructure.h"

GifCodec::GifCodec() : PictureCodec({"GIF", "gif", "gif", "", "image/gif", 0})
{
}

bool GifCodec::Matches(const QByteArray& data) const
{
    return data.startsWith("GIF87a") || data.startsWith("GIF89a");
}

QSize GifCodec::HeaderSize(const QByteArray& data) const
{
    return GifDecoder::HeaderSize(data);
}

// An empty string means no fault; the walk is held to kMaxGifFramePixels here, while Decode walks
// again under kMaxPixels.
QString GifCodec::StructureFault(const QByteArray& data) const
{
    constexpr qint64 kMax = PictureLimits::kMaxGifFramePixels;
    const GifStructure::FirstFrame frame = GifStructure::Read(data, kMax);
    if (frame.tooLarge)
        return QStringLiteral("too large: %1 x %2 pixels in its first frame, the limit is %3 megapixels")
            .arg(frame.width)
            .arg(frame.height)
            .arg(kMax / 1'000'000);
    // Asked before whole, so that this case gets its own reason instead of plain damage.
    if (frame.tooManyImages)
        return GifStructure::TooManyImages();
    return frame.whole ? QString() : DecodeFailure::Damaged();
}

bool GifCodec::Decode(const QByteArray& data, PictureSink& sink, QString& why) const
{
    return GifDecoder::Decode(data, sink, PictureLimits::kMaxPixels, &why);
}
