#pragma once
// Picture files for the file tests, made from bytes or with Qt's writers:
// Windows bitmaps of every depth, a GIF (Qt writes none), PNG and JPEG, and
// damaged or hostile variants.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace picturebytes {

// The bytes of v, little-endian (Le) or big-endian (Be).
QByteArray Le16(quint16 v);
QByteArray Le32(quint32 v);
QByteArray Be16(quint16 v);
QByteArray Be32(quint32 v);

// The CRC-32 that PNG keeps over a chunk's type and data.
quint32 Crc32(const QByteArray& data);
// A PNG chunk: its length, its type, the body and its CRC.
QByteArray PngChunk(const char* type, const QByteArray& body);

// A JPEG segment: the marker FF `marker`, the big-endian length, the payload.
QByteArray JpegSegment(int marker, const QByteArray& payload);

// A bitmap's 14-byte file header and 40-byte info header.
struct BmpFields {
    quint32 fileSize;
    quint32 offBits;
    qint32 width;
    qint32 height;  // positive: bottom row first
    quint16 bpp;
    quint32 compression = 0;
    quint32 imageSize = 0;
    quint32 pixelsPerMetre = 0;  // both ways
    quint32 colours = 0;
};
QByteArray BmpHeaders(const BmpFields& fields);
// A bitmap's colour table of `entries` entries (blue, green, red, 0), the
// colours and then black.
QByteArray BmpColourTable(const QList<QRgb>& colours, int entries);

// The start of a GIF89a up to its first frame's data: the screen of
// screenW x screenH, a global colour table of `entries` entries (a power
// of two from 2 to 256: the colours, then black), the image descriptor
// of a frame of frameW x frameH at (0, 0) and the LZW minimum code size.
QByteArray GifHead(quint16 screenW, quint16 screenH, const QList<QRgb>& colours, int entries, quint16 frameW,
                   quint16 frameH, int minCodeSize);
// Data in GIF sub-blocks of at most 255 bytes, then the block terminator.
QByteArray GifSubBlocks(const QByteArray& data);

// A w x h picture of colour blocks: the pixel (x, y) has the colour of
// block (x / bx, y / by) with bx = max(1, w / 16) and by = max(1, h / 32),
// so that every glyph pixel a 16 x 32 copy makes covers one colour only.
// The colours come from palette (at least 2 entries, at most 256).
QImage BlockPicture(int w, int h, const QList<QRgb>& palette);

// The glyph the 16 x 32 copy of such a picture must give: the colour of the
// source pixel at (gx * w / 16, gy * h / 32).
QImage ExpectedGlyph(const QImage& picture);

// A 16 x 32 colour glyph of 4 x 4 blocks of Colours(8), coarse enough for
// JPEG to keep its colours.
QImage ColourGlyph();

// The format of a file ("png", "jpeg", ...), judged by Qt from its content;
// empty when Qt cannot read it.
QByteArray FormatOfFile(const QString& path);

// Eight colours, including black and white and colours next to white.
QList<QRgb> Colours(int count);

// A bottom-up Windows bitmap with a 40-byte info header, written byte by
// byte: bpp 1, 4 or 8 with a colour table of the picture's colours (which
// must fit), 24 or 32 (the fourth byte 0, as the format leaves it unused).
QByteArray Bmp(const QImage& picture, int bpp);

// A GIF89a of the picture, whose colours must be among palette (at most 4
// entries); its codes are kept at 3 bits by a clear code every two pixels.
QByteArray Gif(const QImage& picture, const QList<QRgb>& palette);

// The bytes Qt's writer makes for the format ("png", "jpeg", ...).
QByteArray Encode(const QImage& picture, const char* format, int quality = -1);
// The bytes Qt's JPEG writer makes with progressive scans.
QByteArray ProgressiveJpeg(const QImage& picture);

// A PNG whose header claims width x height, with a tiny data chunk.
QByteArray PngClaimingSize(quint32 width, quint32 height);
// A 24-bit BMP header claiming width x height, followed by 16 bytes only.
QByteArray BmpClaimingSize(qint32 width, qint32 height);
// A JPEG that carries `markers` start-of-scan byte pairs in a comment
// segment in front of its own (one) scan.
QByteArray JpegWithExtraScanMarkers(const QByteArray& jpeg, int markers);

// A picture file of an accepted type: its bytes, the picture they hold (for
// a lossy type, what Qt's own decoder makes of them), whether that picture
// is exact, and the type's usual file extension.
struct AcceptedPicture {
    QByteArray name;
    QByteArray bytes;
    QImage picture;
    bool exact;
    QString suffix;
};
// One of every accepted type and variant, 16 x 32 unless named "odd size":
// Windows bitmaps of every depth, PNG in grey, palette and RGB, GIF, TIFF,
// the portable maps, JPEG and WebP.
QList<AcceptedPicture> AcceptedPictures();

// The Load dialog's filter: the Pictures and All Files entries as the
// window was specified, and between them All Pictures with the patterns of
// every type in the registry of picture codecs.
QString LoadDialogFilter();

// How many of a glyph's red (FF0000) and blue (0080FF) pixels a lossy copy
// of it keeps clearly red and clearly blue.
struct KeptColours {
    int red = 0;
    int blue = 0;
};
KeptColours CountKeptColours(const QImage& glyph, const QImage& copy);

// Writes data to path (flushed to the system); false when it cannot.
bool WriteFile(const QString& path, const QByteArray& data);
QByteArray ReadAll(const QString& path);

}  // namespace picturebytes
