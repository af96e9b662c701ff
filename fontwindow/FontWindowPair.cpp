// The font window's pair exchange: the current block's pair sent to the
// pair the window reaches (the main window's), and that pair taken back.
#include "fontwindow/FontWindow.h"

#include "fontwindow/FontGridView.h"
#include "chardata/BuildCharacterData.h"
#include "font/BlockPictures.h"
#include "font/FontDocument.h"

void FontWindow::OnSendPair()
{
    PairExchange* pair = m_pairSource ? m_pairSource() : nullptr;
    if (!pair)
        return;
    const int k = m_grid->Current() / 2;
    const Block& block = m_document->GetFont().BlockAt(k);
    pair->SetGlyphPair(BlockPictures::GlyphImage(LeftRowsOf(block)), BlockPictures::GlyphImage(RightRowsOf(block)));
}

void FontWindow::OnTakePair()
{
    PairExchange* pair = m_pairSource ? m_pairSource() : nullptr;
    if (!pair)
        return;
    if (pair->LeftGlyph().IsNull() || pair->RightGlyph().IsNull()) {
        Exclaim(tr("The main window has no pair to take."));
        return;
    }
    const int k = m_grid->Current() / 2;
    m_document->SetGlyphs(tr("Take Pair"),
                          {{2 * k, GlyphRowsOf(pair->LeftGlyph())}, {2 * k + 1, GlyphRowsOf(pair->RightGlyph())}});
}
