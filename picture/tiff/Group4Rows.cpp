/*
 * Turns Group 4 fax data back into rows of bits by replaying each code against the row decoded
 * before it. Start points the reader at a strip and whitens the reference row. NextRow then looks
 * up one mode code after another, finds the matching colour changes in the reference row, paints
 * runs into the coding row and finally swaps the two. Codes are recognised by indexing tables with
 * the next bits, which Peek loads into a 64-bit window and Skip consumes. Rows must be asked for
 * in order, and a failed row leaves the reader in the middle of it.
 */
#include "picture/tiff/Group4Rows.h"

#include <array>
#include <cstring>

namespace {

// The run-length codes of the fax coding, as bit strings: the terminating
// codes of runs 0 to 63, the make-up codes of 64 to 1728 (steps of 64) for
// each colour, and the make-up codes of 1792 to 2560 both colours share.
const char* const kWhiteTerminating[64] = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100",
};
const char* const kWhiteMakeUp[27] = {
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",  "01100101",  "01101000",
    "01100111",  "011001100", "011001101", "011010010", "011010011", "011010100", "011010101", "011010110", "011010111",
    "011011000", "011011001", "011011010", "011011011", "010011000", "010011001", "010011010", "011000",    "010011011",
};
const char* const kBlackTerminating[64] = {
    "0000110111",   "010",          "11",           "10",           "011",          "0011",         "0010",
    "00011",        "000101",       "000100",       "0000100",      "0000101",      "0000111",      "00000100",
    "00000111",     "000011000",    "0000010111",   "0000011000",   "0000001000",   "00001100111",  "00001101000",
    "00001101100",  "00000110111",  "00000101000",  "00000010111",  "00000011000",  "000011001010", "000011001011",
    "000011001100", "000011001101", "000001101000", "000001101001", "000001101010", "000001101011", "000011010010",
    "000011010011", "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111", "000001100100",
    "000001100101", "000001010010", "000001010011", "000000100100", "000000110111", "000000111000", "000000100111",
    "000000101000", "000001011000", "000001011001", "000000101011", "000000101100", "000001011010", "000001100110",
    "000001100111",
};
const char* const kBlackMakeUp[27] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",  "000000110100",
    "000000110101",  "0000001101100", "0000001101101", "0000001001010", "0000001001011", "0000001001100",
    "0000001001101", "0000001110010", "0000001110011", "0000001110100", "0000001110101", "0000001110110",
    "0000001110111", "0000001010010", "0000001010011", "0000001010100", "0000001010101", "0000001011010",
    "0000001011011", "0000001100100", "0000001100101",
};
const char* const kSharedMakeUp[13] = {
    "00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011", "000000010100", "000000010101",
    "000000010110", "000000010111", "000000011100", "000000011101", "000000011110", "000000011111",
};

// Run codes are at most 13 bits: each colour's table maps the next 13
// bits to the run of the code they start with and its length (0: none).
constexpr int kRunBits = 13;
struct RunCode {
    quint16 run = 0;
    quint8 length = 0;
};
using RunTable = std::array<RunCode, 1 << kRunBits>;

// Writes the code into every slot whose top bits equal it, so that one lookup finds it whatever
// bits follow. The black code 11 for a run of 2 has prefix 3 and length 2, so it fills the 2048
// slots from 3 << 11 = 6144 to 8191.
void Add(RunTable& table, const char* code, int run)
{
    const int length = int(std::strlen(code));
    quint32 prefix = 0;
    for (int i = 0; i < length; ++i)
        prefix = prefix << 1 | quint32(code[i] == '1');
    const quint32 first = prefix << (kRunBits - length), count = quint32(1) << (kRunBits - length);
    for (quint32 k = 0; k < count; ++k)
        table[first + k] = RunCode{quint16(run), quint8(length)};
}

RunTable MakeRunTable(const char* const* terminating, const char* const* makeUp)
{
    // Slots that no code claims keep length 0, which Run takes as damage.
    RunTable table{};
    for (int i = 0; i < 64; ++i)
        Add(table, terminating[i], i);
    for (int i = 0; i < 27; ++i)
        Add(table, makeUp[i], 64 * (i + 1));
    for (int i = 0; i < 13; ++i)
        Add(table, kSharedMakeUp[i], 1792 + 64 * i);
    return table;
}

const RunTable& RunTableOf(int colour)
{
    static const RunTable white = MakeRunTable(kWhiteTerminating, kWhiteMakeUp);
    static const RunTable black = MakeRunTable(kBlackTerminating, kBlackMakeUp);
    return colour ? black : white;
}

// The two-dimensional modes, by their codes of at most 7 bits.
enum Mode : quint8 { kNone, kPass, kHorizontal, kVertical };
struct ModeCode {
    Mode mode = kNone;
    qint8 offset = 0;  // a1 - b1 of a vertical mode
    quint8 length = 0;
};
constexpr int kModeBits = 7;
using ModeTable = std::array<ModeCode, 1 << kModeBits>;

