#include "picture/bmp/BmpDecoder.h"

#include "picture/core/ByteOrder.h"
#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureSink.h"
#include "picture/core/PictureStream.h"
#include "picture/bmp/BmpStructure.h"
#include "picture/bmp/BmpRunLength.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

struct Header {
    bool ok = false;  // the header could be read at all
    bool supported = true;  // its compression is one that is read
    qint64 width = 0, height = 0;
    bool topDown = false;
    int bpp = 0;
    quint32 compression = kRgb;
    quint32 offBits = 0;
    quint32 infoSize = 0;
    quint32 masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    qint64 tableAt = 0;
    int tableEntry = 4;  // bytes a colour-table entry
    qint64 tableCount = 0;
};

Header ReadHeader(const QByteArray& data)
{
    Header h;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    if (n < 18 || p[0] != 'B' || p[1] != 'M')
        return h;
    h.offBits = ByteOrder::LittleU32(p + 10);
    h.infoSize = ByteOrder::LittleU32(p + 14);
    const quint32 size = h.infoSize;
    if (size == 12) {
        if (n < 26)
            return h;
        h.width = ByteOrder::LittleU16(p + 18);
        h.height = ByteOrder::LittleU16(p + 20);
        h.bpp = ByteOrder::LittleU16(p + 24);
        h.tableEntry = 3;
    } else if (size == 16 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124) {
        if (n < 14 + qint64(size))
            return h;
        h.width = qint32(ByteOrder::LittleU32(p + 18));
        h.height = qint32(ByteOrder::LittleU32(p + 22));
        h.bpp = ByteOrder::LittleU16(p + 28);
        h.compression = size >= 20 ? ByteOrder::LittleU32(p + 30) : kRgb;
        // OS/2's 64-byte header numbers its own codings 3 and 4 (Huffman,
        // 24-bit run-length): neither is read.
        if (size == 16 || size == 64) {
            if (h.compression != kRgb && h.compression != kRle8 && h.compression != kRle4)
                h.supported = false;
        } else if (h.compression != kRgb && h.compression != kRle8 && h.compression != kRle4
                   && h.compression != kBitfields && h.compression != kAlphaBitfields) {
            h.supported = false;  // embedded JPEG or PNG data, or unknown
        }
    } else {
        return h;
    }
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    qint64 tableAt = 14 + qint64(size);
    const bool fields = h.compression == kBitfields || h.compression == kAlphaBitfields;
    if (fields && size != 16 && size != 64) {
        const int count = h.compression == kAlphaBitfields ? 4 : (size >= 56 ? 4 : 3);
        // The masks follow a 40-byte header and are part of a longer one.
        const qint64 at = 54;
        if (n < at + 4 * count)
            return h;
        for (int i = 0; i < count; ++i)
            h.masks[i] = ByteOrder::LittleU32(p + at + 4 * i);
        if (size == 40)
            tableAt += 4 * count;
    }
    if (h.bpp <= 8 && h.bpp > 0) {
        const quint32 used = size >= 40 && n >= 50 ? ByteOrder::LittleU32(p + 46) : 0;
        const qint64 full = qint64(1) << h.bpp;
        h.tableCount = used > 0 && used <= full ? used : full;
    }
    h.tableAt = tableAt;
    h.ok = true;
    return h;
}

// Bits of a contiguous mask and its shift.
struct Channel {
    quint32 mask = 0;
    int shift = 0;
    quint32 max = 0;

    explicit Channel(quint32 m) : mask(m)
    {
        if (!m)
            return;
        while (!((m >> shift) & 1))
            ++shift;
        max = m >> shift;
    }
    uchar Of(quint32 pixel) const
    {
        if (!max)
            return 0;
        const quint64 v = (pixel & mask) >> shift;
        return uchar((v * 255 + max / 2) / max);
    }
};

using bmprunlength::Checkpoint;

bool IsRunLength(const Header& h)
{
    return h.compression == kRle8 || h.compression == kRle4;
}

