#pragma once
// The document of a font window: a font, the file it came from, the marks an
// import left on its characters (blank, clipped) and the history of its
// changes. Every change goes through the undo stack as one step, so that
// Undo and Redo take back and bring back exactly what the user did; the
// document counts as unsaved whenever the stack is away from the state last
// opened or saved. No widgets: the window draws it and forwards the user's
// actions here.

#include "font/Font.h"
#include "font/FontChangeCommand.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QUndoStack>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class FontDocument : public QObject {
    Q_OBJECT
public:
    // What an import left on a character.
    enum Mark : std::uint8_t { Unmarked = 0, LeftBlank = 1, Clipped = 2 };

    explicit FontDocument(QObject* parent = nullptr);
    ~FontDocument() override;

    const Font& GetFont() const { return m_font; }
    int CharacterCount() const { return m_font.CharacterCount(); }
    GlyphRows Glyph(int c) const { return m_font.Glyph(c); }
    Mark MarkOf(int c) const;

    QUndoStack& UndoStack() { return m_undo; }
    // The file the document was opened from or last saved as; empty for a
    // new document.
    const QString& FilePath() const { return m_path; }
    bool IsModified() const { return !m_undo.isClean(); }

    // Starts over with font (New, Open): no history, no marks, unmodified;
    // modified: counted as unsaved from the start (a recovered font).
    void Reset(const Font& font, const QString& path, bool modified = false);
    // The document was saved as path: the present state is the saved one.
    void MarkSaved(const QString& path);

    // One undoable step setting the glyphs of the given characters. A
    // character past the end adds blank blocks up to its own. marks, when
    // given, replaces every character's mark (an import). False, and no
    // step, when nothing would change.
    bool SetGlyphs(const QString& text, const std::vector<std::pair<int, GlyphRows>>& glyphs,
                   const std::optional<std::vector<std::uint8_t>>& marks = std::nullopt);
    // The same with whole blocks from block first on.
    bool SetBlocks(const QString& text, int first, const std::vector<Block>& blocks);
    // Exchanges the two characters of block k.
    bool SwapPair(int k);
    // Exchanges the two characters of every block from first to last, as
    // one step.
    bool SwapPairs(int first, int last);

    // A stroke on one glyph: the pixels change as the pointer moves, and the
    // whole stroke becomes one step when it ends. Each point after the first
    // is joined to the one before by a line of pixels, so a fast drag leaves
    // no gaps. set: the pixels are set (true) or cleared.
    void BeginStroke(int c, QPoint at, bool set);
    void ContinueStroke(QPoint at);
    void EndStroke();
    bool InStroke() const { return m_strokeChar >= 0; }

signals:
    // The glyphs of these characters changed (a step, its undo or redo, a
    // point of a stroke).
    void CharactersChanged(const std::vector<int>& characters);
    // The number of blocks changed, or the whole font was replaced.
    void LayoutChanged();

private:
    // Sets the block count, the given blocks and the marks; tells the views.
    // The undo steps put their states back through it.
    void Apply(int count, const std::vector<std::pair<int, Block>>& blocks, const std::vector<std::uint8_t>& marks);
    // Apply, as the undo steps call it.
    FontChangeCommand::ApplyFunction ApplyStep();
    void StrokePixel(QPoint at);

    Font m_font;
    std::vector<std::uint8_t> m_marks;
    QString m_path;
    QUndoStack m_undo;

    int m_strokeChar = -1;
    bool m_strokeSet = true;
    QPoint m_strokeLast;
    GlyphRows m_strokeBefore{};
};
