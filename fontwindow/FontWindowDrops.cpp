// The font window's drops: a file dropped on the window opens as the File
// menu would open it (a data text or a font sheet as Open, a font file
// through Import Font), and a picture dropped on a cell of the grid goes
// into that character by the rules of Load.
#include "fontwindow/FontWindow.h"

#include "files/FileName.h"
#include "fontwindow/FontGridView.h"
#include "font/FontDocument.h"
#include "font/FontFile.h"
#include "font/GlyphClipboard.h"
#include "files/BoundedFileReader.h"
#include "picture/PictureReader.h"
#include "ui/CWaitCursor.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

namespace {

// The one local file a drag carries, or nothing (text, several files, a
// folder).
QString DraggedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return QString();
    const QString path = FileName::FromUrl(mime->urls().first());
    return FileName::IsFile(path) ? path : QString();
}

}  // namespace

void FontWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FontWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FontWindow::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    const QPoint at = m_grid->mapFrom(this, event->position().toPoint());
    const int cell = m_grid->rect().contains(at) && m_grid->visibleRegion().contains(at) ? m_grid->CharacterAt(at) : -1;
    // The drop ends before its file opens, so that the source is not kept
    // waiting by a dialog.
    QMetaObject::invokeMethod(
        this, [this, path, cell] { DropFile(path, cell); }, Qt::QueuedConnection);
}

bool FontWindow::DropFile(const QString& path, int cell)
{
    const QString absolute = FileName::Absolute(path);
    const FontFile::Kind kind = FontFile::SniffFile(absolute);
    if (kind == FontFile::Kind::Picture && cell >= 0 && cell < m_document->CharacterCount())
        return DropPicture(absolute, cell);
    if (kind == FontFile::Kind::FontFile)
        return ImportFile(absolute);
    // A data text or a sheet: as Open.
    if (FontWindow* holder = HolderOf(absolute); holder && holder != this) {
        holder->BringForward();
        return true;
    }
    if (!MaySetDocumentAside())
        return false;
    return OpenFile(absolute);
}

bool FontWindow::DropPicture(const QString& path, int cell)
{
    QByteArray bytes;
    QString reason;
    QImage picture;
    {
        CWaitCursor wait;
        BoundedFileReader reader(PictureReader::kMaxFileBytes);
        if (!reader.Read(path, bytes))
            reason = reader.Reason();
        else
            picture = PictureReader::Decode(bytes, &reason);
    }
    const std::optional<GlyphRows> rows = picture.isNull() ? std::nullopt : GlyphClipboard::GlyphOfPicture(picture);
    if (!rows) {
        Exclaim(tr("File not found or invalid format"),
                QStringLiteral("%1: %2").arg(FileName::Shown(QDir::toNativeSeparators(path)),
                                             reason.isEmpty() ? tr("picture too large to copy") : reason));
        return false;
    }
    m_grid->SetCurrent(cell);
    m_document->SetGlyphs(tr("Drop Picture"), {{cell, *rows}});
    return true;
}
