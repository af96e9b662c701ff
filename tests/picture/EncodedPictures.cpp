/*
 * Builds PNG and JPEG files in memory for the tests, with libpng, libjpeg and zlib doing the
 * encoding. The two PNG writers hand libpng a local QByteArray that grows as Append is called,
 * while the JPEG writer lets the library allocate its buffer and copies it at the end. Png and
 * Jpeg draw their pixels from a generator started with the caller's seed, so a test can ask for
 * the same picture again. PngWithExtraImageData encodes no picture: it splices a chunk into the
 * bytes of a finished PNG.
 */
#include "tests/picture/EncodedPictures.h"

#include <QRandomGenerator>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace encoded {

namespace {

void Append(png_structp png, png_bytep data, png_size_t n)
{
    // The pointer is the one given to png_set_write_fn, so that QByteArray must stay in place
    // until writing ends.
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(n));
}

// Given no flush function, libpng would fall back to its own, which treats the io pointer as a
// FILE*; here it points to a QByteArray.
void NoFlush(png_structp)
{
}

int Channels(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // palette
    }
}

}  // namespace

QByteArray Png(int width, int height, const PngLayout& layout, unsigned seed)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    QRandomGenerator rng(seed);
    const int maxSample = (1 << layout.bitDepth) - 1;
    std::vector<png_color> palette;
    std::vector<png_byte> alpha;
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
        // By default each index the bit depth can express has an entry: 4 bits give 16. With a
        // paletteSize of 10, the pixel loop still draws indices up to 15, so 10 to 15 have no
        // colour.
        const int entries = layout.paletteSize > 0 ? layout.paletteSize : maxSample + 1;
        for (int i = 0; i < entries; ++i) {
            palette.push_back({png_byte(rng.bounded(256)), png_byte(rng.bounded(256)), png_byte(rng.bounded(256))});
            // Index 0 has to be white because the flat runs below use it as their white.
            if (i == 0)
                palette.back() = {255, 255, 255};
            alpha.push_back(png_byte(i % 3 == 0 ? 255 : rng.bounded(256)));
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        // libpng's writer refuses indices past the palette unless told.
        if (layout.paletteSize > 0)
            png_set_check_for_invalid_index(png, 0);
        // Only the first half of the entries get an alpha, 8 of 16 for example; a tRNS chunk may
        // be shorter than the palette, and the entries it leaves out are opaque.
        if (layout.trns)
            png_set_tRNS(png, info, alpha.data(), int(alpha.size()) / 2, nullptr);
    } else if (layout.trns) {
        // The transparent colour: sample value 1 in every channel.
        png_color_16 colour{};
        // libpng reads gray for grey pictures and the other three for RGB, so setting all of them
        // serves both.
        colour.gray = colour.red = colour.green = colour.blue = 1;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    // This writes the header chunks, so the palette and transparency must be set before it.
    png_write_info(png, info);

    const int channels = Channels(layout.colourType);
    // Rounded up to whole bytes: 5 grey pixels of 2 bits are 10 bits, and (10 + 7) / 8 gives 2
    // bytes.
    const std::size_t rowBytes = (std::size_t(width) * channels * layout.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows;
    // Rows start at zero because samples below 16 bits are ORed in. They are all kept because
    // png_write_image goes over the whole picture several times when it is interlaced.
    rows.assign(std::size_t(height), std::vector<png_byte>(rowBytes, png_byte(0)));
    for (int y = 0; y < height; ++y) {
        std::vector<png_byte>& row = rows[std::size_t(y)];
        // Samples one by one, packed at the bit depth, big-endian.
        int bit = 0;
        for (int x = 0; x < width; ++x) {
            // In row 0 this picks x from 0 to 3, then 20 to 23; each row further down shifts the
            // runs 4 pixels to the left. Where a pixel is also marked, flat wins.
            const bool flat = (x / 4 + y) % 5 == 0;  // runs of white
            const bool marked = (x + y) % 7 == 0;  // the tRNS colour
            for (int c = 0; c < channels; ++c) {
                // Drawn even when the value is replaced below, so that the same seed gives the
                // same noise with and without tRNS.
                int v = int(rng.bounded(quint32(maxSample) + 1));
                if (flat)
                    v = layout.colourType == PNG_COLOR_TYPE_PALETTE ? 0 : maxSample;
                else if (marked && layout.trns && layout.colourType != PNG_COLOR_TYPE_PALETTE)
                    v = 1;
                if (layout.bitDepth == 16) {
                    row[std::size_t(bit / 8)] = png_byte(v >> 8);
                    row[std::size_t(bit / 8) + 1] = png_byte(v);
                } else {
                    // The first sample goes in the highest bits: at depth 2 with bit at 4 the
                    // shift is 8 - 2 - 4 = 2, so a value of 3 sets 0x0C. Depths 1, 2, 4 and 8
                    // divide a byte evenly, so no sample straddles two.
                    row[std::size_t(bit / 8)] |= png_byte(v << (8 - layout.bitDepth - bit % 8));
                }
                bit += layout.bitDepth;
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows)
        pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

QByteArray Jpeg(int width, int height, const JpegLayout& layout, unsigned seed)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a fatal error, so a layout libjpeg rejects does not
    // come back as an empty result.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory and enlarges it as needed;
    // freeing it is left to this function.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    switch (layout.colours) {
    case JpegColours::Grey:
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegColours::Rgb:
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        break;
    case JpegColours::Cmyk:
    case JpegColours::Ycck:
        // YCCK also takes CMYK samples as input; libjpeg converts them once the file's colour
        // space is set below.
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
        break;
    }
    // The defaults depend on in_color_space, so they come after the switch.
    jpeg_set_defaults(&info);
    if (layout.colours == JpegColours::Cmyk)
        jpeg_set_colorspace(&info, JCS_CMYK);
    if (layout.colours == JpegColours::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, 85, TRUE);
    // Set after the colour space, since choosing one resets the sampling factors. For Rgb the
    // other two components stay at 1 x 1, so 2 and 1 here give 4:2:2.
    if (layout.colours != JpegColours::Grey) {
        info.comp_info[0].h_samp_factor = layout.hSample;
        info.comp_info[0].v_samp_factor = layout.vSample;
    }
    // The scan script is built from the components and colour space, which must be settled by now.
    if (layout.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    QRandomGenerator rng(seed);
    std::vector<JSAMPLE> row(std::size_t(width) * info.input_components);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < info.input_components; ++c) {
                // A gradient with noise, and flat white runs.
                int v = (x * 7 + y * 3 + c * 50) % 256 + int(rng.bounded(40)) - 20;
                if ((x / 8 + y / 8) % 4 == 0)
                    v = 255;
                // The gradient plus noise runs from -20 to 274, so it is clamped before it is
                // narrowed to a byte.
                row[std::size_t(x) * info.input_components + c] = JSAMPLE(qBound(0, v, 255));
            }
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    // Copied only after jpeg_finish_compress, which writes out the rest and sets the final buffer
    // and size; jpeg_destroy_compress does not free the buffer.
    const QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

QByteArray LargePng(int width, int height, bool colour)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_compression_level(png, 1);
    const int channels = colour ? 3 : 1;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> white(std::size_t(width) * channels, 255), bar(white);
    // Only the middle third of the bar row's bytes is black; both ends stay white.
    std::fill(bar.begin() + bar.size() / 3, bar.begin() + 2 * bar.size() / 3, png_byte(0));
    // With a height of 300 the divisor is 101, so rows 101 to 201 get the bar. The + 1 also keeps
    // the divisor above zero for heights under 3.
    for (int y = 0; y < height; ++y)
        png_write_row(png, (y / (height / 3 + 1)) == 1 ? bar.data() : white.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

QByteArray PngWithExtraImageData(const QByteArray& png, int extraBytes)
{
    // Noise compresses to about its own size.
    QRandomGenerator rng(7);
    QByteArray raw(extraBytes, Qt::Uninitialized);
    for (char& c : raw)
        c = char(rng.bounded(256));
    // room goes in as the worst-case size and comes back from compress2 as the size used, to which
    // the array is then cut.
    uLongf room = compressBound(uLong(raw.size()));
    QByteArray deflated(qsizetype(room), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &room, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 1);
    deflated.truncate(qsizetype(room));
    // The extra data joins the last IDAT chunk's stream: a second IDAT
    // chunk right after it continues the same stream.
    QByteArray chunk;
    // A chunk's length, big-endian, counts its data alone, while the CRC below covers the type
    // name as well.
    const quint32 n = quint32(deflated.size());
    chunk.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    QByteArray body = QByteArray("IDAT") + deflated;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    chunk += body;
    chunk.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    // The last 12 bytes must be the IEND chunk, which has no data: 4 bytes each of length, type
    // and CRC.
    return png.left(png.size() - 12) + chunk + png.right(12);
}

}  // namespace encoded
