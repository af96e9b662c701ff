#pragma once
// White pictures of any size, up to hundreds of megapixels, of every
// accepted type, made quickly and in memory from their smallest form:
// 1-bit rows where the type has them (PBM, PNG, a fax-coded TIFF), an
// 8-bit table picture for BMP (run-length coded, its rows skipped by moves,
// when it is tall), grey for PGM and JPEG, colour for PPM, two colours for
// GIF, lossless for WebP. For the memory and time bounds of a load.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bigpictures {

// The types Make knows: "png", "jpeg", "bmp", "gif", "gif-interlaced",
// "tiff", "tiff-lzw", "webp", "pbm", "pgm", "ppm".
QStringList Types();

// The kinds of Types() that are files of the codec of Qt's format name
// ("tiff": "tiff" and "tiff-lzw"); empty for a format Make knows nothing
// of, such as that of a codec newly registered.
QStringList KindsOf(const QByteArray& format);

// The largest side the type holds (GIF 65,535, JPEG 65,500 as libjpeg
// takes it, WebP 16,383); 0 for none.
int MaxSide(const QString& type);

// The most pixels a file of the type holds within the 256 MB file limit
// (a raw PPM takes 3 bytes a pixel); 256 million for the others.
qint64 MaxPixels(const QString& type);

// A width x height white picture of the type; empty when the type cannot
// hold that size or an encoder fails.
QByteArray Make(const QString& type, int width, int height);

}  // namespace bigpictures
