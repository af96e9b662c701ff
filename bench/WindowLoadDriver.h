#pragma once
// Drives the main window for the memory benchmark (bench/memory.py): once
// the window is first painted, loads the left picture (and the right one,
// when given) by Load Left Image (and Load Right Image), the file dialog
// answered with the picture's path, generates the data text, writes it to
// standard output and ends the process: status 0 when every load
// succeeded, 1 otherwise. The messages the commands show are written to
// standard error and answered at once. Installed on the application object.

#include "ui/AskUser.h"

#include <QObject>
#include <QStringList>

class WindowLoadDriver : public QObject, public AskUser {
public:
    explicit WindowLoadDriver(const QStringList& pictures) : m_pictures(pictures) {}

    void MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                    const QString& informative = QString()) override;
    std::optional<QString> FileDialog(QWidget* owner, const FileDialogParams& params) override;
    SaveAnswer AskSaveChanges(QWidget* owner, const QString& text, const QString& caption,
                              const QString& informative = QString()) override;
    int Choose(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons,
               const QString& informative = QString()) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run(QWidget* window);

    QStringList m_pictures;
    bool m_started = false;
    bool m_failed = false;
};
