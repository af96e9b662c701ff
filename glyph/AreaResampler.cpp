#include "glyph/AreaResampler.h"

#include "picture/core/OverWhite.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELTRIN_X86_DISPATCH 1
#endif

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

// Flattens a non-premultiplied colour over white (picture/core/OverWhite.h).
inline void Flatten(QRgb p, unsigned& r, unsigned& g, unsigned& b)
{
    const unsigned a = unsigned(qAlpha(p));
    r = OverWhite::Channel(unsigned(qRed(p)), a);
    g = OverWhite::Channel(unsigned(qGreen(p)), a);
    b = OverWhite::Channel(unsigned(qBlue(p)), a);
}

// Flattens a premultiplied colour over white: c + (255 - a).
inline void FlattenPremultiplied(QRgb p, unsigned& r, unsigned& g, unsigned& b)
{
    const unsigned a = unsigned(qAlpha(p));
    r = OverWhite::Premultiplied(unsigned(qRed(p)), a);
    g = OverWhite::Premultiplied(unsigned(qGreen(p)), a);
    b = OverWhite::Premultiplied(unsigned(qBlue(p)), a);
}

// The widest run of rows whose bytes 16-bit sums hold: 257 * 255 = 65535.
constexpr int kNarrowRows = 257;
// The most rows summed in one pass over the column sums.
constexpr int kRowsAtOnce = 8;

// sums[i] += px[i] for n bytes, one at a time; the sums wrap at 65536 and
// the caller spills them before they could.
void AddBytesPlain(std::uint16_t* sums, const std::uint8_t* px, std::size_t n, std::size_t i = 0)
{
    for (; i < n; ++i)
        sums[i] = std::uint16_t(sums[i] + px[i]);
}

#if defined(__SSE2__)
// 16 bytes at a time with SSE2, which every x86-64 processor has.
void AddBytesSse2(std::uint16_t* sums, const std::uint8_t* px, std::size_t n)
{
    std::size_t i = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        __m128i* s = reinterpret_cast<__m128i*>(sums + i);
        _mm_storeu_si128(s, _mm_add_epi16(_mm_loadu_si128(s), _mm_unpacklo_epi8(v, zero)));
        _mm_storeu_si128(s + 1, _mm_add_epi16(_mm_loadu_si128(s + 1), _mm_unpackhi_epi8(v, zero)));
    }
    AddBytesPlain(sums, px, n, i);
}
#endif

#if defined(VELTRIN_X86_DISPATCH)
// 32 bytes at a time with AVX2, where the processor has it.
__attribute__((target("avx2"))) void AddBytesAvx2(std::uint16_t* sums, const std::uint8_t* px, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i lo = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i)));
        const __m256i hi = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i + 16)));
        __m256i* s = reinterpret_cast<__m256i*>(sums + i);
        _mm256_storeu_si256(s, _mm256_add_epi16(_mm256_loadu_si256(s), lo));
        _mm256_storeu_si256(s + 1, _mm256_add_epi16(_mm256_loadu_si256(s + 1), hi));
    }
    AddBytesPlain(sums, px, n, i);
}

// sums[i] += rows[0][i] + ... + rows[K - 1][i] for n bytes, 32 at a time:
// the sums are read and written once for K rows.
template <int K>
__attribute__((target("avx2"))) void AddRowsAvx2(std::uint16_t* sums, const std::uint8_t* const* rows, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i lo = _mm256_setzero_si256(), hi = _mm256_setzero_si256();
        for (int k = 0; k < K; ++k) {
            lo = _mm256_add_epi16(lo,
                                  _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i))));
            hi = _mm256_add_epi16(hi, _mm256_cvtepu8_epi16(
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i + 16))));
        }
        __m256i* s = reinterpret_cast<__m256i*>(sums + i);
        _mm256_storeu_si256(s, _mm256_add_epi16(_mm256_loadu_si256(s), lo));
        _mm256_storeu_si256(s + 1, _mm256_add_epi16(_mm256_loadu_si256(s + 1), hi));
    }
    for (int k = 0; k < K; ++k)
        AddBytesPlain(sums, rows[k], n, i);
}

