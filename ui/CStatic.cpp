#include "ui/CStatic.h"

#include <QPainter>

CStatic::CStatic(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage CStatic::SetBitmap(QImage bitmap)
{
    QImage previous = std::move(m_bitmap);
    m_bitmap = std::move(bitmap);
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
        p.drawImage(kBorder, kBorder, m_bitmap);
    }
}
