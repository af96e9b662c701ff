#pragma once
// The character editor's grid as a control of its own for the keyboard and
// screen readers. The editor paints the squares; this widget lies over
// them, lets the mouse through to the editor, and comes after the
// template's controls in the tab order. While it has the focus a frame
// marks the pixel cursor: the arrow keys move it, Space sets the pixel
// under it, Shift+Space or Delete clears it, each through Draw (one step
// of the editor's undo history). To a screen reader it is a table of 32
// rows and 16 columns whose cells say "row 3, column 5, set" (counted from
// 1).

#include "ui/AccessibleGrid.h"

#include <QWidget>

#include <functional>

class PixelGrid : public QWidget, public GridCells {
    Q_OBJECT
public:
    explicit PixelGrid(QWidget* parent);

    // Reads whether glyph pixel (column, row) is set.
    std::function<bool(QPoint pixel)> isSet;
    // Sets (true) or clears one glyph pixel as one step.
    std::function<void(QPoint pixel, bool set)> draw;

    // The pixel under the cursor (column, row).
    QPoint Cursor() const { return m_cursor; }
    void SetCursor(QPoint pixel);
    // The pixel now holds something else: repaint and tell a screen reader.
    void PixelChanged(QPoint pixel);

    int GridRows() const override;
    int GridColumns() const override;
    QString CellText(int row, int column) const override;
    QRect CellRect(int row, int column) const override;
    QPoint CurrentCell() const override { return m_cursor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPoint m_cursor{0, 0};
};
