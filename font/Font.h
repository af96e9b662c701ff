#pragma once
// A font: a numbered sequence of blocks, each holding two 16 x 32 glyphs.
// Characters 2k and 2k + 1 form block k: 2k is the left glyph (the even
// bits of each long), 2k + 1 the right glyph (the odd bits). Both programs
// hold a whole font in one of these, whatever it came from (data text, a
// sheet, an imported font).

#include "chardata/Block.h"

#include <QString>

#include <vector>

class Font {
public:
    // The usual size of a ROM font: 256 characters in 128 blocks.
    static constexpr int kStandardBlocks = 128;

    Font() = default;
    // blockCount blank blocks (every pixel clear).
    explicit Font(int blockCount);
    explicit Font(std::vector<Block> blocks);

    int BlockCount() const { return int(m_blocks.size()); }
    int CharacterCount() const { return 2 * BlockCount(); }
    bool IsEmpty() const { return m_blocks.empty(); }

    const std::vector<Block>& Blocks() const { return m_blocks; }
    const Block& BlockAt(int k) const { return m_blocks[std::size_t(k)]; }
    void SetBlock(int k, const Block& block) { m_blocks[std::size_t(k)] = block; }

    // The glyph of character c (0 to CharacterCount() - 1).
    GlyphRows Glyph(int c) const;
    void SetGlyph(int c, const GlyphRows& rows);
    // Every glyph in character order (left, right, left, right, ...).
    std::vector<GlyphRows> Glyphs() const;

    // The data text of the whole font: the blocks' texts one after another.
    QString Text(const QString& lineEnd = QStringLiteral("\r\n")) const;

    bool operator==(const Font& other) const = default;

private:
    std::vector<Block> m_blocks;
};
