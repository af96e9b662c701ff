#pragma once
// A scripted stand-in for the seam through which the program asks the user:
// it records every message and file dialog and answers file dialogs from a
// queue. Installed for its lifetime.

#include "ui/AskUser.h"

#include <QList>
#include <QString>

#include <optional>

class ScriptedAskUser : public AskUser {
public:
    struct Message {
        QString text;
        QString caption;
        Icon icon;
        QWidget* owner;
        QString informative;
    };

    ScriptedAskUser();
    ~ScriptedAskUser() override;

    void MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                    const QString& informative = QString()) override;
    std::optional<QString> FileDialog(QWidget* owner, const FileDialogParams& params) override;

    // The next file dialog returns path (confirmed) or, with nullopt, is
    // cancelled. A dialog with no answer queued is cancelled.
    void QueueFileAnswer(std::optional<QString> path) { m_answers.append(path); }

    QList<Message> messages;
    QList<FileDialogParams> dialogs;

    // Texts of the messages shown so far.
    QStringList MessageTexts() const;
    void Clear();

private:
    QList<std::optional<QString>> m_answers;
    AskUser* m_previous;
};
