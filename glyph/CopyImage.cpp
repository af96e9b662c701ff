#include "glyph/CopyImage.h"

#include <QList>
#include <cstdint>
#include <vector>

namespace {

// One source pixel's share of a destination pixel along one axis.
struct Span {
    int first;  // first destination index the source pixel overlaps
    int count;  // number of destination indices it overlaps
};

// Source pixel s covers [s*dst, (s+1)*dst) and destination pixel d covers
// [d*src, (d+1)*src) on a common axis of length src*dst.
std::int64_t Overlap(int s, int d, int src, int dst)
{
    const std::int64_t a0 = std::int64_t(s) * dst, a1 = a0 + dst;
    const std::int64_t b0 = std::int64_t(d) * src, b1 = b0 + src;
    const std::int64_t lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
    return hi > lo ? hi - lo : 0;
}

Span SpanOf(int s, int src, int dst)
{
    const std::int64_t a0 = std::int64_t(s) * dst, a1 = a0 + dst;
    const int first = int(a0 / src);
    const int last = int((a1 - 1) / src);
    return {first, last - first + 1};
}

// Flattens a non-premultiplied colour over white.
inline void Flatten(QRgb p, unsigned& r, unsigned& g, unsigned& b)
{
    const unsigned a = unsigned(qAlpha(p));
    if (a == 255) {
        r = unsigned(qRed(p));
        g = unsigned(qGreen(p));
        b = unsigned(qBlue(p));
        return;
    }
    const unsigned w = 255u * (255u - a);
    r = (unsigned(qRed(p)) * a + w + 127u) / 255u;
    g = (unsigned(qGreen(p)) * a + w + 127u) / 255u;
    b = (unsigned(qBlue(p)) * a + w + 127u) / 255u;
}

// Flattens a premultiplied colour over white: c + (255 - a).
inline void FlattenPremultiplied(QRgb p, unsigned& r, unsigned& g, unsigned& b)
{
    const unsigned t = 255u - unsigned(qAlpha(p));
    auto clamp = [](unsigned v) { return v > 255u ? 255u : v; };
    r = clamp(unsigned(qRed(p)) + t);
    g = clamp(unsigned(qGreen(p)) + t);
    b = clamp(unsigned(qBlue(p)) + t);
}

// Reads source row y as flattened 8-bit RGB triples into out (3 per pixel).
void ReadRow(const QImage& src, int y, std::vector<std::uint8_t>& out)
{
    const int w = src.width();
    out.resize(std::size_t(w) * 3);
    std::uint8_t* o = out.data();
    unsigned r, g, b;
    auto put = [&](unsigned rr, unsigned gg, unsigned bb) {
        *o++ = std::uint8_t(rr);
        *o++ = std::uint8_t(gg);
        *o++ = std::uint8_t(bb);
    };
    switch (src.format()) {
    case QImage::Format_RGB32: {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            put(unsigned(qRed(line[x])), unsigned(qGreen(line[x])), unsigned(qBlue(line[x])));
        return;
    }
    case QImage::Format_ARGB32: {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            Flatten(line[x], r, g, b);
            put(r, g, b);
        }
        return;
    }
    case QImage::Format_ARGB32_Premultiplied: {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            FlattenPremultiplied(line[x], r, g, b);
            put(r, g, b);
        }
        return;
    }
    case QImage::Format_Grayscale8: {
        const uchar* line = src.constScanLine(y);
        for (int x = 0; x < w; ++x)
            put(line[x], line[x], line[x]);
        return;
    }
    case QImage::Format_RGB888: {
        const uchar* line = src.constScanLine(y);
        for (int x = 0; x < w; ++x)
            put(line[3 * x], line[3 * x + 1], line[3 * x + 2]);
        return;
    }
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        const QList<QRgb> table = src.colorTable();
        const uchar* line = src.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            int index;
            if (src.format() == QImage::Format_Indexed8)
                index = line[x];
            else if (src.format() == QImage::Format_Mono)
                index = (line[x >> 3] >> (7 - (x & 7))) & 1;
            else
                index = (line[x >> 3] >> (x & 7)) & 1;
            // A damaged picture may use an index past its table: read as black.
            const QRgb p = index < table.size() ? table[index] : qRgb(0, 0, 0);
            Flatten(p, r, g, b);
            put(r, g, b);
        }
        return;
    }
    default: {
        // Any other format: convert this one row only.
        const QImage row = src.copy(0, y, w, 1).convertToFormat(QImage::Format_ARGB32);
        if (row.isNull()) {
            // Out of memory for one row: read as black, never as white.
            for (int x = 0; x < w; ++x)
                put(0, 0, 0);
            return;
        }
        const auto* line = reinterpret_cast<const QRgb*>(row.constScanLine(0));
        for (int x = 0; x < w; ++x) {
            Flatten(line[x], r, g, b);
            put(r, g, b);
        }
        return;
    }
    }
}

} // namespace

