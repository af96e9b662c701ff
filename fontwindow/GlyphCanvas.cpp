#include "fontwindow/GlyphCanvas.h"

#include "font/FontDocument.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 1;

}  // namespace

GlyphCanvas::GlyphCanvas(FontDocument& document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_document, &FontDocument::CharactersChanged, this, &GlyphCanvas::OnCharactersChanged);
    connect(&m_document, &FontDocument::LayoutChanged, this, [this] {
        SetCharacter(std::min(m_character, std::max(0, m_document.CharacterCount() - 1)));
        update();
    });
}

QSize GlyphCanvas::sizeHint() const
{
    return QSize(16 * m_zoom + 2 * kMargin + 1, 32 * m_zoom + 2 * kMargin + 1);
}

void GlyphCanvas::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    setFixedSize(sizeHint());
    update();
}

void GlyphCanvas::SetCharacter(int c)
{
    if (m_document.InStroke())
        m_document.EndStroke();
    m_strokeButton = Qt::NoButton;
    m_character = c;
    update();
}

QPoint GlyphCanvas::PixelAt(QPoint point) const
{
    return QPoint(int(std::floor(double(point.x() - kMargin) / m_zoom)),
                  int(std::floor(double(point.y() - kMargin) / m_zoom)));
}

void GlyphCanvas::OnCharactersChanged(const std::vector<int>& characters)
{
    if (std::find(characters.begin(), characters.end(), m_character) != characters.end())
        update();
}

void GlyphCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (m_character >= m_document.CharacterCount())
        return;
    const GlyphRows rows = m_document.Glyph(m_character);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool set = (rows[std::size_t(y)] >> x) & 1u;
            painter.fillRect(kMargin + x * m_zoom, kMargin + y * m_zoom, m_zoom, m_zoom, set ? Qt::black : Qt::white);
        }
    }
    // The squares' grid, light over white, and the middle lines a little
    // stronger, as guides.
    for (int x = 0; x <= 16; ++x) {
        painter.setPen(x == 8 ? QColor(0x80, 0x80, 0x80) : QColor(0xc0, 0xc0, 0xc0));
        painter.drawLine(kMargin + x * m_zoom, kMargin, kMargin + x * m_zoom, kMargin + 32 * m_zoom);
    }
    for (int y = 0; y <= 32; ++y) {
        painter.setPen(y == 16 ? QColor(0x80, 0x80, 0x80) : QColor(0xc0, 0xc0, 0xc0));
        painter.drawLine(kMargin, kMargin + y * m_zoom, kMargin + 16 * m_zoom, kMargin + y * m_zoom);
    }
}

void GlyphCanvas::mousePressEvent(QMouseEvent* event)
{
    if (m_strokeButton != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    const QPoint pixel = PixelAt(event->position().toPoint());
    if (pixel.x() < 0 || pixel.x() >= 16 || pixel.y() < 0 || pixel.y() >= 32)
        return;
    m_strokeButton = event->button();
    m_document.BeginStroke(m_character, pixel, event->button() == Qt::LeftButton);
}

void GlyphCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_strokeButton != Qt::NoButton && m_document.InStroke())
        m_document.ContinueStroke(PixelAt(event->position().toPoint()));
}

void GlyphCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != m_strokeButton)
        return;
    if (m_document.InStroke()) {
        m_document.ContinueStroke(PixelAt(event->position().toPoint()));
        m_document.EndStroke();
    }
    m_strokeButton = Qt::NoButton;
}
