#pragma once
// The preview picture: shows its bitmap at actual size, one screen pixel per
// glyph pixel, inside a thin border plus a double modal-frame edge, and sizes
// itself to fit. It is no tab stop and reports no clicks.

#include <QImage>
#include <QWidget>

class CStatic : public QWidget {
    Q_OBJECT
public:
    explicit CStatic(QWidget* parent = nullptr);

    // The bitmap shown now; it stays the preview's.
    QImage GetBitmap() const { return m_bitmap; }
    // Shows the given bitmap from now on and repaints; returns the bitmap
    // shown before, which the caller drops.
    QImage SetBitmap(QImage bitmap);

    // Width of the border on each side, in pixels.
    static constexpr int kBorder = 3;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bitmap;
};
