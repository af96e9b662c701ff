/*
 * Turns the bytes of a Windows bitmap into rows handed to a PictureSink, top row first. ReadHeader
 * reduces the header variants to one Header record, from which both HeaderSize and Decode start.
 * Decode refuses what it cannot read, builds the colour table and takes one of two paths:
 * run-length data goes through RunLength twice, first to check and index it, then to fill one band
 * at a time, while other pixels are read row by row from their file offsets. All checks on the
 * data come before sink.Start; after it, rows are fetched, filled and closed with RowDone in
 * ascending order.
 */
#include "glyph/BmpDecoder.h"

#include "glyph/ByteOrder.h"
#include "glyph/DecodeFailure.h"
#include "glyph/PictureSink.h"

#include <QList>

#include <algorithm>
#include <cstring>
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
    // Entries the header claims, at most 1 << bpp; stays 0 above 8 bits a pixel, where no table is
    // read.
    qint64 tableCount = 0;
};

// Fills a Header from the file's first bytes. Each early return leaves ok false, which callers
// treat as damage; an unread compression only clears supported, so that Decode can give a
// different reason for it.
Header ReadHeader(const QByteArray& data)
{
    Header h;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    // 18 bytes cover the 14-byte file header and the 4-byte info header size read just below.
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
        // A 16-byte header ends at offset 30, just where the compression field would start, so its
        // pixels are taken as uncompressed.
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
    // A negative height marks rows stored from the top. The field has 64 bits, so even the lowest
    // 32-bit value can be negated.
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    qint64 tableAt = 14 + qint64(size);
    const bool fields = h.compression == kBitfields || h.compression == kAlphaBitfields;
    if (fields && size != 16 && size != 64) {
        // Plain bit fields have an alpha mask only if the header is long enough to contain one,
        // from 56 bytes on; otherwise masks[3] stays 0 and the picture is opaque.
        const int count = h.compression == kAlphaBitfields ? 4 : (size >= 56 ? 4 : 3);
        // The masks follow a 40-byte header and are part of a longer one.
        const qint64 at = 54;
        if (n < at + 4 * count)
            return h;
        for (int i = 0; i < count; ++i)
            h.masks[i] = ByteOrder::LittleU32(p + at + 4 * i);
        // After a 40-byte header the masks push the colour table back, by 12 bytes for three masks
        // or 16 for four. Longer headers already count them in their size.
        if (size == 40)
            tableAt += 4 * count;
    }
    if (h.bpp <= 8 && h.bpp > 0) {
        // A count of 0, or one beyond what the depth can index, means a full table: at 4 bits, 0
        // and 300 both give 16 entries, while 10 gives 10.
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

    // Finds the mask's lowest set bit and the channel's largest value. A zero mask must return
    // early, since the search for a set bit would not end; max then stays 0 and Of gives 0.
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
        // Scales to 0..255, rounding to nearest. With mask 0x7C00, shift is 10 and max 31, so a
        // channel value of 16 becomes (4080 + 15) / 31 = 132.
        return uchar((v * 255 + max / 2) / max);
    }
};

// Where a band of run-length rows begins in the stream.
struct Checkpoint {
    qint64 at = -1;  // -1: no row of the band is reached, the band is blank
    qint64 x = 0;
    qint64 y = 0;
};