// out[i] = lut[in[i]] for a table of 16 entries, indices of 16 and more
// reading 0 (black, past any table that fits in 16 entries): 16 at a time
// with SSSE3's byte shuffle.
__attribute__((target("ssse3"))) void LookUp16Ssse3(const std::uint8_t* in, std::uint8_t* out, std::size_t n,
                                                    const std::uint8_t* lut)
{
    const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lut));
    const __m128i fifteen = _mm_set1_epi8(15);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i inTable = _mm_cmpeq_epi8(_mm_min_epu8(index, fifteen), index);
        const __m128i v = _mm_and_si128(_mm_shuffle_epi8(table, index), inTable);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    }
    for (; i < n; ++i)
        out[i] = in[i] < 16 ? lut[in[i]] : 0;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool HasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

// sums[i] += px[i] for n bytes, with the widest vectors the processor has.
void AddBytes(std::uint16_t* sums, const std::uint8_t* px, std::size_t n)
{
#if defined(VELTRIN_X86_DISPATCH)
    if (HasAvx2())
        return AddBytesAvx2(sums, px, n);
#endif
#if defined(__SSE2__)
    AddBytesSse2(sums, px, n);
#else
    AddBytesPlain(sums, px, n);
#endif
}

// The same for count rows (at most kRowsAtOnce) at once.
void AddRowsOfBytes(std::uint16_t* sums, const std::uint8_t* const* rows, int count, std::size_t n)
{
#if defined(VELTRIN_X86_DISPATCH)
    if (HasAvx2()) {
        switch (count) {
        case 2: return AddRowsAvx2<2>(sums, rows, n);
        case 3: return AddRowsAvx2<3>(sums, rows, n);
        case 4: return AddRowsAvx2<4>(sums, rows, n);
        case 5: return AddRowsAvx2<5>(sums, rows, n);
        case 6: return AddRowsAvx2<6>(sums, rows, n);
        case 7: return AddRowsAvx2<7>(sums, rows, n);
        case 8: return AddRowsAvx2<8>(sums, rows, n);
        default: break;
        }
    }
#endif
    for (int k = 0; k < count; ++k)
        AddBytes(sums, rows[k], n);
}

#if defined(__SSE2__)
// Entry m, for the 12 bits of "byte is 255" of four pixels of three bytes:
// bit x set when all three of pixel x's are.
struct WhiteOfFour {
    std::uint8_t bits[4096];
    constexpr WhiteOfFour() : bits{}
    {
        for (int m = 0; m < 4096; ++m)
            for (int x = 0; x < 4; ++x)
                if (((m >> (3 * x)) & 7) == 7)
                    bits[m] |= std::uint8_t(1u << x);
    }
};
constexpr WhiteOfFour kWhiteOfFour;

// Bit x set where pixel x of 16 (a byte or three bytes each) is exact
// white: the bytes compared with 255 16 at a time.
unsigned WhiteOf16(const std::uint8_t* px, int channels)
{
    const __m128i white = _mm_set1_epi8(char(0xFF));
    auto whiteBytes = [&](int at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + at));
        return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, white))));
    };
    if (channels == 1)
        return unsigned(whiteBytes(0));
    const std::uint64_t bytes = whiteBytes(0) | whiteBytes(16) << 16 | whiteBytes(32) << 32;
    unsigned bits = 0;
    for (int k = 0; k < 4; ++k)
        bits |= unsigned(kWhiteOfFour.bits[(bytes >> (12 * k)) & 0xFFFu]) << (4 * k);
    return bits;
}
#endif

