#include "editor/CQuenbyEdit.h"

#include "glyph/BitRule.h"
#include "glyph/CImage.h"
#include "editor/EditorLayout.h"
#include "editor/HitTest.h"
#include "editor/PixelGrid.h"
#include "res/resource.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <cmath>

using namespace editor_geometry;

namespace {

// The grey levels the editor writes: black sets a pixel, white clears it.
constexpr unsigned char kSetLevel = 0;
constexpr unsigned char kClearLevel = 255;

}  // namespace

CQuenbyEdit::CQuenbyEdit(QWidget* parent) : CDialog(IDD_CHARACTER_EDITOR, parent)
{
}

CQuenbyEdit::~CQuenbyEdit() = default;

bool CQuenbyEdit::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    // The controls were placed with the font's units (enlarged where a text
    // did not fit); place them again with units that keep them clear of the
    // painted area (see EditorLayout.h). With an ordinary font these are the
    // same units and nothing moves.
    const DialogUnits fitted = PlacedUnits();
    const DialogUnits units = editor_layout::EditorUnits(Template(), fitted);
    if (units.BaseX() != fitted.BaseX() || units.BaseY() != fitted.BaseY())
        FitTexts(units);
    // Undo and redo wherever the focus is, also on a button: as shortcuts
    // they are taken before the focused control sees the key.
    const auto shortcut = [this](const QKeySequence& keys, void (CQuenbyEdit::*handler)()) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &CQuenbyEdit::OnUndo);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &CQuenbyEdit::OnRedo);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), &CQuenbyEdit::OnRedo);
    // The grid for the keyboard comes last, after every template control.
    m_grid = new PixelGrid(this);
    m_grid->isSet = [this](QPoint pixel) { return m_pImage && IsSetPixel(m_pImage->GetPixel(pixel.x(), pixel.y())); };
    m_grid->draw = [this](QPoint pixel, bool set) { DrawPixel(pixel, set); };
    return result;
}

void CQuenbyEdit::DoDataExchange(bool saveAndValidate)
{
    // The editor exchanges no control data.
    CDialog::DoDataExchange(saveAndValidate);
}

void CQuenbyEdit::OnCommand(int id)
{
    switch (id) {
    case IDC_CLEAR_ALL: OnClearAll(); break;
    case IDC_SET_ALL: OnSetAll(); break;
    default: CDialog::OnCommand(id); break;  // IDOK, IDCANCEL
    }
}

void CQuenbyEdit::paintEvent(QPaintEvent*)
{
    OnPaint();
}

void CQuenbyEdit::OnPaint()
{
    if (!m_pImage)
        return;
    // The window's background is erased before this; the gaps between the
    // squares are left to it.
    QPainter dc(this);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const bool set = IsSetPixel(m_pImage->GetPixel(c, r));
            dc.fillRect(SquareOf(c, r), set ? QColor(0, 0, 0) : QColor(255, 255, 255));
        }
    }
    // The opener's guides, in the gaps, so that every square stays whole.
    for (const GuideLine& line : m_guideLines) {
        if (line.edge < 0 || line.edge > kRows)
            continue;
        dc.fillRect(QRect(kGridLeft, kGridTop + kPitch * line.edge - 1, kPitch * kColumns - 1, 1), line.color);
    }
    m_pImage->Draw(dc, kViewLeft, kViewTop);
}

void CQuenbyEdit::OnLButtonUp(unsigned, QPoint point)
{
    if (const auto pixel = HitTest(point.x(), point.y()))
        SetPixelAndRepaint(*pixel, kSetLevel);
}

void CQuenbyEdit::OnRButtonUp(unsigned, QPoint point)
{
    if (const auto pixel = HitTest(point.x(), point.y()))
        SetPixelAndRepaint(*pixel, kClearLevel);
}

void CQuenbyEdit::OnMouseMove(unsigned nFlags, QPoint point)
{
    // Only the pixel under the reported point changes; pixels between two
    // successive points of a fast drag are not filled in. A pixel already of
    // the colour the drag writes is neither written nor repainted (a grey
    // pixel is set, yet a setting drag still makes it black).
    const auto pixel = HitTest(point.x(), point.y());
    if (!pixel || !m_pImage)
        return;
    const COLORREF colour = m_pImage->GetPixel(pixel->x(), pixel->y());
    if (nFlags & MK_LBUTTON) {
        // With both buttons held the left one wins: the drag sets.
        if (colour != RGB(kSetLevel, kSetLevel, kSetLevel))
            OnLButtonUp(nFlags, point);
    } else if (nFlags & MK_RBUTTON) {
        if (colour != RGB(kClearLevel, kClearLevel, kClearLevel))
            OnRButtonUp(nFlags, point);
    }
}

