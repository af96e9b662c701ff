#pragma once
// The current glyph of a font window drawn large (8x to 24x) on a grid of
// squares, and drawn on directly: the left button sets pixels, the right
// button clears them, and a drag draws a connected line through the points
// the pointer passes. From the keyboard (Tab reaches it; a click does not
// take the focus from the grid) a frame marks a pixel cursor: the arrow
// keys move it, Space sets the pixel under it, Shift+Space or Delete clears
// it, each an undo step. To a screen reader it is a table of 32 rows and 16
// columns, "row 3, column 5, set" (counted from 1).

#include "ui/AccessibleGrid.h"

#include <QWidget>

#include <vector>

class FontDocument;

class GlyphCanvas : public QWidget, public GridCells {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 8;
    static constexpr int kMaxZoom = 24;

    explicit GlyphCanvas(FontDocument& document, QWidget* parent = nullptr);

    int Zoom() const { return m_zoom; }
    void SetZoom(int zoom);
    int Character() const { return m_character; }
    void SetCharacter(int c);

    // The glyph pixel under a point of the widget (may lie outside 16 x 32).
    QPoint PixelAt(QPoint point) const;
    QSize sizeHint() const override;

    // The pixel cursor of the keyboard (column, row).
    QPoint Cursor() const { return m_cursor; }

    int GridRows() const override { return 32; }
    int GridColumns() const override { return 16; }
    QString CellText(int row, int column) const override;
    QRect CellRect(int row, int column) const override;
    QPoint CurrentCell() const override { return m_cursor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void MoveCursor(QPoint by);
    void DrawAtCursor(bool set);

    void OnCharactersChanged(const std::vector<int>& characters);

    FontDocument& m_document;
    int m_zoom = 16;
    int m_character = 0;
    Qt::MouseButton m_strokeButton = Qt::NoButton;
    QPoint m_cursor{0, 0};
};
