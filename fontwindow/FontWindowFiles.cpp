// The font window's files: new, open, import, save, export, and closing
// with unsaved changes.
#include "fontwindow/FontWindow.h"

#include "files/FileName.h"
#include "fontwindow/FontGridView.h"
#include "fontwindow/ImportFontDialog.h"
#include "font/FileChangeWatch.h"
#include "font/FontDocument.h"
#include "font/FontFile.h"
#include "picture/PictureCodecs.h"
#include "ui/AskUser.h"
#include "ui/CDialog.h"
#include "ui/CWaitCursor.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace {

// A font sheet is any picture a load reads, so the Open filter lists every
// registered picture type beside the data text.
QString OpenFilter()
{
    const QString patterns = QStringLiteral("*.txt;") + PictureCodecs::ReadPatterns();
    return FontWindow::tr("Data Text and Font Sheets (%1)|%1|All Files (*.*)|*.*||").arg(patterns);
}
QString SaveFilter()
{
    return FontWindow::tr("Data Text (*.txt)|*.txt|All Files (*.*)|*.*||");
}
QString SheetFilter()
{
    return FontWindow::tr("PNG (*.png)|*.png|Windows Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||");
}

// The name a file dialog proposes: the folder and base name of the last
// file, with the extension of what is about to be written, so that a data
// text is not proposed under a picture's name nor a sheet under a text's.
QString WithSuffix(const QString& path, const QString& suffix)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    return QDir(info.path()).filePath(info.completeBaseName() + QLatin1Char('.') + suffix);
}

QString FileAndReason(const QString& path, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(FileName::Shown(QDir::toNativeSeparators(path)), reason);
}

}  // namespace

bool FontWindow::MaySetDocumentAside()
{
    if (!m_document->IsModified())
        return true;
    const QString path = m_document->FilePath();
    const QString name = path.isEmpty() ? tr("Untitled") : FileName::Shown(QFileInfo(path).fileName());
    switch (AskUser::Current().AskSaveChanges(this, tr("Save the changes to %1?").arg(name), CDialog::ApplicationName(),
                                              tr("Your changes are lost if you don't save them."))) {
    case AskUser::SaveAnswer::Save: return OnSave();
    case AskUser::SaveAnswer::Discard: return true;
    case AskUser::SaveAnswer::Cancel: return false;
    }
    return false;
}

void FontWindow::closeEvent(QCloseEvent* event)
{
    if (m_document->InStroke())
        m_document->EndStroke();
    if (!MaySetDocumentAside()) {
        event->ignore();
        return;
    }
    // Saved or discarded: the work needs no recovery.
    m_recoveryTimer->stop();
    RemoveRecoveryCopy();
    event->accept();
}

void FontWindow::OnNew()
{
    FontWindow* window = OpenNew(parentWidget(), m_pairSource);
    window->move(pos() + QPoint(24, 24));
}

void FontWindow::OnOpen()
{
    if (!MaySetDocumentAside())
        return;
    FileDialogParams params;
    params.open = true;
    params.initialName = m_lastPath;
    params.filter = OpenFilter();
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (!path)
        return;
    m_lastPath = *path;
    // Another window that holds the file comes forward instead: the file is
    // never open twice.
    if (FontWindow* holder = HolderOf(*path); holder && holder != this) {
        holder->BringForward();
        return;
    }
    OpenFile(*path);
}

bool FontWindow::OpenFile(const QString& path)
{
    Font font;
    QString reason;
    const bool opened = [&] {
        CWaitCursor wait;
        return FontFile::Open(path, font, reason);
    }();
    if (!opened) {
        Exclaim(tr("File not found or invalid format"), FileAndReason(path, reason));
        return false;
    }
    m_lastPath = path;
    // A sheet is a picture: the document takes its glyphs, not its name, so
    // that Save asks where the data text goes instead of writing text over
    // the picture.
    const bool isText = FontFile::SniffFile(path) == FontFile::Kind::DataText;
    m_document->Reset(font, isText ? FileName::Absolute(path) : QString());
    TrackFile(m_document->FilePath());
    m_grid->SetCurrent(0);
    UpdateTitle();
    return true;
}