// Why the header rules the picture out, in DecodeFailure's words; empty
// when it is decoded.
QString HeaderRefusal(const Header& h, qint64 maxPixels)
{
    if (!h.ok || h.width <= 0 || h.height <= 0)
        return DecodeFailure::Damaged();
    if (!h.supported)
        return DecodeFailure::Unsupported();
    if (h.width * h.height > maxPixels)
        return DecodeFailure::TooLarge(h.width, h.height, maxPixels);
    const int bpp = h.bpp;
    if (IsRunLength(h) && !((h.compression == kRle8 && bpp == 8) || (h.compression == kRle4 && bpp == 4)))
        return DecodeFailure::Damaged();
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return DecodeFailure::Damaged();
    const bool fields = h.compression == kBitfields || h.compression == kAlphaBitfields;
    if (fields && bpp != 16 && bpp != 32)
        return DecodeFailure::Damaged();
    return QString();
}

// The colour table, filled up with black to the depth's full count so that
// every index has a colour; empty for direct colour.
QList<QRgb> ColourTable(const Header& h, const uchar* p, qint64 n)
{
    QList<QRgb> colours;
    if (h.bpp > 8)
        return colours;
    const qint64 full = qint64(1) << h.bpp;
    for (qint64 i = 0; i < full; ++i) {
        const qint64 at = h.tableAt + i * h.tableEntry;
        if (i < h.tableCount && at + 3 <= n)
            colours.append(qRgb(p[at + 2], p[at + 1], p[at]));
        else
            colours.append(qRgb(0, 0, 0));
    }
    return colours;
}

// Run-length rows in bands of up to 4 MB.
struct Bands {
    qint64 rows = 0;  // rows a band
    qint64 count = 0;
    std::vector<Checkpoint> starts;  // where the stream first reaches each band
};

// Walks the whole stream once for where each band begins; false when the
// stream is damaged or cut off.
bool FindBandStarts(const Header& h, const uchar* p, qint64 n, Bands& bands)
{
    const qint64 at0 = std::max(qint64(h.offBits), h.tableAt + qint64(h.tableCount) * h.tableEntry);
    bands.starts[0] = Checkpoint{at0, 0, 0};
    qint64 lastBand = 0;
    const bmprunlength::End end = bmprunlength::Walk(
        p, n, bands.starts[0], h.width, h.height, h.bpp == 4, h.height, [](qint64, qint64, int) {},
        [&](const Checkpoint& c) {
            const qint64 b = c.y / bands.rows;
            if (b != lastBand && b < bands.count) {
                bands.starts[std::size_t(b)] = c;
                lastBand = b;
            }
        });
    return end == bmprunlength::End::EndOfBitmap || end == bmprunlength::End::RowReached;
}

// Decodes the rows [y0, y1) of the stream, from where their band begins,
// into band (one index a pixel, blank where the stream skips).
void DecodeBand(const Header& h, const uchar* p, qint64 n, const Checkpoint& start, qint64 y0, qint64 y1,
                std::vector<uchar>& band)
{
    std::fill(band.begin(), band.end(), uchar(0));
    if (start.at < 0)
        return;
    uchar* out = band.data();
    bmprunlength::Walk(
        p, n, start, h.width, h.height, h.bpp == 4, y1,
        [&](qint64 x, qint64 y, int index) { out[(y - y0) * h.width + x] = uchar(index); }, [](const Checkpoint&) {});
}

// 8-bit and 4-bit run-length data, band by band from the top, so that no
// more than a band of rows is held.
bool DecodeRunLength(const Header& h, const uchar* p, qint64 n, const QList<QRgb>& colours, PictureSink& sink,
                     QString* reason)
{
    Bands bands;
    bands.rows = std::clamp<qint64>((4 << 20) / h.width, 1, h.height);
    bands.count = (h.height + bands.rows - 1) / bands.rows;
    std::vector<uchar> band;
    try {
        bands.starts.resize(std::size_t(bands.count));
        band.resize(std::size_t(bands.rows * h.width));
    } catch (const std::bad_alloc&) {
        return DecodeFailure::Refuse(reason, DecodeFailure::OutOfMemory());
    }
    if (!FindBandStarts(h, p, n, bands))
        return DecodeFailure::Refuse(reason, DecodeFailure::Damaged());
    if (!sink.Start(int(h.width), int(h.height), QImage::Format_Indexed8, colours))
        return DecodeFailure::Refuse(reason, DecodeFailure::OutOfMemory());
    int py = 0;
    for (qint64 k = 0; k < bands.count; ++k) {
        // Bands in the order their rows are shown: from the top.
        const qint64 b = h.topDown ? k : bands.count - 1 - k;
        const qint64 y0 = b * bands.rows, y1 = std::min(h.height, y0 + bands.rows);
        DecodeBand(h, p, n, bands.starts[std::size_t(b)], y0, y1, band);
        for (qint64 r = 0; r < y1 - y0; ++r) {
            const qint64 sy = h.topDown ? y0 + r : y1 - 1 - r;
            std::memcpy(sink.Row(py), band.data() + (sy - y0) * h.width, std::size_t(h.width));
            sink.RowDone(py);
            ++py;
        }
    }
    return true;
}