// out[x] = grey[in[x]] for w indices; grey has 256 entries, those past a
// table of at most 16 colours 0 when small is true.
void LookUpGrey(const std::uint8_t* in, std::uint8_t* out, int w, const std::uint8_t* grey, bool small)
{
#if defined(VELTRIN_X86_DISPATCH)
    if (small && HasSsse3())
        return LookUp16Ssse3(in, out, std::size_t(w), grey);
#else
    (void)small;
#endif
    for (int x = 0; x < w; ++x)
        out[x] = grey[in[x]];
}

}  // namespace

AreaResampler::AreaResampler(int sw, int sh, int cx, int cy) : m_sw(sw), m_sh(sh), m_cx(cx), m_cy(cy)
{
    if (sw <= 0 || sh <= 0 || cx <= 0 || cy <= 0)
        return;
    if (sw == cx && sh == cy) {
        m_identity = true;
        m_identityResult = QImage(cx, cy, QImage::Format_RGB32);
        m_valid = !m_identityResult.isNull();
        return;
    }
    // The source pixels of every destination column, computed once:
    // whole ones as a run, partial ones with their overlap. The sums come
    // out exactly as if every pixel were weighted by its overlap.
    // Destination column dx covers [dx*sw, (dx+1)*sw) of the common axis,
    // so it touches source pixels a0 / cx to ceil(a1 / cx) - 1, and only
    // the first and the last of them can cover it in part: worked out per
    // column, a wide picture costs nothing per source pixel here.
    m_columns.assign(std::size_t(cx), Column{0, 0, 0, 0, 0, 0});
    for (int dx = 0; dx < cx; ++dx) {
        Column& c = m_columns[std::size_t(dx)];
        const std::int64_t a0 = std::int64_t(dx) * sw, a1 = a0 + sw;
        const int first = int(a0 / cx), end = int((a1 + cx - 1) / cx);
        c.first = first;
        c.end = end;
        c.edgeBegin = m_edges.size();
        int interiorBegin = first, interiorEnd = end;
        const std::uint64_t head = std::uint64_t(Overlap(first, dx, sw, cx));
        if (head != std::uint64_t(cx)) {
            m_edges.push_back({first, head});
            interiorBegin = first + 1;
        }
        if (end - 1 >= interiorBegin) {
            const std::uint64_t tail = std::uint64_t(Overlap(end - 1, dx, sw, cx));
            if (tail != std::uint64_t(cx)) {
                m_edges.push_back({end - 1, tail});
                interiorEnd = end - 1;
            }
        }
        if (interiorEnd > interiorBegin) {
            c.interiorBegin = interiorBegin;
            c.interiorEnd = interiorEnd;
        }
        c.edgeEnd = m_edges.size();
    }
    m_acc.assign(std::size_t(cx) * cy * 3, 0);
    m_rowAcc.resize(std::size_t(cx) * 3);
    m_wide = sw > kWideRow;
    m_valid = true;
}

void AreaResampler::UsePalette(const QImage& src)
{
    // The table is shared by every row of a picture. An image keeps its
    // cache key while nothing changes it (setting a colour table changes
    // the key), so the rows of one image cost one comparison each; another
    // image with the same table is compared by the table's data.
    const qint64 key = src.cacheKey();
    if (m_lutReady && key == m_tableKey)
        return;
    const QList<QRgb> table = src.colorTable();
    m_tableKey = key;
    if (m_lutReady && table == m_table)
        return;
    m_table = table;
    m_lutGrey = true;
    for (int i = 0; i < 256; ++i) {
        unsigned r = 0, g = 0, b = 0;
        // A damaged picture may use an index past its table: read as black.
        if (i < table.size())
            Flatten(table[i], r, g, b);
        m_lut[std::size_t(i) * 3] = std::uint8_t(r);
        m_lut[std::size_t(i) * 3 + 1] = std::uint8_t(g);
        m_lut[std::size_t(i) * 3 + 2] = std::uint8_t(b);
        m_greyLut[std::size_t(i)] = std::uint8_t(r);
        if (r != g || g != b)
            m_lutGrey = false;
    }
    m_lutReady = true;
}

