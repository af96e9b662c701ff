#pragma once
// One undoable change of a font document: the blocks it touched, each as it
// was and as it became, the block count before and after (a paste of data
// text may add blocks at the end) and the characters' import marks before
// and after. Redo and undo put one or the other state back.

#include "chardata/Block.h"

#include <QUndoCommand>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class FontChangeCommand : public QUndoCommand {
public:
    struct BlockChange {
        int block = 0;
        Block before{};
        Block after{};
    };

    // What puts a state into the document: the block count, the blocks
    // that change, and every character's mark. The document hands it in, so
    // that the command needs no more of the document than this.
    using ApplyFunction = std::function<void(int count, const std::vector<std::pair<int, Block>>& blocks,
                                             const std::vector<std::uint8_t>& marks)>;

    // alreadyApplied: the change is in the document already (a stroke drawn
    // live), so the first redo, which the undo stack runs on push, leaves it.
    FontChangeCommand(ApplyFunction apply, const QString& text, int countBefore, int countAfter,
                      std::vector<BlockChange> changes, std::vector<std::uint8_t> marksBefore,
                      std::vector<std::uint8_t> marksAfter, bool alreadyApplied = false);

    void undo() override;
    void redo() override;

    // The characters the command changes (both of every touched block).
    std::vector<int> Characters() const;

private:
    ApplyFunction m_apply;
    int m_countBefore;
    int m_countAfter;
    std::vector<BlockChange> m_changes;
    std::vector<std::uint8_t> m_marksBefore;
    std::vector<std::uint8_t> m_marksAfter;
    bool m_skipRedo;
};
