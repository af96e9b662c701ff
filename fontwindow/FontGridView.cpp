/*
 * Shows the characters of a font document as a grid and lets the user select and open them by
 * mouse and keyboard. CellRect places a cell from the zoom and the label height, and labels, hit
 * tests, repaints and the size hint build on it. Mouse and movement keys lead to SetCurrent, which
 * sets the current character and the anchor, repaints the selection between them and sends the
 * signals. The document's signals repaint changed characters or lay out the whole grid again.
 */
#include "fontwindow/FontGridView.h"

#include "font/CharacterNames.h"
#include "font/FontDocument.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

constexpr int kMargin = 4;
constexpr int kCellGap = 1;  // between the two characters of a block
constexpr int kBlockGap = 3;  // between blocks, and between rows

const QColor kGap(0x9a, 0x9a, 0x9a);
const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kSelection(0xc8, 0xdc, 0xff);
const QColor kFrame(0x1f, 0x5f, 0xd0);
const QColor kBlankMark(0x30, 0x90, 0xe0);
const QColor kClippedMark(0xe0, 0x30, 0x30);
const QColor kDifferenceMark(0xe0, 0x80, 0x00);
// The labels are grey, never the glyphs' black.
const QColor kLabel(0x55, 0x55, 0x55);

}  // namespace

FontGridView::FontGridView(FontDocument& document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    accessible_grid::Install();
    setAccessibleName(FontGridView::tr("Characters"));
    connect(&m_document, &FontDocument::CharactersChanged, this, &FontGridView::OnCharactersChanged);
    connect(&m_document, &FontDocument::LayoutChanged, this, &FontGridView::OnLayoutChanged);
    resize(sizeHint());
}

void FontGridView::SetZoom(int zoom)
{
    // Clamped before the comparison, so zooming further at a limit does not cause a new layout.
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    Relayout();
}

void FontGridView::SetLabelMode(Labels labels)
{
    if (labels == m_labels)
        return;
    m_labels = labels;
    Relayout();
}

void FontGridView::Relayout()
{
    // The widget sets its own size, so a change of zoom, labels or character count has to come
    // through here; update alone would keep the old extent.
    resize(sizeHint());
    updateGeometry();
    update();
}

QString FontGridView::LabelText(int c) const
{
    switch (m_labels) {
    case Labels::None: return QString();
    case Labels::Code: return CharacterNames::HexCode(c);
    case Labels::Character:
        // Control characters have nothing to show but their code.
        if (c < 32 || (c >= 127 && c < 160))
            return CharacterNames::HexCode(c);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    }
    return QString();
}

bool FontGridView::ShowsLabels() const
{
    if (m_labels == Labels::None)
        return false;
    // The widest label of the font's codes must fit a cell.
    const int last = std::max(0xFF, m_document.CharacterCount() - 1);
    // One answer for the whole grid, so that the rows keep the same height. It is measured on as
    // many D's as the highest code has digits, with that code taken as at least 0xFF.
    const QString widest = QString(CharacterNames::HexCode(last).size(), u'D');
    return fontMetrics().horizontalAdvance(widest) + 2 <= CellWidth();
}

int FontGridView::LabelHeight() const
{
    // Zero when labels are off or do not fit, so the geometry needs no separate case for them.
    return ShowsLabels() ? fontMetrics().height() + 2 : 0;
}

QRect FontGridView::LabelRect(int c) const
{
    const QRect cell = CellRect(c);
    // QRect::bottom is the last row of pixels inside the cell, so the label starts one below it.
    return QRect(cell.left(), cell.bottom() + 1, cell.width(), LabelHeight());
}

QRect FontGridView::SlotRect(int c) const
{
    // A label of height zero adds nothing, and the slot is then just the cell.
    return CellRect(c).united(LabelRect(c));
}

void FontGridView::SelectAll()
{
    const int count = m_document.CharacterCount();
    if (count == 0)
        return;
    // The first call puts the anchor on the last character, the second extends from there to 0. In
    // this order the current character ends up at the top of the grid.
    SetCurrent(count - 1);
    SetCurrent(0, true);
}