// Runs run-length data from `state` on: each pixel with row y in [yBegin,
// yEnd) goes to put(x, y, index); stops at the end of the bitmap, when a row
// at or past yEnd is reached, or at damage (false). onRow(newY, state) is
// told of every change of row.
template <class Put, class OnRow>
bool RunLength(const uchar* p, qint64 n, Checkpoint state, qint64 width, qint64 height, bool fourBit, qint64 yEnd,
               Put put, OnRow onRow)
{
    qint64 at = state.at, x = state.x, y = state.y;
    // Each step needs a whole byte pair. Running out of data before an end code or yEnd leaves the
    // loop and counts as damage.
    while (at + 2 <= n) {
        const int count = p[at];
        const int code = p[at + 1];
        at += 2;
        if (count > 0) {
            // This check, like the one for literal pixels below, keeps every put inside the
            // picture, so callers can write to their buffers without checking again.
            if (y >= height || x + count > width)
                return false;
            for (int i = 0; i < count; ++i) {
                // A 4-bit run alternates the two halves of its byte, high half first: count 5 with
                // code 0x12 gives 1, 2, 1, 2, 1.
                const int index = fourBit ? ((i & 1) ? code & 0x0F : code >> 4) : code;
                put(x + i, y, index);
            }
            x += count;
            continue;
        }
        switch (code) {
        case 0:
            x = 0;
            ++y;
            // Reaching yEnd is a success, so a stream that completes its last row passes here even
            // without an end-of-bitmap code.
            if (y >= yEnd)
                return true;
            onRow(Checkpoint{at, x, y});
            break;
        case 1: return true;
        case 2:
            if (at + 2 > n)
                return false;
            x += p[at];
            // Only a move that changes the row is reported through onRow. It keeps its x, so a
            // checkpoint may begin in the middle of a row.
            if (p[at + 1] > 0) {
                y += p[at + 1];
                at += 2;
                if (x > width || y > height)
                    return false;
                if (y >= yEnd)
                    return true;
                onRow(Checkpoint{at, x, y});
            } else {
                at += 2;
                if (x > width)
                    return false;
            }
            break;
        default: {
            // Literal pixels are padded to an even number of bytes: five 4-bit pixels take 3 bytes
            // and one of padding.
            qint64 bytes = fourBit ? (code + 1) / 2 : code;
            bytes += bytes & 1;
            if (y >= height || x + code > width || at + bytes > n)
                return false;
            for (int i = 0; i < code; ++i) {
                const int index = fourBit ? ((i & 1) ? p[at + i / 2] & 0x0F : p[at + i / 2] >> 4) : p[at + i];
                put(x + i, y, index);
            }
            x += code;
            at += bytes;
            break;
        }
        }
    }
    return false;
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
    auto fail = [&](const QString& why) { return DecodeFailure::Refuse(reason, why); };
    const Header h = ReadHeader(data);
    if (!h.ok || h.width <= 0 || h.height <= 0)
        return fail(DecodeFailure::Damaged());
    if (!h.supported)
        return fail(DecodeFailure::Unsupported());
    // Both factors fit in 32 bits, so the 64-bit product cannot overflow. Refusing here comes
    // before any memory is taken for pixels.
    if (h.width * h.height > maxPixels)
        return fail(DecodeFailure::TooLarge(h.width, h.height, maxPixels));
    const int bpp = h.bpp;
    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    if (rle && !((h.compression == kRle8 && bpp == 8) || (h.compression == kRle4 && bpp == 4)))
        return fail(DecodeFailure::Damaged());
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail(DecodeFailure::Damaged());
    const bool fields = h.compression == kBitfields || h.compression == kAlphaBitfields;
    if (fields && bpp != 16 && bpp != 32)
        return fail(DecodeFailure::Damaged());

    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    const int w = int(h.width), hgt = int(h.height);

    // The colour table, filled up with black to the depth's full count so
    // that every index has a colour.
    QList<QRgb> colours;
    if (bpp <= 8) {
        const qint64 full = qint64(1) << bpp;
        for (qint64 i = 0; i < full; ++i) {
            // Entries are stored blue, green, red, with an unused fourth byte in the 4-byte form.
            // Entries cut off by the end of the data become black too.
            const qint64 at = h.tableAt + i * h.tableEntry;
            if (i < h.tableCount && at + 3 <= n)
                colours.append(qRgb(p[at + 2], p[at + 1], p[at]));
            else
                colours.append(qRgb(0, 0, 0));
        }
    }

    if (rle) {
        // Rows in bands of up to 4 MB; the stream is walked once for the
        // state at which each band is first reached.
        const qint64 bandRows = std::clamp<qint64>((4 << 20) / h.width, 1, h.height);
        // Rounded up so that a shorter last band is counted: 1000 by 10000 pixels gives bands of
        // 4194 rows, and 3 of them, the last with 1612 rows.
        const qint64 bands = (h.height + bandRows - 1) / bandRows;
        std::vector<Checkpoint> starts;
        std::vector<uchar> band;
        try {
            starts.resize(std::size_t(bands));
            band.resize(std::size_t(bandRows * h.width));
        } catch (const std::bad_alloc&) {
            return fail(DecodeFailure::OutOfMemory());
        }
        // Pixel data starts no earlier than the end of the colour table, even if the header's
        // offset points before it.
        const qint64 at0 = std::max(qint64(h.offBits), h.tableAt + qint64(h.tableCount) * h.tableEntry);
        const bool fourBit = bpp == 4;
        starts[0] = Checkpoint{at0, 0, 0};
        qint64 lastBand = 0;
        const bool walked = RunLength(
            p, n, starts[0], h.width, h.height, fourBit, h.height, [](qint64, qint64, int) {},
            [&](const Checkpoint& c) {
                const qint64 b = c.y / bandRows;
                // Only the first row reached in a band is recorded. Bands that a move jumps over
                // keep at = -1 and come out blank.
                if (b != lastBand && b < bands) {
                    starts[std::size_t(b)] = c;
                    lastBand = b;
                }
            });
        if (!walked)
            return fail(DecodeFailure::Damaged());
        if (!sink.Start(w, hgt, QImage::Format_Indexed8, colours))
            return fail(DecodeFailure::OutOfMemory());
        int py = 0;
        for (qint64 k = 0; k < bands; ++k) {
            // Bands in the order their rows are shown: from the top.
            const qint64 b = h.topDown ? k : bands - 1 - k;
            const qint64 y0 = b * bandRows, y1 = std::min(h.height, y0 + bandRows);
            // The buffer is reused, and pixels the stream skips are never written, so without this
            // they would show the previous band's pixels instead of index 0.
            std::fill(band.begin(), band.end(), uchar(0));
            const Checkpoint start = starts[std::size_t(b)];
            if (start.at >= 0) {
                uchar* out = band.data();
                // The result can be ignored because the first walk has already accepted this same
                // stream.
                RunLength(
                    p, n, start, h.width, h.height, fourBit, y1,
                    [&](qint64 x, qint64 y, int index) { out[(y - y0) * h.width + x] = uchar(index); },
                    [](const Checkpoint&) {});
            }
            for (qint64 r = 0; r < y1 - y0; ++r) {
                // Stream row 0 is the bottom row unless topDown is set, so a band is normally
                // handed out from its last row to its first.
                const qint64 sy = h.topDown ? y0 + r : y1 - 1 - r;
                std::memcpy(sink.Row(py), band.data() + (sy - y0) * h.width, std::size_t(h.width));
                sink.RowDone(py);
                ++py;
            }
        }
        return true;
    }

    // Rows are padded to 4 bytes: 5 pixels of 24 bits have rowBytes 15 and stride 16.
    const qint64 stride = (h.width * bpp + 31) / 32 * 4;
    const qint64 rowBytes = (h.width * bpp + 7) / 8;
    const qint64 offBits = h.offBits;
    // The last row needs only rowBytes, the ones before it a full stride. Dividing the room left
    // avoids a product of height and stride that could overflow.
    if (offBits > n || (n - offBits - rowBytes) < 0 || (n - offBits - rowBytes) / stride < h.height - 1)
        return fail(DecodeFailure::Damaged());

    quint32 masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    // Without bit fields, 16-bit pixels hold five bits a channel, and the top byte of 32-bit
    // pixels is not taken as alpha.
    if (!fields) {
        masks[3] = 0;
        if (bpp == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    const bool hasAlpha = (bpp == 16 || bpp == 32) && masks[3] != 0;

    QImage::Format format = QImage::Format_RGB888;
    if (bpp == 1)
        format = QImage::Format_Mono;
    else if (bpp <= 8)
        format = QImage::Format_Indexed8;
    else if (hasAlpha)
        format = QImage::Format_ARGB32;
    if (!sink.Start(w, hgt, format, colours))
        return fail(DecodeFailure::OutOfMemory());
    for (int y = 0; y < hgt; ++y) {
        const qint64 fileRow = h.topDown ? y : hgt - 1 - y;
        const uchar* in = p + offBits + fileRow * stride;
        uchar* out = sink.Row(y);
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
                // The file stores blue first, Format_RGB888 red first, so the outer bytes change
                // places.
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
                if (hasAlpha) {
                    reinterpret_cast<QRgb*>(out)[x] = qRgba(red.Of(v), green.Of(v), blue.Of(v), alpha.Of(v));
                } else {
                    out[3 * x] = red.Of(v);
                    out[3 * x + 1] = green.Of(v);
                    out[3 * x + 2] = blue.Of(v);
                }
            }
            break;
        }
        }
        sink.RowDone(y);
    }
    return true;
}
