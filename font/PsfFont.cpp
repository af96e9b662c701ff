/*
 * Reads console fonts in both PSF versions from a byte array and answers which glyph shows a
 * character and which pixels it has. Read resets the object and runs Parse, which checks the
 * header against the data, fills the layout fields and then has ReadTable build the character map
 * if the font carries one. The glyph bits are not unpacked: Pixel and Bitmap compute positions in
 * the kept bytes from those layout fields, so their checks in Parse are what later reads rely on.
 */
#include "font/PsfFont.h"

#include "files/Utf8Reader.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

// The two versions start with different bytes, so at most one of these can match.
constexpr unsigned char kPsf1Magic[2] = {0x36, 0x04};
constexpr unsigned char kPsf2Magic[4] = {0x72, 0xb5, 0x4a, 0x86};

// Version 1 header: magic, mode, bytes per glyph (= height).
constexpr int kPsf1HeaderSize = 4;
constexpr int kPsf1Mode512 = 0x01;
constexpr int kPsf1ModeHasTable = 0x02;
constexpr int kPsf1ModeHasSequences = 0x04;
// Both marks are Unicode noncharacters, so they cannot be mistaken for a character in the table.
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1StartSequence = 0xFFFE;

// Version 2 header: eight little-endian 32-bit fields.
constexpr int kPsf2HeaderSize = 32;
constexpr std::uint32_t kPsf2HasTable = 0x01;
// Neither byte can occur in valid UTF-8, so a mark can be told from a character before any
// decoding.
constexpr unsigned char kPsf2Separator = 0xFF;
constexpr unsigned char kPsf2StartSequence = 0xFE;

// Sizes no console font comes near; they keep the arithmetic in range.
constexpr std::uint32_t kMaxSide = 4096;
// With sides up to 4096 a row has at most 512 bytes and a glyph at most 2097152, which fits 32
// bits; times this many glyphs it needs 64.
constexpr std::uint32_t kMaxGlyphs = 1 << 20;

// Does no range check: the caller must know that four bytes exist at this offset. Each byte goes
// through uint8_t first because a signed char of 0x80 or more would spread its sign over the
// higher bits.
std::uint32_t Le32(const QByteArray& b, int at)
{
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8
           | std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

bool StartsWith(const QByteArray& bytes, const unsigned char* magic, int size)
{
    if (bytes.size() < size)
        return false;
    for (int i = 0; i < size; ++i) {
        if (std::uint8_t(bytes[i]) != magic[i])
            return false;
    }
    return true;
}

}  // namespace

bool PsfFont::LooksLikePsf(const QByteArray& bytes)
{
    return StartsWith(bytes, kPsf2Magic, 4) || StartsWith(bytes, kPsf1Magic, 2);
}

// Resets before parsing so that no map entry or cached ink box of an earlier font survives, and
// again after a failure, because Parse may have set some fields by then. A failed read thus leaves
// an empty font, and reason is written only in that case.
bool PsfFont::Read(const QByteArray& bytes, QString& reason)
{
    *this = PsfFont();
    if (Parse(bytes, reason))
        return true;
    *this = PsfFont();
    return false;
}

