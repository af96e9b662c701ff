#include "picture/pnm/PnmDecoder.h"

#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureSink.h"
#include "picture/core/PictureStream.h"

#include <QList>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Numbers past this read as it: far past any size or sample allowed.
constexpr qint64 kNumberCap = 100'000'000'000'000'000;

struct Cursor {
    const uchar* p;
    qint64 size;
    qint64 at = 0;

    bool AtEnd() const { return at >= size; }
    static bool IsSpace(uchar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
    // Skips white space and comments; false at the end of the data.
    bool SkipSpace()
    {
        while (at < size) {
            const uchar c = p[at];
            if (IsSpace(c)) {
                ++at;
            } else if (c == '#') {
                while (at < size && p[at] != '\n' && p[at] != '\r')
                    ++at;
            } else {
                return true;
            }
        }
        return false;
    }
    // A decimal number after white space and comments, capped at kNumberCap
    // (a larger one reads as kNumberCap); -1 when there is no number.
    // digits, when given, receives the number as written, without leading
    // zeros.
    qint64 Number(QByteArray* digits = nullptr)
    {
        if (!SkipSpace() || p[at] < '0' || p[at] > '9')
            return -1;
        const qint64 from = at;
        qint64 v = 0;
        while (at < size && p[at] >= '0' && p[at] <= '9') {
            if (v <= kNumberCap)
                v = v * 10 + (p[at] - '0');
            if (v > kNumberCap)
                v = kNumberCap + 1;
            ++at;
        }
        if (digits) {
            qint64 first = from;
            while (first + 1 < at && p[first] == '0')
                ++first;
            *digits = QByteArray(reinterpret_cast<const char*>(p + first), at - first);
        }
        return v > kNumberCap ? kNumberCap : v;
    }
};

struct Header {
    int kind = 0;  // 1 to 6, from the magic number
    qint64 width = -1, height = -1;
    // The sizes as the header writes them, for a refusal that names them.
    QByteArray widthDigits, heightDigits;
    qint64 maxval = 1;
    qint64 rasterAt = 0;  // where the raster begins
    bool ok = false;  // every field read and in range
};

Header ReadHeader(const QByteArray& data)
{
    Header h;
    if (data.size() < 3 || data[0] != 'P' || data[1] < '1' || data[1] > '6')
        return h;
    h.kind = data[1] - '0';
    Cursor c{reinterpret_cast<const uchar*>(data.constData()), data.size(), 2};
    if (!Cursor::IsSpace(c.p[2]) && c.p[2] != '#')
        return h;
    h.width = c.Number(&h.widthDigits);
    h.height = c.Number(&h.heightDigits);
    if (h.width < 0 || h.height < 0)
        return h;
    const bool bitmap = h.kind == 1 || h.kind == 4;
    if (!bitmap) {
        h.maxval = c.Number();
        if (h.maxval < 1 || h.maxval > 65535)
            return h;
    }
    // The raw formats' raster starts after exactly one white space byte
    // after the last number. A comment may stand right after the number:
    // it runs to the end of its line, and that line end is the one byte.
    if (h.kind >= 4) {
        if (!c.AtEnd() && c.p[c.at] == '#') {
            while (!c.AtEnd() && c.p[c.at] != '\n' && c.p[c.at] != '\r')
                ++c.at;
        }
        if (c.AtEnd() || !Cursor::IsSpace(c.p[c.at]))
            return h;
        ++c.at;
    }
    h.rasterAt = c.at;
    h.ok = true;
    return h;
}

// Rounds a sample from 0..maxval to 0..255.
std::vector<uchar> ScaleTable(qint64 maxval)
{
    std::vector<uchar> table(std::size_t(maxval) + 1);
    for (qint64 v = 0; v <= maxval; ++v)
        table[std::size_t(v)] = uchar((v * 255 + maxval / 2) / maxval);
    return table;
}

// Why the header rules the picture out, in DecodeFailure's words; empty
// when it is decoded. A size past the limit is named as the header writes
// it.
QString HeaderRefusal(const Header& h, qint64 maxPixels)
{
    if (!h.ok || h.width == 0 || h.height == 0)
        return DecodeFailure::Damaged();
    if (h.width > maxPixels || h.height > maxPixels || h.width * h.height > maxPixels)
        return DecodeFailure::TooLarge(QString::fromLatin1(h.widthDigits), QString::fromLatin1(h.heightDigits),
                                       maxPixels);
    return QString();
}

// The sink's pixels: PBM as Format_Mono (1 is black), PGM as
// Format_Grayscale8, PPM as Format_RGB888.
bool StartSink(const Header& h, PictureSink& sink)
{
    const bool bitmap = h.kind == 1 || h.kind == 4;
    QList<QRgb> colours;
    QImage::Format format = QImage::Format_Grayscale8;
    if (bitmap) {
        format = QImage::Format_Mono;
        colours = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    } else if (h.kind == 3 || h.kind == 6) {
        format = QImage::Format_RGB888;
    }
    return sink.Start(int(h.width), int(h.height), format, colours);
}

// The raw kinds' rows (P4, P5, P6), read from the stream a row at a time.
// Where the file's size is known, a raster that is not all there is refused
// before any row is handed on; on a stream of unknown length, at the first
// row that ends early.
bool DecodeRaw(const Header& h, PictureStream& stream, PictureSink& sink, QString* reason)
{
    auto fail = [&](const QString& why) { return DecodeFailure::Refuse(reason, why); };
    const int w = int(h.width), hgt = int(h.height);
    const bool bitmap = h.kind == 4;
    const qint64 samplesPerRow = qint64(w) * (h.kind == 6 ? 3 : 1);
    const qint64 sampleBytes = h.maxval > 255 ? 2 : 1;
    const qint64 rawRow = bitmap ? (qint64(w) + 7) / 8 : samplesPerRow * sampleBytes;
    if (stream.Size() >= 0 && (stream.Size() - h.rasterAt) / rawRow < hgt)
        return fail(DecodeFailure::Damaged());
    // Rows the head or the read-ahead holds are read in place; the others
    // into the sink's own row where a file row is as long (a bitmap, a
    // byte a sample: its samples are then scaled where they are), or into
    // a row of room.
    const bool inSinkRow = bitmap || sampleBytes == 1;
    std::vector<uchar> in;
    std::vector<uchar> scale;
    try {
        if (!inSinkRow && stream.Size() != stream.Head().size())
            in.resize(std::size_t(rawRow));
        if (!bitmap)
            scale = ScaleTable(h.maxval);
    } catch (const std::bad_alloc&) {
        return fail(DecodeFailure::OutOfMemory());
    }
    if (!StartSink(h, sink))
        return fail(DecodeFailure::OutOfMemory());
    if (!stream.Seek(h.rasterAt))
        return fail(DecodeFailure::Damaged());
    for (int y = 0; y < hgt; ++y) {
        uchar* row = sink.Row(y);
        const uchar* raw = stream.ReadInPlace(rawRow);
        if (!raw) {
            uchar* into = inSinkRow ? row : in.empty() ? nullptr : in.data();
            if (!into || stream.Read(reinterpret_cast<char*>(into), rawRow) != rawRow)
                return fail(DecodeFailure::Damaged());
            raw = into;
        }
        if (bitmap && raw != row)
            std::memcpy(row, raw, std::size_t(rawRow));
        if (!bitmap) {
            for (qint64 i = 0; i < samplesPerRow; ++i) {
                const qint64 v = sampleBytes == 2 ? (qint64(raw[2 * i]) << 8 | raw[2 * i + 1]) : raw[i];
                if (v > h.maxval)
                    return fail(DecodeFailure::Damaged());
                row[i] = scale[std::size_t(v)];
            }
        }
        sink.RowDone(y);
    }
    return true;
}

// The plain kinds' text rows (P1, P2, P3), from the bytes of the whole file.
bool DecodePlain(const Header& h, const QByteArray& data, PictureSink& sink, QString* reason)
{
    auto fail = [&](const QString& why) { return DecodeFailure::Refuse(reason, why); };
    const int w = int(h.width), hgt = int(h.height);
    const bool bitmap = h.kind == 1;
    const qint64 samplesPerRow = qint64(w) * (h.kind == 3 ? 3 : 1);
    const std::vector<uchar> scale = bitmap ? std::vector<uchar>() : ScaleTable(h.maxval);
    if (!StartSink(h, sink))
        return fail(DecodeFailure::OutOfMemory());
    Cursor c{reinterpret_cast<const uchar*>(data.constData()), data.size(), h.rasterAt};
    for (int y = 0; y < hgt; ++y) {
        uchar* row = sink.Row(y);
        if (bitmap) {
            // One character a pixel, '0' or '1'; white space and comments
            // may stand between them or not.
            std::memset(row, 0, std::size_t((qint64(w) + 7) / 8));
            for (int x = 0; x < w; ++x) {
                if (!c.SkipSpace())
                    return fail(DecodeFailure::Damaged());
                const uchar ch = c.p[c.at++];
                if (ch == '1')
                    row[x >> 3] |= uchar(0x80 >> (x & 7));
                else if (ch != '0')
                    return fail(DecodeFailure::Damaged());
            }
        } else {
            for (qint64 i = 0; i < samplesPerRow; ++i) {
                const qint64 v = c.Number();
                if (v < 0 || v > h.maxval)
                    return fail(DecodeFailure::Damaged());
                row[i] = scale[std::size_t(v)];
            }
        }
        sink.RowDone(y);
    }
    return true;
}

}  // namespace

