#pragma once
// Reads the longs back out of a C or C++ source or a GNU assembler source,
// as the c and asm forms write them and as such sources are commonly
// written by hand:
//
// - C: the values of every "= { ... }" initializer in order (braces may
//   nest), as integer literals: 0x hex, 0b binary, 0 octal or decimal, "'"
//   between digits, u and l suffixes; everything outside the initializers
//   (declarations, "#" lines, strings) is passed over.
// - Assembler: ".long", ".int" and ".4byte" lines of such literals (0x,
//   0b, octal or decimal, no suffix), after labels ("name:"); every other
//   directive is passed over, an instruction is an error.
//
// Both take "/* */" and "//" comments; in assembler a "#" first on a line
// starts a comment too. An error has its line and column (both from 1; a
// tab is one column), as DataTextParser gives them.

#include "chardata/DataTextParser.h"

#include <QString>

#include <cstdint>
#include <vector>

class SourceDataParser {
public:
    enum class Language { C, Assembler };
    using Position = DataTextParser::Position;

    // Parses the whole text. False on the first error.
    bool Parse(const QString& text, Language language);

    // The values read, in order, and where each block of 32 starts.
    const std::vector<std::uint32_t>& Longs() const { return m_longs; }
    const std::vector<Position>& BlockStarts() const { return m_blockStarts; }
    // Where the text ends, for an error about what it lacks.
    const Position& End() const { return m_end; }

    const Position& ErrorPosition() const { return m_errorPosition; }
    const QString& ErrorMessage() const { return m_errorMessage; }

private:
    struct Scan;

    bool Fail(Position at, const QString& message);
    bool ParseC(Scan& scan);
    bool ParseAssembler(Scan& scan);
    // A comment at the scan ("/*" or "//"); false when a "/*" is not closed.
    bool SkipComment(Scan& scan);
    // An integer literal at the scan into the values; C takes "'" between
    // digits and suffixes.
    bool ReadNumber(Scan& scan, bool c);

    std::vector<std::uint32_t> m_longs;
    std::vector<Position> m_blockStarts;
    Position m_errorPosition;
    QString m_errorMessage;
    Position m_end;
};