// The channels of 16- and 32-bit pixels: the header's bit fields, or the
// format's fixed layout without them (5-5-5, or 8-8-8 in 32 bits).
struct DirectChannels {
    Channel red, green, blue, alpha;
    bool hasAlpha;
};

DirectChannels DirectChannelsOf(const Header& h)
{
    const bool fields = h.compression == kBitfields || h.compression == kAlphaBitfields;
    quint32 masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    if (!fields) {
        masks[3] = 0;
        if (h.bpp == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
    }
    return {Channel(masks[0]), Channel(masks[1]), Channel(masks[2]), Channel(masks[3]),
            (h.bpp == 16 || h.bpp == 32) && masks[3] != 0};
}

// The sink's format for the depth: 1-bit as Format_Mono, other table depths
// as Format_Indexed8, direct colour as Format_RGB888 or, with an alpha
// mask, Format_ARGB32.
QImage::Format RowFormat(int bpp, bool hasAlpha)
{
    if (bpp == 1)
        return QImage::Format_Mono;
    if (bpp <= 8)
        return QImage::Format_Indexed8;
    return hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB888;
}

// One uncompressed file row into one sink row of RowFormat.
void ConvertRow(const uchar* in, uchar* out, int w, int bpp, qint64 rowBytes, const DirectChannels& c)
{
    switch (bpp) {
    case 1: std::memcpy(out, in, std::size_t(rowBytes)); break;
    case 2:
        for (int x = 0; x < w; ++x)
            out[x] = (in[x >> 2] >> (6 - 2 * (x & 3))) & 3;
        break;
    case 4:
        for (int x = 0; x < w; ++x)
            out[x] = (x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4;
        break;
    case 8: std::memcpy(out, in, std::size_t(w)); break;
    case 24:
        for (int x = 0; x < w; ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
        break;
    default: {
        const int bytes = bpp / 8;
        for (int x = 0; x < w; ++x) {
            const uchar* s = in + qint64(x) * bytes;
            const quint32 v = bytes == 2 ? quint32(ByteOrder::LittleU16(s)) : ByteOrder::LittleU32(s);
            if (c.hasAlpha) {
                reinterpret_cast<QRgb*>(out)[x] = qRgba(c.red.Of(v), c.green.Of(v), c.blue.Of(v), c.alpha.Of(v));
            } else {
                out[3 * x] = c.red.Of(v);
                out[3 * x + 1] = c.green.Of(v);
                out[3 * x + 2] = c.blue.Of(v);
            }
        }
        break;
    }
    }
}

// Uncompressed rows (colour table, plain or bit-field direct colour), from
// the top, read from the stream a row at a time: in file order when the rows
// are stored top-down, from the file's end back when they are stored
// bottom-up (which takes a stream that can seek). Where the file's size is
// known, a file that lacks rows is refused before any row is read; on a
// stream of unknown length, at the first row that ends early.
bool DecodeRows(const Header& h, PictureStream& stream, const QList<QRgb>& colours, PictureSink& sink, QString* reason)
{
    const int bpp = h.bpp;
    const qint64 stride = (h.width * bpp + 31) / 32 * 4;
    const qint64 rowBytes = (h.width * bpp + 7) / 8;
    const qint64 offBits = h.offBits;
    const qint64 n = stream.Size();
    if (n >= 0 && (offBits > n || (n - offBits - rowBytes) < 0 || (n - offBits - rowBytes) / stride < h.height - 1))
        return DecodeFailure::Refuse(reason, DecodeFailure::Damaged());
    if (!h.topDown && !stream.CanSeek())
        return DecodeFailure::Refuse(reason, DecodeFailure::Damaged());
    const DirectChannels channels = DirectChannelsOf(h);
    const int w = int(h.width), hgt = int(h.height);
    // Depths whose file rows are the sink's rows are read straight into them.
    const bool asStored = bpp == 1 || bpp == 8;
    // Rows the head holds are read in place (a whole file's all are); the
    // others into a row of room.
    std::vector<uchar> fileRow;
    try {
        if (!asStored && stream.Size() != stream.Head().size())
            fileRow.resize(std::size_t(rowBytes));
    } catch (const std::bad_alloc&) {
        return DecodeFailure::Refuse(reason, DecodeFailure::OutOfMemory());
    }
    if (!sink.Start(w, hgt, RowFormat(bpp, channels.hasAlpha), colours))
        return DecodeFailure::Refuse(reason, DecodeFailure::OutOfMemory());
    for (int y = 0; y < hgt; ++y) {
        const qint64 rowAt = offBits + (h.topDown ? y : hgt - 1 - y) * stride;
        uchar* out = sink.Row(y);
        if (!stream.Seek(rowAt))
            return DecodeFailure::Refuse(reason, DecodeFailure::Damaged());
        const uchar* in = stream.ReadInPlace(rowBytes);
        if (!in) {
            uchar* into = asStored ? out : fileRow.empty() ? nullptr : fileRow.data();
            if (!into || stream.Read(reinterpret_cast<char*>(into), rowBytes) != rowBytes)
                return DecodeFailure::Refuse(reason, DecodeFailure::Damaged());
            in = into;
        }
        if (in != out)
            ConvertRow(in, out, w, bpp, rowBytes, channels);
        sink.RowDone(y);
    }
    return true;
}

}  // namespace

QSize BmpDecoder::HeaderSize(const QByteArray& data)
{
    const Header h = ReadHeader(data);
    if (!h.ok || h.width <= 0 || h.height <= 0)
        return QSize();
    return QSize(int(h.width), int(h.height));
}

bool BmpDecoder::Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, QString* reason)
{
    const Header h = ReadHeader(data);
    const QString refusal = HeaderRefusal(h, maxPixels);
    if (!refusal.isEmpty())
        return DecodeFailure::Refuse(reason, refusal);
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    const QList<QRgb> colours = ColourTable(h, p, n);
    if (IsRunLength(h))
        return DecodeRunLength(h, p, n, colours, sink, reason);
    PictureStream whole(data);
    return DecodeRows(h, whole, colours, sink, reason);
}

bool BmpDecoder::Streams(const PictureStream& stream, qint64 maxPixels)
{
    // Uncompressed rows whose header and colour table are all in the head,
    // in an order the stream can give: a stream that cannot seek gives
    // top-down rows only.
    const QByteArray& head = stream.Head();
    const Header h = ReadHeader(head);
    if (!h.ok || IsRunLength(h) || !HeaderRefusal(h, maxPixels).isEmpty() || (!h.topDown && !stream.CanSeek()))
        return false;
    if (head.size() < h.tableAt + h.tableCount * h.tableEntry)
        return false;
    // A stream of unknown length is told short by its reads.
    const qint64 size = stream.Size() >= 0 ? stream.Size() : std::numeric_limits<qint64>::max();
    return BmpStructure::HeadVerdict(head, size) != BmpStructure::Verdict::Unknown;
}

bool BmpDecoder::DecodeStream(PictureStream& stream, PictureSink& sink, qint64 maxPixels, QString* reason)
{
    const QByteArray& head = stream.Head();
    // The checks of a whole file's load, in its order: the structure (where
    // the size is known), then the header.
    if (BmpStructure::HeadVerdict(head, stream.Size()) == BmpStructure::Verdict::Short)
        return DecodeFailure::Refuse(reason, DecodeFailure::Damaged());
    const Header h = ReadHeader(head);
    const QString refusal = HeaderRefusal(h, maxPixels);
    if (!refusal.isEmpty())
        return DecodeFailure::Refuse(reason, refusal);
    if (IsRunLength(h))
        return DecodeFailure::Refuse(reason, DecodeFailure::Unsupported());
    const QList<QRgb> colours = ColourTable(h, reinterpret_cast<const uchar*>(head.constData()), head.size());
    return DecodeRows(h, stream, colours, sink, reason);
}
