/*
 * Spreads packed rows through a table built once per object. The constructor works out the output
 * bytes for each of the 256 packed byte values; Unpack then picks the code for the stored depth,
 * which copies whole bytes' entries and finishes with a partial last byte. At 4 bits, SSSE3 takes
 * as many 16-byte blocks as fit before the table does the rest.
 */
#include "picture/png/PackedRows.h"

#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELTRIN_PACKED_SSSE3 1
#endif

namespace {

#if defined(VELTRIN_PACKED_SSSE3)
bool HasSsse3()
{
    // The static keeps the answer, so the processor is not asked again for each row.
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// 4-bit rows, 16 packed bytes (32 pixels) at a time: each byte's two
// nibbles, high first, looked up in the 16 values with a byte shuffle.
// The bytes done; the caller does the rest.
__attribute__((target("ssse3"))) int UnpackNibblesSsse3(const uchar* in, uchar* out, int bytes, const uchar* values)
{
    const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // The shift works on 16-bit lanes, so bits of the neighbouring byte slide in; the mask
        // drops them, and keeps each shuffle index within 0 to 15.
        const __m128i high = _mm_shuffle_epi8(table, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
        const __m128i low = _mm_shuffle_epi8(table, _mm_and_si128(v, nibble));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(high, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(high, low));
    }
    return i;
}
#endif

}  // namespace

PackedRows::PackedRows(int depth, const std::array<uchar, 16>& values) : m_depth(depth), m_values(values)
{
    const int perByte = 8 / depth, mask = (1 << depth) - 1;
    // At depth 2, byte 0xB1 (10 11 00 01) is shifted by 6, 4, 2 and 0, giving values[2],
    // values[3], values[0], values[1].
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < perByte; ++i)
            m_table[std::size_t(b)][std::size_t(i)] = values[std::size_t((b >> (8 - depth * (i + 1))) & mask)];
}

template <int Depth> void PackedRows::UnpackAt(const uchar* in, uchar* out, int width) const
{
    constexpr int perByte = 8 / Depth;
    // At 2 bits, a width of 10 makes 2 whole bytes and 2 pixels over.
    const int whole = width / perByte;
    int i = 0;
#if defined(VELTRIN_PACKED_SSSE3)
    if (Depth == 4 && HasSsse3()) {
        i = UnpackNibblesSsse3(in, out, whole, m_values.data());
        out += std::size_t(i) * perByte;
    }
#endif
    for (; i < whole; ++i, out += perByte)
        std::memcpy(out, m_table[in[i]].data(), perByte);
    // The last byte's pixels, when the row ends inside it.
    if (const int rest = width - whole * perByte)
        std::memcpy(out, m_table[in[whole]].data(), std::size_t(rest));
}

void PackedRows::Unpack(const uchar* in, uchar* out, int width) const
{
    switch (m_depth) {
    case 1: return UnpackAt<1>(in, out, width);
    case 2: return UnpackAt<2>(in, out, width);
    default: return UnpackAt<4>(in, out, width);
    }
}