bool AreaResampler::ReadsLines(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB888:
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return true;
    default: return false;
    }
}

bool AreaResampler::InPlace(QImage::Format format)
{
    return format == QImage::Format_RGB888 || format == QImage::Format_Grayscale8;
}

bool AreaResampler::Indexed(QImage::Format format)
{
    return format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
}

AreaResampler::RowBytes AreaResampler::ReadRow(const QImage& src, int y, int x0, int x1)
{
    const QImage::Format format = src.format();
    if (ReadsLines(format)) {
        if (Indexed(format))
            UsePalette(src);
        return ReadLine(src.constScanLine(y), format, x0, x1);
    }
    // Any other format: convert these pixels of this one row only.
    const int w = x1 - x0;
    m_row.resize(std::size_t(w) * 3);
    const QImage row = src.copy(x0, y, w, 1).convertToFormat(QImage::Format_ARGB32);
    if (row.isNull()) {
        // Out of memory for one row: read as black, never as white.
        std::fill(m_row.begin(), m_row.end(), std::uint8_t(0));
        return {m_row.data(), 3, x0};
    }
    const auto* line = reinterpret_cast<const QRgb*>(row.constScanLine(0));
    std::uint8_t* o = m_row.data();
    for (int x = 0; x < w; ++x, o += 3) {
        unsigned r, g, b;
        Flatten(line[x], r, g, b);
        o[0] = std::uint8_t(r);
        o[1] = std::uint8_t(g);
        o[2] = std::uint8_t(b);
    }
    return {m_row.data(), 3, x0};
}

AreaResampler::RowBytes AreaResampler::ReadLine(const uchar* bits, QImage::Format format, int x0, int x1)
{
    const int w = x1 - x0;
    if (format == QImage::Format_RGB888)
        return {bits + std::size_t(x0) * 3, 3, x0};
    if (format == QImage::Format_Grayscale8)
        return {bits + x0, 1, x0};
    m_row.resize(std::size_t(w) * 3);
    std::uint8_t* o = m_row.data();
    switch (format) {
    case QImage::Format_RGB32: {
        const auto* line = reinterpret_cast<const QRgb*>(bits) + x0;
        for (int x = 0; x < w; ++x, o += 3) {
            o[0] = std::uint8_t(qRed(line[x]));
            o[1] = std::uint8_t(qGreen(line[x]));
            o[2] = std::uint8_t(qBlue(line[x]));
        }
        return {m_row.data(), 3, x0};
    }
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: {
        const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
        const auto* line = reinterpret_cast<const QRgb*>(bits) + x0;
        for (int x = 0; x < w; ++x, o += 3) {
            unsigned r, g, b;
            if (premultiplied)
                FlattenPremultiplied(line[x], r, g, b);
            else
                Flatten(line[x], r, g, b);
            o[0] = std::uint8_t(r);
            o[1] = std::uint8_t(g);
            o[2] = std::uint8_t(b);
        }
        return {m_row.data(), 3, x0};
    }
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        // The palette was taken by UsePalette.
        const uchar* line = bits;
        if (format == QImage::Format_Indexed8) {
            line += x0;
            if (m_lutGrey) {
                LookUpGrey(line, o, w, m_greyLut.data(), m_table.size() <= 16);
                return {m_row.data(), 1, x0};
            }
            for (int x = 0; x < w; ++x, o += 3)
                std::memcpy(o, &m_lut[std::size_t(line[x]) * 3], 3);
            return {m_row.data(), 3, x0};
        }
        // One bit a pixel, the first pixel in the high bit (Mono) or the low
        // bit (MonoLSB) of its byte.
        const bool msbFirst = format == QImage::Format_Mono;
        auto bitAt = [&](int x) { return unsigned(line[x >> 3] >> (msbFirst ? 7 - (x & 7) : (x & 7))) & 1u; };
        if (m_lutGrey) {
            for (int x = 0; x < w; ++x)
                o[x] = m_greyLut[bitAt(x0 + x)];
            return {m_row.data(), 1, x0};
        }
        for (int x = 0; x < w; ++x, o += 3)
            std::memcpy(o, &m_lut[std::size_t(bitAt(x0 + x)) * 3], 3);
        return {m_row.data(), 3, x0};
    }
    default:
        // ReadsLines(format) holds: not reached.
        std::fill(m_row.begin(), m_row.end(), std::uint8_t(0));
        return {m_row.data(), 3, x0};
    }
}

