#include "picture/webp/WebpDecoder.h"

#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureSink.h"
#include "picture/webp/WebpDemuxLibrary.h"
#include "picture/webp/WebpLibrary.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

// Called only once WebpLibrary::Get() has been seen to give the functions.
const WebpLibrary& Webp()
{
    return *WebpLibrary::Get();
}

// Called only once WebpDemuxLibrary::Get() has been seen to give them.
const WebpDemuxLibrary& Demux()
{
    return *WebpDemuxLibrary::Get();
}

struct DeleteDemuxer {
    void operator()(WebPDemuxer* d) const { Demux().WebPDemuxDelete(d); }
};

// QImage::Format_ARGB32 is one 32-bit word a pixel: B, G, R, A in memory on
// a little-endian machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr WEBP_CSP_MODE kArgbMode = MODE_BGRA;
#else
constexpr WEBP_CSP_MODE kArgbMode = MODE_ARGB;
#endif

// The rows decoded above and below a band and dropped: libwebp's fancy
// upsampling of the chroma treats a crop's first and last rows as the
// picture's edge, so a band is cropped with these rows more on either side
// and its own rows are upsampled from the same neighbours as in the whole
// picture. Even, so that every crop starts on an even row, as libwebp's
// cropping requires.
constexpr int kOverlapRows = 2;

// Why a band's decode failed, in the words every decoder gives.
QString Failure(VP8StatusCode status)
{
    return status == VP8_STATUS_OUT_OF_MEMORY ? DecodeFailure::OutOfMemory() : DecodeFailure::Damaged();
}

// The rows of a band: as many as bandBytes holds, at least two, even
// unless the band is the whole picture.
int BandRows(qint64 rowBytes, int height, qint64 bandBytes)
{
    const int rows = int(std::clamp<qint64>(bandBytes / rowBytes, 2, height));
    return rows < height ? rows & ~1 : rows;
}

// The bytes of the buffer a band is decoded into, its overlap included.
qint64 BandBufferBytes(qint64 rowBytes, int height, qint64 bandBytes)
{
    return std::min<qint64>(height, BandRows(rowBytes, height, bandBytes) + 2 * kOverlapRows) * rowBytes;
}

// Decodes a bitstream of width x height pixels (a still file, or an
// animation frame's payload) in mode, bpp bytes a pixel, and hands each row
// to put, top to bottom. The rows are decoded in bands of at most bandBytes
// (half that for a lossless bitstream; at least two rows), each band its
// own decode of the rows from the top down to its last (the rows above it
// are decoded but not converted to pixels), so that the memory for the
// pixels stays that of a band. Empty, or why the decode failed.
QString DecodeBands(const uint8_t* bytes, std::size_t size, int width, int height, WEBP_CSP_MODE mode, int bpp,
                    qint64 bandBytes, const std::function<void(int, const uint8_t*)>& put)
{
    // libwebp keeps 4 bytes a pixel of its own for a lossless picture (of
    // more than a palette's colours): its bands hold half as much, so that
    // at the pixel limit a band adds at most a tenth to that.
    WebPBitstreamFeatures features{};
    if (Webp().WebPGetFeaturesInternal(bytes, size, &features, WEBP_DECODER_ABI_VERSION) != VP8_STATUS_OK)
        return DecodeFailure::Damaged();
    if (features.format == 2)
        bandBytes /= 2;
    const qint64 rowBytes = qint64(width) * bpp;
    const int bandRows = BandRows(rowBytes, height, bandBytes);
    std::vector<uint8_t> band;
    try {
        band.resize(std::size_t(BandBufferBytes(rowBytes, height, bandBytes)));
    } catch (const std::bad_alloc&) {
        return DecodeFailure::OutOfMemory();
    }
    for (int top = 0; top < height; top += bandRows) {
        const int bottom = std::min(height, top + bandRows);
        const int cropTop = std::max(0, top - kOverlapRows);
        const int cropBottom = std::min(height, bottom + kOverlapRows);
        WebPDecoderConfig config;
        if (!Webp().WebPInitDecoderConfigInternal(&config, WEBP_DECODER_ABI_VERSION))
            return DecodeFailure::OutOfMemory();
        if (cropTop > 0 || cropBottom < height) {
            config.options.use_cropping = 1;
            config.options.crop_left = 0;
            config.options.crop_top = cropTop;
            config.options.crop_width = width;
            config.options.crop_height = cropBottom - cropTop;
        }
        config.output.colorspace = mode;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = band.data();
        config.output.u.RGBA.stride = int(rowBytes);
        config.output.u.RGBA.size = std::size_t(qint64(cropBottom - cropTop) * rowBytes);
        // The data is all in memory: the decoder reads it where it is.
        const VP8StatusCode status = Webp().WebPDecode(bytes, size, &config);
        if (status != VP8_STATUS_OK)
            return Failure(status);
        for (int y = top; y < bottom; ++y)
            put(y, band.data() + qint64(y - cropTop) * rowBytes);
    }
    return QString();
}