void CQuenbyEdit::OnClearAll()
{
    FillAsStep(kClearLevel, tr("Clear All"));
}

void CQuenbyEdit::OnSetAll()
{
    FillAsStep(kSetLevel, tr("Set All"));
}

void CQuenbyEdit::FillAsStep(unsigned char level, const QString& text)
{
    if (!m_pImage)
        return;
    EndStroke();
    GlyphEditStep::Pixels before = GlyphEditStep::PixelsOf(*m_pImage);
    FillAndRepaint(level);
    PushStep(std::move(before), text);
}

void CQuenbyEdit::DrawPixel(QPoint pixel, bool set)
{
    if (!m_pImage)
        return;
    EndStroke();
    GlyphEditStep::Pixels before = GlyphEditStep::PixelsOf(*m_pImage);
    SetPixelAndRepaint(pixel, set ? kSetLevel : kClearLevel);
    PushStep(std::move(before), set ? tr("Set Pixel") : tr("Clear Pixel"));
}

void CQuenbyEdit::OnUndo()
{
    StepThroughHistory(true);
}

void CQuenbyEdit::OnRedo()
{
    StepThroughHistory(false);
}

void CQuenbyEdit::StepThroughHistory(bool back)
{
    const bool held = m_strokeBefore.has_value();
    EndStroke();
    if (back ? m_steps.canUndo() : m_steps.canRedo()) {
        if (back)
            m_steps.undo();
        else
            m_steps.redo();
        Invalidate();
    }
    // The rest of a drag still held is a step after the undo or redo.
    if (held)
        BeginStroke();
}

void CQuenbyEdit::BeginStroke()
{
    if (m_pImage)
        m_strokeBefore = GlyphEditStep::PixelsOf(*m_pImage);
}

void CQuenbyEdit::EndStroke()
{
    if (!m_strokeBefore)
        return;
    GlyphEditStep::Pixels before = std::move(*m_strokeBefore);
    m_strokeBefore.reset();
    PushStep(std::move(before), tr("Stroke"));
}

void CQuenbyEdit::PushStep(GlyphEditStep::Pixels before, const QString& text)
{
    // A step that changed no pixel (a click on a square already of that
    // colour, Set All on an all-black glyph) is no step to undo.
    GlyphEditStep::Pixels after = GlyphEditStep::PixelsOf(*m_pImage);
    if (after == before)
        return;
    // Pushing redoes the step, which writes the pixels it already holds.
    m_steps.push(new GlyphEditStep(*m_pImage, std::move(before), std::move(after), text));
}

void CQuenbyEdit::SetPixelAndRepaint(QPoint pixel, unsigned char level)
{
    if (!m_pImage)
        return;
    m_pImage->SetPixelRGB(pixel.x(), pixel.y(), level, level, level);
    if (m_grid)
        m_grid->PixelChanged(pixel);
    Invalidate();
}

void CQuenbyEdit::FillAndRepaint(unsigned char level)
{
    if (!m_pImage)
        return;
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y)
            m_pImage->SetPixelRGB(x, y, level, level, level);
    }
    Invalidate();
}

void CQuenbyEdit::Invalidate()
{
    update();
}

QPoint CQuenbyEdit::ClientPoint(const QMouseEvent* event)
{
    // The client pixel that holds the pointer.
    const QPointF p = event->position();
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

unsigned CQuenbyEdit::KeyFlags(const QMouseEvent* event)
{
    // The buttons held once the event has happened: a release no longer
    // counts the released button.
    unsigned flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    return flags;
}

void CQuenbyEdit::mousePressEvent(QMouseEvent* event)
{
    // Pressing changes nothing; the edit lands on release or on a move. The
    // first button down starts a stroke, one step of the undo history.
    if (!m_strokeBefore && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        BeginStroke();
    event->accept();
}

void CQuenbyEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that got the press, wherever the
    // pointer is now; a point outside the client area hits no pixel, so a
    // release outside the dialog changes nothing.
    switch (event->button()) {
    case Qt::LeftButton: OnLButtonUp(KeyFlags(event), ClientPoint(event)); break;
    case Qt::RightButton: OnRButtonUp(KeyFlags(event), ClientPoint(event)); break;
    default: break;
    }
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton)))
        EndStroke();
    event->accept();
}

void CQuenbyEdit::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(KeyFlags(event), ClientPoint(event));
    // Then the default processing.
    CDialog::mouseMoveEvent(event);
}
