#include "ui/CStatic.h"

#include "ui/AccessibleGrid.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

CStatic::CStatic(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A screen reader sees a graphic, its name given by its dialog and its
    // description saying what the picture holds.
    accessible_grid::MarkAsPicture(this);
}

QString CStatic::Description(const QImage& bitmap)
{
    if (bitmap.isNull())
        return CStatic::tr("no picture");
    // White pixels are clear, every other colour is set.
    int set = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if ((bitmap.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
                ++set;
    return CStatic::tr("%1 x %2 pixels, %3 set").arg(bitmap.width()).arg(bitmap.height()).arg(set);
}

QImage CStatic::SetBitmap(QImage bitmap)
{
    QImage previous = std::move(m_bitmap);
    m_bitmap = std::move(bitmap);
    setAccessibleDescription(Description(m_bitmap));
    const QSize size = sizeHint();
    if (this->size() != size)
        resize(size);
    update();
    return previous;
}

QSize CStatic::sizeHint() const
{
    return m_bitmap.size().expandedTo(QSize(0, 0)) + QSize(2 * kBorder, 2 * kBorder);
}

void CStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const QPalette& pal = palette();
    // Outer thin border, then the double edge of a modal frame.
    p.fillRect(r, pal.color(QPalette::Window));
    p.setPen(pal.color(QPalette::WindowText));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(pal.color(QPalette::Light));
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(r.adjusted(2, 2, -3, -3));
    if (!m_bitmap.isNull()) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // The painter's scale to device pixels: the screen's ratio, or that
        // of the picture the preview is rendered into.
        const qreal ratio = p.deviceTransform().m11();
        p.drawImage(kBorder, kBorder, ScaledForDevice(m_bitmap, ratio, pal.color(QPalette::Window)));
    }
}

int CStatic::DeviceScale(qreal devicePixelRatio)
{
    // The largest whole number of device pixels per glyph pixel that fits
    // the place of the actual-size picture; at least one.
    return std::max(1, static_cast<int>(std::floor(devicePixelRatio + 1e-6)));
}

QImage CStatic::ScaledForDevice(const QImage& bitmap, qreal devicePixelRatio, const QColor& background)
{
    // At a fractional ratio (1.5) Qt would spread each glyph pixel over 1
    // and 2 device pixels in turn. The picture's place, in device pixels,
    // gets the glyph at a whole-number scale instead, centred, with the
    // background around it.
    if (devicePixelRatio <= 1 + 1e-6 || bitmap.isNull())
        return bitmap;
    const int scale = DeviceScale(devicePixelRatio);
    const QSize place(qRound(bitmap.width() * devicePixelRatio), qRound(bitmap.height() * devicePixelRatio));
    QImage out(place, QImage::Format_RGB32);
    out.fill(background);
    const QSize drawn = bitmap.size() * scale;
    const QPoint at((place.width() - drawn.width()) / 2, (place.height() - drawn.height()) / 2);
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y / scale));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(at.y() + y)) + at.x();
        for (int x = 0; x < drawn.width(); ++x)
            to[x] = from[x / scale];
    }
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}