template <class T, int N> void AreaResampler::SumColumns(const T* px, int x0, int dx0, int dx1)
{
    for (int dx = dx0; dx < dx1; ++dx) {
        const Column& c = m_columns[std::size_t(dx)];
        std::uint64_t s[N] = {};
        for (int sx = c.interiorBegin; sx < c.interiorEnd; ++sx) {
            const T* p = px + std::size_t(sx - x0) * N;
            for (int k = 0; k < N; ++k)
                s[k] += p[k];
        }
        for (int k = 0; k < N; ++k)
            s[k] *= std::uint64_t(m_cx);
        for (std::size_t e = c.edgeBegin; e < c.edgeEnd; ++e) {
            const T* p = px + std::size_t(m_edges[e].sx - x0) * N;
            const std::uint64_t w = m_edges[e].weight;
            for (int k = 0; k < N; ++k)
                s[k] += w * p[k];
        }
        std::uint64_t* a = &m_rowAcc[std::size_t(dx) * 3];
        for (int k = 0; k < 3; ++k)
            a[k] = s[N == 1 ? 0 : k];
    }
}

void AreaResampler::SumRow(const QImage& src, int y)
{
    const QImage::Format format = src.format();
    const bool inPlace = InPlace(format);
    if (!m_wide || inPlace) {
        const RowBytes bytes = ReadRow(src, y);
        if (bytes.channels == 1)
            SumAcross<std::uint8_t, 1>(bytes.px);
        else
            SumAcross<std::uint8_t, 3>(bytes.px);
        return;
    }
    // A wide row that has to be converted: one destination column's source
    // pixels at a time.
    for (int dx = 0; dx < m_cx; ++dx) {
        const Column& c = m_columns[std::size_t(dx)];
        const RowBytes bytes = ReadRow(src, y, c.first, c.end);
        if (bytes.channels == 1)
            SumColumns<std::uint8_t, 1>(bytes.px, bytes.x0, dx, dx + 1);
        else
            SumColumns<std::uint8_t, 3>(bytes.px, bytes.x0, dx, dx + 1);
    }
}

void AreaResampler::AddPending(RowBytes row)
{
    if (row.channels == 1) {
        if (m_narrowGreyRows == kNarrowRows)
            SpillNarrow();
        m_narrowGrey.resize(std::size_t(m_sw));
        AddBytes(m_narrowGrey.data(), row.px, std::size_t(m_sw));
        ++m_narrowGreyRows;
    } else {
        if (m_narrowRgbRows == kNarrowRows)
            SpillNarrow();
        m_narrowRgb.resize(std::size_t(m_sw) * 3);
        AddBytes(m_narrowRgb.data(), row.px, std::size_t(m_sw) * 3);
        ++m_narrowRgbRows;
    }
}

