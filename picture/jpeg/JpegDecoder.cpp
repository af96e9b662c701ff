#include "picture/jpeg/JpegDecoder.h"

#include "picture/core/PictureSink.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Level -1 is a warning; the others are trace messages.
void OnMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    switch (info->err->msg_code) {
    case JWRN_HIT_MARKER:  // premature end of a data segment
    case JWRN_HUFF_BAD_CODE:  // bad Huffman code
    case JWRN_JPEG_EOF:  // file cut off
    case JWRN_MUST_RESYNC:  // lost its place in the data
    case JWRN_NOT_SEQUENTIAL:  // restart markers out of order
    case JWRN_TOO_MUCH_DATA:  // more coefficients than the scan holds
    case JWRN_EXTRANEOUS_DATA:  // stray bytes before a marker
        std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
    default:
        // Not damage to the pixels: an unknown JFIF version, a progression
        // that repeats a scan, ...
        return;
    }
}

void OnOutput(j_common_ptr)
{
}

// The decompressor, destroyed on every way out.
struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    bool created = false;
    std::vector<JSAMPLE> row;  // one CMYK row, turned into RGB
    ~Decompressor()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

bool Open(Decompressor& d, const QByteArray& data)
{
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = OnError;
    d.errors.base.emit_message = OnMessage;
    d.errors.base.output_message = OnOutput;
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

}  // namespace

QSize JpegDecoder::HeaderSize(const QByteArray& data)
{
    const std::unique_ptr<Decompressor> d = std::make_unique<Decompressor>();
    if (setjmp(d->errors.jump))
        return QSize();
    if (!Open(*d, data) || d->info.image_width == 0 || d->info.image_height == 0)
        return QSize();
    return QSize(int(d->info.image_width), int(d->info.image_height));
}

bool JpegDecoder::Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, qint64 maxMemoryBytes)
{
    // On the heap, made before the jump point and never reassigned, so that
    // a failure frees everything.
    const std::unique_ptr<Decompressor> d = std::make_unique<Decompressor>();
    if (setjmp(d->errors.jump))
        return false;
    if (!Open(*d, data))
        return false;
    jpeg_decompress_struct& info = d->info;
    const qint64 pixels = qint64(info.image_width) * qint64(info.image_height);
    if (pixels == 0 || pixels > maxPixels)
        return false;

    QImage::Format format = QImage::Format_RGB888;
    bool cmyk = false;
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        info.out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info.out_color_space = JCS_CMYK;
        cmyk = true;
        break;
    default: info.out_color_space = JCS_EXT_RGB; break;
    }
    // What the decoder may take for itself: the budget less the picture,
    // when the sink keeps it whole.
    const qint64 kept = sink.KeepsAllRows() ? pixels * (format == QImage::Format_Grayscale8 ? 1 : 3) : 0;
    info.mem->max_memory_to_use = long(std::max<qint64>(maxMemoryBytes - kept, 16 * 1024 * 1024));
    jpeg_start_decompress(&info);
    const int w = int(info.output_width), h = int(info.output_height);
    if (w <= 0 || h <= 0 || qint64(w) * h > maxPixels)
        return false;
    if (!sink.Start(w, h, format, {}))
        return false;
    if (cmyk)
        d->row.resize(std::size_t(w) * 4);
    while (int(info.output_scanline) < h) {
        const int y = int(info.output_scanline);
        uchar* out = sink.Row(y);
        JSAMPROW target = cmyk ? d->row.data() : out;
        if (jpeg_read_scanlines(&info, &target, 1) != 1)
            return false;
        if (cmyk) {
            // Inverted CMYK: each of C, M, Y scaled by K, as Qt's reader does.
            const JSAMPLE* in = d->row.data();
            for (int x = 0; x < w; ++x, in += 4, out += 3) {
                const int k = in[3];
                out[0] = uchar(k * in[0] / 255);
                out[1] = uchar(k * in[1] / 255);
                out[2] = uchar(k * in[2] / 255);
            }
        }
        sink.RowDone(y);
    }
    // Reads on to the end-of-image marker, so that damage after the last
    // row is noticed too.
    jpeg_finish_decompress(&info);
    return true;
}
