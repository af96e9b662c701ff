// The font window's edit commands: the clipboard (glyphs, pictures and
// data text), clearing the selection, Select All and Go To.
#include "fontwindow/FontWindow.h"

#include "fontwindow/FontGridView.h"
#include "fontwindow/GoToDialog.h"
#include "font/CharacterCode.h"
#include "font/FontDocument.h"
#include "font/FontFile.h"
#include "font/GlyphClipboard.h"
#include "ui/AskUser.h"
#include "ui/CDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

void FontWindow::OnCopyAllDataText()
{
    // In the form last chosen for Export Data; the bytes form is no text,
    // so the clipboard holds its bytes beside the long text.
    const QByteArray data = m_exportChoice.Write(m_document->GetFont());
    if (m_exportChoice.Form().IsText()) {
        QApplication::clipboard()->setText(QString::fromUtf8(data));
        return;
    }
    auto* mime = new QMimeData;
    mime->setText(m_document->GetFont().Text());
    mime->setData(QStringLiteral("application/octet-stream"), data);
    QApplication::clipboard()->setMimeData(mime);
}

void FontWindow::OnCopy()
{
    std::vector<GlyphRows> glyphs;
    for (int c : Selection())
        glyphs.push_back(m_document->Glyph(c));
    if (glyphs.empty())
        return;
    QApplication::clipboard()->setMimeData(GlyphClipboard::Make(glyphs));
}

void FontWindow::OnCut()
{
    OnCopy();
    std::vector<std::pair<int, GlyphRows>> cleared;
    for (int c : Selection())
        cleared.emplace_back(c, GlyphRows{});
    m_document->SetGlyphs(tr("Cut"), cleared);
}

void FontWindow::OnPaste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const int current = m_grid->Current();
    if (const std::optional<std::vector<GlyphRows>> glyphs = GlyphClipboard::Glyphs(data)) {
        // Glyphs from a font window go in from the current character on,
        // as far as the font reaches.
        std::vector<std::pair<int, GlyphRows>> pasted;
        for (std::size_t i = 0; i < glyphs->size() && current + int(i) < m_document->CharacterCount(); ++i)
            pasted.emplace_back(current + int(i), (*glyphs)[i]);
        m_document->SetGlyphs(tr("Paste"), pasted);
        // What did not fit is said, not dropped in silence.
        if (pasted.size() < glyphs->size())
            Exclaim(tr("%1 of %2 characters were pasted: the font ends at character %3.")
                        .arg(pasted.size())
                        .arg(glyphs->size())
                        .arg(m_document->CharacterCount() - 1));
        return;
    }
    if (data && data->hasImage()) {
        const std::optional<GlyphRows> rows = GlyphClipboard::GlyphOfPicture(qvariant_cast<QImage>(data->imageData()));
        if (!rows) {
            Exclaim(tr("The clipboard's picture cannot be pasted."), tr("picture too large to copy"));
            return;
        }
        m_document->SetGlyphs(tr("Paste"), {{current, *rows}});
        return;
    }
    Exclaim(tr("The clipboard holds no glyphs or picture: nothing was pasted."));
}

void FontWindow::OnPasteDataText()
{
    const QString text = QApplication::clipboard()->text();
    std::vector<Block> blocks;
    QString reason;
    if (text.isEmpty() || !FontFile::ParseDataText(text, blocks, reason)) {
        Exclaim(tr("The clipboard holds no data text: nothing was pasted."),
                text.isEmpty() ? tr("the clipboard is empty") : tr("clipboard: %1").arg(reason));
        return;
    }
    const int first = m_grid->Current() / 2;
    const int before = m_document->GetFont().BlockCount();
    if (!m_document->SetBlocks(tr("Paste Data Text"), first, blocks))
        return;
    // Blocks past the font's end are added, never dropped; the font that
    // grew says so, for it is no longer the size it was.
    const int after = m_document->GetFont().BlockCount();
    if (after > before)
        AskUser::Current().MessageBox(
            this,
            tr("%1 blocks were pasted from block %2 on; %3 of them went past the font's end, which "
               "now has %4 blocks (%5 characters) instead of %6.")
                .arg(blocks.size())
                .arg(first)
                .arg(after - before)
                .arg(after)
                .arg(2 * after)
                .arg(before),
            CDialog::ApplicationName(), AskUser::Icon::None);
}

void FontWindow::OnClear()
{
    std::vector<std::pair<int, GlyphRows>> cleared;
    for (int c : Selection())
        cleared.emplace_back(c, GlyphRows{});
    m_document->SetGlyphs(tr("Clear"), cleared);
}

void FontWindow::OnSelectAll()
{
    m_grid->SelectAll();
}

void FontWindow::OnGoTo()
{
    GoToDialog dialog(m_document->CharacterCount(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Character())
        return;
    m_grid->SetCurrent(*dialog.Character());
    m_grid->setFocus(Qt::OtherFocusReason);
}

bool FontWindow::GoTo(const QString& text)
{
    QString reason;
    const std::optional<int> code = CharacterCode::Parse(text, reason);
    if (!code) {
        Exclaim(tr("No such character."), reason);
        return false;
    }
    if (*code >= m_document->CharacterCount()) {
        Exclaim(
            tr("No such character."),
            tr("character %1 is past the font's end (character %2)").arg(*code).arg(m_document->CharacterCount() - 1));
        return false;
    }
    m_grid->SetCurrent(*code);
    return true;
}