void AreaResampler::SpillNarrow()
{
    m_pendingSums.resize(std::size_t(m_sw) * 3);
    std::uint64_t* wide = m_pendingSums.data();
    if (m_narrowRgbRows > 0) {
        const std::size_t n = std::size_t(m_sw) * 3;
        for (std::size_t i = 0; i < n; ++i)
            wide[i] += m_narrowRgb[i];
        std::fill(m_narrowRgb.begin(), m_narrowRgb.end(), std::uint16_t(0));
        m_narrowRgbRows = 0;
    }
    if (m_narrowGreyRows > 0) {
        // A grey level is the same in all three channels.
        for (std::size_t i = 0; i < std::size_t(m_sw); ++i) {
            wide[3 * i] += m_narrowGrey[i];
            wide[3 * i + 1] += m_narrowGrey[i];
            wide[3 * i + 2] += m_narrowGrey[i];
        }
        std::fill(m_narrowGrey.begin(), m_narrowGrey.end(), std::uint16_t(0));
        m_narrowGreyRows = 0;
    }
}

void AreaResampler::FlushPending()
{
    if (m_pendingRow < 0)
        return;
    SpillNarrow();
    // Every pending row had the full weight of a source row inside its
    // destination row (m_cy); the sums are integers, so adding the rows
    // first gives exactly what adding them one by one gives.
    SumAcross<std::uint64_t, 3>(m_pendingSums.data());
    std::uint64_t* a = &m_acc[std::size_t(m_pendingRow) * m_cx * 3];
    for (std::size_t i = 0; i < m_rowAcc.size(); ++i)
        a[i] += std::uint64_t(m_cy) * m_rowAcc[i];
    std::fill(m_pendingSums.begin(), m_pendingSums.end(), 0);
    m_pendingRow = -1;
}

bool AreaResampler::WhollyInside(int sy, int& dy) const
{
    const auto [first, count] = SpanOf(sy, m_sh, m_cy);
    dy = first;
    return count == 1 && std::uint64_t(Overlap(sy, first, m_sh, m_cy)) == std::uint64_t(m_cy);
}

template <class Add> void AreaResampler::Guarded(Add add)
{
    try {
        add();
    } catch (const std::bad_alloc&) {
        m_valid = false;
        m_outOfMemory = true;
    }
}

void AreaResampler::AddRows(const QImage& rows, int first, int count)
{
    Guarded([&] { AddRowRuns(rows, first, count); });
}

void AreaResampler::AddRow(const QImage& row, int y)
{
    Guarded([&] { AddOneRow(row, y); });
}

void AreaResampler::AddRowRuns(const QImage& rows, int first, int count)
{
    const QImage::Format format = rows.format();
    const bool inPlace = InPlace(format);
    const int channels = format == QImage::Format_RGB888 ? 3 : 1;
    int i = 0;
    while (i < count) {
        int dy = -1;
        if (!m_valid || m_identity || m_wide || m_nextRow >= m_sh || !WhollyInside(m_nextRow, dy)) {
            AddOneRow(rows, first + i);
            ++i;
            continue;
        }
        // The rows from here that lie wholly inside destination row dy:
        // rows sy with (sy + 1) * cy <= (dy + 1) * sh. They only add to the
        // column sums, with no row's span worked out again.
        const int lastInside = int((std::int64_t(dy) + 1) * m_sh / m_cy) - 1;
        const int run = std::min(count - i, lastInside - m_nextRow + 1);
        if (m_pendingRow != dy) {
            FlushPending();
            m_pendingRow = dy;
        }
        if (inPlace) {
            // Read where they are, summed up to kRowsAtOnce rows in one
            // pass, so the column sums are read and written once for them.
            int& narrowRows = channels == 1 ? m_narrowGreyRows : m_narrowRgbRows;
            std::vector<std::uint16_t>& narrow = channels == 1 ? m_narrowGrey : m_narrowRgb;
            const std::size_t n = std::size_t(m_sw) * std::size_t(channels);
            narrow.resize(n);
            for (int k = 0; k < run;) {
                const int step = std::min(kRowsAtOnce, run - k);
                if (narrowRows + step > kNarrowRows)
                    SpillNarrow();
                const std::uint8_t* px[kRowsAtOnce];
                for (int j = 0; j < step; ++j)
                    px[j] = rows.constScanLine(first + i + k + j);
                AddRowsOfBytes(narrow.data(), px, step, n);
                narrowRows += step;
                k += step;
            }
        } else if (ReadsLines(format)) {
            // The image's layout and palette taken once for the run, not
            // once a row: a tall picture's rows are a few pixels each.
            if (Indexed(format))
                UsePalette(rows);
            const uchar* bits = rows.constBits();
            const qsizetype bytesPerLine = rows.bytesPerLine();
            for (int k = 0; k < run; ++k)
                AddPending(ReadLine(bits + qsizetype(first + i + k) * bytesPerLine, format, 0, m_sw));
        } else {
            for (int k = 0; k < run; ++k)
                AddPending(ReadRow(rows, first + i + k));
        }
        m_nextRow += run;
        i += run;
        if (m_nextRow == m_sh)
            FlushPending();
    }
}

