// The font window's glyph tools: the tools over the selection, the pair
// swap, and the character editor on the current character.
#include "fontwindow/FontWindow.h"

#include "fontwindow/FontGridView.h"
#include "chardata/BuildCharacterData.h"
#include "editor/CQuenbyEdit.h"
#include "font/BlockPictures.h"
#include "font/FontDocument.h"
#include "glyph/CImage.h"

void FontWindow::ApplyTool(GlyphTools::Tool tool)
{
    std::vector<std::pair<int, GlyphRows>> changed;
    for (int c : Selection())
        changed.emplace_back(c, GlyphTools::Apply(tool, m_document->Glyph(c)));
    m_document->SetGlyphs(GlyphTools::Name(tool), changed);
}

void FontWindow::OnSwapPair()
{
    // Every block the selection touches.
    m_document->SwapPairs(m_grid->SelectionFirst() / 2, m_grid->SelectionLast() / 2);
}

void FontWindow::OnEditCharacter()
{
    const int c = m_grid->Current();
    if (c >= m_document->CharacterCount())
        return;
    CImage image;
    image.Attach(BlockPictures::GlyphImage(m_document->Glyph(c)));
    CQuenbyEdit editor(this);
    editor.m_pImage = &image;
    editor.SetGuideLines(EditorGuideLines());
    if (editor.DoModal() != IDOK)
        return;
    m_document->SetGlyphs(tr("Edit Character"), {{c, GlyphRowsOf(image)}});
}
