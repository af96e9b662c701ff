#include "picture/webp/WebpDecoder.h"

#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureSink.h"
#include "picture/webp/WebpLibrary.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Called only once WebpLibrary::Get() has been seen to give the functions.
const WebpLibrary& Webp()
{
    return *WebpLibrary::Get();
}

struct DeleteDecoder {
    void operator()(WebPIDecoder* d) const { Webp().WebPIDelete(d); }
};

}  // namespace

QSize WebpDecoder::HeaderSize(const QByteArray& data)
{
    int w = 0, h = 0;
    if (!WebpLibrary::Get())
        return QSize();
    if (!Webp().WebPGetInfo(reinterpret_cast<const uint8_t*>(data.constData()), std::size_t(data.size()), &w, &h)
        || w <= 0 || h <= 0)
        return QSize();
    return QSize(w, h);
}

bool WebpDecoder::Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, qint64 maxMemoryBytes,
                         QString* reason)
{
    auto fail = [&](const QString& why) { return DecodeFailure::Refuse(reason, why); };
    if (!WebpLibrary::Get())
        return fail(DecodeFailure::LibraryMissing(WebpLibrary::Name()));
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const std::size_t size = std::size_t(data.size());
    WebPDecoderConfig config;
    if (!Webp().WebPInitDecoderConfigInternal(&config, WEBP_DECODER_ABI_VERSION))
        return fail(DecodeFailure::OutOfMemory());
    // The RIFF header gives the file's length: a shorter file is cut off,
    // also where what is left still decodes to every row.
    if (size < 12)
        return fail(DecodeFailure::Damaged());
    const quint64 riff = quint64(bytes[4]) | quint64(bytes[5]) << 8 | quint64(bytes[6]) << 16 | quint64(bytes[7]) << 24;
    if (riff + 8 > size)
        return fail(DecodeFailure::Damaged());
    const VP8StatusCode features = Webp().WebPGetFeaturesInternal(bytes, size, &config.input, WEBP_DECODER_ABI_VERSION);
    if (features == VP8_STATUS_NOT_ENOUGH_DATA || features != VP8_STATUS_OK)
        return fail(DecodeFailure::Damaged());
    const qint64 w = config.input.width, h = config.input.height;
    if (w <= 0 || h <= 0)
        return fail(DecodeFailure::Damaged());
    if (w * h > maxPixels)
        return fail(DecodeFailure::TooLarge(w, h, maxPixels));
    if (config.input.has_animation)
        return fail(DecodeFailure::Unsupported());
    const bool alpha = config.input.has_alpha != 0;
    const int bpp = alpha ? 4 : 3;
    if (w * h * bpp > maxMemoryBytes)
        return fail(DecodeFailure::OutOfMemory());
    if (!sink.Start(int(w), int(h), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888, {}))
        return fail(DecodeFailure::OutOfMemory());
    std::vector<uint8_t> picture;
    try {
        picture.resize(std::size_t(w * h * bpp));
    } catch (const std::bad_alloc&) {
        return fail(DecodeFailure::OutOfMemory());
    }
    // QImage::Format_ARGB32 is one 32-bit word a pixel: B, G, R, A in
    // memory on a little-endian machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    config.output.colorspace = alpha ? MODE_BGRA : MODE_RGB;
#else
    config.output.colorspace = alpha ? MODE_ARGB : MODE_RGB;
#endif
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.data();
    config.output.u.RGBA.stride = int(w * bpp);
    config.output.u.RGBA.size = picture.size();
    const std::unique_ptr<WebPIDecoder, DeleteDecoder> decoder(Webp().WebPIDecode(nullptr, 0, &config));
    if (!decoder)
        return fail(DecodeFailure::OutOfMemory());

    constexpr std::size_t kPiece = 256 * 1024;
    int handed = 0;
    std::size_t at = 0;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    auto handOn = [&]() {
        int lastY = 0;
        if (!Webp().WebPIDecGetRGB(decoder.get(), &lastY, nullptr, nullptr, nullptr))
            return;
        for (; handed < lastY; ++handed) {
            std::memcpy(sink.Row(handed), picture.data() + qint64(handed) * w * bpp, std::size_t(w * bpp));
            sink.RowDone(handed);
        }
    };
    while (status == VP8_STATUS_SUSPENDED && at < size) {
        const std::size_t piece = std::min(kPiece, size - at);
        // The data is all in memory: the decoder reads it where it is.
        status = Webp().WebPIUpdate(decoder.get(), bytes, at + piece);
        at += piece;
        handOn();
    }
    if (status != VP8_STATUS_OK || handed < h)
        return fail(DecodeFailure::Damaged());
    return true;
}
