/*
 * Puts itself in the program's AskUser seam on construction and gives the seam back on
 * destruction, so instances that overlap must be destroyed in reverse order. Each call is first
 * recorded in a public list and then answered from the front of its queue; an empty queue means
 * cancel, so an unscripted question cannot block a test.
 */
#include "tests/support/ScriptedAskUser.h"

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

QStringList ScriptedAskUser::MessageTexts() const
{
    QStringList out;
    for (const Message& m : messages)
        out << m.text;
    return out;
}

// Forgets unused answers along with the records, so queue new answers after this call.
void ScriptedAskUser::Clear()
{
    messages.clear();
    dialogs.clear();
    m_answers.clear();
    questions.clear();
    m_saveAnswers.clear();
}
