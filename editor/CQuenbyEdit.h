#pragma once
// The character editor: a modal dialog in which the user draws one glyph
// pixel by pixel, on a magnified grid, with the glyph at actual size beside
// it. It edits the glyph image it points at in place and keeps no copy of
// its own: every square is read from the image when it is painted, every
// edit is written into the image at once. The opener acts on the end code.
// Within one run, Ctrl+Z undoes the last step (a stroke from press to
// release, Clear All, Set All) and Ctrl+Shift+Z or Ctrl+Y redoes it.

#include "res/Platform.h"
#include "ui/CDialog.h"
#include "editor/GlyphEditStep.h"

#include <QUndoStack>

#include <optional>

class CImage;
class PixelGrid;
class QMouseEvent;

class CQuenbyEdit : public CDialog {
    Q_OBJECT
public:
    explicit CQuenbyEdit(QWidget* parent = nullptr);
    ~CQuenbyEdit() override;

    // The glyph being edited; not owned. Set before DoModal.
    CImage* m_pImage = nullptr;

    // The message handlers. The mouse handlers take the held buttons
    // (MK_LBUTTON, MK_RBUTTON) and the point in client pixels.
    void OnPaint();
    void OnLButtonUp(unsigned nFlags, QPoint point);
    void OnRButtonUp(unsigned nFlags, QPoint point);
    void OnMouseMove(unsigned nFlags, QPoint point);
    void OnClearAll();
    void OnSetAll();
    // Undo and redo of the steps above; a stroke still held is a step of
    // its own first. Nothing happens when there is no step to take.
    void OnUndo();
    void OnRedo();
    bool CanUndo() const { return m_steps.canUndo(); }
    bool CanRedo() const { return m_steps.canRedo(); }
    // The grid as a control for the keyboard and screen readers, after the
    // template's controls in the tab order.
    PixelGrid* Grid() const { return m_grid; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void OnCommand(int id) override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Stores a colour in one glyph pixel, or every pixel, and repaints.
    void SetPixelAndRepaint(QPoint pixel, unsigned char level);
    void FillAndRepaint(unsigned char level);
    // Every pixel to one level as one undo step named text (Clear All, Set All).
    void FillAsStep(unsigned char level, const QString& text);
    // Marks the whole client area for repainting, background first.
    void Invalidate();
    // A step of the undo history: the pixels before it, and whether they
    // changed once it is done. A stroke starts when the first button goes
    // down and ends when the last one comes up.
    void BeginStroke();
    void EndStroke();
    void PushStep(GlyphEditStep::Pixels before, const QString& text);
    // Undoes (back) or redoes one step; a stroke still held ends before it.
    void StepThroughHistory(bool back);
    // The point and the held buttons of a Qt mouse event.
    static QPoint ClientPoint(const QMouseEvent* event);
    static unsigned KeyFlags(const QMouseEvent* event);

    // Sets or clears one pixel from the keyboard, as one step.
    void DrawPixel(QPoint pixel, bool set);

    QUndoStack m_steps;
    PixelGrid* m_grid = nullptr;
    std::optional<GlyphEditStep::Pixels> m_strokeBefore;
};
