/*
 * Edits a font through an undo stack and keeps one import mark per character. SetBlocks and the
 * swaps build glyph lists for SetGlyphs, which works out the changed blocks and pushes a command;
 * the push runs the command's redo, and that comes back through ApplyStep to Apply, where the font
 * and marks are written and the views told. Strokes go the other way: StrokePixel writes into the
 * font at once, and EndStroke pushes a command marked as already applied. Reset and SetGlyphs end
 * an open stroke first, so its step never mixes with theirs.
 */
#include "font/FontDocument.h"

#include "font/PixelLine.h"

#include <algorithm>

#include <map>

// m_marks takes its size from m_font, so m_font must stay declared before it: 128 blocks give 256
// marks.
FontDocument::FontDocument(QObject* parent)
    : QObject(parent), m_font(Font::kStandardBlocks), m_marks(std::size_t(m_font.CharacterCount()), Unmarked)
{
    m_undo.setUndoLimit(0);  // unlimited
}

FontDocument::~FontDocument()
{
    // The commands refer to the document: they go first.
    m_undo.clear();
}

FontDocument::Mark FontDocument::MarkOf(int c) const
{
    if (c < 0 || std::size_t(c) >= m_marks.size())
        return Unmarked;
    return Mark(m_marks[std::size_t(c)]);
}

void FontDocument::Reset(const Font& font, const QString& path, bool modified)
{
    // Ending the stroke may push a step, so it has to come before the history is cleared;
    // otherwise a step of the old font could be undone into the new one.
    if (InStroke())
        EndStroke();
    m_undo.clear();
    m_font = font;
    m_marks.assign(std::size_t(m_font.CharacterCount()), Unmarked);
    m_path = path;
    m_undo.setClean();
    // A font that differs from its file (a recovered one) has no saved
    // state to come back to by undo.
    if (modified)
        m_undo.resetClean();
    emit LayoutChanged();
}

void FontDocument::MarkSaved(const QString& path)
{
    m_path = path;
    m_undo.setClean();
}

bool FontDocument::SetGlyphs(const QString& text, const std::vector<std::pair<int, GlyphRows>>& glyphs,
                             const std::optional<std::vector<std::uint8_t>>& marks)
{
    if (InStroke())
        EndStroke();
    const int countBefore = m_font.BlockCount();
    int countAfter = countBefore;
    for (const auto& [c, rows] : glyphs) {
        // Character 300 lies in block 150, so a font of 128 blocks grows to 151. Negative
        // characters are ignored here and below.
        if (c >= 0)
            countAfter = std::max(countAfter, c / 2 + 1);
    }
    // The new content of every touched block, starting from the present one
    // (blank for a block that is added).
    std::map<int, Block> after;
    for (const auto& [c, rows] : glyphs) {
        if (c < 0)
            continue;
        const int k = c / 2;
        auto it = after.find(k);
        if (it == after.end())
            it = after.emplace(k, k < countBefore ? m_font.BlockAt(k) : Block{}).first;
        // The other half comes from the entry in the map, not from the font, so that 2k and 2k + 1
        // in one call both land in the block. If a character is listed twice, the later rows win.
        const GlyphRows left = c % 2 == 0 ? rows : LeftRowsOf(it->second);
        const GlyphRows right = c % 2 == 1 ? rows : RightRowsOf(it->second);
        it->second = InterleaveRows(left, right);
    }
    std::vector<FontChangeCommand::BlockChange> changes;
    for (const auto& [k, block] : after) {
        const Block before = k < countBefore ? m_font.BlockAt(k) : Block{};
        // An added block is recorded even when it is blank. Blocks skipped over on the way to it
        // are not recorded; Apply creates them blank when it resizes.
        if (before != block || k >= countBefore)
            changes.push_back({k, before, block});
    }
    std::vector<std::uint8_t> marksAfter = marks ? *marks : m_marks;
    marksAfter.resize(std::size_t(2 * countAfter), Unmarked);
    // A character changed by hand is no longer what the import left: its
    // mark goes with the change (and comes back with its undo).
    if (!marks) {
        for (const auto& [c, rows] : glyphs) {
            // Only a glyph that really differs loses its mark. Added characters need no check,
            // since the resize above left them unmarked.
            if (c >= 0 && c < m_font.CharacterCount() && rows != m_font.Glyph(c))
                marksAfter[std::size_t(c)] = Unmarked;
        }
    }
    // A change of marks alone still makes a step, as when an import leaves the same glyphs but
    // other marks.
    if (changes.empty() && marksAfter == m_marks)
        return false;
    // The stack takes ownership of the command and runs its redo() inside push(), so the font and
    // the marks have their new state when this returns.
    m_undo.push(new FontChangeCommand(ApplyStep(), text, countBefore, countAfter, std::move(changes), m_marks,
                                      std::move(marksAfter)));
    return true;
}

bool FontDocument::SetBlocks(const QString& text, int first, const std::vector<Block>& blocks)
{
    std::vector<std::pair<int, GlyphRows>> glyphs;
    glyphs.reserve(blocks.size() * 2);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // A negative first drops the blocks that fall before the font: with first at -1, block 0
        // of the list becomes characters -2 and -1, which SetGlyphs skips.
        const int k = first + int(i);
        glyphs.emplace_back(2 * k, LeftRowsOf(blocks[i]));
        glyphs.emplace_back(2 * k + 1, RightRowsOf(blocks[i]));
    }
    return SetGlyphs(text, glyphs);
}

bool FontDocument::SwapPair(int k)
{
    return SwapPairs(k, k);
}

