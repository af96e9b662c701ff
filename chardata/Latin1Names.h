#pragma once
// What a character number stands for, where it is known: character c of a
// font is taken as Unicode code point c for c from 0 to 255 (Latin-1, as
// a font imported without a remapping holds them), so it has the Unicode
// name of that code point; control characters and numbers past 255 have
// none.

#include <QString>

class Latin1Names {
public:
    // "LATIN CAPITAL LETTER A" for 65; empty where no name is known.
    static QString Name(int c);
    // The character itself for a printable one ("A" for 65, U+00E9 for
    // 233); empty for a control character, a space and past 255.
    static QString Glyph(int c);
    // "65 'A' LATIN CAPITAL LETTER A", "10", "300": the number, the
    // character in quotes and its name where known.
    static QString Describe(int c);
};
