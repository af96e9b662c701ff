#include "editor/PixelGrid.h"

#include "editor/HitTest.h"

#include <QKeyEvent>
#include <QPainter>

using namespace editor_geometry;

namespace {

// The widget covers the squares and the gaps around them, a pixel wider on
// each side than the grid, all within the area where a point hits a pixel.
constexpr QRect kPlace = kGridArea.adjusted(-1, -1, 1, 1);

}  // namespace

PixelGrid::PixelGrid(QWidget* parent) : QWidget(parent)
{
    accessible_grid::Install();
    setGeometry(kPlace);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(PixelGrid::tr("Glyph pixels"));
}

int PixelGrid::GridRows() const
{
    return kRows;
}

int PixelGrid::GridColumns() const
{
    return kColumns;
}

QString PixelGrid::CellText(int row, int column) const
{
    const bool set = isSet && isSet(QPoint(column, row));
    return PixelGrid::tr("row %1, column %2, %3")
        .arg(row + 1)
        .arg(column + 1)
        .arg(set ? PixelGrid::tr("set") : PixelGrid::tr("clear"));
}

QRect PixelGrid::CellRect(int row, int column) const
{
    return SquareOf(column, row).translated(-kPlace.topLeft());
}

void PixelGrid::SetCursor(QPoint pixel)
{
    pixel.setX(std::clamp(pixel.x(), 0, kColumns - 1));
    pixel.setY(std::clamp(pixel.y(), 0, kRows - 1));
    if (pixel == m_cursor)
        return;
    m_cursor = pixel;
    update();
    accessible_grid::CurrentCellMoved(this);
}

void PixelGrid::PixelChanged(QPoint pixel)
{
    accessible_grid::CellChanged(this, pixel.y(), pixel.x());
}

void PixelGrid::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    // A frame in the gaps around the cursor's square, in the highlight
    // colour, and a second one inside it in the other shade, so that it
    // shows on a set square and on a clear one.
    QPainter p(this);
    const QRect square = CellRect(m_cursor.y(), m_cursor.x());
    p.setPen(QPen(palette().color(QPalette::Highlight), 1));
    p.drawRect(square.adjusted(-1, -1, 0, 0));
    const bool set = isSet && isSet(m_cursor);
    p.setPen(QPen(set ? Qt::white : Qt::black, 1));
    p.drawRect(square.adjusted(1, 1, -2, -2));
}

void PixelGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Left: SetCursor(m_cursor + QPoint(-1, 0)); break;
    case Qt::Key_Right: SetCursor(m_cursor + QPoint(1, 0)); break;
    case Qt::Key_Up: SetCursor(m_cursor + QPoint(0, -1)); break;
    case Qt::Key_Down: SetCursor(m_cursor + QPoint(0, 1)); break;
    case Qt::Key_Space:
        if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        if (draw)
            draw(m_cursor, mods == Qt::NoModifier);
        update();
        break;
    case Qt::Key_Delete:
        if (draw)
            draw(m_cursor, false);
        update();
        break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void PixelGrid::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
    accessible_grid::CurrentCellMoved(this);
}

void PixelGrid::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
