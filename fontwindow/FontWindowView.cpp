// The font window's view: the title, the status bar, the sample text's
// preview (its strip as tall as the text), the current character kept in
// sight, and the zooms (the grid's growing with the window until one is
// chosen).
#include "fontwindow/FontWindow.h"

#include "files/FileName.h"
#include "fontwindow/FontGridView.h"
#include "fontwindow/GlyphCanvas.h"
#include "font/CharacterNames.h"
#include "font/FontDocument.h"
#include "font/TextPreview.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

void FontWindow::UpdateTitle()
{
    const QString path = m_document->FilePath();
    const QString name = path.isEmpty() ? tr("Untitled") : FileName::Shown(QFileInfo(path).fileName());
    setWindowTitle(tr("%1[*] - Veltrin Font").arg(name));
    setWindowModified(m_document->IsModified());
}

QString FontWindow::Describe(int c)
{
    return CharacterNames::Describe(c);
}

void FontWindow::UpdateStatus()
{
    const int c = m_grid->Current();
    if (m_document->CharacterCount() == 0) {
        m_status->clear();
        m_name->clear();
        return;
    }
    m_name->setText(CharacterNames::UnicodeName(c));
    QString text = Describe(c);
    if (m_grid->SelectionFirst() != m_grid->SelectionLast())
        text += tr("; selected %1 to %2").arg(m_grid->SelectionFirst()).arg(m_grid->SelectionLast());
    const FontDocument::Mark mark = m_document->MarkOf(c);
    if (mark == FontDocument::LeftBlank)
        text += tr("; left blank by the import");
    else if (mark == FontDocument::Clipped)
        text += tr("; clipped by the import");
    text += DifferenceStatus();
    m_status->setText(text);
}

void FontWindow::UpdatePreview()
{
    const QString text = m_sample->text();
    const std::vector<GlyphRows> glyphs = m_document->GetFont().Glyphs();
    const QString problem = TextPreview::CheckText(text, int(glyphs.size()));
    if (!problem.isEmpty()) {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(problem);
        return;
    }
    const QImage picture = TextPreview::Render(glyphs, text, m_grid->Zoom());
    if (picture.isNull()) {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(text.isEmpty() ? QString() : tr("too long to draw"));
        FitPreviewStrip();
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(picture));
    FitPreviewStrip();
}

void FontWindow::FitPreviewStrip()
{
    // The strip is as tall as the text drawn in it, with room for the
    // scroll bar a long text brings, so that the text is never cut off at
    // the bottom; at least as tall as a line at 2x and a margin.
    const QSize content = m_preview->sizeHint();
    const int frame = 2 * m_previewArea->frameWidth();
    int height = content.height() + frame;
    // Before the window is laid out the strip's width means nothing; the
    // resize that lays it out fits it again.
    if (m_previewArea->isVisible() && content.width() + frame > m_previewArea->width())
        height += m_previewArea->horizontalScrollBar()->sizeHint().height();
    m_previewArea->setFixedHeight(std::max(height, 32 * 2 + 12));
}

void FontWindow::OnCurrentChanged(int c)
{
    // The grid scrolls to keep the current character in sight as the keys
    // move it.
    const QRect cell = m_grid->CellRect(c).united(m_grid->LabelRect(c));
    m_gridArea->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 4, cell.height() / 2 + 4);
    m_canvas->SetCharacter(c);
    UpdateStatus();
}

void FontWindow::ZoomBy(int steps)
{
    // A zoom the user chose is kept as the window's size changes.
    m_gridZoomChosen = true;
    SetGridZoom(m_grid->Zoom() + steps);
}

void FontWindow::SetGridZoom(int zoom)
{
    m_grid->SetZoom(zoom);
    UpdatePreview();
    KeepCurrentInView();
}

void FontWindow::KeepCurrentInView()
{
    // The panes take their new sizes first (the sample strip grows with the
    // zoom), so that the current character is scrolled into the room it
    // will have.
    if (QLayout* layout = centralWidget()->layout())
        layout->activate();
    const QRect cell = m_grid->CellRect(m_grid->Current()).united(m_grid->LabelRect(m_grid->Current()));
    m_gridArea->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 4, cell.height() / 2 + 4);
}

int FontWindow::FittingGridZoom() const
{
    // The widest zoom at which the grid's 16 columns fit the room beside
    // the glyph, a vertical scroll bar included.
    const int room =
        m_gridArea->viewport()->width()
        + (m_gridArea->verticalScrollBar()->isVisible() ? 0 : -m_gridArea->verticalScrollBar()->sizeHint().width());
    int zoom = FontGridView::kMinZoom;
    while (zoom < FontGridView::kMaxZoom && m_grid->WidthAt(zoom + 1) <= room)
        ++zoom;
    return zoom;
}

void FontWindow::FitGridToWindow()
{
    // Until the user picks a zoom, the grid grows with the window (a large
    // or tiled one) instead of leaving an empty band beside it; it never
    // goes below the zoom it starts at.
    if (m_gridZoomChosen)
        return;
    const int zoom = std::max(kStartZoom, FittingGridZoom());
    if (zoom != m_grid->Zoom())
        SetGridZoom(zoom);
}

void FontWindow::OnZoomToFit()
{
    m_gridZoomChosen = false;
    m_glyphZoomChosen = false;
    FitCanvasToWindow();
    SetGridZoom(FittingGridZoom());
}

int FontWindow::FittingGlyphZoom() const
{
    // The largest of the zoom keys' steps at which the glyph fits the
    // height beside the grid and takes at most half the width, so that the
    // grid keeps its share.
    const QRect room = m_canvasColumn->geometry();
    const int width = centralWidget()->width() / 2;
    const QSize margins = m_canvas->sizeHint() - QSize(16 * m_canvas->Zoom(), 32 * m_canvas->Zoom());
    int zoom = kStartGlyphZoom;
    while (zoom + kGlyphZoomStep <= GlyphCanvas::kMaxZoom
           && 32 * (zoom + kGlyphZoomStep) + margins.height() <= room.height()
           && 16 * (zoom + kGlyphZoomStep) + margins.width() <= width)
        zoom += kGlyphZoomStep;
    return zoom;
}

void FontWindow::FitCanvasToWindow()
{
    // Until the user picks the glyph's zoom, the glyph grows with a large
    // or tiled window instead of leaving an empty band under it; it never
    // goes below the zoom it starts at.
    if (m_glyphZoomChosen)
        return;
    const int zoom = FittingGlyphZoom();
    if (zoom != m_canvas->Zoom())
        m_canvas->SetZoom(zoom);
    // A glyph grown with the window does not hold the window at its size:
    // it may be squeezed down to the start's size until the resize fits
    // it again.
    const int grownBy = m_canvas->Zoom() - kStartGlyphZoom;
    m_canvas->setMinimumSize(m_canvas->sizeHint() - QSize(16 * grownBy, 32 * grownBy));
    if (QLayout* layout = centralWidget()->layout())
        layout->activate();
}

void FontWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Once the layout has given the panes their new sizes.
    QTimer::singleShot(0, this, [this] {
        FitPreviewStrip();
        FitCanvasToWindow();
        FitGridToWindow();
    });
}

void FontWindow::GlyphZoomBy(int steps)
{
    // A zoom the user chose is kept as the window's size changes.
    m_glyphZoomChosen = true;
    m_canvas->SetZoom(m_canvas->Zoom() + 4 * steps);
}