const ModeTable& Modes()
{
    // Filled as in Add, with 7-bit slots: 011 has prefix 3 and length 3, so it takes slots 48 to
    // 63. Slots 0 and 1 match no code and stay kNone, which ends the row in NextRow.
    static const ModeTable table = [] {
        ModeTable t{};
        const struct {
            const char* code;
            Mode mode;
            int offset;
        } codes[] = {{"1", kVertical, 0},       {"011", kVertical, 1},     {"010", kVertical, -1},
                     {"001", kHorizontal, 0},   {"0001", kPass, 0},        {"000011", kVertical, 2},
                     {"000010", kVertical, -2}, {"0000011", kVertical, 3}, {"0000010", kVertical, -3}};
        for (const auto& c : codes) {
            const int length = int(std::strlen(c.code));
            quint32 prefix = 0;
            for (int i = 0; i < length; ++i)
                prefix = prefix << 1 | quint32(c.code[i] == '1');
            const quint32 first = prefix << (kModeBits - length), count = quint32(1) << (kModeBits - length);
            for (quint32 k = 0; k < count; ++k)
                t[first + k] = ModeCode{c.mode, qint8(c.offset), quint8(length)};
        }
        return t;
    }();
    return table;
}

// Each byte with its bits in the other order.
const std::array<uchar, 256>& Reversed()
{
    static const std::array<uchar, 256> table = [] {
        std::array<uchar, 256> t{};
        for (int i = 0; i < 256; ++i) {
            int r = 0;
            // Bit b moves to bit 7 - b: 0x16 becomes 0x68.
            for (int b = 0; b < 8; ++b)
                r |= ((i >> b) & 1) << (7 - b);
            t[std::size_t(i)] = uchar(r);
        }
        return t;
    }();
    return table;
}

}  // namespace

// A width of 100 takes (100 + 63) / 64 = 2 words, plus one more. m_coding takes its size from
// m_reference, so m_reference must stay declared first.
Group4Rows::Group4Rows(qint64 width)
    : m_width(width), m_reference(std::size_t((width + 63) / 64) + 1, 0), m_coding(m_reference.size(), 0)
{
}

void Group4Rows::Start(const uchar* data, qint64 size, bool lowBitFirst)
{
    m_data = data;
    m_size = size;
    m_lowBitFirst = lowBitFirst;
    m_at = 0;
    m_bits = 0;
    m_count = 0;
    m_past = 0;
    // The coding row needs no clearing: the fills of NextRow follow on from each other from pixel
    // 0 to the width and overwrite the old bits.
    std::fill(m_reference.begin(), m_reference.end(), 0);
}

// Tops the window up bytewise until it holds at least 57 bits, then returns the highest n. n must
// be at least 1, since a shift by 64 is undefined.
quint32 Group4Rows::Peek(int n)
{
    while (m_count <= 56) {
        std::uint64_t byte = 0;
        if (m_at < m_size) {
            byte = m_lowBitFirst ? Reversed()[m_data[m_at]] : m_data[m_at];
        } else {
            // Padding counts in m_past and m_count alike, so m_past > m_count means that padding
            // has been consumed. With 40 padding bits among 64 loaded, 24 may be skipped; one more
            // leaves 39 and shows the end.
            m_past += 8;
        }
        ++m_at;
        m_bits |= byte << (56 - m_count);
        m_count += 8;
    }
    return quint32(m_bits >> (64 - n));
}

void Group4Rows::Skip(int n)
{
    m_bits <<= n;
    m_count -= n;
}

// Adds up codes until one below 64 ends the run: white 200 is the make-up code for 192, then the
// terminating code for 8. Zeros past the end match no code, so the loop stops there too.
qint64 Group4Rows::Run(int colour)
{
    const RunTable& table = RunTableOf(colour);
    qint64 run = 0;
    for (;;) {
        const RunCode code = table[Peek(kRunBits)];
        if (code.length == 0)
            return -1;
        Skip(code.length);
        run += code.run;
        if (code.run < 64)
            return run;
        // Cuts off a chain of make-up codes once it passes the row. A terminating code can still
        // take the sum over, so NextRow checks the total again.
        if (run > m_width)
            return -1;
    }
}

// XOR with the row shifted by one pixel leaves a 1 wherever a pixel differs from the one before,
// 64 pixels at a time. For a row starting 001110 the ones stand at 2 and 5, so a search from 3
// gives 5.
qint64 Group4Rows::Scan(qint64 p, qint64 limit) const
{
    if (p >= limit)
        return limit;
    std::size_t w = std::size_t(p >> 6);
    // Pixel i is bit 63 - (i & 63) of word i / 64; shifted right by one, a
    // word holds the pixel before each pixel in its place.
    const std::uint64_t before = w == 0 ? 0 : m_reference[w - 1] << 63;
    std::uint64_t changes = (m_reference[w] ^ ((m_reference[w] >> 1) | before)) & (~std::uint64_t(0) >> (p & 63));
    const std::size_t last = std::size_t((limit - 1) >> 6);
    while (changes == 0) {
        if (++w > last)
            return limit;
        changes = m_reference[w] ^ ((m_reference[w] >> 1) | (m_reference[w - 1] << 63));
    }
    // The count of leading zeros is undefined for 0, which the loop has ruled out. A change in the
    // last word may lie at or past limit, hence the clamp below.
    const qint64 at = qint64(w) * 64 + __builtin_clzll(changes);
    return at < limit ? at : limit;
}

