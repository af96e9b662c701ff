/*
 * Holds both states of one font change and hands the wanted one to the document's apply function,
 * which does all the writing. Redo passes the later count, blocks and marks, undo the earlier
 * ones.
 */
#include "font/FontChangeCommand.h"

FontChangeCommand::FontChangeCommand(ApplyFunction apply, const QString& text, int countBefore, int countAfter,
                                     std::vector<BlockChange> changes, std::vector<std::uint8_t> marksBefore,
                                     std::vector<std::uint8_t> marksAfter, bool alreadyApplied)
    : QUndoCommand(text),
      m_apply(std::move(apply)),
      m_countBefore(countBefore),
      m_countAfter(countAfter),
      m_changes(std::move(changes)),
      m_marksBefore(std::move(marksBefore)),
      m_marksAfter(std::move(marksAfter)),
      m_skipRedo(alreadyApplied)
{
}

std::vector<int> FontChangeCommand::Characters() const
{
    std::vector<int> chars;
    chars.reserve(m_changes.size() * 2);
    for (const BlockChange& change : m_changes) {
        chars.push_back(2 * change.block);
        chars.push_back(2 * change.block + 1);
    }
    return chars;
}

void FontChangeCommand::redo()
{
    // The flag covers only the redo that push() runs; once it is cleared, a redo after an undo
    // applies the blocks as usual.
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    std::vector<std::pair<int, Block>> blocks;
    blocks.reserve(m_changes.size());
    for (const BlockChange& change : m_changes)
        blocks.emplace_back(change.block, change.after);
    m_apply(m_countAfter, blocks, m_marksAfter);
}

void FontChangeCommand::undo()
{
    std::vector<std::pair<int, Block>> blocks;
    blocks.reserve(m_changes.size());
    for (const BlockChange& change : m_changes) {
        // Blocks the change added have no earlier state, and the smaller count cuts them off.
        // Going back from 130 blocks to 128, block 129 must be left out, or it would be written
        // past the end.
        if (change.block < m_countBefore)
            blocks.emplace_back(change.block, change.before);
    }
    m_apply(m_countBefore, blocks, m_marksBefore);
}
