/*
 * Maps character numbers to halves of blocks: character c lies in block c / 2, on the left when
 * even and on the right when odd.
 */
#include "font/Font.h"

#include "chardata/BuildCharacterData.h"
#include "font/BlockPictures.h"

Font::Font(int blockCount) : m_blocks(std::size_t(blockCount > 0 ? blockCount : 0), Block{})
{
}

Font::Font(std::vector<Block> blocks) : m_blocks(std::move(blocks))
{
}

GlyphRows Font::Glyph(int c) const
{
    const Block& block = BlockAt(c / 2);
    return c % 2 == 0 ? LeftRowsOf(block) : RightRowsOf(block);
}

void Font::SetGlyph(int c, const GlyphRows& rows)
{
    // The block must exist already. Its other half is read back and interleaved again unchanged:
    // setting 65 rewrites block 32 with its left glyph, 64, kept.
    Block& block = m_blocks[std::size_t(c / 2)];
    if (c % 2 == 0)
        block = InterleaveRows(rows, RightRowsOf(block));
    else
        block = InterleaveRows(LeftRowsOf(block), rows);
}

std::vector<GlyphRows> Font::Glyphs() const
{
    return BlockPictures::GlyphsOf(m_blocks);
}

QString Font::Text(const QString& lineEnd) const
{
    QString text;
    text.reserve(int(m_blocks.size()) * 32 * (49 + int(lineEnd.size())));
    for (const Block& block : m_blocks)
        text += FormatCharacterData(block, lineEnd);
    return text;
}