void FontWindow::OnImportFont()
{
    ImportFontDialog dialog(m_sample->text(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.HasResult())
        return;
    ApplyImport(dialog.Result(), dialog.Range());
}

bool FontWindow::ImportFile(const QString& path)
{
    ImportFontDialog dialog(m_sample->text(), this);
    QString reason;
    if (!dialog.SetFile(path, 0, reason)) {
        Exclaim(tr("File not found or invalid format"), FileAndReason(path, reason));
        return false;
    }
    if (dialog.exec() != QDialog::Accepted || !dialog.HasResult())
        return false;
    return ApplyImport(dialog.Result(), dialog.Range());
}

bool FontWindow::ApplyImport(const FontImport::Result& result, const CharRange& range)
{
    // As veltrin-data font --into does: the characters rendered from the
    // font replace theirs; a character of the range that the font lacks
    // (or whose glyph could not be read) keeps what it had, and is marked
    // as left blank where that is nothing.
    std::vector<std::pair<int, GlyphRows>> glyphs;
    int count = m_document->CharacterCount();
    for (std::size_t i = 0; i < result.blocks.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            const int c = 2 * result.blocks[i] + side;
            const bool rendered = c < int(result.rendered.size()) && result.rendered[std::size_t(c)];
            // Blocks past the font's end are added, blank where not rendered.
            if (range.Contains(c) && (rendered || c >= m_document->CharacterCount()))
                glyphs.emplace_back(c, result.glyphs[2 * i + std::size_t(side)]);
            count = std::max(count, c + 1);
        }
    }
    std::vector<std::uint8_t> marks(std::size_t(count), FontDocument::Unmarked);
    for (int c = 0; c < m_document->CharacterCount(); ++c)
        marks[std::size_t(c)] = m_document->MarkOf(c);
    for (int c = 0; c < count; ++c) {
        if (!range.Contains(c))
            continue;
        const bool rendered = c < int(result.rendered.size()) && result.rendered[std::size_t(c)];
        const bool blankBefore = c >= m_document->CharacterCount() || m_document->Glyph(c) == GlyphRows{};
        marks[std::size_t(c)] = !rendered && blankBefore ? FontDocument::LeftBlank : FontDocument::Unmarked;
    }
    for (const auto& [c, rows] : glyphs) {
        if (rows == GlyphRows{})
            marks[std::size_t(c)] = FontDocument::LeftBlank;
    }
    for (int c : result.clippedChars)
        if (c >= 0 && c < count)
            marks[std::size_t(c)] = FontDocument::Clipped;
    const bool changed = m_document->SetGlyphs(tr("Import Font"), glyphs, marks);
    TakeImportBaseline(result);
    UpdateStatus();
    return changed;
}

bool FontWindow::OnSave()
{
    if (m_document->FilePath().isEmpty())
        return OnSaveAs();
    // What another window or program wrote since is not overwritten unasked.
    if (m_watch->ChangedOnDisk()) {
        switch (AskSaveOverChangedFile()) {
        case 0: break;
        case 1: return OnSaveAs();
        default: return false;
        }
    }
    return SaveTo(m_document->FilePath());
}

bool FontWindow::OnSaveAs()
{
    FileDialogParams params;
    params.open = false;
    params.defaultExt = QStringLiteral("txt");
    params.initialName =
        m_document->FilePath().isEmpty() ? WithSuffix(m_lastPath, QStringLiteral("txt")) : m_document->FilePath();
    params.overwritePrompt = true;
    params.filter = SaveFilter();
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (!path)
        return false;
    m_lastPath = *path;
    return SaveTo(*path);
}

bool FontWindow::SaveTo(const QString& path)
{
    QString reason;
    const bool saved = [&] {
        CWaitCursor wait;
        return FontFile::Save(path, m_document->GetFont(), reason);
    }();
    if (!saved) {
        Exclaim(tr("Could not save the data text."), FileAndReason(path, reason));
        return false;
    }
    m_document->MarkSaved(FileName::Absolute(path));
    TrackFile(m_document->FilePath());
    RemoveRecoveryCopy();
    UpdateTitle();
    return true;
}

void FontWindow::OnExportSheet()
{
    FileDialogParams params;
    params.open = false;
    params.title = tr("Export Sheet");
    params.defaultExt = QStringLiteral("png");
    const QString last = m_document->FilePath().isEmpty() ? m_lastPath : m_document->FilePath();
    params.initialName =
        FontFile::SniffFile(last) == FontFile::Kind::Picture ? last : WithSuffix(last, QStringLiteral("png"));
    params.overwritePrompt = true;
    params.filter = SheetFilter();
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (!path)
        return;
    m_lastPath = *path;
    QString reason;
    const bool saved = [&] {
        CWaitCursor wait;
        return FontFile::ExportSheet(*path, m_document->GetFont(), reason);
    }();
    if (!saved)
        Exclaim(tr("Could not save the image."), FileAndReason(*path, reason));
}

bool FontWindow::OpensInFontWindow(const QString& path)
{
    if (!FileName::IsFile(path))
        return false;
    switch (FontFile::SniffFile(path)) {
    case FontFile::Kind::FontFile: return true;
    case FontFile::Kind::Picture: return false;
    case FontFile::Kind::DataText: break;
    }
    QFile file;
    if (!FileName::OpenForReading(file, path) || file.size() > FontFile::kMaxTextBytes)
        return false;
    file.close();
    Font font;
    QString reason;
    return FontFile::Open(path, font, reason);
}
