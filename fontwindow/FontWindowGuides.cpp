// The font window's guides: shown or hidden, their rows set by the Guide
// Rows dialog, by dragging them on the drawn glyph or by an import, and
// handed to the character editor.
#include "fontwindow/FontWindow.h"

#include "fontwindow/GlyphCanvas.h"
#include "fontwindow/GlyphGuides.h"
#include "fontwindow/GuidesDialog.h"

#include <QAction>

void FontWindow::SetGuidesShown(bool shown)
{
    m_canvas->SetGuidesShown(shown);
    FitCanvasToWindow();
    if (QAction* action = Command(QStringLiteral("guides")); action && action->isChecked() != shown)
        action->setChecked(shown);
    // The canvas is wider by the guides' strip: the grid takes the rest.
    KeepCurrentInView();
    FitGridToWindow();
}

void FontWindow::SetGuides(const GlyphGuides& guides)
{
    m_canvas->SetGuides(guides);
}

void FontWindow::OnGuideRows()
{
    GuidesDialog dialog(m_canvas->Guides(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetGuides(dialog.Guides());
    // Rows just set are rows the user wants to see.
    SetGuidesShown(true);
}

void FontWindow::TakeImportBaseline(const FontImport::Result& result)
{
    if (result.baseline < 0)
        return;
    GlyphGuides guides = m_canvas->Guides();
    guides.SetRow(GlyphGuides::Baseline, result.baseline);
    SetGuides(guides);
}

std::vector<CQuenbyEdit::GuideLine> FontWindow::EditorGuideLines() const
{
    std::vector<CQuenbyEdit::GuideLine> lines;
    if (!m_canvas->GuidesShown())
        return lines;
    for (int i = 0; i < GlyphGuides::kCount; ++i) {
        const auto guide = GlyphGuides::Guide(i);
        lines.push_back({m_canvas->Guides().Edge(guide), GlyphGuides::Color(guide)});
    }
    return lines;
}
