/*
 * Records each question the program asks and answers at once from queues filled beforehand, so no
 * real window opens. Answers are used up in order, and an empty queue falls back to cancelling or
 * to the last button.
 */
#include "tests/support/ScriptedAskUser.h"

// Replace() hands back the object installed before, which the destructor puts back, so nested
// instances must be destroyed in reverse order.
ScriptedAskUser::ScriptedAskUser() : m_previous(AskUser::Replace(this))
{
}

ScriptedAskUser::~ScriptedAskUser()
{
    AskUser::Replace(m_previous);
}

void ScriptedAskUser::MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                                 const QString& informative)
{
    messages.append({text, caption, icon, owner, informative});
}

std::optional<QString> ScriptedAskUser::FileDialog(QWidget*, const FileDialogParams& params)
{
    dialogs.append(params);
    if (m_answers.isEmpty())
        return std::nullopt;
    return m_answers.takeFirst();
}

AskUser::SaveAnswer ScriptedAskUser::AskSaveChanges(QWidget* owner, const QString& text, const QString& caption,
                                                    const QString& informative)
{
    questions.append({text, caption, Icon::Exclamation, owner, informative});
    return m_saveAnswers.isEmpty() ? SaveAnswer::Cancel : m_saveAnswers.takeFirst();
}

int ScriptedAskUser::Choose(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons,
                            const QString& informative)
{
    choices.append({text, caption, Icon::None, owner, informative});
    choiceButtons.append(buttons);
    if (m_choices.isEmpty())
        return int(buttons.size()) - 1;
    // The queued text is used up even when no button matches it.
    const qsizetype chosen = buttons.indexOf(m_choices.takeFirst());
    // An answer the question does not offer is a fault of the test.
    return chosen < 0 ? -1 : int(chosen);
}

QStringList ScriptedAskUser::MessageTexts() const
{
    QStringList out;
    for (const Message& m : messages)
        out << m.text;
    return out;
}

void ScriptedAskUser::Clear()
{
    // Unused answers are dropped along with the records, but this object stays installed.
    messages.clear();
    dialogs.clear();
    m_answers.clear();
    questions.clear();
    m_saveAnswers.clear();
    choices.clear();
    choiceButtons.clear();
    m_choices.clear();
}
