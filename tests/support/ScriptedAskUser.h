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
    // Answers from a queue; a question with no answer queued is Cancel.
    SaveAnswer AskSaveChanges(QWidget* owner, const QString& text, const QString& caption,
                              const QString& informative = QString()) override;
    // Answers from a queue of button indexes; a question with no answer
    // queued gets the last button (Escape's).
    int Choose(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons,
               const QString& informative = QString()) override;

    // The next file dialog returns path (confirmed) or, with nullopt, is
    // cancelled. A dialog with no answer queued is cancelled.
    void QueueFileAnswer(std::optional<QString> path) { m_answers.append(path); }

    void QueueSaveAnswer(SaveAnswer answer) { m_saveAnswers.append(answer); }
    // The next Choose answers with the button of this text (as given,
    // mnemonic included, "&Overwrite").
    void QueueChoice(const QString& button) { m_choices.append(button); }

    QList<Message> messages;
    // The questions about unsaved changes asked so far, as messages.
    QList<Message> questions;
    QList<FileDialogParams> dialogs;
    // The Choose questions asked so far, and the buttons each offered.
    QList<Message> choices;
    QList<QStringList> choiceButtons;

    // Texts of the messages shown so far.
    QStringList MessageTexts() const;
    void Clear();

private:
    QList<std::optional<QString>> m_answers;
    QList<SaveAnswer> m_saveAnswers;
    QStringList m_choices;
    AskUser* m_previous;
};