void AreaResampler::AddRowAt(const QImage& row, int y, int sy)
{
    Guarded([&] {
        if (m_valid && sy >= 0 && sy < m_sh && m_nextRow < m_sh)
            AddSourceRow(row, y, sy);
    });
}

void AreaResampler::AddOneRow(const QImage& row, int y)
{
    if (!m_valid || m_nextRow >= m_sh)
        return;
    AddSourceRow(row, y, m_nextRow);
}

void AreaResampler::AddSourceRow(const QImage& row, int y, int sy)
{
    ++m_nextRow;
    if (m_identity) {
        const RowBytes bytes = ReadRow(row, y);
        auto* line = reinterpret_cast<QRgb*>(m_identityResult.scanLine(sy));
        const std::uint8_t* p = bytes.px;
        if (bytes.channels == 1) {
            for (int x = 0; x < m_sw; ++x)
                line[x] = qRgb(p[x], p[x], p[x]);
        } else {
            for (int x = 0; x < m_sw; ++x)
                line[x] = qRgb(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
        }
        return;
    }
    const auto [first, count] = SpanOf(sy, m_sh, m_cy);
    if (!m_wide && count == 1 && std::uint64_t(Overlap(sy, first, m_sh, m_cy)) == std::uint64_t(m_cy)) {
        // Wholly inside destination row first: only its column sums grow.
        // (A wide row is spread across at once instead: its column sums
        // would take 30 bytes a pixel.)
        if (m_pendingRow != first) {
            FlushPending();
            m_pendingRow = first;
        }
        AddPending(ReadRow(row, y));
    } else {
        SumRow(row, y);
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

bool AreaResampler::ExactCellMasks(const QImage& picture, int x0, int y0, std::uint16_t* masks)
{
    const QImage::Format format = picture.format();
    if (!m_valid || !m_identity || m_sw > 16 || !ReadsLines(format) || x0 < 0 || y0 < 0 || x0 > picture.width() - m_sw
        || y0 > picture.height() - m_sh)
        return false;
    if (Indexed(format))
        UsePalette(picture);
    for (int y = 0; y < m_sh; ++y) {
        // The pixels as the identity copy takes them (over white, through
        // the palette), a bit for each that is not exact white.
        const RowBytes row = ReadLine(picture.constScanLine(y0 + y), format, x0, x0 + m_sw);
        const std::uint8_t* p = row.px;
        unsigned mask = 0;
#if defined(__SSE2__)
        if (m_sw == 16) {
            masks[y] = std::uint16_t(~WhiteOf16(p, row.channels));
            continue;
        }
#endif
        if (row.channels == 1) {
            for (int x = 0; x < m_sw; ++x)
                mask |= unsigned(p[x] != 255u) << x;
        } else {
            for (int x = 0; x < m_sw; ++x, p += 3)
                mask |= unsigned((p[0] & p[1] & p[2]) != 255u) << x;
        }
        masks[y] = std::uint16_t(mask);
    }
    return true;
}

QImage AreaResampler::Result() const
{
    if (!m_valid || m_nextRow < m_sh)
        return QImage();
    if (m_identity)
        return m_identityResult;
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