QSize FontGridView::sizeHint() const
{
    // Rounded up, so 257 characters need 17 rows. An empty font still gets the height of one row.
    const int rows = std::max(1, (m_document.CharacterCount() + kColumns - 1) / kColumns);
    const QRect last = CellRect(kColumns - 1);
    // Each row is counted with the gap below it; the last row has none, so one gap is taken off
    // again.
    return QSize(last.right() + 1 + kMargin,
                 kMargin + rows * (CellHeight() + LabelHeight() + kBlockGap) - kBlockGap + kMargin);
}

int FontGridView::WidthAt(int zoom) const
{
    // Has to give the same width as sizeHint would at that zoom. At zoom 2: 4 + 16 * 32 + 15 * 1 +
    // 7 * 2 + 4 = 549.
    const int cell = 16 * zoom;
    return kMargin + kColumns * cell + (kColumns - 1) * kCellGap + (kColumns / 2 - 1) * (kBlockGap - kCellGap)
           + kMargin;
}

QRect FontGridView::CellRect(int c) const
{
    const int column = c % kColumns, row = c / kColumns;
    // Each column brings one cell gap, and each whole block to the left widens its gap to
    // kBlockGap. With cells w wide, columns 0 to 3 start at 0, w + 1, 2w + 4 and 3w + 5 from the
    // margin.
    const int x = kMargin + column * (CellWidth() + kCellGap) + (column / 2) * (kBlockGap - kCellGap);
    const int y = kMargin + row * (CellHeight() + LabelHeight() + kBlockGap);
    return QRect(x, y, CellWidth(), CellHeight());
}

int FontGridView::CharacterAt(QPoint point) const
{
    const int row = (point.y() - kMargin) / (CellHeight() + LabelHeight() + kBlockGap);
    // The division rounds toward zero, so a point in the top margin would count as row 0 without
    // the test on y.
    if (point.y() < kMargin || row < 0)
        return -1;
    for (int column = 0; column < kColumns; ++column) {
        const int c = row * kColumns + column;
        // The label belongs to its character's slot, so a click on it counts. Points in the gaps,
        // or past the end of a short last row, find no slot and give -1.
        if (c < m_document.CharacterCount() && SlotRect(c).contains(point))
            return c;
    }
    return -1;
}

void FontGridView::SetCurrent(int c, bool extend)
{
    const int count = m_document.CharacterCount();
    if (count == 0)
        return;
    // Callers may pass numbers outside the font, as the arrow and page keys do.
    c = std::clamp(c, 0, count - 1);
    // The old range is noted before anything moves, because cells that leave the selection need a
    // repaint too. Going from 10 to 20 selected to 5 alone repaints 5 to 20.
    const int oldFirst = SelectionFirst(), oldLast = SelectionLast();
    const bool moved = c != m_current;
    m_current = c;
    if (!extend)
        m_anchor = c;
    UpdateSelection(std::min(oldFirst, SelectionFirst()), std::max(oldLast, SelectionLast()));
    // SelectionChanged is sent even without a move, since choosing the current character again can
    // shrink a range to that one.
    if (moved) {
        accessible_grid::CurrentCellMoved(this);
        emit CurrentChanged(c);
    }
    emit SelectionChanged();
}

void FontGridView::UpdateSelection(int first, int last)
{
    for (int c = first; c <= last; ++c)
        update(SlotRect(c));
}

void FontGridView::OnCharactersChanged(const std::vector<int>& characters)
{
    for (int c : characters) {
        update(SlotRect(c));
        accessible_grid::CellChanged(this, c / kColumns, c % kColumns);
    }
}

int FontGridView::GridRows() const
{
    // Unlike sizeHint, this gives 0 rows for an empty font.
    return (m_document.CharacterCount() + kColumns - 1) / kColumns;
}

QString FontGridView::CellText(int row, int column) const
{
    const int c = row * kColumns + column;
    if (c < 0 || c >= m_document.CharacterCount())
        return QString();
    // The parts are joined with commas: an inked 65 gives "65, A, block 32, right" in English, and
    // a glyph without ink adds "blank".
    QStringList parts{QString::number(c)};
    const QChar character(c);
    // Characters with nothing to see are left out here; the space is given as a word instead.
    if (character.isPrint() && !character.isSpace())
        parts << QString(character);
    else if (c == 0x20)
        parts << FontGridView::tr("space");
    parts << FontGridView::tr("block %1").arg(c / 2)
          << (c % 2 == 0 ? FontGridView::tr("left") : FontGridView::tr("right"));
    const GlyphRows rows = m_document.Glyph(c);
    if (std::all_of(rows.begin(), rows.end(), [](auto row) { return row == 0; }))
        parts << FontGridView::tr("blank");
    return parts.join(QStringLiteral(", "));
}

