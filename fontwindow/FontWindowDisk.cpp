// The font window's file on disk: one window for each file, and the
// changes others make to it (another window of this program, another
// Veltrin, any program): Save asks before it overwrites them, a window
// without unsaved changes offers to read them in.
#include "fontwindow/FontWindow.h"

#include "files/FileName.h"
#include "fontwindow/FontGridView.h"
#include "font/FileChangeWatch.h"
#include "font/FontDocument.h"
#include "ui/AskUser.h"
#include "ui/CDialog.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>

namespace {

// The name by which two paths of the same file compare equal: the path
// with links resolved, where the file exists.
QString SameFileKey(const QString& path)
{
    if (!FileName::QtReaches(path))
        return FileName::Absolute(path);  // Qt's own classes cannot resolve it
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

FontWindow* FontWindow::HolderOf(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const QString key = SameFileKey(path);
    for (FontWindow* window : Windows()) {
        const QString held = window->m_document->FilePath();
        if (!held.isEmpty() && SameFileKey(held) == key)
            return window;
    }
    return nullptr;
}

void FontWindow::BringForward()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void FontWindow::TrackFile(const QString& path)
{
    m_watch->Track(path);
}

int FontWindow::AskSaveOverChangedFile()
{
    const QString path = m_document->FilePath();
    const bool gone = !FileName::Exists(path);
    const QString text = gone ? tr("%1 was removed since this window opened or saved it.")
                              : tr("%1 was changed by another window or program since this window "
                                   "opened or saved it.");
    const int answer = AskUser::Current().Choose(
        this, text.arg(FileName::Shown(QFileInfo(path).fileName())), CDialog::ApplicationName(),
        {tr("&Overwrite"), tr("Save &As..."), tr("Cancel")},
        tr("%1: Overwrite replaces what is there with this window's font; Save As keeps both.")
            .arg(FileName::Shown(QDir::toNativeSeparators(path))));
    m_watch->MarkTold();
    return answer == 0 || answer == 1 ? answer : 2;
}

void FontWindow::CheckFileOnDisk()
{
    // One question at a time; a window with unsaved changes is asked at
    // Save instead, so that nothing of its own is lost by a reload.
    if (m_askingAboutDisk || m_document->IsModified() || m_document->InStroke() || !m_watch->HasUntoldChange())
        return;
    // Not over another dialog (a file dialog, the import): the window asks
    // when it is active again.
    if (QApplication::activeModalWidget())
        return;
    const QString path = m_document->FilePath();
    if (!FileName::IsFile(path))
        return;
    m_askingAboutDisk = true;
    m_watch->MarkTold();
    const int answer = AskUser::Current().Choose(
        this,
        tr("%1 was changed by another window or program. Reload it?").arg(FileName::Shown(QFileInfo(path).fileName())),
        CDialog::ApplicationName(), {tr("&Reload"), tr("&Keep This Version")},
        tr("%1: this window has no unsaved changes; Reload shows the file as it is now.")
            .arg(FileName::Shown(QDir::toNativeSeparators(path))));
    // A change made while the question was open is not read unasked.
    if (answer == 0 && !m_document->IsModified()) {
        const int current = m_grid->Current();
        if (OpenFile(path))
            m_grid->SetCurrent(std::min(current, std::max(0, m_document->CharacterCount() - 1)));
    }
    m_askingAboutDisk = false;
}

void FontWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Coming back to the window checks its file: a change made meanwhile
    // is offered once the activation is over.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &FontWindow::CheckFileOnDisk);
}