bool PsfFont::Parse(const QByteArray& bytes, QString& reason)
{
    // Kept for the object's life, since the table reader and the pixel methods read from it.
    m_bytes = bytes;
    int tableOffset = 0;
    if (StartsWith(bytes, kPsf2Magic, 4)) {
        if (bytes.size() < kPsf2HeaderSize) {
            reason = QCoreApplication::translate("PsfFont", "damaged console font: the header is cut off");
            return false;
        }
        // Safe to fetch only after the size check above, as the fields run up to byte 31.
        const std::uint32_t headerSize = Le32(bytes, 8);
        const std::uint32_t flags = Le32(bytes, 12);
        const std::uint32_t count = Le32(bytes, 16);
        const std::uint32_t glyphBytes = Le32(bytes, 20);
        const std::uint32_t height = Le32(bytes, 24);
        const std::uint32_t width = Le32(bytes, 28);
        // Comes before the size arithmetic below, which counts on these limits.
        if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
            reason = QCoreApplication::translate("PsfFont", "damaged console font: glyphs of %1x%2 pixels")
                         .arg(width)
                         .arg(height);
            return false;
        }
        if (count < 1 || count > kMaxGlyphs) {
            reason = QCoreApplication::translate("PsfFont", "damaged console font: %1 glyphs").arg(count);
            return false;
        }
        // Rows are padded to whole bytes: 12 pixels take 2 bytes, so a 12x24 glyph must state 48.
        const std::uint32_t rowBytes = (width + 7) / 8;
        if (glyphBytes != rowBytes * height) {
            reason = QCoreApplication::translate("PsfFont", "damaged console font: %1 bytes a glyph for %2x%3 pixels")
                         .arg(glyphBytes)
                         .arg(width)
                         .arg(height);
            return false;
        }
        // The glyphs start where the header says it ends, which may be past the 32 bytes read
        // here.
        if (headerSize < std::uint32_t(kPsf2HeaderSize) || headerSize > std::uint32_t(bytes.size())) {
            reason =
                QCoreApplication::translate("PsfFont", "damaged console font: a header of %1 bytes").arg(headerSize);
            return false;
        }
        // Widened before multiplying, as the count times the glyph size can pass 32 bits.
        const std::uint64_t end = std::uint64_t(headerSize) + std::uint64_t(count) * glyphBytes;
        if (end > std::uint64_t(bytes.size())) {
            reason = QCoreApplication::translate("PsfFont", "damaged console font: the glyphs are cut off");
            return false;
        }
        m_version = 2;
        m_width = int(width);
        m_height = int(height);
        m_count = int(count);
        m_glyphOffset = int(headerSize);
        m_bytesPerRow = int(rowBytes);
        m_bytesPerGlyph = int(glyphBytes);
        m_hasTable = (flags & kPsf2HasTable) != 0;
        tableOffset = int(end);
    } else if (StartsWith(bytes, kPsf1Magic, 2)) {
        if (bytes.size() < kPsf1HeaderSize) {
            reason = QCoreApplication::translate("PsfFont", "damaged console font: the header is cut off");
            return false;
        }
        const int mode = std::uint8_t(bytes[2]);
        const int height = std::uint8_t(bytes[3]);
        if (height < 1) {
            reason = QCoreApplication::translate("PsfFont", "damaged console font: glyphs of 0 rows");
            return false;
        }
        m_version = 1;
        m_width = 8;
        m_height = height;
        // Version 1 stores no count; one mode bit chooses between the two sizes.
        m_count = (mode & kPsf1Mode512) ? 512 : 256;
        m_glyphOffset = kPsf1HeaderSize;
        m_bytesPerRow = 1;
        m_bytesPerGlyph = height;
        // Either bit means that a table follows the glyphs.
        m_hasTable = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
        // For 256 glyphs of 16 rows this is 4 + 256 * 16 = 4100.
        tableOffset = kPsf1HeaderSize + m_count * height;
        if (tableOffset > bytes.size()) {
            reason = QCoreApplication::translate("PsfFont", "damaged console font: the glyphs are cut off");
            return false;
        }
    } else {
        reason = QCoreApplication::translate("PsfFont", "not a console font");
        return false;
    }
    // The table comes last because ReadTable needs the version, the count and the kept bytes. A
    // font without one is complete here.
    return !m_hasTable || ReadTable(tableOffset, reason);
}

