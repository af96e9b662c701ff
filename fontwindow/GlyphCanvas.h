#pragma once
// The current glyph of a font window drawn large (8x to 24x) on a grid of
// squares, and drawn on directly: the left button sets pixels, the right
// button clears them, and a drag draws a connected line through the points
// the pointer passes. From the keyboard (Tab reaches it; a click does not
// take the focus from the grid) a frame marks a pixel cursor: the arrow
// keys move it, Space sets the pixel under it, Shift+Space or Delete clears
// it, each an undo step. To a screen reader it is a table of 32 rows and 16
// columns, "row 3, column 5, set" (counted from 1). Guides (GlyphGuides)
// can be drawn over it, marked by their letters in a strip at its right,
// where dragging a letter up or down moves its line to another row.

#include "fontwindow/GlyphGuides.h"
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

    // The guides, and whether they are drawn (with the strip that holds
    // their letters).
    const GlyphGuides& Guides() const { return m_guides; }
    void SetGuides(const GlyphGuides& guides);
    bool GuidesShown() const { return m_guidesShown; }
    void SetGuidesShown(bool shown);
    // The widget's row of pixels a guide's line is drawn on, and the middle
    // of its letter in the strip.
    int GuideLineY(GlyphGuides::Guide guide) const;
    QPoint GuideHandle(GlyphGuides::Guide guide) const;
    // The width of the strip beside the glyph for the guides' letters.
    static constexpr int kGuideStrip = 28;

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

signals:
    // The user dragged a guide to another row.
    void GuidesMoved(const GlyphGuides& guides);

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
    // The guide whose letter lies under a point of the strip, or -1.
    int GuideAt(QPoint point) const;

    FontDocument& m_document;
    int m_zoom = 16;
    int m_character = 0;
    Qt::MouseButton m_strokeButton = Qt::NoButton;
    QPoint m_cursor{0, 0};
    GlyphGuides m_guides;
    bool m_guidesShown = false;
    int m_draggedGuide = -1;
};
