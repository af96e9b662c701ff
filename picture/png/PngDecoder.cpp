#include "picture/png/PngDecoder.h"

#include "picture/core/ImageSink.h"
#include "picture/core/PictureSink.h"
#include "picture/png/PackedRows.h"
#include "picture/png/PngStructure.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <optional>

namespace {

[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp)
{
}

// libpng's read structures, freed on every way out.
struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

QSize PngDecoder::HeaderSize(const QByteArray& data)
{
    // Signature (8), IHDR length and type (8), then width and height.
    if (data.size() < 24 || std::memcmp(data.constData() + 12, "IHDR", 4) != 0)
        return QSize();
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    auto be32 = [&](int at) {
        return quint32(p[at]) << 24 | quint32(p[at + 1]) << 16 | quint32(p[at + 2]) << 8 | quint32(p[at + 3]);
    };
    const quint32 w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return QSize();
    return QSize(int(w), int(h));
}

namespace {

// What the progressive reader's callbacks share: the sink, the layout
// chosen from the header, and how far the rows have come.
struct Progress {
    PictureSink* sink = nullptr;
    qint64 maxPixels = 0;
    QList<QRgb> colours;
    ImageSink whole;  // an interlaced picture for a sink that keeps only rows
    PictureSink* target = nullptr;
    int width = 0, height = 0, passes = 1;
    std::size_t rowBytes = 0;
    QImage::Format format = QImage::Format_RGB888;
    // Set when the rows are read packed and spread to a byte a pixel here.
    std::optional<PackedRows> packed;
    bool started = false;
    bool done = false;  // every row of every pass is in
};

void OnInfo(png_structp png, png_infop info)
{
    auto* p = static_cast<Progress*>(png_get_progressive_ptr(png));
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || qint64(width) * qint64(height) > p->maxPixels)
        png_error(png, "size");

    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    QImage::Format format = QImage::Format_RGB888;
    QList<QRgb>& colours = p->colours;
    // Rows of fewer than 8 bits a pixel that come once each (not
    // interlaced) are read packed and spread to a byte a pixel here, a
    // palette index or level kept as it is, a grey level spread over the
    // byte as libpng would.
    const bool unpackHere = bitDepth < 8 && interlace == PNG_INTERLACE_NONE;
    std::array<uchar, 16> asStored{}, greyLevels{};
    for (int v = 0; v < 16; ++v) {
        asStored[std::size_t(v)] = uchar(v);
        if (bitDepth < 8)
            greyLevels[std::size_t(v)] = uchar(std::min(v, (1 << bitDepth) - 1) * 255 / ((1 << bitDepth) - 1));
    }
    if (bitDepth == 16)
        png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        // An index past the palette is kept as it is (the resampler reads
        // it as black). libpng's check for one only notes the highest index
        // for a warning at the end of a whole-file read, which the
        // progressive reader never gives: it would cost a pass over every
        // pixel and change nothing.
#ifdef PNG_CHECK_FOR_INVALID_INDEX_SUPPORTED
        png_set_check_for_invalid_index(png, 0);
#endif
        if (unpackHere)
            p->packed.emplace(bitDepth, asStored);
        else
            png_set_packing(png);
        png_colorp palette = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &palette, &count);
        png_bytep alpha = nullptr;
        int alphas = 0;
        if (hasTrns)
            png_get_tRNS(png, info, &alpha, &alphas, nullptr);
        for (int i = 0; i < count; ++i)
            colours.append(qRgba(palette[i].red, palette[i].green, palette[i].blue, i < alphas ? alpha[i] : 255));
        format = QImage::Format_Indexed8;
    } else if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth <= 8 && bitDepth > 1 && hasTrns) {
        // Grey with a transparent grey level, as Qt reads it: an index per
        // level, the transparent one transparent black.
        if (unpackHere)
            p->packed.emplace(bitDepth, asStored);
        else
            png_set_packing(png);
        png_color_16p trans = nullptr;
        png_get_tRNS(png, info, nullptr, nullptr, &trans);
        const int levels = 1 << bitDepth;
        for (int i = 0; i < levels; ++i) {
            const int c = i * 255 / (levels - 1);
            colours.append(trans && trans->gray == i ? qRgba(0, 0, 0, 0) : qRgb(c, c, c));
        }
        format = QImage::Format_Indexed8;
    } else if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth == 1 && !hasTrns) {
        // 1-bit grey as it is stored: a bit a pixel, 1 white.
        colours = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        format = QImage::Format_Mono;
    } else {
        const bool grey = (colourType & PNG_COLOR_MASK_COLOR) == 0;
        const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
        if (grey && bitDepth < 8 && unpackHere && !hasTrns)
            p->packed.emplace(bitDepth, greyLevels);
        else if (grey && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (hasTrns)
            png_set_tRNS_to_alpha(png);
        if (alpha) {
            if (grey)
                png_set_gray_to_rgb(png);
                // QImage::Format_ARGB32 is one 32-bit word per pixel: B, G, R,
                // A in memory on a little-endian machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
            png_set_bgr(png);
#else
            png_set_swap_alpha(png);
#endif
            format = QImage::Format_ARGB32;
        } else {
            format = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
        }
    }
    p->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t bytesPerPixel = format == QImage::Format_ARGB32 ? 4 : format == QImage::Format_RGB888 ? 3 : 1;
    const std::size_t rowBytes = format == QImage::Format_Mono ? (std::size_t(width) + 7) / 8 : bytesPerPixel * width;
    const std::size_t readBytes = p->packed ? (std::size_t(width) * std::size_t(bitDepth) + 7) / 8 : rowBytes;
    if (png_get_rowbytes(png, info) != readBytes)
        png_error(png, "layout");
    p->width = int(width);
    p->height = int(height);
    p->rowBytes = rowBytes;
    p->format = format;
    // An interlaced picture comes back to its rows once a pass: it is
    // built whole, in the sink when that keeps every row.
    p->target = p->passes > 1 && !p->sink->KeepsAllRows() ? static_cast<PictureSink*>(&p->whole) : p->sink;
    if (!p->target->Start(p->width, p->height, format, colours))
        png_error(png, "refused");
    p->started = true;
}

