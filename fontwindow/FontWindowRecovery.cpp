// The font window's recovery copy: while a window holds unsaved changes, a
// copy of its font is kept in the user's data folder, written a moment
// after the changes pause; saving or discarding removes it. A start after
// a crash offers each copy left behind.
#include "fontwindow/FontWindow.h"

#include "files/FileName.h"
#include "fontwindow/FontGridView.h"
#include "font/FileChangeWatch.h"
#include "font/FontDocument.h"
#include "font/RecoveryCopy.h"
#include "ui/AskUser.h"
#include "ui/CDialog.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

void FontWindow::ScheduleRecoveryCopy()
{
    if (!m_document->IsModified()) {
        m_recoveryTimer->stop();
        RemoveRecoveryCopy();
        return;
    }
    m_recoveryTimer->start();
}

void FontWindow::WriteRecoveryCopy()
{
    if (!m_document->IsModified()) {
        RemoveRecoveryCopy();
        return;
    }
    if (!m_recovery)
        m_recovery = std::make_unique<RecoveryCopy>();
    RecoveryCopy::Contents contents;
    contents.font = m_document->GetFont();
    contents.path = m_document->FilePath();
    contents.written = QDateTime::currentDateTimeUtc();
    contents.stamp = m_watch->Stamp();
    QString reason;
    // A copy that cannot be written leaves the work as it is: the window
    // says so in its status bar, and the next change tries again.
    if (!m_recovery->Write(contents, reason))
        statusBar()->showMessage(tr("No recovery copy: %1: %2")
                                     .arg(FileName::Shown(QDir::toNativeSeparators(m_recovery->FilePath())), reason));
}

void FontWindow::RemoveRecoveryCopy()
{
    if (m_recovery)
        m_recovery->Remove();
}

bool FontWindow::FlushRecoveryCopy()
{
    if (m_recoveryTimer->isActive()) {
        m_recoveryTimer->stop();
        WriteRecoveryCopy();
    }
    return m_recovery && m_recovery->Exists();
}

QString FontWindow::RecoveryFilePath() const
{
    return m_recovery ? m_recovery->FilePath() : QString();
}

void FontWindow::Restore(std::unique_ptr<RecoveryCopy> copy, const Font& font, const QString& path,
                         const FileStamp& stamp)
{
    m_document->Reset(font, path, true);
    // Save compares the file with what the lost window had read.
    m_watch->Track(path, stamp);
    m_recovery = std::move(copy);
    m_lastPath = path;
    m_grid->SetCurrent(0);
    UpdateTitle();
}

QList<FontWindow*> FontWindow::OfferRecoveredFonts(QWidget* owner, PairExchangeSource pairSource)
{
    QList<FontWindow*> opened;
    for (std::unique_ptr<RecoveryCopy>& copy : RecoveryCopy::TakeOrphans()) {
        RecoveryCopy::Contents contents;
        QString reason;
        if (!copy->Read(contents, reason)) {
            AskUser::Current().MessageBox(
                owner, tr("A recovery copy could not be read; it is kept."), CDialog::ApplicationName(),
                AskUser::Icon::Exclamation,
                QStringLiteral("%1: %2").arg(FileName::Shown(QDir::toNativeSeparators(copy->FilePath())), reason));
            continue;
        }
        const QString name =
            contents.path.isEmpty() ? tr("an untitled font") : FileName::Shown(QDir::toNativeSeparators(contents.path));
        const int answer = AskUser::Current().Choose(
            owner, tr("A font window ended without saving its changes to %1. Restore them?").arg(name),
            CDialog::ApplicationName(), {tr("&Restore"), tr("&Discard"), tr("&Later")},
            tr("Changed %1, %2 characters. Restore opens them in a font window; Discard deletes the "
               "copy; Later keeps it for the next start.")
                .arg(QLocale::system().toString(contents.written.toLocalTime(), QLocale::ShortFormat))
                .arg(contents.font.CharacterCount()));
        if (answer == 0) {
            FontWindow* window = OpenNew(owner, pairSource);
            window->Restore(std::move(copy), contents.font, contents.path, contents.stamp);
            opened.append(window);
        } else if (answer == 1) {
            copy->Remove();
        }
    }
    return opened;
}
