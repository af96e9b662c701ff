/*
 * Compresses a picture to JPEG in memory, as one grey channel where no pixel has colour and from
 * RGB rows otherwise. Encode flattens transparency first, so that AllGrey and the row loop see the
 * final colours. A libjpeg error leaves through ErrorExit, which keeps the message and jumps back
 * into Encode, where it becomes part of the reason.
 */
#include "picture/jpeg/JpegEncoder.h"

#include "picture/core/OverWhite.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <vector>

namespace {

// pub must stay first: libjpeg holds a pointer to it, which ErrorExit casts to the whole struct.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // libjpeg does not expect error_exit to return; the jump lands at Encode's setjmp, so Encode
    // must still be running.
    std::longjmp(err->jump, 1);
}

void Silent(j_common_ptr, int)
{
}

bool AllGrey(const QImage& rgb)
{
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (qRed(line[x]) != qGreen(line[x]) || qGreen(line[x]) != qBlue(line[x]))
                return false;
        }
    }
    return true;
}

}  // namespace

bool JpegEncoder::Encode(const QImage& image, QByteArray& out, QString& reason)
{
    if (image.isNull()) {
        reason = QStringLiteral("no picture to write");
        return false;
    }
    // Transparency is flattened over white, as a load reads it.
    QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        // scanLine detaches rgb, which may still share image's pixels when no conversion was
        // needed, so the caller's picture stays as it was.
        auto* line = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                line[x] = OverWhite::Pixel(line[x]);
        }
    }
    const bool grey = AllGrey(rgb);

    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = Silent;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Allocated before setjmp, so that a jump back cannot skip its destructor.
    std::vector<JSAMPLE> row(static_cast<size_t>(rgb.width()) * (grey ? 1 : 3));
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        reason = QStringLiteral("the JPEG encoder refused %1 x %2 pixels: %3")
                     .arg(rgb.width())
                     .arg(rgb.height())
                     .arg(QString::fromLocal8Bit(err.message));
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Chooses its defaults by in_color_space, so that is set first; called later, it would undo
    // the quality and sampling set below.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = TRUE;
    // Every component sampled at full resolution: 4:4:4.
    for (int c = 0; c < cinfo.num_components; ++c) {
        // For RGB input the defaults sample brightness 2 x 2, which halves the colour planes both
        // ways.
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
        for (int x = 0; x < rgb.width(); ++x) {
            if (grey) {
                row[static_cast<size_t>(x)] = static_cast<JSAMPLE>(qRed(line[x]));
            } else {
                row[3 * static_cast<size_t>(x)] = static_cast<JSAMPLE>(qRed(line[x]));
                row[3 * static_cast<size_t>(x) + 1] = static_cast<JSAMPLE>(qGreen(line[x]));
                row[3 * static_cast<size_t>(x) + 2] = static_cast<JSAMPLE>(qBlue(line[x]));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer and size are final only after jpeg_finish_compress. Destroying the compressor
    // does not free the buffer, so it is copied here and then freed.
    out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return true;
}