bool FontDocument::SwapPairs(int first, int last)
{
    // The range is cut to the blocks that exist, so a swap never adds any; a range wholly outside
    // the font gives an empty list and false.
    first = std::max(first, 0);
    last = std::min(last, m_font.BlockCount() - 1);
    std::vector<std::pair<int, GlyphRows>> swapped;
    for (int k = first; k <= last; ++k) {
        const Block& block = m_font.BlockAt(k);
        // Only the glyphs change places. Marks do not travel with them: SetGlyphs clears the mark
        // of each character whose glyph changes.
        swapped.emplace_back(2 * k, RightRowsOf(block));
        swapped.emplace_back(2 * k + 1, LeftRowsOf(block));
    }
    return !swapped.empty() && SetGlyphs(tr("Swap Pair"), swapped);
}

void FontDocument::BeginStroke(int c, QPoint at, bool set)
{
    if (InStroke())
        EndStroke();
    if (c < 0 || c >= m_font.CharacterCount())
        return;
    // For a character outside the font this is not reached and m_strokeChar stays -1, which turns
    // the later stroke calls into no-ops.
    m_strokeChar = c;
    m_strokeSet = set;
    // Taken before the first pixel is drawn, because EndStroke rebuilds the earlier block from it.
    m_strokeBefore = m_font.Glyph(c);
    m_strokeLast = at;
    StrokePixel(at);
}

void FontDocument::ContinueStroke(QPoint at)
{
    if (!InStroke())
        return;
    const std::vector<QPoint> line = PixelLine::Points(m_strokeLast, at);
    // The line's first point is the last one drawn.
    for (std::size_t i = 1; i < line.size(); ++i)
        StrokePixel(line[i]);
    // The point is kept even when it lies outside the glyph, so that the next line starts from
    // where the pointer was.
    m_strokeLast = at;
}

void FontDocument::StrokePixel(QPoint at)
{
    if (at.x() < 0 || at.x() >= 16 || at.y() < 0 || at.y() >= 32)
        return;
    GlyphRows rows = m_font.Glyph(m_strokeChar);
    // Column x is bit x of the row: x = 3 gives 8, so drawing on row 1 makes 9, and erasing there
    // makes 1 again.
    const std::uint16_t bit = std::uint16_t(1u << at.x());
    const std::uint16_t row =
        m_strokeSet ? std::uint16_t(rows[std::size_t(at.y())] | bit) : std::uint16_t(rows[std::size_t(at.y())] & ~bit);
    if (row == rows[std::size_t(at.y())])
        return;
    rows[std::size_t(at.y())] = row;
    m_font.SetGlyph(m_strokeChar, rows);
    emit CharactersChanged({m_strokeChar});
}

void FontDocument::EndStroke()
{
    if (!InStroke())
        return;
    const int c = m_strokeChar;
    // Cleared before the push, so that InStroke() is already false for anything the undo stack's
    // signals set off.
    m_strokeChar = -1;
    const GlyphRows after = m_font.Glyph(c);
    if (after == m_strokeBefore)
        return;
    const int k = c / 2;
    const Block blockAfter = m_font.BlockAt(k);
    // The stroke touched one half only, so the block as it was is the saved glyph joined with the
    // other half as it is now.
    const Block blockBefore = c % 2 == 0 ? InterleaveRows(m_strokeBefore, RightRowsOf(blockAfter))
                                         : InterleaveRows(LeftRowsOf(blockAfter), m_strokeBefore);
    const int count = m_font.BlockCount();
    // The stroke is applied already, its mark goes now (as a step's does).
    const std::vector<std::uint8_t> marksBefore = m_marks;
    m_marks[std::size_t(c)] = Unmarked;
    m_undo.push(new FontChangeCommand(ApplyStep(), m_strokeSet ? tr("Draw") : tr("Erase"), count, count,
                                      {{k, blockBefore, blockAfter}}, marksBefore, m_marks, true));
    // The command skips its first redo, so Apply does not announce the lost mark; it is told here.
    if (marksBefore != m_marks)
        emit CharactersChanged({c});
}

FontChangeCommand::ApplyFunction FontDocument::ApplyStep()
{
    return [this](int count, const std::vector<std::pair<int, Block>>& blocks, const std::vector<std::uint8_t>& marks) {
        Apply(count, blocks, marks);
    };
}

void FontDocument::Apply(int count, const std::vector<std::pair<int, Block>>& blocks,
                         const std::vector<std::uint8_t>& marks)
{
    // The resize must come before the blocks are written, since added ones have to exist by then.
    const bool relayout = count != m_font.BlockCount();
    if (relayout) {
        std::vector<Block> all = m_font.Blocks();
        all.resize(std::size_t(count), Block{});
        m_font = Font(std::move(all));
    }
    std::vector<int> changed;
    for (const auto& [k, block] : blocks) {
        m_font.SetBlock(k, block);
        changed.push_back(2 * k);
        changed.push_back(2 * k + 1);
    }
    // A character can be listed twice, once for its block and once for its mark.
    for (std::size_t c = 0; c < marks.size() && c < m_marks.size(); ++c) {
        if (marks[c] != m_marks[c])
            changed.push_back(int(c));
    }
    m_marks = marks;
    m_marks.resize(std::size_t(m_font.CharacterCount()), Unmarked);
    // The signals come last, when font and marks agree in size. A new block count is told by
    // LayoutChanged alone.
    if (relayout)
        emit LayoutChanged();
    else if (!changed.empty())
        emit CharactersChanged(changed);
}
