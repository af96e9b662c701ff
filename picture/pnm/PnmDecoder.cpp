#include "picture/pnm/PnmDecoder.h"

#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureSink.h"

#include <QList>

#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr qint64 kNumberCap = qint64(INT_MAX);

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
    qint64 Number()
    {
        if (!SkipSpace() || p[at] < '0' || p[at] > '9')
            return -1;
        qint64 v = 0;
        while (at < size && p[at] >= '0' && p[at] <= '9') {
            v = v * 10 + (p[at] - '0');
            if (v > kNumberCap)
                v = kNumberCap + 1;
            ++at;
        }
        return v > kNumberCap ? kNumberCap : v;
    }
};

struct Header {
    int kind = 0;  // 1 to 6, from the magic number
    qint64 width = -1, height = -1;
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
    h.width = c.Number();
    h.height = c.Number();
    if (h.width < 0 || h.height < 0)
        return h;
    const bool bitmap = h.kind == 1 || h.kind == 4;
    if (!bitmap) {
        h.maxval = c.Number();
        if (h.maxval < 1 || h.maxval > 65535)
            return h;
    }
    // The raw formats' raster starts after exactly one white space byte.
    if (h.kind >= 4) {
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

}  // namespace

QSize PnmDecoder::HeaderSize(const QByteArray& data)
{
    const Header h = ReadHeader(data);
    if (h.width <= 0 || h.height <= 0)
        return QSize();
    return QSize(int(h.width), int(h.height));
}

bool PnmDecoder::Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, QString* reason)
{
    auto fail = [&](const QString& why) { return DecodeFailure::Refuse(reason, why); };
    const Header h = ReadHeader(data);
    if (!h.ok || h.width == 0 || h.height == 0)
        return fail(DecodeFailure::Damaged());
    if (h.width >= kNumberCap || h.height >= kNumberCap || h.width * h.height > maxPixels)
        return fail(DecodeFailure::TooLarge(h.width, h.height, maxPixels));
    const int w = int(h.width), hgt = int(h.height);
    const int kind = h.kind;
    const bool bitmap = kind == 1 || kind == 4;
    const int channels = kind == 3 || kind == 6 ? 3 : 1;
    const qint64 samplesPerRow = qint64(w) * channels;

    // A raw raster must be all there before any row is handed on.
    const qint64 sampleBytes = h.maxval > 255 ? 2 : 1;
    const qint64 rawRow = bitmap ? (qint64(w) + 7) / 8 : samplesPerRow * sampleBytes;
    if (kind >= 4 && (qint64(data.size()) - h.rasterAt) / rawRow < hgt)
        return fail(DecodeFailure::Damaged());

    QList<QRgb> colours;
    QImage::Format format = QImage::Format_Grayscale8;
    if (bitmap) {
        format = QImage::Format_Mono;
        colours = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    } else if (channels == 3) {
        format = QImage::Format_RGB888;
    }
    const std::vector<uchar> scale = bitmap ? std::vector<uchar>() : ScaleTable(h.maxval);
    if (!sink.Start(w, hgt, format, colours))
        return fail(DecodeFailure::OutOfMemory());

    Cursor c{reinterpret_cast<const uchar*>(data.constData()), data.size(), h.rasterAt};
    const uchar* raw = c.p + h.rasterAt;
    for (int y = 0; y < hgt; ++y) {
        uchar* row = sink.Row(y);
        if (kind == 4) {
            std::memcpy(row, raw + qint64(y) * rawRow, std::size_t(rawRow));
        } else if (kind >= 5) {
            const uchar* in = raw + qint64(y) * rawRow;
            for (qint64 i = 0; i < samplesPerRow; ++i) {
                const qint64 v = sampleBytes == 2 ? (qint64(in[2 * i]) << 8 | in[2 * i + 1]) : in[i];
                if (v > h.maxval)
                    return fail(DecodeFailure::Damaged());
                row[i] = scale[std::size_t(v)];
            }
        } else if (kind == 1) {
            // One character a pixel, '0' or '1'; white space and comments
            // may stand between them or not.
            std::memset(row, 0, std::size_t(rawRow));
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
