#pragma once
// Picture files for the robustness tests and the stress script: valid small
// files of every accepted type, and hostile ones made from them or from
// scratch. Everything is made in memory; nothing is read from disk.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace hostile {

struct NamedBytes {
    QString name;  // a file name, with an extension that suits the content
    QByteArray bytes;
};

// A small valid picture of every accepted type (BMP, JPEG, PNG, GIF, TIFF,
// WebP, PBM, PGM, PPM), 16 x 32 unless said otherwise, with ink in it; BMP
// also run-length coded (RLE8 and RLE4), TIFF also as BigTIFF and fax-coded.
QList<NamedBytes> ValidPictures();

// Files that must fail to load: headers claiming tens of thousands of
// pixels a side (PNG, GIF, BMP, TIFF, WebP, PPM), absurd and negative
// sizes, refused types (ICNS asking for 2 GB, ICO, TGA, XPM, SVG) named
// .png, a progressive JPEG of thousands of empty scans, empty and tiny
// files.
QList<NamedBytes> HostileHeaders();

// Damaged pictures whose damage Qt's readers would pass over (filling in
// the rest), each to be refused as damaged or cut off: run-length BMPs
// whose runs overrun a row or the picture or that lack their end-of-bitmap
// code, GIFs whose first frame has no, short or invalid LZW data or a
// minimum code size past 8, fax-coded TIFFs with a row libtiff cannot decode whole, PNGs with
// a chunk declaring more bytes than the file holds.
QList<NamedBytes> DamagedPictures();

// Valid pictures that an overly strict check refused: BigTIFF (big-endian;
// ValidPictures() has a little-endian one), GIFs with a stray byte or no trailer after a complete first
// frame, JPEGs whose metadata, embedded thumbnail or trailing data hold
// FF DA pairs, a JPEG of 1,000 comment segments. Ink as ValidPictures().
QList<NamedBytes> QuirkyValidPictures();

// Pictures that would cost far more than they are worth: a progressive JPEG
// of 990 scans at 5,792 x 5,792, a JPEG of 100,000 APP1 segments (10 MB), a
// 2.9 MB GIF whose first frame of 65,535 x 65,535 reaches far past its
// 16 x 32 picture.
QList<NamedBytes> CostlyPictures();

// A progressive JPEG whose last scan is repeated until it has `scans` scans.
QByteArray JpegWithScans(int scans);

// A run-length (RLE8 or RLE4) BMP of the picture, whose colours must number
// at most 16; runs for repeated pixels, absolute mode for stretches of
// different ones, an end-of-row code after every row and the end-of-bitmap
// code at the end.
QByteArray RunLengthBmp(const QImage& picture, int bpp);

// A GIF89a of a picture of palette indices (Format_Indexed8, its colour
// table of at most 256 entries), LZW-coded as encoders do it: a growing
// table with codes of up to 12 bits, and when the table is full either a
// clear code or (`deferredClear`) codes without new entries to the end.
QByteArray LzwGif(const QImage& indexed, int minCodeSize, bool deferredClear);

// How a fax-coded TIFF's row 10 is spoilt: not at all, cut short (no code
// at all), a code word no table holds, runs that overrun the row.
enum class FaxFlaw { None, RowCutShort, BadCodeWord, RowTooLong };
// A 16 x 32 TIFF of the ink picture, one bit per pixel, coded with the
// fax (CCITT modified Huffman) run-length codes.
QByteArray FaxTiff(FaxFlaw flaw);

// A JPEG with `segments` copies of a segment of the given marker (APPn or
// comment) of `size` bytes of payload inserted after its start-of-image.
QByteArray JpegWithSegments(const QByteArray& jpeg, int marker, int segments, int size);

// A BigTIFF of the 16 x 32 ink picture in 8-bit grey, little-endian
// ("II+") or big-endian ("MM+").
QByteArray BigTiff(bool bigEndian);

// The 29-byte ICNS file whose one element claims 2 GB.
QByteArray IcnsClaiming2GB();

// Copies of data cut at a position picked by rng seed, inside the part that
// holds the picture (before the format's trailer of `keepTail` bytes).
QByteArray Truncated(const QByteArray& data, quint32 seed, int keepTail);
// A copy of data with `flips` bits flipped at positions picked by the seed.
QByteArray BitFlipped(const QByteArray& data, quint32 seed, int flips);

// Bytes of trailer that a format may lose without losing pixels (PNG: its
// IEND chunk; GIF: its trailer, the stream's terminator and the byte with
// its end code; the others none).
int TrailerBytes(const QString& name);

}  // namespace hostile
