/*
 * Turns C or assembler source text into one flat list of 32-bit values. Parse clears the last
 * results, then one of two loops walks a Scan over the text; both share SkipComment and
 * ReadNumber, and ReadNumber alone adds values. The first error stops the walk: Fail stores its
 * place and message, and its false is handed up through the callers. Positions come from the
 * Scan's current line, so each line break passed has to go through NextLine.
 */
#include "chardata/SourceDataParser.h"

#include "chardata/TextCharacters.h"

#include <algorithm>

namespace {

using text_characters::Describe;
using text_characters::DigitValue;
using text_characters::IsNameChar;
using text_characters::IsNameStart;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Line ends are left out, since they need NextLine to keep the line count right.
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\v';
}

bool IsLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

}  // namespace

// Where the reading stands: the character, its line and where the line
// starts.
struct SourceDataParser::Scan {
    explicit Scan(const QString& t) : text(t), n(t.size())
    {
        if (n > 0 && text[0] == QChar(0xFEFF))
            i = lineStart = 1;  // a byte order mark is no part of the first line
    }

    // The line and column of text[at] on the current line; a character
    // outside the Basic Multilingual Plane is one column.
    Position Here(qsizetype at) const
    {
        at = std::min(at, n);
        qsizetype pairs = 0;
        // A pair counts once both halves lie before at: with "A", a character of two units and
        // then "B", the "B" is 3 units in, less 1 pair, plus 1, so column 3.
        for (qsizetype k = lineStart + 1; k < at; ++k) {
            if (text[k].isLowSurrogate() && text[k - 1].isHighSurrogate())
                ++pairs;
        }
        return Position{line, int(at - lineStart - pairs) + 1};
    }
    // Past the line break at text[i] (CR LF, LF or CR).
    void NextLine()
    {
        i += (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        ++line;
        lineStart = i;
    }
    // On to the end of the line (not past it).
    void ToLineEnd()
    {
        while (i < n && !IsLineEnd(text[i]))
            ++i;
    }
    // From the opening quote at text[i] past the closing one. An escape
    // takes the next character of the line, not the line's end nor what
    // lies past the text; a string left open ends at the line's end, which
    // the caller then reads as one.
    void SkipString(QChar quote)
    {
        for (++i; i < n && text[i] != quote && !IsLineEnd(text[i]); ++i) {
            if (text[i] == u'\\' && i + 1 < n && !IsLineEnd(text[i + 1]))
                ++i;
        }
        if (i < n && text[i] == quote)
            ++i;
    }
    bool At(QChar c, qsizetype offset = 0) const { return i + offset < n && text[i + offset] == c; }

    const QString& text;
    const qsizetype n;
    qsizetype i = 0;
    int line = 1;
    qsizetype lineStart = 0;
};

bool SourceDataParser::Fail(Position at, const QString& message)
{
    m_errorPosition = at;
    m_errorMessage = message;
    return false;
}

// After a failure the longs read before the error are still in m_longs, so they count only when
// this returned true; m_end is set on success alone.
bool SourceDataParser::Parse(const QString& text, Language language)
{
    m_longs.clear();
    m_blockStarts.clear();
    m_errorPosition = {};
    m_errorMessage.clear();
    m_longs.reserve(std::size_t(text.size() / 11));
    Scan scan(text);
    const bool parsed = language == Language::C ? ParseC(scan) : ParseAssembler(scan);
    if (!parsed)
        return false;
    m_end = scan.Here(scan.i);
    return true;
}

bool SourceDataParser::SkipComment(Scan& scan)
{
    if (scan.At(u'/', 1)) {
        // Stops before the line break, which the caller's loop must still see: it ends an
        // assembler statement and lets a "#" start the next line.
        scan.ToLineEnd();
        return true;
    }
    // Taken before the loop moves to other lines, because Here can only place characters of the
    // current line.
    const Position open = scan.Here(scan.i);
    scan.i += 2;
    while (scan.i < scan.n) {
        if (scan.At(u'*') && scan.At(u'/', 1)) {
            scan.i += 2;
            return true;
        }
        // The caller doesn't see these breaks, so an assembler statement goes on after a comment
        // of several lines.
        if (IsLineEnd(scan.text[scan.i]))
            scan.NextLine();
        else
            ++scan.i;
    }
    return Fail(open, QStringLiteral("'/*' comment is not closed"));
}

// Needs a digit at the scan. Only a literal accepted whole adds a value and moves scan.i; on
// failure both stay as they were. The prefix picks the base: "0x1F" is 31, "0b101" is 5, "017" is
// 15, and a lone "0" is decimal.
bool SourceDataParser::ReadNumber(Scan& scan, bool c)
{
    const QString& text = scan.text;
    const qsizetype start = scan.i;
    qsizetype j = start;
    int base = 10;
    QString kind = QStringLiteral("decimal");
    if (text[j] == u'0' && j + 1 < scan.n && (text[j + 1] == u'x' || text[j + 1] == u'X')) {
        base = 16;
        kind = QStringLiteral("hex");
        j += 2;
    } else if (text[j] == u'0' && j + 1 < scan.n && (text[j + 1] == u'b' || text[j + 1] == u'B')) {
        base = 2;
        kind = QStringLiteral("binary");
        j += 2;
    } else if (text[j] == u'0' && j + 1 < scan.n && IsDigit(text[j + 1])) {
        base = 8;
        kind = QStringLiteral("octal");
    }
    const qsizetype digitsStart = j;
    std::uint64_t value = 0;
    bool tooLarge = false;
    for (; j < scan.n; ++j) {
        // C14 and C23 allow ' between digits.
        if (c && text[j] == u'\'' && j > digitsStart && j + 1 < scan.n && DigitValue(text[j + 1]) >= 0
            && DigitValue(text[j + 1]) < base)
            continue;
        const int digit = DigitValue(text[j]);
        if (digit < 0 || digit >= base)
            break;
        value = value * std::uint64_t(base) + std::uint64_t(digit);
        if (value > 0xFFFFFFFFull) {
            // Held at 2^32, the value can't overflow 64 bits however many digits follow, and the
            // loop still reaches the literal's end, so that a wrong digit there is reported before
            // the size.
            tooLarge = true;
            value = 0xFFFFFFFFull + 1;
        }
    }
    if (j == digitsStart)
        return Fail(scan.Here(j), QStringLiteral("expected a %1 digit after '%2'").arg(kind, text.mid(start, 2)));
    if (c) {
        int suffix = 0;
        while (j < scan.n && suffix < 3 && (text[j] == u'u' || text[j] == u'U' || text[j] == u'l' || text[j] == u'L')) {
            ++j;
            ++suffix;
        }
    }
    if (j < scan.n && IsNameChar(text[j]))
        return Fail(scan.Here(j), QStringLiteral("%1 is not a %2 digit").arg(Describe(text, j), kind));
    if (tooLarge)
        return Fail(scan.Here(start), QStringLiteral("value does not fit in 32 bits"));
    m_longs.push_back(std::uint32_t(value));
    // After the push the size is 1, 33, 65 and so on for the first value of a block: 33 % 32 is 1,
    // so the 33rd value starts the second block.
    if (m_longs.size() % 32 == 1)
        m_blockStarts.push_back(scan.Here(start));
    scan.i = j;
    return true;
}

// Works in two modes, told apart by depth: at 0 it looks for a "{" after "=", and within braces it
// takes only numbers, commas, braces, blanks and comments. "= {{1, 2}, {3}}" goes through depths
// 1, 2, 1, 2, 1, 0 and gives 1, 2, 3. The values of all initializers run on in the same list.
bool SourceDataParser::ParseC(Scan& scan)
{
    const QString& text = scan.text;
    bool lineOpen = true;  // nothing but blanks yet on this line
    bool afterEquals = false;
    int depth = 0;  // of the initializer's braces
    bool expectValue = false;
    Position open;
    while (scan.i < scan.n) {
        const QChar c = text[scan.i];
        if (IsLineEnd(c)) {
            scan.NextLine();
            lineOpen = true;
            continue;
        }
        if (IsBlank(c)) {
            ++scan.i;
            continue;
        }
        if (c == u'/' && (scan.At(u'*', 1) || scan.At(u'/', 1))) {
            if (!SkipComment(scan))
                return false;
            continue;
        }
        // Only at depth 0; within an initializer a "#" is an error. The directive is passed over
        // whole, so a "= {" in a #define opens nothing.
        if (c == u'#' && lineOpen && depth == 0) {
            // A preprocessor line, continued by a '\' at its end.
            while (scan.i < scan.n) {
                scan.ToLineEnd();
                if (scan.i == 0 || text[scan.i - 1] != u'\\' || scan.i >= scan.n)
                    break;
                scan.NextLine();
            }
            continue;
        }
        lineOpen = false;
        if (depth == 0) {
            if (c == u'"' || c == u'\'') {
                // A string or character literal, passed over to its end.
                scan.SkipString(c);
                afterEquals = false;
            } else if (c == u'{' && afterEquals) {
                open = scan.Here(scan.i);
                depth = 1;
                expectValue = true;
                ++scan.i;
            } else {
                // Blanks, comments and line breaks are handled above and leave the flag alone, so
                // the "{" may follow its "=" on a later line; the "{" of a function body has no
                // "=" before it and is passed over.
                afterEquals = c == u'=';
                if (IsNameChar(c)) {
                    while (scan.i < scan.n && IsNameChar(text[scan.i]))
                        ++scan.i;
                } else {
                    ++scan.i;
                }
            }
            continue;
        }
        if (c == u'{') {
            if (!expectValue)
                return Fail(scan.Here(scan.i), QStringLiteral("expected ',' or '}', found '{'"));
            ++depth;
            ++scan.i;
        } else if (c == u'}') {
            // expectValue isn't tested, so an empty "{}" and a comma before the "}" are both
            // accepted; after a nested list a "," or "}" has to follow.
            --depth;
            expectValue = false;
            afterEquals = false;
            ++scan.i;
        } else if (c == u',') {
            if (expectValue)
                return Fail(scan.Here(scan.i), QStringLiteral("expected a number, found ','"));
            expectValue = true;
            ++scan.i;
        } else if (IsDigit(c)) {
            if (!expectValue)
                return Fail(scan.Here(scan.i), QStringLiteral("expected ',' or '}', found a number"));
            if (!ReadNumber(scan, true))
                return false;
            expectValue = false;
        } else {
            // Signs, names, strings and operators end up here: only plain literals are read.
            return Fail(scan.Here(scan.i), QStringLiteral("expected a number, found %1").arg(Describe(text, scan.i)));
        }
    }
    if (depth > 0)
        return Fail(open, QStringLiteral("'{' is not closed"));
    return true;
}

// expect holds what may come next. In "font: .long 1, 2" it stays Statement past the label, then
// goes Value, CommaOrEnd, Value, CommaOrEnd, and the line's end puts it back to Statement.
bool SourceDataParser::ParseAssembler(Scan& scan)
{
    const QString& text = scan.text;
    enum class Expect { Statement, Value, CommaOrEnd, Skip };
    Expect expect = Expect::Statement;
    bool afterComma = false;
    bool lineOpen = true;
    // The end of a statement: a line's end, a ';' or the text's end.
    const auto endStatement = [&]() {
        // afterComma tells ".long 1," (an error) from a bare ".long", which is accepted and adds
        // nothing.
        if (expect == Expect::Value && afterComma)
            return Fail(scan.Here(scan.i), QStringLiteral("expected a number before the end of the line"));
        expect = Expect::Statement;
        afterComma = false;
        return true;
    };
    while (scan.i < scan.n) {
        const QChar c = text[scan.i];
        if (IsLineEnd(c)) {
            if (!endStatement())
                return false;
            scan.NextLine();
            lineOpen = true;
            continue;
        }
        if (IsBlank(c)) {
            ++scan.i;
            continue;
        }
        if (c == u'/' && (scan.At(u'*', 1) || scan.At(u'/', 1))) {
            if (!SkipComment(scan))
                return false;
            continue;
        }
        if (c == u'#' && lineOpen) {
            scan.ToLineEnd();
            continue;
        }
        lineOpen = false;
        if (c == u';') {
            if (!endStatement())
                return false;
            ++scan.i;
            continue;
        }
        switch (expect) {
        case Expect::Skip:
            // The rest of a directive that holds no data; its strings may
            // hold ';'.
            if (c == u'"') {
                // Comment marks in a string are passed over this way too, as the tests above never
                // see them.
                scan.SkipString(u'"');
                break;
            }
            ++scan.i;
            break;
        case Expect::Statement: {
            const qsizetype start = scan.i;
            if (!(IsNameChar(c) || c == u'.' || c == u'$'))
                return Fail(scan.Here(start),
                            QStringLiteral("expected a label or a directive, found %1").arg(Describe(text, start)));
            qsizetype j = start;
            while (j < scan.n && (IsNameChar(text[j]) || text[j] == u'.' || text[j] == u'$'))
                ++j;
            const QString word = text.mid(start, j - start);
            scan.i = j;
            // Tested before the directives, so that ".L1:" is a label and not a directive to skip.
            if (scan.At(u':')) {
                ++scan.i;  // a label; a statement may follow on the line
            } else if (word.compare(QLatin1String(".long"), Qt::CaseInsensitive) == 0
                       || word.compare(QLatin1String(".int"), Qt::CaseInsensitive) == 0
                       || word.compare(QLatin1String(".4byte"), Qt::CaseInsensitive) == 0) {
                expect = Expect::Value;
            } else if (word.startsWith(u'.')) {
                expect = Expect::Skip;
            } else {
                // A symbol set by "name = value" holds no data either.
                qsizetype k = j;
                while (k < scan.n && IsBlank(text[k]))
                    ++k;
                if (k < scan.n && text[k] == u'=')
                    expect = Expect::Skip;
                else
                    return Fail(scan.Here(start),
                                QStringLiteral("expected a label or a directive, found '%1'").arg(word));
            }
            break;
        }
        case Expect::Value:
            if (!IsDigit(c))
                return Fail(scan.Here(scan.i),
                            QStringLiteral("expected a number, found %1").arg(Describe(text, scan.i)));
            if (!ReadNumber(scan, false))
                return false;
            expect = Expect::CommaOrEnd;
            break;
        case Expect::CommaOrEnd:
            if (c != u',')
                return Fail(scan.Here(scan.i), QStringLiteral("expected ',' or the end of the line, found %1")
                                                   .arg(Describe(text, scan.i)));
            expect = Expect::Value;
            afterComma = true;
            ++scan.i;
            break;
        }
    }
    // The last line may lack its line break, so its statement is ended here; a comma left at the
    // text's end is still an error.
    return endStatement();
}
