// The font window's view: the title, the status bar, the sample text's
// preview, the current character kept in sight, and the zooms.
#include "fontwindow/FontWindow.h"

#include "fontwindow/FontGridView.h"
#include "fontwindow/GlyphCanvas.h"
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
    QString character;
    if (c < 32 || (c >= 127 && c < 160))
        character = QStringLiteral("a control character");
    else if (c == 32)
        character = QStringLiteral("space");
    else if (c == 160)
        character = QStringLiteral("no-break space");
    else
        character = QStringLiteral("'%1'").arg(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
    const auto hex = [](int v, int digits) { return QString::number(v, 16).toUpper().rightJustified(digits, u'0'); };
    return QStringLiteral("Character %1 (0x%2): %3, U+%4; block %5, %6")
        .arg(c)
        .arg(hex(c, 2), character, hex(c, 4))
        .arg(c / 2)
        .arg(c % 2 == 0 ? QStringLiteral("left (even)") : QStringLiteral("right (odd)"));
}

void FontWindow::UpdateStatus()
{
    const int c = m_grid->Current();
    if (m_document->CharacterCount() == 0) {
        m_status->clear();
        return;
    }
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
