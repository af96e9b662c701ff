#pragma once
// The current glyph of a font window drawn large (8x to 24x) on a grid of
// squares, and drawn on directly: the left button sets pixels, the right
// button clears them, and a drag draws a connected line through the points
// the pointer passes.

#include <QWidget>

#include <vector>

class FontDocument;

class GlyphCanvas : public QWidget {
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnCharactersChanged(const std::vector<int>& characters);

    FontDocument& m_document;
    int m_zoom = 16;
    int m_character = 0;
    Qt::MouseButton m_strokeButton = Qt::NoButton;
};
