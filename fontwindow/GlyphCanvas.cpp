/*
 * Draws one character of the font as 16 by 32 enlarged squares and turns the mouse and the
 * keyboard into strokes on the document. The pixels stay in the document: a press begins a stroke,
 * moves continue it, the release ends it, and the canvas repaints when the document reports the
 * character changed. A left press in the strip beside the glyph drags a guide instead; guides are
 * kept here, and a drag is announced through GuidesMoved. m_draggedGuide and m_strokeButton carry
 * the gesture between the mouse events. In each row, bit x is column x, the lowest bit leftmost.
 */
#include "fontwindow/GlyphCanvas.h"

#include "font/FontDocument.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Screen pixels left free around the glyph. Drawing and hit testing both count from it.
constexpr int kMargin = 1;

}  // namespace

GlyphCanvas::GlyphCanvas(FontDocument& document, QWidget* parent) : QWidget(parent), m_document(document)
{
    // Qt no longer clears the background, so paintEvent has to fill the whole widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Only Tab brings the focus here; drawing with the mouse leaves it where it was.
    setFocusPolicy(Qt::TabFocus);
    accessible_grid::Install();
    setAccessibleName(GlyphCanvas::tr("Glyph"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_document, &FontDocument::CharactersChanged, this, &GlyphCanvas::OnCharactersChanged);
    connect(&m_document, &FontDocument::LayoutChanged, this, [this] {
        // Keeps the character inside a font that shrank: 200 becomes 127 when 128 characters are
        // left, and 0 when none are.
        SetCharacter(std::min(m_character, std::max(0, m_document.CharacterCount() - 1)));
        update();
    });
}

QSize GlyphCanvas::sizeHint() const
{
    // The extra 1 makes room for the closing grid line: at zoom 12 the glyph takes 16 * 12 + 2 + 1
    // = 195 by 387.
    return QSize(16 * m_zoom + 2 * kMargin + 1 + (m_guidesShown ? kGuideStrip : 0), 32 * m_zoom + 2 * kMargin + 1);
}

// Emits no GuidesMoved; that signal is for drags alone.
void GlyphCanvas::SetGuides(const GlyphGuides& guides)
{
    m_guides = guides;
    update();
}

void GlyphCanvas::SetGuidesShown(bool shown)
{
    if (shown == m_guidesShown)
        return;
    m_guidesShown = shown;
    // Hiding the guides in the middle of a drag drops it, or later moves would shift a guide
    // nobody sees.
    m_draggedGuide = -1;
    setFixedSize(sizeHint());
    update();
}

int GlyphCanvas::GuideLineY(GlyphGuides::Guide guide) const
{
    return kMargin + m_guides.Edge(guide) * m_zoom;
}

QPoint GlyphCanvas::GuideHandle(GlyphGuides::Guide guide) const
{
    // Letters of guides on one edge stand side by side.
    int before = 0;
    for (int i = 0; i < int(guide); ++i)
        if (m_guides.Edge(GlyphGuides::Guide(i)) == m_guides.Edge(guide))
            ++before;
    // At zoom 10 the first letter on an edge is centred at x = 1 + 160 + 7 = 168, the next at 175.
    return QPoint(kMargin + 16 * m_zoom + 7 + 7 * before, GuideLineY(guide));
}

int GlyphCanvas::GuideAt(QPoint point) const
{
    // Points over the glyph never pick a guide, so they stay free for drawing.
    if (!m_guidesShown || point.x() <= kMargin + 16 * m_zoom)
        return -1;
    int best = -1;
    // How far a press may miss: at zoom 12 the distance has to be below 7.
    int bestDistance = std::max(4, m_zoom / 2) + 1;
    for (int i = 0; i < GlyphGuides::kCount; ++i) {
        const QPoint handle = GuideHandle(GlyphGuides::Guide(i));
        // Sideways distance counts a quarter, so the row decides first and x mainly separates
        // letters sharing an edge.
        const int distance = std::abs(point.y() - handle.y()) + std::abs(point.x() - handle.x()) / 4;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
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
    // An open stroke is closed before the character changes, and with the button forgotten the
    // rest of that drag draws nothing on the new character.
    if (m_document.InStroke())
        m_document.EndStroke();
    m_strokeButton = Qt::NoButton;
    m_character = c;
    update();
}

QPoint GlyphCanvas::PixelAt(QPoint point) const
{
    // floor, not a plain cast: at zoom 10, x = 0 gives -0.1 and so column -1, outside, where a
    // cast would give column 0. The result is not clamped.
    return QPoint(int(std::floor(double(point.x() - kMargin) / m_zoom)),
                  int(std::floor(double(point.y() - kMargin) / m_zoom)));
}

void GlyphCanvas::OnCharactersChanged(const std::vector<int>& characters)
{
    if (std::find(characters.begin(), characters.end(), m_character) != characters.end()) {
        update();
        accessible_grid::CellChanged(this, m_cursor.y(), m_cursor.x());
    }
}

QString GlyphCanvas::CellText(int row, int column) const
{
    bool set = false;
    // A character past the font's end has no rows to read, and its cells are described as clear.
    if (m_character < m_document.CharacterCount())
        set = (m_document.Glyph(m_character)[std::size_t(row)] >> column) & 1u;
    return GlyphCanvas::tr("row %1, column %2, %3")
        .arg(row + 1)
        .arg(column + 1)
        .arg(set ? GlyphCanvas::tr("set") : GlyphCanvas::tr("clear"));
}

QRect GlyphCanvas::CellRect(int row, int column) const
{
    return QRect(kMargin + column * m_zoom, kMargin + row * m_zoom, m_zoom, m_zoom);
}

void GlyphCanvas::MoveCursor(QPoint by)
{
    // Stops at the glyph's edges, without wrapping.
    const QPoint to(std::clamp(m_cursor.x() + by.x(), 0, 15), std::clamp(m_cursor.y() + by.y(), 0, 31));
    if (to == m_cursor)
        return;
    m_cursor = to;
    update();
    accessible_grid::CurrentCellMoved(this);
}

void GlyphCanvas::DrawAtCursor(bool set)
{
    // One pixel, one step of the document's undo history.
    m_document.BeginStroke(m_character, m_cursor, set);
    m_document.EndStroke();
}

namespace {

// The keys the canvas draws with, which no shortcut of the window takes
// while it has the focus (Delete is Clear's elsewhere).
bool DrawingKey(const QKeyEvent* event)
{
    // Arrows on the numeric keypad carry this modifier and should count as plain ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete: return mods == Qt::NoModifier;
    case Qt::Key_Space: return mods == Qt::NoModifier || mods == Qt::ShiftModifier;
    default: return false;
    }
}

}  // namespace

bool GlyphCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && DrawingKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send the key on as an ordinary key press, which
        // keyPressEvent handles, instead of firing the window's shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void GlyphCanvas::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (DrawingKey(event)) {
        switch (event->key()) {
        case Qt::Key_Left: MoveCursor(QPoint(-1, 0)); return;
        case Qt::Key_Right: MoveCursor(QPoint(1, 0)); return;
        case Qt::Key_Up: MoveCursor(QPoint(0, -1)); return;
        case Qt::Key_Down: MoveCursor(QPoint(0, 1)); return;
        // Space sets the pixel and Shift+Space clears it; DrawingKey lets no other modifier
        // through.
        case Qt::Key_Space: DrawAtCursor(mods == Qt::NoModifier); return;
        case Qt::Key_Delete: DrawAtCursor(false); return;
        default: break;
        }
    }
    QWidget::keyPressEvent(event);
}

