// Writes a picture as a lossy WebP, for the memory benchmark (bench/
// memory.py): libwebp's simple encoder, which Pillow uses, cannot write a
// picture of hundreds of megapixels (the first partition, which holds every
// macroblock's modes, overflows its 512 kB), so the partitions are limited
// here as cwebp -partition_limit does.
// Usage: lossy-webp IN OUT.webp [QUALITY] (IN: any picture Qt reads)

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <webp/encode.h>

#include <cstdio>
#include <cstdlib>

namespace {

int Write(const uint8_t* data, size_t size, const WebPPicture* picture)
{
    return std::fwrite(data, 1, size, static_cast<FILE*>(picture->custom_ptr)) == size ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: lossy-webp IN OUT.webp [QUALITY]\n");
        return 2;
    }
    QImageReader::setAllocationLimit(0);
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "lossy-webp: cannot read %s\n", argv[1]);
        return 1;
    }
    image = image.convertToFormat(QImage::Format_RGB888);
    WebPConfig config;
    if (!WebPConfigInit(&config))
        return 1;
    config.quality = argc > 3 ? float(std::atof(argv[3])) : 80.0f;
    config.method = 0;
    config.partition_limit = 100;
    config.segments = 1;
    WebPPicture picture;
    if (!WebPPictureInit(&picture))
        return 1;
    picture.width = image.width();
    picture.height = image.height();
    if (!WebPPictureImportRGB(&picture, image.constBits(), int(image.bytesPerLine()))) {
        std::fprintf(stderr, "lossy-webp: out of memory\n");
        return 1;
    }
    image = QImage();
    FILE* out = std::fopen(argv[2], "wb");
    if (!out)
        return 1;
    picture.writer = Write;
    picture.custom_ptr = out;
    const bool ok = WebPEncode(&config, &picture) != 0;
    if (!ok)
        std::fprintf(stderr, "lossy-webp: encoding error %d\n", int(picture.error_code));
    WebPPictureFree(&picture);
    return std::fclose(out) == 0 && ok ? 0 : 1;
}