QSize PnmDecoder::HeaderSize(const QByteArray& data)
{
    const Header h = ReadHeader(data);
    // A size past what an int holds cannot be told as a QSize: the decoder
    // refuses it with its numbers as written.
    if (h.width <= 0 || h.height <= 0 || h.width > INT_MAX || h.height > INT_MAX)
        return QSize();
    return QSize(int(h.width), int(h.height));
}

bool PnmDecoder::Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, QString* reason)
{
    const Header h = ReadHeader(data);
    const QString refusal = HeaderRefusal(h, maxPixels);
    if (!refusal.isEmpty())
        return DecodeFailure::Refuse(reason, refusal);
    if (h.kind <= 3)
        return DecodePlain(h, data, sink, reason);
    PictureStream whole(data);
    return DecodeRaw(h, whole, sink, reason);
}

bool PnmDecoder::Streams(const PictureStream& stream)
{
    // A raw raster whose whole header is in the head: the header of a raw
    // kind that reads ends in its one white space byte, so no number of it
    // was cut off by the head's end.
    const Header h = ReadHeader(stream.Head());
    return h.ok && h.kind >= 4 && h.rasterAt <= stream.Head().size();
}

bool PnmDecoder::DecodeStream(PictureStream& stream, PictureSink& sink, qint64 maxPixels, QString* reason)
{
    const Header h = ReadHeader(stream.Head());
    const QString refusal = HeaderRefusal(h, maxPixels);
    if (!refusal.isEmpty())
        return DecodeFailure::Refuse(reason, refusal);
    if (h.kind <= 3)
        return DecodeFailure::Refuse(reason, DecodeFailure::Unsupported());
    return DecodeRaw(h, stream, sink, reason);
}
