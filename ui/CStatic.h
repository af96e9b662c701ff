#pragma once
// The preview picture: shows its bitmap at actual size, one screen pixel per
// glyph pixel, inside a thin border plus a double modal-frame edge, and sizes
// itself to fit. It is no tab stop and reports no clicks. On a scaled screen
// each glyph pixel is a square of a whole number of device pixels, centred
// in the picture's place.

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

    // Device pixels per glyph pixel at a device pixel ratio: 1 at 1x and
    // 1.5x, 2 at 2x and 2.5x.
    static int DeviceScale(qreal devicePixelRatio);
    // The bitmap as drawn on a device of that ratio: at its own pixels up
    // to 1x; otherwise its place in device pixels (the bitmap's size times
    // the ratio), the bitmap at DeviceScale in its centre on background.
    static QImage ScaledForDevice(const QImage& bitmap, qreal devicePixelRatio, const QColor& background);
    QSize minimumSizeHint() const override { return sizeHint(); }
    // What a screen reader is told the picture holds: "16 x 32 pixels, 87
    // set" (white pixels are clear), or "no picture".
    static QString Description(const QImage& bitmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bitmap;
};
