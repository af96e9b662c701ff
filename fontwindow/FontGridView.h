#pragma once
// The grid of a font window: every character of the document, 16 to a row
// (8 blocks), each drawn at 1x to 8x, a thin gap between the cells and a
// wider one between blocks and rows. The current character is framed, a
// run of consecutive characters may be selected, and characters an import
// left blank or clipped carry a mark in their corner, and characters
// that differ from a compared font one in the opposite corner. Below each glyph a
// line may name the cell (its code in hex, or its character) where the
// cells are wide enough for it; a tooltip describes the character. Typing
// a character moves to it. Only the cells whose characters change are
// repainted.

#include "ui/AccessibleGrid.h"

#include <QWidget>

#include <vector>

class FontDocument;

// To a screen reader the grid is a table of 16 columns whose cells say
// what they hold: "65, A, block 32, right" (the code, the character where
// it prints, the block and the side; "blank" when no pixel is set).
class FontGridView : public QWidget, public GridCells {
    Q_OBJECT
public:
    static constexpr int kColumns = 16;
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 8;

    // What the line under each glyph shows.
    enum class Labels { None, Code, Character };

    explicit FontGridView(FontDocument& document, QWidget* parent = nullptr);

    Labels LabelMode() const { return m_labels; }
    void SetLabelMode(Labels labels);
    // Whether the labels are drawn: chosen, and wide enough to fit the
    // cells at this zoom.
    bool ShowsLabels() const;

    int Zoom() const { return m_zoom; }
    void SetZoom(int zoom);

    int Current() const { return m_current; }
    // Moves to character c; extend keeps the selection's anchor.
    void SetCurrent(int c, bool extend = false);
    // Selects every character; the current one moves to the first.
    void SelectAll();
    // The selected characters, first to last (at least the current one).
    int SelectionFirst() const { return std::min(m_anchor, m_current); }
    int SelectionLast() const { return std::max(m_anchor, m_current); }

    // Where character c's glyph is drawn, and the character at a point (-1
    // for none); the label, when shown, is below the glyph.
    QRect CellRect(int c) const;
    QRect LabelRect(int c) const;
    // The label of character c as the grid draws it.
    QString LabelText(int c) const;
    int CharacterAt(QPoint point) const;

    // The characters marked as differing from a font compared with (a
    // mark in the cell's lower left corner); empty for none.
    void SetDifferences(std::vector<bool> differs);
    bool Differs(int c) const { return c >= 0 && c < int(m_differs.size()) && m_differs[std::size_t(c)]; }

    // The characters whose cells were drawn since the count was last reset,
    // in drawing order (for the tests and the benchmark of a stroke's
    // repaint).
    int PaintedCells() const { return int(m_painted.size()); }
    const std::vector<int>& PaintedCharacters() const { return m_painted; }
    void ResetPaintedCells() { m_painted.clear(); }

    QSize sizeHint() const override;
    // The grid's width at a zoom.
    int WidthAt(int zoom) const;

    int GridRows() const override;
    int GridColumns() const override { return kColumns; }
    QString CellText(int row, int column) const override;
    QRect CellRect(int row, int column) const override { return CellRect(row * kColumns + column); }
    QPoint CurrentCell() const override { return QPoint(m_current % kColumns, m_current / kColumns); }
    bool CellSelected(int row, int column) const override;

signals:
    void CurrentChanged(int c);
    // The current character or the selection was set.
    void SelectionChanged();
    // Enter or a double click: edit the current character.
    void EditRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnCharactersChanged(const std::vector<int>& characters);
    void OnLayoutChanged();
    int CellWidth() const { return 16 * m_zoom; }
    int CellHeight() const { return 32 * m_zoom; }
    int LabelHeight() const;
    // The glyph and its label, for repaints.
    QRect SlotRect(int c) const;
    void UpdateSelection(int first, int last);
    void Relayout();

    FontDocument& m_document;
    int m_zoom = 2;
    int m_current = 0;
    int m_anchor = 0;
    Labels m_labels = Labels::Code;
    std::vector<int> m_painted;
    std::vector<bool> m_differs;
};
