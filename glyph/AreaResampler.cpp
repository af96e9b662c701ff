#include "glyph/AreaResampler.h"

#include <QList>
#include <algorithm>
#include <vector>
#include <utility>

namespace {

// Source pixel s covers [s*dst, (s+1)*dst) and destination pixel d covers
// [d*src, (d+1)*src) on a common axis of length src*dst.
std::int64_t Overlap(int s, int d, int src, int dst)
{
    const std::int64_t a0 = std::int64_t(s) * dst, a1 = a0 + dst;
    const std::int64_t b0 = std::int64_t(d) * src, b1 = b0 + src;
    const std::int64_t lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
    return hi > lo ? hi - lo : 0;
}

// The destination pixels source pixel s overlaps: first and count.
std::pair<int, int> SpanOf(int s, int src, int dst)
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

AreaResampler::AreaResampler(int sw, int sh, int cx, int cy)
    : m_sw(sw), m_sh(sh), m_cx(cx), m_cy(cy)
{
    if (sw <= 0 || sh <= 0 || cx <= 0 || cy <= 0)
        return;
    // The source pixels of every destination column, computed once:
    // whole ones as a run, partial ones with their overlap. The sums come
    // out exactly as if every pixel were weighted by its overlap.
    std::vector<std::vector<Edge>> edges(static_cast<std::size_t>(cx));
    m_columns.assign(std::size_t(cx), Column{0, 0, 0, 0});
    std::vector<bool> started(static_cast<std::size_t>(cx), false);
    for (int sx = 0; sx < sw; ++sx) {
        const auto [first, count] = SpanOf(sx, sw, cx);
        for (int k = 0; k < count; ++k) {
            const int dx = first + k;
            const std::uint64_t w = std::uint64_t(Overlap(sx, dx, sw, cx));
            Column& c = m_columns[std::size_t(dx)];
            if (w == std::uint64_t(cx)) {
                if (!started[std::size_t(dx)]) {
                    c.interiorBegin = sx;
                    started[std::size_t(dx)] = true;
                }
                c.interiorEnd = sx + 1;
            } else if (w > 0) {
                edges[std::size_t(dx)].push_back({sx, w});
            }
        }
    }
    for (int dx = 0; dx < cx; ++dx) {
        Column& c = m_columns[std::size_t(dx)];
        c.edgeBegin = m_edges.size();
        m_edges.insert(m_edges.end(), edges[std::size_t(dx)].begin(), edges[std::size_t(dx)].end());
        c.edgeEnd = m_edges.size();
    }
    m_acc.assign(std::size_t(cx) * cy * 3, 0);
    m_rowAcc.resize(std::size_t(cx) * 3);
    m_valid = true;
}

template <class T>
void AreaResampler::SumAcross(const T* px)
{
    for (int dx = 0; dx < m_cx; ++dx) {
        const Column& c = m_columns[std::size_t(dx)];
        std::uint64_t r = 0, g = 0, b = 0;
        for (int sx = c.interiorBegin; sx < c.interiorEnd; ++sx) {
            const T* p = px + std::size_t(sx) * 3;
            r += p[0];
            g += p[1];
            b += p[2];
        }
        r *= std::uint64_t(m_cx);
        g *= std::uint64_t(m_cx);
        b *= std::uint64_t(m_cx);
        for (std::size_t e = c.edgeBegin; e < c.edgeEnd; ++e) {
            const T* p = px + std::size_t(m_edges[e].sx) * 3;
            const std::uint64_t w = m_edges[e].weight;
            r += w * p[0];
            g += w * p[1];
            b += w * p[2];
        }
        std::uint64_t* a = &m_rowAcc[std::size_t(dx) * 3];
        a[0] = r;
        a[1] = g;
        a[2] = b;
    }
}

void AreaResampler::FlushPending()
{
    if (m_pendingRow < 0)
        return;
    // Every pending row had the full weight of a source row inside its
    // destination row (m_cy); the sums are integers, so adding the rows
    // first gives exactly what adding them one by one gives.
    SumAcross(m_pendingSums.data());
    std::uint64_t* a = &m_acc[std::size_t(m_pendingRow) * m_cx * 3];
    for (std::size_t i = 0; i < m_rowAcc.size(); ++i)
        a[i] += std::uint64_t(m_cy) * m_rowAcc[i];
    std::fill(m_pendingSums.begin(), m_pendingSums.end(), 0);
    m_pendingRow = -1;
}

void AreaResampler::AddRow(const QImage& row, int y)
{
    if (!m_valid || m_nextRow >= m_sh)
        return;
    const int sy = m_nextRow++;
    // Rows already in 8-bit RGB triples are read where they are.
    const std::uint8_t* px;
    if (row.format() == QImage::Format_RGB888) {
        px = row.constScanLine(y);
    } else {
        ReadRow(row, y, m_row);
        px = m_row.data();
    }
    const auto [first, count] = SpanOf(sy, m_sh, m_cy);
    if (count == 1 && std::uint64_t(Overlap(sy, first, m_sh, m_cy)) == std::uint64_t(m_cy)) {
        // Wholly inside destination row first: only its column sums grow.
        if (m_pendingRow != first) {
            FlushPending();
            m_pendingSums.assign(std::size_t(m_sw) * 3, 0);
            m_pendingRow = first;
        }
        std::uint64_t* sums = m_pendingSums.data();
        const std::size_t n = std::size_t(m_sw) * 3;
        for (std::size_t i = 0; i < n; ++i)
            sums[i] += px[i];
    } else {
        SumAcross(px);
        for (int k = 0; k < count; ++k) {
            const int dy = first + k;
            const std::uint64_t w = std::uint64_t(Overlap(sy, dy, m_sh, m_cy));
            std::uint64_t* a = &m_acc[std::size_t(dy) * m_cx * 3];
            for (std::size_t i = 0; i < m_rowAcc.size(); ++i)
                a[i] += w * m_rowAcc[i];
        }
    }
    if (m_nextRow == m_sh)
        FlushPending();
}

QImage AreaResampler::Result() const
{
    if (!m_valid || m_nextRow < m_sh)
        return QImage();
    QImage result(m_cx, m_cy, QImage::Format_RGB32);
    if (result.isNull())
        return QImage();
    const std::uint64_t total = std::uint64_t(m_sw) * std::uint64_t(m_sh);
    const std::uint64_t full = total * 255u;
    auto channel = [&](std::uint64_t sum) {
        std::uint64_t v = (sum + total / 2) / total;
        // Rounding must not turn a footprint with any ink into exact white.
        if (v >= 255u && sum < full)
            v = 254u;
        return int(v > 255u ? 255u : v);
    };
    for (int dy = 0; dy < m_cy; ++dy) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(dy));
        const std::uint64_t* a = &m_acc[std::size_t(dy) * m_cx * 3];
        for (int dx = 0; dx < m_cx; ++dx)
            line[dx] = qRgb(channel(a[3 * dx]), channel(a[3 * dx + 1]), channel(a[3 * dx + 2]));
    }
    return result;
}