void GlyphCanvas::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The cursor's frame is drawn only with the focus, so gaining or losing it needs a repaint.
    update();
    accessible_grid::CurrentCellMoved(this);
}

void GlyphCanvas::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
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
    // The keyboard's pixel cursor while the canvas has the focus: a frame
    // in the highlight colour with one in the other shade inside it.
    if (hasFocus()) {
        const QRect square = CellRect(m_cursor.y(), m_cursor.x());
        const bool set = (rows[std::size_t(m_cursor.y())] >> m_cursor.x()) & 1u;
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(square.adjusted(1, 1, -1, -1));
        // White on a set pixel, black on a clear one, so the inner frame shows on both.
        painter.setPen(QPen(set ? Qt::white : Qt::black, 1));
        painter.drawRect(square.adjusted(3, 3, -4, -4));
    }
    if (!m_guidesShown)
        return;
    // Each guide a line two pixels thick across the glyph, from the edge
    // between rows down, and its letter in the strip.
    QFont small = font();
    // Between 9 and 12 pixels: zoom 8 gives 9, zoom 12 gives 10, zoom 20 gives 12.
    small.setPixelSize(std::max(9, std::min(12, m_zoom - 2)));
    painter.setFont(small);
    for (int i = 0; i < GlyphGuides::kCount; ++i) {
        const auto guide = GlyphGuides::Guide(i);
        const QColor colour = GlyphGuides::Color(guide);
        const int y = GuideLineY(guide);
        painter.fillRect(kMargin, y, 16 * m_zoom + 1, i == m_draggedGuide ? 3 : 2, colour);
        const QPoint handle = GuideHandle(guide);
        painter.setPen(colour);
        painter.drawText(QRect(handle.x() - 6, handle.y() - 8, 12, 16), Qt::AlignCenter, GlyphGuides::Letter(guide));
    }
}