bool FontGridView::CellSelected(int row, int column) const
{
    // A single character counts as selected here, while paintEvent tints only a range of two or
    // more.
    const int c = row * kColumns + column;
    return c >= SelectionFirst() && c <= SelectionLast();
}

void FontGridView::OnLayoutChanged()
{
    const int count = m_document.CharacterCount();
    // The inner max keeps the upper bound from falling below the lower one when the font is empty;
    // both positions are then 0.
    m_current = std::clamp(m_current, 0, std::max(0, count - 1));
    m_anchor = std::clamp(m_anchor, 0, std::max(0, count - 1));
    Relayout();
    // Sent even when the number stays the same, because another glyph may now stand there.
    emit CurrentChanged(m_current);
}

void FontGridView::SetDifferences(std::vector<bool> differs)
{
    // Runs over the longer of the two lists, with a missing entry read as no difference. An empty
    // list thus clears the marks, and only characters whose mark changes are repainted.
    const std::size_t count = std::max(differs.size(), m_differs.size());
    for (std::size_t c = 0; c < count; ++c) {
        const bool was = c < m_differs.size() && m_differs[c];
        const bool is = c < differs.size() && differs[c];
        if (was != is)
            update(SlotRect(int(c)));
    }
    m_differs = std::move(differs);
}

void FontGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), kGap);
    const int count = m_document.CharacterCount();
    const int first = SelectionFirst(), last = SelectionLast();
    const bool labels = ShowsLabels();
    for (int c = 0; c < count; ++c) {
        const QRect cell = CellRect(c);
        // Label and cell are tested separately, since the area to repaint may touch just one of
        // them.
        if (labels && event->region().intersects(LabelRect(c))) {
            const bool selected = c >= first && c <= last && first != last;
            const QRect label = LabelRect(c);
            painter.fillRect(label, selected ? kSelection : kPaper);
            painter.setPen(c == m_current ? kFrame : kLabel);
            painter.drawText(label, Qt::AlignCenter, LabelText(c));
        }
        if (!event->region().intersects(cell))
            continue;
        m_painted.push_back(c);
        const bool selected = c >= first && c <= last && first != last;
        painter.fillRect(cell, selected ? kSelection : kPaper);
        const GlyphRows rows = m_document.Glyph(c);
        for (int y = 0; y < 32; ++y) {
            const std::uint16_t row = rows[std::size_t(y)];
            // Runs of set pixels as one rectangle each.
            int x = 0;
            // Bit 0 is the leftmost pixel. For a row of 0x000E, x moves to 1 and end to 4, which
            // gives one rectangle 3 * m_zoom wide instead of three.
            while (x < 16) {
                if (!((row >> x) & 1u)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < 16 && ((row >> end) & 1u))
                    ++end;
                painter.fillRect(cell.x() + x * m_zoom, cell.y() + y * m_zoom, (end - x) * m_zoom, m_zoom, kInk);
                x = end;
            }
        }
        const FontDocument::Mark mark = m_document.MarkOf(c);
        if (mark != FontDocument::Unmarked) {
            // The mark grows with the zoom but is at least 4 pixels a side, so it can still be
            // seen at the smallest zoom.
            const int side = std::max(4, 2 * m_zoom);
            // topRight is the last pixel inside the cell; one more to the right is its edge.
            const QPoint corner = cell.topRight() + QPoint(1, 0);
            const QPolygon triangle({corner, corner + QPoint(-side, 0), corner + QPoint(0, side)});
            painter.setPen(Qt::NoPen);
            painter.setBrush(mark == FontDocument::Clipped ? kClippedMark : kBlankMark);
            painter.drawPolygon(triangle);
        }
        // This mark sits in the lower left corner, apart from the one in the upper right, so a
        // character can show both.
        if (Differs(c)) {
            const int side = std::max(4, 2 * m_zoom);
            const QPoint corner = cell.bottomLeft() + QPoint(0, 1);
            const QPolygon triangle({corner, corner + QPoint(side, 0), corner + QPoint(0, -side)});
            painter.setPen(Qt::NoPen);
            painter.setBrush(kDifferenceMark);
            painter.drawPolygon(triangle);
        }
        // Drawn last, over the glyph and the marks.
        if (c == m_current) {
            // Inside the cell, so that the frame goes with the cell's repaint.
            painter.setPen(QPen(kFrame, 1));
            painter.setBrush(Qt::NoBrush);
            // A one pixel pen draws a rectangle one pixel wider and higher than its size, hence
            // the -1. The second rectangle, one pixel further in, makes the frame two pixels
            // thick.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.drawRect(cell.adjusted(1, 1, -2, -2));
        }
    }
}

