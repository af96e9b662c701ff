#pragma once
// The Go To dialog of the font window: one line for the character to go
// to, as a code in decimal (65), hex (0x41, U+0041) or the character itself
// (A). OK is enabled while the line names a character of the font; the
// line below says what it names, or why it names none.

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class GoToDialog : public QDialog {
    Q_OBJECT
public:
    // count: how many characters the font has.
    explicit GoToDialog(int count, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_edit; }
    QLabel* HintLabel() const { return m_hint; }
    // The character the line names, when it is one of the font's.
    std::optional<int> Character() const { return m_character; }

private:
    void OnTextChanged();

    int m_count;
    QLineEdit* m_edit = nullptr;
    QLabel* m_hint = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    std::optional<int> m_character;
};