QImage CopyImage(const QImage& source, int cx, int cy)
{
    if (source.isNull() || cx <= 0 || cy <= 0)
        return QImage();
    QImage result(cx, cy, QImage::Format_RGB32);
    if (result.isNull())
        return QImage();

    const int sw = source.width();
    const int sh = source.height();

    // Horizontal spans and weights of every source column, computed once.
    std::vector<Span> xs(static_cast<std::size_t>(sw));
    std::vector<std::int64_t> xw;  // weights, concatenated in span order
    std::vector<std::size_t> xwStart(static_cast<std::size_t>(sw));
    for (int sx = 0; sx < sw; ++sx) {
        xs[sx] = SpanOf(sx, sw, cx);
        xwStart[sx] = xw.size();
        for (int k = 0; k < xs[sx].count; ++k)
            xw.push_back(Overlap(sx, xs[sx].first + k, sw, cx));
    }

    // Channel sums of every destination pixel; the weight of each is sw * sh.
    std::vector<std::uint64_t> acc(std::size_t(cx) * cy * 3, 0);
    std::vector<std::uint64_t> rowAcc(std::size_t(cx) * 3);
    std::vector<std::uint8_t> row;

    for (int sy = 0; sy < sh; ++sy) {
        ReadRow(source, sy, row);
        std::fill(rowAcc.begin(), rowAcc.end(), 0);
        for (int sx = 0; sx < sw; ++sx) {
            const std::uint8_t* p = &row[std::size_t(sx) * 3];
            const Span& s = xs[sx];
            for (int k = 0; k < s.count; ++k) {
                const std::uint64_t w = std::uint64_t(xw[xwStart[sx] + k]);
                std::uint64_t* a = &rowAcc[std::size_t(s.first + k) * 3];
                a[0] += w * p[0];
                a[1] += w * p[1];
                a[2] += w * p[2];
            }
        }
        const Span ys = SpanOf(sy, sh, cy);
        for (int k = 0; k < ys.count; ++k) {
            const int dy = ys.first + k;
            const std::uint64_t w = std::uint64_t(Overlap(sy, dy, sh, cy));
            std::uint64_t* a = &acc[std::size_t(dy) * cx * 3];
            for (std::size_t i = 0; i < rowAcc.size(); ++i)
                a[i] += w * rowAcc[i];
        }
    }

    const std::uint64_t total = std::uint64_t(sw) * std::uint64_t(sh);
    const std::uint64_t full = total * 255u;
    auto channel = [&](std::uint64_t sum) {
        std::uint64_t v = (sum + total / 2) / total;
        // Rounding must not turn a footprint with any ink into exact white.
        if (v >= 255u && sum < full)
            v = 254u;
        return int(v > 255u ? 255u : v);
    };
    for (int dy = 0; dy < cy; ++dy) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(dy));
        const std::uint64_t* a = &acc[std::size_t(dy) * cx * 3];
        for (int dx = 0; dx < cx; ++dx)
            line[dx] = qRgb(channel(a[3 * dx]), channel(a[3 * dx + 1]), channel(a[3 * dx + 2]));
    }
    return result;
}
