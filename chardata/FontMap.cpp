/*
 * Draws glyphs as text appended to the caller's buffer, one alone or two side by side with their
 * changes. Both forms share one heading and take a row's bit 0 as its leftmost pixel.
 */
#include "chardata/FontMap.h"

#include "chardata/Latin1Names.h"

namespace {

QByteArray CharacterHeading(int c)
{
    return "character " + Latin1Names::Describe(c).toUtf8();
}

// Row y of a glyph, 16 characters; a missing glyph is blank.
void PutRow(QByteArray& out, const GlyphRows* rows, int y)
{
    for (int x = 0; x < 16; ++x)
        out += !rows ? ' ' : ((*rows)[std::size_t(y)] >> x) & 1u ? '#' : '.';
}

}  // namespace

QByteArray FontMap::Heading(int blockCount)
{
    // Two characters to a block: 128 blocks end at 255. Widening before the doubling keeps a large
    // count from overflowing int.
    return "font: " + QByteArray::number(blockCount) + (blockCount == 1 ? " block" : " blocks") + ", characters 0 to "
           + QByteArray::number(2 * qint64(blockCount) - 1) + "\n\n";
}

void FontMap::AppendCharacter(QByteArray& out, int c, const GlyphRows& rows)
{
    out += CharacterHeading(c) + '\n';
    const qsizetype at = out.size();
    // Room for 32 rows of 16 pixels and a line feed, 544 bytes; put stays valid only while out is
    // not resized.
    out.resize(at + 32 * 17);
    char* put = out.data() + at;
    for (int y = 0; y < 32; ++y) {
        const std::uint16_t row = rows[std::size_t(y)];
        for (int x = 0; x < 16; ++x)
            *put++ = (row >> x) & 1u ? '#' : '.';
        *put++ = '\n';
    }
    out += '\n';
}

void FontMap::AppendDifference(QByteArray& out, int c, const GlyphRows* before, const GlyphRows* after)
{
    out += CharacterHeading(c);
    if (!before)
        out += " (only after)";
    else if (!after)
        out += " (only before)";
    out += "\nbefore           after            changes\n";
    for (int y = 0; y < 32; ++y) {
        PutRow(out, before, y);
        out += "   ";
        PutRow(out, after, y);
        out += "   ";
        for (int x = 0; x < 16; ++x) {
            // A missing glyph counts as paper here, though PutRow draws it blank, so ink found
            // only after becomes '+'.
            const bool was = before && ((*before)[std::size_t(y)] >> x) & 1u;
            const bool is = after && ((*after)[std::size_t(y)] >> x) & 1u;
            out += was == is ? (is ? '#' : '.') : (is ? '+' : '-');
        }
        out += '\n';
    }
    out += '\n';
}
