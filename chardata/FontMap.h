#pragma once
// A font drawn as text for a terminal and for a version-control diff: each
// character under a heading with its number and name, its 32 rows drawn
// with '#' for ink and '.' for paper. The heading starts with a letter and
// the rows do not, so that a diff names the character a change is in (git
// takes the last such line before a change as its hunk's heading).
//
//   character 65 'A' LATIN CAPITAL LETTER A
//   ......##........
//   ...
//
// The difference of two glyphs is drawn side by side: before, after, and
// the changes ('-' ink taken away, '+' ink added, '#' and '.' as they
// were). Lines end in LF.

#include "chardata/Block.h"

#include <QByteArray>

class FontMap {
public:
    // The first line of a map: "font: 128 blocks, characters 0 to 255".
    static QByteArray Heading(int blockCount);
    // Character c: its heading, its 32 rows and an empty line.
    static void AppendCharacter(QByteArray& out, int c, const GlyphRows& rows);
    // Character c before and after (nullptr: the font has no character c):
    // "character 65 'A' LATIN CAPITAL LETTER A", a line naming the
    // columns, 32 rows and an empty line.
    static void AppendDifference(QByteArray& out, int c, const GlyphRows* before, const GlyphRows* after);
};