// Fills the character map from the table that starts at this offset. Every glyph must have its
// separator, even one with no characters, or the data counts as cut off. A character listed for
// several glyphs stays with the first, since emplace does not replace an entry.
bool PsfFont::ReadTable(int at, QString& reason)
{
    // For each glyph in turn: the characters it shows, then sequences of
    // characters (combined forms, which a single code point never names),
    // up to a separator.
    const int end = int(m_bytes.size());
    for (int glyph = 0; glyph < m_count; ++glyph) {
        // Once set, this holds up to the glyph's separator, so everything after the first sequence
        // mark is decoded but not mapped.
        bool inSequence = false;
        for (;;) {
            if (m_version == 2) {
                if (at >= end) {
                    reason =
                        QCoreApplication::translate("PsfFont", "damaged console font: the Unicode table is cut off");
                    return false;
                }
                const std::uint8_t byte = std::uint8_t(m_bytes[at]);
                if (byte == kPsf2Separator) {
                    ++at;
                    break;
                }
                if (byte == kPsf2StartSequence) {
                    ++at;
                    inSequence = true;
                    continue;
                }
                char32_t character = 0;
                // Remembered for the error message, because decoding moves the position on.
                const qsizetype from = at;
                qsizetype next = at;
                const utf8reader::Result decoded = utf8reader::Read(m_bytes, next, end, character);
                at = int(next);
                if (decoded == utf8reader::Result::Cut) {
                    reason =
                        QCoreApplication::translate("PsfFont", "damaged console font: the Unicode table is cut off");
                    return false;
                }
                if (decoded == utf8reader::Result::Bad) {
                    reason =
                        QCoreApplication::translate("PsfFont",
                                                    "damaged console font: bad UTF-8 in the Unicode table at byte %1")
                            .arg(from);
                    return false;
                }
                if (!inSequence)
                    m_glyphOf.emplace(character, glyph);
            } else {
                if (end - at < 2) {
                    reason =
                        QCoreApplication::translate("PsfFont", "damaged console font: the Unicode table is cut off");
                    return false;
                }
                // Low byte first: 0x41 0x00 gives 0x0041.
                const std::uint16_t value =
                    std::uint16_t(std::uint8_t(m_bytes[at]) | std::uint8_t(m_bytes[at + 1]) << 8);
                // Moves on before the tests, so that separators and sequence marks are consumed
                // too.
                at += 2;
                if (value == kPsf1Separator)
                    break;
                if (value == kPsf1StartSequence) {
                    inSequence = true;
                    continue;
                }
                if (!inSequence)
                    m_glyphOf.emplace(char32_t(value), glyph);
            }
        }
    }
    return true;
}

// With a table, only listed characters have a glyph. Without one, the code is itself the glyph
// number: in a font of 256 glyphs, 65 gives 65 and 256 gives -1.
int PsfFont::GlyphOf(char32_t character) const
{
    if (m_hasTable) {
        const auto it = m_glyphOf.find(character);
        return it == m_glyphOf.end() ? -1 : it->second;
    }
    return character < char32_t(m_count) ? int(character) : -1;
}

bool PsfFont::Pixel(int glyph, int x, int y) const
{
    if (glyph < 0 || glyph >= m_count || x < 0 || x >= m_width || y < 0 || y >= m_height)
        return false;
    // In a font 12 pixels wide, x = 9 and y = 3 lead to byte 3 * 2 + 1 = 7 of the glyph and bit 7
    // - 1 = 6, as the leftmost pixel is the high bit.
    const qsizetype at =
        qsizetype(m_glyphOffset) + qsizetype(glyph) * m_bytesPerGlyph + qsizetype(y) * m_bytesPerRow + x / 8;
    return (std::uint8_t(m_bytes[at]) >> (7 - x % 8)) & 1u;
}

// The result points into the font's own bytes, so it must not be used after the font is read again
// or destroyed. A glyph number out of range gives a bitmap of no size.
GlyphPlacement::MonoBitmap PsfFont::Bitmap(int glyph) const
{
    GlyphPlacement::MonoBitmap bitmap;
    if (glyph < 0 || glyph >= m_count)
        return bitmap;
    bitmap.row0 = reinterpret_cast<const unsigned char*>(m_bytes.constData()) + m_glyphOffset
                  + std::ptrdiff_t(glyph) * m_bytesPerGlyph;
    bitmap.pitch = m_bytesPerRow;
    bitmap.width = m_width;
    bitmap.height = m_height;
    return bitmap;
}

// Scans a glyph's bits on the first request and answers later ones from the cache. The cache is
// written even though the method is const, so concurrent calls on one font need a lock outside.
QRect PsfFont::InkBox(int glyph) const
{
    const auto it = m_inkBoxes.find(glyph);
    if (it != m_inkBoxes.end())
        return it->second;
    const QRect box = Bitmap(glyph).InkBox();
    m_inkBoxes.emplace(glyph, box);
    return box;
}