void OnRow(png_structp png, png_bytep row, png_uint_32 y, int pass)
{
    auto* p = static_cast<Progress*>(png_get_progressive_ptr(png));
    if (!row || int(y) >= p->height || p->done)
        return;
    if (p->passes > 1) {
        png_progressive_combine_row(png, p->target->Row(int(y)), row);
    } else {
        if (p->packed)
            p->packed->Unpack(row, p->sink->Row(int(y)), p->width);
        else
            std::memcpy(p->sink->Row(int(y)), row, p->rowBytes);
        p->sink->RowDone(int(y));
    }
    // Once the last row is in, libpng inflates no more of the piece it
    // has (it notes any extra data and stops), and no more is fed. An
    // interlaced picture is done at the end chunk, its last pass being
    // whichever the picture's size leaves.
    Q_UNUSED(pass);
    if (p->passes == 1 && int(y) == p->height - 1)
        p->done = true;
}

void OnEnd(png_structp png, png_infop)
{
    auto* p = static_cast<Progress*>(png_get_progressive_ptr(png));
    if (p->started)
        p->done = true;
}

}  // namespace

bool PngDecoder::Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels)
{
    // Every chunk within the file, up to the end chunk: libpng would
    // allocate (and clear) room for a chunk's declared length before reading
    // it, 2 GB for a 99-byte file that claims so much; and once every row is
    // decoded the rest of the file is not read, so a file cut off after its
    // rows is told here by its missing end chunk.
    if (!PngStructure::IsWhole(data))
        return false;
    ReadStructs s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!s.png)
        return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        return false;
    // Everything that owns memory lives on the heap, made before the jump
    // point and never reassigned, so that a failure frees it.
    const std::unique_ptr<Progress> progress = std::make_unique<Progress>();
    progress->sink = &sink;
    progress->maxPixels = maxPixels;

    if (setjmp(png_jmpbuf(s.png)))
        return false;

    // Sizes are checked against the picture limit; text and profile chunks
    // may not inflate to more than a few megabytes.
    png_set_user_limits(s.png, 0x7fffffff, 0x7fffffff);
    png_set_chunk_malloc_max(s.png, 8 * 1024 * 1024);
    png_set_progressive_read_fn(s.png, progress.get(), OnInfo, OnRow, OnEnd);
    // The data is fed a piece at a time and the rows come as they are
    // decoded; feeding stops at the last row.
    constexpr std::size_t kPiece = 64 * 1024;
    auto* bytes = reinterpret_cast<png_bytep>(const_cast<char*>(data.constData()));
    const std::size_t size = std::size_t(data.size());
    std::size_t at = 0;
    while (at < size && !progress->done) {
        const std::size_t piece = std::min(kPiece, size - at);
        png_process_data(s.png, s.info, bytes + at, piece);
        at += piece;
    }
    if (!progress->done)
        return false;
    if (progress->target != &sink) {
        // Hand the whole picture on row by row.
        if (!sink.Start(progress->width, progress->height, progress->format, progress->colours))
            return false;
        const QImage& image = progress->whole.Image();
        for (int y = 0; y < progress->height; ++y) {
            std::memcpy(sink.Row(y), image.constScanLine(y), progress->rowBytes);
            sink.RowDone(y);
        }
    } else if (progress->passes > 1) {
        for (int y = 0; y < progress->height; ++y)
            sink.RowDone(y);
    }
    return true;
}
