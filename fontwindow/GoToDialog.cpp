/*
 * Turns the typed line into a character of the font while it is being edited. Each change of the
 * text runs OnTextChanged, which has the line parsed, checks the code against the font's character
 * count and leaves either a character or a reason behind. The stored character alone decides
 * whether OK can be pressed.
 */
#include "fontwindow/GoToDialog.h"

#include "font/CharacterCode.h"
#include "font/CharacterNames.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GoToDialog::GoToDialog(int count, QWidget* parent) : QDialog(parent), m_count(count)
{
    setWindowTitle(tr("Go To"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("goToCharacter"));
    m_edit->setPlaceholderText(tr("65, 0x41, U+0041 or A"));
    auto* label = new QLabel(tr("&Character:"));
    label->setBuddy(m_edit);
    form->addRow(label, m_edit);
    layout->addLayout(form);
    m_hint = new QLabel;
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    // The hint's line is there from the start, so the dialog keeps its size.
    m_hint->setMinimumHeight(2 * m_hint->fontMetrics().lineSpacing());
    m_edit->setAccessibleDescription(tr("A code in decimal, 0x hex or U+ hex, or the character itself"));
    layout->addWidget(m_hint);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::textChanged, this, &GoToDialog::OnTextChanged);
    // Called once by hand to fill the hint and grey OK before anything is typed. It uses
    // m_buttons, so the button box has to exist by now.
    OnTextChanged();
    // Room for the longest hint without the dialog growing as one appears.
    setMinimumWidth(m_hint->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
}

void GoToDialog::OnTextChanged()
{
    m_character.reset();
    QString reason;
    const std::optional<int> code = CharacterCode::Parse(m_edit->text(), reason);
    // The empty line is tested on the text itself, so it gets a prompt instead of the parser's
    // reason. In a font of 256 characters 255 is accepted, while 256 is refused with 255 named as
    // the last.
    if (m_edit->text().isEmpty())
        m_hint->setText(tr("Type a code or a character."));
    else if (!code)
        m_hint->setText(reason);
    else if (*code >= m_count)
        m_hint->setText(tr("Character %1 is past the font's end (character %2).").arg(*code).arg(m_count - 1));
    else {
        m_character = code;
        const QString name = CharacterNames::UnicodeName(*code);
        m_hint->setText(CharacterNames::Describe(*code) + (name.isEmpty() ? QString() : u'\n' + name));
    }
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_character.has_value());
}