void FontGridView::mousePressEvent(QMouseEvent* event)
{
    const int c = CharacterAt(event->position().toPoint());
    if (c >= 0 && event->button() == Qt::LeftButton)
        SetCurrent(c, event->modifiers() & Qt::ShiftModifier);
    // The focus is taken even when the click hits no character, so the keys work afterwards.
    setFocus(Qt::MouseFocusReason);
}

void FontGridView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // A drag extends from the anchor that the press set. While the pointer is over a gap or
    // outside the grid, the selection stays as it was.
    const int c = CharacterAt(event->position().toPoint());
    if (c >= 0)
        SetCurrent(c, true);
}

void FontGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int c = CharacterAt(event->position().toPoint());
    if (c >= 0 && event->button() == Qt::LeftButton) {
        SetCurrent(c);
        emit EditRequested();
    }
}

void FontGridView::keyPressEvent(QKeyEvent* event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // This is -1 for an empty font; SetCurrent returns before it would clamp to that.
    const int last = m_document.CharacterCount() - 1;
    // Page Up and Page Down move by eight rows: 128 characters.
    constexpr int kPage = 8 * kColumns;
    switch (event->key()) {
    case Qt::Key_Left: SetCurrent(m_current - 1, extend); break;
    case Qt::Key_Right: SetCurrent(m_current + 1, extend); break;
    // Up in the first row and Down where no character lies below stay put instead of being clamped
    // to the first or last character. In a font of 256, Down from 250 would reach 266 and so stays
    // at 250. Left, Right and the page keys do rely on the clamp: Page Up from 100 goes to 0.
    case Qt::Key_Up: SetCurrent(m_current - kColumns < 0 ? m_current : m_current - kColumns, extend); break;
    case Qt::Key_Down: SetCurrent(m_current + kColumns > last ? m_current : m_current + kColumns, extend); break;
    case Qt::Key_Home: SetCurrent(0, extend); break;
    case Qt::Key_End: SetCurrent(last, extend); break;
    case Qt::Key_PageUp: SetCurrent(m_current - kPage, extend); break;
    case Qt::Key_PageDown: SetCurrent(m_current + kPage, extend); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: emit EditRequested(); break;
    default:
        // A printable character typed moves to it, where the font has it.
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // Counted in code points, so a character made of two UTF-16 units is still one.
            const QList<uint> typed = event->text().toUcs4();
            if (typed.size() == 1 && QChar::isPrint(char32_t(typed[0]))
                && int(typed[0]) < m_document.CharacterCount()) {
                // Shift does not extend here, because it may be part of typing the character, as
                // for a capital letter.
                SetCurrent(int(typed[0]));
                break;
            }
        }
        // The base class leaves a key it does not use unaccepted, so the parent can have it; the
        // return keeps it from being accepted below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool FontGridView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int c = CharacterAt(help->pos());
        if (c < 0) {
            // Over a gap a tip still showing from the last character is taken away.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QString tip = CharacterNames::Describe(c);
        const QString name = CharacterNames::UnicodeName(c);
        if (!name.isEmpty())
            tip += u'\n' + name;
        // With the slot given, Qt hides the tip as soon as the pointer leaves that character.
        QToolTip::showText(help->globalPos(), tip, this, SlotRect(c));
        return true;
    }
    // The label height, and whether labels fit at all, come from the font's metrics, so a new font
    // can move each row.
    if (event->type() == QEvent::FontChange)
        Relayout();
    return QWidget::event(event);
}
