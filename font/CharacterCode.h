#pragma once
// A character named as a user types it in Go To: a decimal code ("65"), a
// hex one ("0x41", "U+0041", "41h" is not one of them), or the character
// itself ("A", or quoted: "'5'" for the digit, since a lone digit is read
// as a number).

#include <QString>

#include <optional>

class CharacterCode {
public:
    // The character's code, or nothing with the reason in a few words.
    static std::optional<int> Parse(const QString& text, QString& reason);
};
