// The font window's view: the title, the status bar, the sample text's
// preview, the current character kept in sight, and the zooms.
#include "fontwindow/FontWindow.h"

#include "fontwindow/FontGridView.h"
#include "fontwindow/GlyphCanvas.h"
#include "font/CharacterNames.h"
#include "font/FontDocument.h"
#include "font/TextPreview.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

void FontWindow::UpdateTitle()
{
    const QString path = m_document->FilePath();
    const QString name = path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
    setWindowTitle(QStringLiteral("%1[*] - Veltrin Font").arg(name));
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
        text += QStringLiteral("; selected %1 to %2").arg(m_grid->SelectionFirst()).arg(m_grid->SelectionLast());
    const FontDocument::Mark mark = m_document->MarkOf(c);
    if (mark == FontDocument::LeftBlank)
        text += QStringLiteral("; left blank by the import");
    else if (mark == FontDocument::Clipped)
        text += QStringLiteral("; clipped by the import");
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
        m_preview->setText(text.isEmpty() ? QString() : QStringLiteral("too long to draw"));
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(picture));
}

void FontWindow::OnCurrentChanged(int c)
{
    // The grid scrolls to keep the current character in sight as the keys
    // move it.
    const QRect cell = m_grid->CellRect(c);
    m_gridArea->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 4, cell.height() / 2 + 4);
    m_canvas->SetCharacter(c);
    UpdateStatus();
}

void FontWindow::ZoomBy(int steps)
{
    m_grid->SetZoom(m_grid->Zoom() + steps);
    UpdatePreview();
    m_gridArea->ensureWidgetVisible(m_grid, 0, 0);
}

void FontWindow::GlyphZoomBy(int steps)
{
    m_canvas->SetZoom(m_canvas->Zoom() + 4 * steps);
}
