#pragma once
// Reads character data text back into longs. It takes what veltrin-data and
// the main window write, and the variations a program's source has:
//
//   [label] LONG value {, value}      one statement per line
//
// - LONG in any case; a label (a name, or a local ":name") may stand before
//   it on the same line;
// - each value is "%" binary or "$" hex, with "_" allowed between digits,
//   and must fit in 32 bits;
// - "'" starts a comment to the end of the line; "{ ... }" is a comment
//   that may span lines and nest; blank lines are ignored.
// Anything else is an error at its line and column (both from 1; a tab is
// one column). A block is 32 longs; the text must hold whole blocks.

#include "chardata/Block.h"

#include <QString>

#include <cstdint>
#include <vector>

class DataTextParser {
public:
    // Data text larger than this is not read: 64 MB is some 40,000 blocks
    // in the layout FormatCharacterData writes, and what writes data text
    // from a picture (a font sheet) refuses to write more.
    static constexpr qint64 kMaxTextBytes = 64LL * 1024 * 1024;

    struct Position {
        int line = 0;
        int column = 0;
    };

    // Parses the whole text. False on the first error.
    bool Parse(const QString& text);

    // The values read, in order.
    const std::vector<std::uint32_t>& Longs() const { return m_longs; }
    // Where each block starts: the position of values 0, 32, 64, ... (one
    // position for every value would take twice the memory of the values).
    const std::vector<Position>& BlockStarts() const { return m_blockStarts; }

    // The values as blocks of 32. False, with the error set, when there are
    // none or the last block is incomplete.
    bool TakeBlocks(std::vector<Block>& blocks);

    // The first error: its position and what is wrong.
    const Position& ErrorPosition() const { return m_errorPosition; }
    const QString& ErrorMessage() const { return m_errorMessage; }

private:
    struct Scan;

    bool Fail(Position at, const QString& message);
    // The steps of Parse, each at the character where the scan stands:
    // the end of a statement (at a line's end or the text's), a line
    // break, the two kinds of comment, a label or LONG, a comma, a value,
    // and a character that starts nothing allowed there.
    bool EndStatement(Scan& scan);
    bool EndLine(Scan& scan);
    static void SkipLineComment(Scan& scan);
    bool SkipBlockComment(Scan& scan);
    bool ReadWord(Scan& scan);
    bool ReadComma(Scan& scan);
    bool ReadValue(Scan& scan);
    bool FailUnexpected(Scan& scan);

    std::vector<std::uint32_t> m_longs;
    std::vector<Position> m_blockStarts;
    Position m_errorPosition;
    QString m_errorMessage;
    Position m_end;
};
