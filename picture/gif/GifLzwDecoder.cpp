/*
 * Turns an LZW code stream into pixels on demand, keeping its place between calls. Read asks
 * NextCode for one code at a time, has Unpack lay its string out backwards in m_string, and hands
 * the pixels out from the back. While the table has room, each code after the first one since a
 * clear adds an entry: the previous string plus the current string's first pixel.
 */
#include "picture/gif/GifLzwDecoder.h"

// m_next is computed from m_clear, which must stay declared before it. A size of 9 gives clear
// code 512, end code 513, first free code 514 and codes of 10 bits.
GifLzwDecoder::GifLzwDecoder(const QByteArray& data, qsizetype at, int minCodeSize)
    : m_p(reinterpret_cast<const uchar*>(data.constData())),
      m_n(data.size()),
      m_at(at),
      m_minCodeSize(minCodeSize),
      m_clear(1 << minCodeSize),
      m_next(m_clear + 2),
      m_width(minCodeSize + 1)
{
}

int GifLzwDecoder::NextCode()
{
    while (m_bitCount < m_width) {
        if (m_byte >= m_blockEnd) {
            // The next sub-block; a zero length, or the end of the data,
            // ends the stream.
            if (m_ended || m_at >= m_n || m_p[m_at] == 0) {
                m_ended = true;
                return -1;
            }
            m_byte = m_at + 1;
            m_blockEnd = qMin(m_n, m_at + 1 + m_p[m_at]);
            m_at += 1 + m_p[m_at];
            continue;
        }
        m_bits |= std::uint32_t(m_p[m_byte++]) << m_bitCount;
        m_bitCount += 8;
    }
    const int code = int(m_bits & ((1u << m_width) - 1));
    m_bits >>= m_width;
    m_bitCount -= m_width;
    return code;
}

void GifLzwDecoder::Unpack(int code)
{
    int n = 0;
    while (code >= m_clear) {
        m_string[std::size_t(n++)] = m_suffix[std::size_t(code)];
        code = m_prefix[std::size_t(code)];
    }
    m_string[std::size_t(n++)] = std::uint8_t(code);
    m_stringLeft = n;
}

bool GifLzwDecoder::Read(std::uint8_t* out, qint64 n)
{
    qint64 done = 0;
    for (;;) {
        while (m_stringLeft > 0 && done < n)
            out[done++] = m_string[std::size_t(--m_stringLeft)];
        if (done == n)
            return true;
        const int code = NextCode();
        if (code < 0 || code == m_clear + 1)
            return false;
        if (code == m_clear) {
            m_next = m_clear + 2;
            m_width = m_minCodeSize + 1;
            m_previous = -1;
            continue;
        }
        // Codes from 256 to just below m_clear have no pixel; cut to a byte they would come out as
        // a wrong colour.
        if (code < m_clear && code > 255)
            return false;
        if (m_previous < 0) {
            if (code > m_clear)
                return false;
            Unpack(code);
            m_previous = code;
            continue;
        }
        std::uint8_t first = 0;
        if (code < m_next) {
            Unpack(code);
            first = m_string[std::size_t(m_stringLeft - 1)];
        } else if (code == m_next && m_next < kMaxCodes) {
            // The string of the previous code and its own first pixel.
            Unpack(m_previous);
            first = m_string[std::size_t(m_stringLeft - 1)];
            // Room for one more: a string is at most kMaxCodes - 1 long.
            for (int i = m_stringLeft; i > 0; --i)
                m_string[std::size_t(i)] = m_string[std::size_t(i - 1)];
            // For a previous string A B, m_string holds B A; shifted up with A in front, it reads
            // back as A B A.
            m_string[0] = first;
            ++m_stringLeft;
        } else {
            return false;
        }
        if (m_next < kMaxCodes) {
            m_prefix[std::size_t(m_next)] = std::uint16_t(m_previous);
            m_suffix[std::size_t(m_next)] = first;
            ++m_next;
            // With codes of 10 bits, m_next reaching 1024 makes the next code 11 bits wide.
            if (m_next >= 1 << m_width && m_width < 12)
                ++m_width;
        }
        m_previous = code;
    }
}
