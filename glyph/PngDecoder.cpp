#include "glyph/PngDecoder.h"

#include "glyph/ImageSink.h"
#include "glyph/PictureSink.h"
#include "glyph/PngStructure.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>

namespace {

struct Source {
    const png_byte* data;
    std::size_t size;
    std::size_t at;
};

void ReadData(png_structp png, png_bytep out, png_size_t n)
{
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (n > s->size - s->at)
        png_error(png, "cut off");
    std::memcpy(out, s->data + s->at, n);
    s->at += n;
}

[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng's read structures, freed on every way out.
struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

} // namespace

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
    Source source{reinterpret_cast<const png_byte*>(data.constData()), std::size_t(data.size()), 0};
    // Everything that owns memory lives on the heap, made before the jump
    // point and never reassigned, so that a failure frees it: the colour
    // table, and the whole picture when an interlaced file goes to a sink
    // that keeps only rows.
    struct State {
        QList<QRgb> colours;
        ImageSink whole;
    };
    const std::unique_ptr<State> state = std::make_unique<State>();

    if (setjmp(png_jmpbuf(s.png)))
        return false;

    png_set_read_fn(s.png, &source, ReadData);
    // Sizes are checked below against the picture limit; text and profile
    // chunks may not inflate to more than a few megabytes.
    png_set_user_limits(s.png, 0x7fffffff, 0x7fffffff);
    png_set_chunk_malloc_max(s.png, 8 * 1024 * 1024);
    png_read_info(s.png, s.info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || qint64(width) * qint64(height) > maxPixels)
        return false;

    const bool hasTrns = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    QImage::Format format = QImage::Format_RGB888;
    QList<QRgb>& colours = state->colours;
    if (bitDepth == 16)
        png_set_scale_16(s.png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(s.png);
        png_colorp palette = nullptr;
        int count = 0;
        png_get_PLTE(s.png, s.info, &palette, &count);
        png_bytep alpha = nullptr;
        int alphas = 0;
        if (hasTrns)
            png_get_tRNS(s.png, s.info, &alpha, &alphas, nullptr);
        for (int i = 0; i < count; ++i)
            colours.append(qRgba(palette[i].red, palette[i].green, palette[i].blue, i < alphas ? alpha[i] : 255));
        format = QImage::Format_Indexed8;
    } else if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth <= 8 && bitDepth > 1 && hasTrns) {
        // Grey with a transparent grey level, as Qt reads it: an index per
        // level, the transparent one transparent black.
        png_set_packing(s.png);
        png_color_16p trans = nullptr;
        png_get_tRNS(s.png, s.info, nullptr, nullptr, &trans);
        const int levels = 1 << bitDepth;
        for (int i = 0; i < levels; ++i) {
            const int c = i * 255 / (levels - 1);
            colours.append(trans && trans->gray == i ? qRgba(0, 0, 0, 0) : qRgb(c, c, c));
        }
        format = QImage::Format_Indexed8;
    } else {
        const bool grey = (colourType & PNG_COLOR_MASK_COLOR) == 0;
        const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
        if (grey && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(s.png);
        if (hasTrns)
            png_set_tRNS_to_alpha(s.png);
        if (alpha) {
            if (grey)
                png_set_gray_to_rgb(s.png);
            // QImage::Format_ARGB32 is one 32-bit word per pixel: B, G, R,
            // A in memory on a little-endian machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
            png_set_bgr(s.png);
#else
            png_set_swap_alpha(s.png);
#endif
            format = QImage::Format_ARGB32;
        } else {
            format = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
        }
    }
    const int passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    const std::size_t bytesPerPixel = format == QImage::Format_ARGB32 ? 4 : format == QImage::Format_RGB888 ? 3 : 1;
    if (png_get_rowbytes(s.png, s.info) != bytesPerPixel * width)
        return false;

    const int w = int(width), h = int(height);
    if (passes > 1) {
        PictureSink& target = sink.KeepsAllRows() ? sink : static_cast<PictureSink&>(state->whole);
        if (!target.Start(w, h, format, colours))
            return false;
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < h; ++y)
                png_read_row(s.png, target.Row(y), nullptr);
        }
        if (&target == &sink) {
            for (int y = 0; y < h; ++y)
                sink.RowDone(y);
            return true;
        }
        // Hand the whole picture on row by row.
        if (!sink.Start(w, h, format, colours))
            return false;
        const QImage& image = state->whole.Image();
        for (int y = 0; y < h; ++y) {
            std::memcpy(sink.Row(y), image.constScanLine(y), bytesPerPixel * width);
            sink.RowDone(y);
        }
        return true;
    }
    if (!sink.Start(w, h, format, colours))
        return false;
    for (int y = 0; y < h; ++y) {
        png_read_row(s.png, sink.Row(y), nullptr);
        sink.RowDone(y);
    }
    return true;
}
