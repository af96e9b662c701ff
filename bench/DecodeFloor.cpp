// The decode floor of the comparison (bench/compare.py): each picture named
// on the command line is read and decoded by libpng or libjpeg-turbo, every
// row, on a thread of its own, into the pixel layout veltrin-data's
// decoders ask for (8 bits a channel, grey as grey, rows of fewer than 8
// bits a pixel as the file packs them), and the rows are thrown away. No program that reads every pixel
// of these pictures through these libraries can be faster; veltrin-data's
// time over this one shows what its own work (resampling, the text, its
// start-up) costs on top.
//
//     decode-floor PICTURE...        status 0 when every picture decoded

#include <png.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

std::vector<unsigned char> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct PngInput {
    const std::vector<unsigned char>* bytes;
    std::size_t at;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t n)
{
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (in->at + n > in->bytes->size())
        png_error(png, "cut off");
    std::memcpy(out, in->bytes->data() + in->at, n);
    in->at += n;
}

bool DecodePng(const std::vector<unsigned char>& bytes)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
        return false;
    std::vector<unsigned char> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    PngInput input{&bytes, 0};
    png_set_read_fn(png, &input, ReadPngBytes);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    if (depth == 16)
        png_set_scale_16(png);
        // Rows of 1, 2 and 4 bits a pixel stay packed, as the file has them,
        // and libpng's check for palette indices past the palette (a pass over
        // every pixel that only feeds a warning) is off: spreading them to a
        // byte a pixel is work veltrin-data does itself, and it counts in its
        // time, not the floor's.
#ifdef PNG_CHECK_FOR_INVALID_INDEX_SUPPORTED
    png_set_check_for_invalid_index(png, 0);
#endif
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    row.resize(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, row.data(), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

bool DecodeJpeg(const std::vector<unsigned char>& bytes)
{
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1); };
    errors.base.output_message = [](j_common_ptr) {};
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_RGB;
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> row(std::size_t(info.output_width) * std::size_t(info.output_components));
    while (info.output_scanline < info.output_height) {
        JSAMPROW target = row.data();
        jpeg_read_scanlines(&info, &target, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool Decode(const char* path)
{
    const std::vector<unsigned char> bytes = ReadFile(path);
    if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0)
        return DecodePng(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeJpeg(bytes);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::thread> threads;
    std::vector<char> ok(std::size_t(argc), 0);
    for (int i = 1; i < argc; ++i)
        threads.emplace_back([&, i] { ok[std::size_t(i)] = Decode(argv[i]); });
    for (std::thread& t : threads)
        t.join();
    for (int i = 1; i < argc; ++i) {
        if (!ok[std::size_t(i)]) {
            std::fprintf(stderr, "decode-floor: %s: not decoded\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
