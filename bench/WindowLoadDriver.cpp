/*
 * The first paint of a CVeltrinDlg queues Run, which passes this object to AskUser::Replace and
 * then calls the window's commands. Open dialogs take their paths from m_pictures in order. An
 * exclamation message sets m_failed, which becomes exit status 1.
 */
#include "bench/WindowLoadDriver.h"

#include "app/CVeltrinDlg.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

void WindowLoadDriver::MessageBox(QWidget*, const QString& text, const QString&, Icon icon, const QString& informative)
{
    if (icon == Icon::Exclamation)
        m_failed = true;
    std::fprintf(stderr, "message: %s%s%s\n", qPrintable(text), informative.isEmpty() ? "" : ": ",
                 qPrintable(informative));
}

std::optional<QString> WindowLoadDriver::FileDialog(QWidget*, const FileDialogParams& params)
{
    if (!params.open || m_pictures.isEmpty())
        return std::nullopt;
    return m_pictures.takeFirst();
}

AskUser::SaveAnswer WindowLoadDriver::AskSaveChanges(QWidget*, const QString&, const QString&, const QString&)
{
    return SaveAnswer::Cancel;
}

int WindowLoadDriver::Choose(QWidget*, const QString&, const QString&, const QStringList& buttons, const QString&)
{
    return int(buttons.size()) - 1;
}

bool WindowLoadDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_started && event->type() == QEvent::Paint) {
        auto* window = qobject_cast<CVeltrinDlg*>(watched);
        if (window) {
            // Set before Run is queued, so that a further paint cannot queue it twice.
            m_started = true;
            // Once the window's first paint is over, as a user's click
            // would come.
            QTimer::singleShot(0, window, [this, window] { Run(window); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowLoadDriver::Run(QWidget* window)
{
    auto* dlg = static_cast<CVeltrinDlg*>(window);
    AskUser::Replace(this);
    // Taken before the left load, because FileDialog removes each path it hands out: of two
    // pictures one remains afterwards, and this test would then be false.
    const bool right = m_pictures.size() > 1;
    dlg->OnLoadLeftImage();
    if (right)
        dlg->OnLoadRightImage();
    dlg->OnGenerateCharacterData();
    std::fputs(qPrintable(dlg->DataText()), stdout);
    // _exit does not flush stdio buffers, so buffered data text would be lost without this.
    std::fflush(stdout);
    std::fflush(stderr);
    // Tearing the window down is not part of the load.
    ::_exit(m_failed ? 1 : 0);
}