void GlyphCanvas::mousePressEvent(QMouseEvent* event)
{
    if (m_strokeButton == Qt::NoButton && event->button() == Qt::LeftButton) {
        m_draggedGuide = GuideAt(event->position().toPoint());
        if (m_draggedGuide >= 0) {
            update();
            return;
        }
    }
    // A second button pressed during a stroke is ignored; the stroke belongs to the button that
    // began it.
    if (m_strokeButton != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    const QPoint pixel = PixelAt(event->position().toPoint());
    if (pixel.x() < 0 || pixel.x() >= 16 || pixel.y() < 0 || pixel.y() >= 32)
        return;
    m_strokeButton = event->button();
    // The left button sets pixels, the right one clears them.
    m_document.BeginStroke(m_character, pixel, event->button() == Qt::LeftButton);
}

void GlyphCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_draggedGuide >= 0) {
        // The line goes to the edge between rows nearest the pointer.
        const auto guide = GlyphGuides::Guide(m_draggedGuide);
        // At zoom 10, y = 45 gives 4.4 and edge 4, y = 46 gives 4.5 and edge 5.
        const int edge = int(std::lround(double(event->position().y() - kMargin) / m_zoom));
        const int row = GlyphGuides::RowForEdge(guide, edge);
        // Moves within the same row are dropped, so GuidesMoved is sent once per row change.
        if (row != m_guides.Row(guide)) {
            m_guides.SetRow(guide, row);
            update();
            emit GuidesMoved(m_guides);
        }
        return;
    }
    if (m_strokeButton != Qt::NoButton && m_document.InStroke())
        m_document.ContinueStroke(PixelAt(event->position().toPoint()));
}

void GlyphCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_draggedGuide >= 0 && event->button() == Qt::LeftButton) {
        // Takes in the release point while the guide still counts as dragged.
        mouseMoveEvent(event);
        m_draggedGuide = -1;
        update();
        return;
    }
    if (event->button() != m_strokeButton)
        return;
    if (m_document.InStroke()) {
        // The release point may lie beyond the last move, so it joins the stroke before the end.
        m_document.ContinueStroke(PixelAt(event->position().toPoint()));
        m_document.EndStroke();
    }
    m_strokeButton = Qt::NoButton;
}