qint64 Group4Rows::NextChange(qint64 p)
{
    if (p >= m_width)
        return m_width;
    // The last answer holds for every p from where it was asked up to it.
    if (p >= m_knownFrom && p <= m_knownAt)
        return m_knownAt;
    // Before that stretch, the search need only reach its start.
    const bool before = p < m_knownFrom && m_knownFrom <= m_knownAt;
    // After a vertical mode with a negative offset the next search can start before the known
    // stretch. With [10, 50) known and p = 5, just pixels 5 to 9 are searched; if they hold no
    // change, the answer is 50 and the stretch becomes [5, 50).
    const qint64 at = Scan(p, before ? m_knownFrom : m_width);
    if (before && at == m_knownFrom) {
        m_knownFrom = p;
        return m_knownAt;
    }
    m_knownFrom = p;
    m_knownAt = at;
    return at;
}

// From 60 to 70, head covers the last 4 bits of word 0 and tail the first 6 of word 1; within one
// word the two masks are ANDed. Colour 0 has to clear bits, as the row still holds older pixels.
void Group4Rows::Fill(qint64 from, qint64 to, int colour)
{
    if (from >= to)
        return;
    const std::uint64_t all = ~std::uint64_t(0);
    std::size_t w0 = std::size_t(from >> 6), w1 = std::size_t((to - 1) >> 6);
    const std::uint64_t head = all >> (from & 63);
    const std::uint64_t tail = all << (63 - ((to - 1) & 63));
    auto put = [&](std::size_t w, std::uint64_t mask) {
        m_coding[w] = colour ? (m_coding[w] | mask) : (m_coding[w] & ~mask);
    };
    if (w0 == w1) {
        put(w0, head & tail);
        return;
    }
    put(w0, head);
    const std::uint64_t value = colour ? all : 0;
    for (std::size_t w = w0 + 1; w < w1; ++w)
        m_coding[w] = value;
    put(w1, tail);
}

// Each turn takes one mode code and moves a0, where the unpainted part starts, to the right or
// leaves it in place. A turn that doesn't move it still uses up a bit or more, so damaged data
// runs into the m_past check instead of looping on. Below a white row the single bit 1 codes
// another white row: b1 is the width and the offset 0.
bool Group4Rows::NextRow(uchar* out)
{
    const ModeTable& modes = Modes();
    m_knownFrom = m_width;  // nothing known of this reference row yet
    m_knownAt = -1;
    qint64 a0 = -1;  // before the first pixel
    int colour = 0;
    while (a0 < m_width) {
        const ModeCode mode = modes[Peek(kModeBits)];
        if (mode.mode == kNone)
            return false;  // an extension, or an end of line mid-row
        Skip(mode.length);
        if (m_past > m_count)
            return false;  // the data ended before the row
        // b1: the first change on the reference row after a0 to the other
        // colour; b2: the change after it.
        qint64 b1 = NextChange(a0 + 1);
        // A change to the current colour isn't b1, but changes alternate, so the next one is. With
        // reference 00110, a0 = 1 and colour 1, the search gives 2, whose pixel is 1, and the
        // second gives 4.
        if (b1 < m_width && int((m_reference[std::size_t(b1 >> 6)] >> (63 - (b1 & 63))) & 1) == colour)
            b1 = NextChange(b1 + 1);
        const qint64 start = a0 < 0 ? 0 : a0;
        if (mode.mode == kPass) {
            const qint64 b2 = b1 < m_width ? NextChange(b1 + 1) : m_width;
            Fill(start, b2, colour);
            a0 = b2;
        } else if (mode.mode == kHorizontal) {
            const qint64 first = Run(colour);
            const qint64 second = first < 0 ? -1 : Run(1 - colour);
            // A failed first run skips the second and shows up here as -1.
            if (second < 0 || m_past > m_count || first + second > m_width - start)
                return false;
            Fill(start, start + first, colour);
            Fill(start + first, start + first + second, 1 - colour);
            a0 = start + first + second;
        } else {
            // a1 may equal start, an empty run that just flips the colour, but may not go back
            // over painted pixels.
            const qint64 a1 = b1 + mode.offset;
            if (a1 < start || a1 > m_width)
                return false;
            Fill(start, a1, colour);
            a0 = a1;
            colour = 1 - colour;
        }
    }
    // Out as bytes, the first pixel in the high bit; the row coded becomes
    // the reference for the next.
    const qint64 bytes = (m_width + 7) / 8;
    for (qint64 i = 0; i < bytes; ++i)
        out[i] = uchar(m_coding[std::size_t(i >> 3)] >> (56 - 8 * (i & 7)));
    // For a width of 10 the mask is 0xC0, which keeps the last two pixels.
    if (m_width & 7)
        out[bytes - 1] &= uchar(0xFF << (8 - (m_width & 7)));
    m_reference.swap(m_coding);
    return true;
}