// An animation's first frame, drawn at its place on the canvas: the frame
// is the first thing on the canvas, which starts transparent (the
// animation's background colour is a hint that viewers may leave unused, as
// libwebp's own animation decoder does), so blending it over the canvas
// gives the frame's own pixels either way.
bool DecodeFirstFrame(const uint8_t* bytes, std::size_t size, int width, int height, PictureSink& sink,
                      qint64 bandBytes, QString* reason)
{
    auto fail = [&](const QString& why) { return DecodeFailure::Refuse(reason, why); };
    if (!WebpDemuxLibrary::Get())
        return fail(DecodeFailure::LibraryMissing(WebpDemuxLibrary::Name()));
    const WebPData data{bytes, size};
    const std::unique_ptr<WebPDemuxer, DeleteDemuxer> demuxer(
        Demux().WebPDemuxInternal(&data, 0, nullptr, WEBP_DEMUX_ABI_VERSION));
    if (!demuxer)
        return fail(DecodeFailure::Damaged());
    WebPIterator frame{};
    if (!Demux().WebPDemuxGetFrame(demuxer.get(), 1, &frame))
        return fail(DecodeFailure::Damaged());
    const int x0 = frame.x_offset, y0 = frame.y_offset, w = frame.width, h = frame.height;
    const uint8_t* payload = frame.fragment.bytes;
    const std::size_t payloadSize = frame.fragment.size;
    Demux().WebPDemuxReleaseIterator(&frame);
    // The demuxer keeps every frame within the canvas; checked again, since
    // the rows below are written by these numbers.
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > width || y0 + h > height)
        return fail(DecodeFailure::Damaged());
    if (!sink.Start(width, height, QImage::Format_ARGB32, {}))
        return fail(DecodeFailure::OutOfMemory());
    const std::size_t canvasRow = std::size_t(width) * 4;
    int handed = 0;
    auto clearUntil = [&](int end) {
        for (; handed < end; ++handed) {
            std::memset(sink.Row(handed), 0, canvasRow);
            sink.RowDone(handed);
        }
    };
    clearUntil(y0);
    const QString why =
        DecodeBands(payload, payloadSize, w, h, kArgbMode, 4, bandBytes, [&](int y, const uint8_t* pixels) {
            uchar* row = sink.Row(y0 + y);
            std::memset(row, 0, canvasRow);
            std::memcpy(row + std::size_t(x0) * 4, pixels, std::size_t(w) * 4);
            sink.RowDone(y0 + y);
            ++handed;
        });
    if (!why.isEmpty())
        return fail(why);
    clearUntil(height);
    return true;
}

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
                         QString* reason, qint64 bandBytes)
{
    auto fail = [&](const QString& why) { return DecodeFailure::Refuse(reason, why); };
    if (!WebpLibrary::Get())
        return fail(DecodeFailure::LibraryMissing(WebpLibrary::Name()));
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const std::size_t size = std::size_t(data.size());
    // The RIFF header gives the file's length: a shorter file is cut off,
    // also where what is left still decodes to every row.
    if (size < 12)
        return fail(DecodeFailure::Damaged());
    const quint64 riff = quint64(bytes[4]) | quint64(bytes[5]) << 8 | quint64(bytes[6]) << 16 | quint64(bytes[7]) << 24;
    if (riff + 8 > size)
        return fail(DecodeFailure::Damaged());
    WebPBitstreamFeatures features{};
    if (Webp().WebPGetFeaturesInternal(bytes, size, &features, WEBP_DECODER_ABI_VERSION) != VP8_STATUS_OK)
        return fail(DecodeFailure::Damaged());
    const qint64 w = features.width, h = features.height;
    if (w <= 0 || h <= 0)
        return fail(DecodeFailure::Damaged());
    if (w * h > maxPixels)
        return fail(DecodeFailure::TooLarge(w, h, maxPixels));
    // The pixels held at once: a band, of 4 bytes a pixel at most.
    if (BandBufferBytes(w * 4, int(h), bandBytes) > maxMemoryBytes)
        return fail(DecodeFailure::OutOfMemory());
    if (features.has_animation)
        return DecodeFirstFrame(bytes, size, int(w), int(h), sink, bandBytes, reason);
    const bool alpha = features.has_alpha != 0;
    if (!sink.Start(int(w), int(h), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888, {}))
        return fail(DecodeFailure::OutOfMemory());
    const int bpp = alpha ? 4 : 3;
    const QString why = DecodeBands(bytes, size, int(w), int(h), alpha ? kArgbMode : MODE_RGB, bpp, bandBytes,
                                    [&](int y, const uint8_t* pixels) {
                                        std::memcpy(sink.Row(y), pixels, std::size_t(w * bpp));
                                        sink.RowDone(y);
                                    });
    if (!why.isEmpty())
        return fail(why);
    return true;
}
