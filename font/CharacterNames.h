#pragma once
// The words for a character in the font window's status bar and tooltips:
// its code in decimal and hex, the character, its block and side, and its
// Unicode name ("LATIN CAPITAL LETTER A") from ICU's character database.
// A build without ICU (the Windows cross build) has no names: UnicodeName
// is empty there, and HasUnicodeNames says so.

#include <QString>

class CharacterNames {
public:
    // "Character 65 (0x41): 'A', U+0041; block 32, right (odd)".
    static QString Describe(int c);
    // The character's name in the Unicode character database; empty for a
    // character without one (control characters have none: the status bar
    // calls them control characters) or where there is no database.
    static QString UnicodeName(int c);
    static bool HasUnicodeNames();
    // The code as the grid's cells show it: hex, two digits at least.
    static QString HexCode(int c);
};
