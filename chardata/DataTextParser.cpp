#include "chardata/DataTextParser.h"

#include "chardata/TextCharacters.h"

namespace {

using text_characters::Describe;
using text_characters::IsNameChar;
using text_characters::IsNameStart;

// What a statement expects next.
enum class Expect { Start, Long, Value, CommaOrEnd };

QString ExpectedText(Expect expect)
{
    switch (expect) {
    case Expect::Start: return QStringLiteral("a label or LONG");
    case Expect::Long: return QStringLiteral("LONG");
    case Expect::Value: return QStringLiteral("a value (% binary or $ hex)");
    case Expect::CommaOrEnd: return QStringLiteral("',' or the end of the line");
    }
    return QString();
}

}  // namespace

// The result is always false, so a caller can record the error and leave in one return statement.
bool DataTextParser::Fail(Position at, const QString& message)
{
    m_errorPosition = at;
    m_errorMessage = message;
    return false;
}

// Where the reading stands: the character, its line and where the line
// starts, and what the statement expects next.
struct DataTextParser::Scan {
    explicit Scan(const QString& t) : text(t), n(t.size())
    {
        if (n > 0 && text[0] == QChar(0xFEFF)) {
            i = 1;  // a byte order mark is no part of the first line
            lineStart = 1;
        }
        countedStart = countedTo = lineStart;
    }

    // The line and column of text[at] on the current line. Columns count
    // characters, so a character outside the Basic Multilingual Plane (two
    // UTF-16 units) is one column. The surrogate pairs of the line are
    // counted as far as asked, once.
    Position Here(qsizetype at)
    {
        if (countedStart != lineStart || at < countedTo) {
            countedStart = countedTo = lineStart;
            pairs = 0;
        }
        for (; countedTo < at; ++countedTo) {
            if (text[countedTo].isLowSurrogate() && countedTo > lineStart && text[countedTo - 1].isHighSurrogate())
                ++pairs;
        }
        return Position{line, int(at - lineStart - pairs) + 1};
    }

    const QString& text;
    const qsizetype n;
    qsizetype i = 0;
    int line = 1;
    qsizetype lineStart = 0;
    qsizetype countedStart = 0, countedTo = 0, pairs = 0;
    Expect expect = Expect::Start;
};

// The steps Parse takes for every token are defined inline after it: a
// text may hold millions of values, and a call a token costs a few per cent.
bool DataTextParser::Parse(const QString& text)
{
    m_longs.clear();
    m_blockStarts.clear();
    m_errorPosition = {};
    m_errorMessage.clear();

    // Room for every value there could be (each starts with '%' or '$'),
    // taken at once: growing by doubling would copy tens of megabytes and
    // touch twice the memory for a text of millions of values. Room not
    // used is never touched.
    const qsizetype sigils = text.count(u'%') + text.count(u'$');
    m_longs.reserve(std::size_t(sigils));
    m_blockStarts.reserve(std::size_t(sigils / 32 + 1));

    Scan scan(text);
    while (scan.i < scan.n) {
        const QChar c = text[scan.i];
        bool read = true;
        if (c == u'\n' || c == u'\r')
            read = EndLine(scan);
        else if (c == u' ' || c == u'\t')
            ++scan.i;
        else if (c == u'\'')
            SkipLineComment(scan);
        else if (c == u'{')
            read = SkipBlockComment(scan);
        else if (c == u'}')
            return Fail(scan.Here(scan.i), QStringLiteral("'}' without '{'"));
        else if (c == u':' || IsNameStart(c))
            read = ReadWord(scan);
        else if (c == u',')
            read = ReadComma(scan);
        else if (c == u'%' || c == u'$')
            read = ReadValue(scan);
        else
            return FailUnexpected(scan);
        if (!read)
            return false;
    }
    if (!EndStatement(scan))
        return false;
    m_end = scan.Here(scan.i);
    return true;
}

inline bool DataTextParser::EndStatement(Scan& scan)
{
    if (scan.expect == Expect::Long || scan.expect == Expect::Value)
        return Fail(scan.Here(scan.i),
                    QStringLiteral("expected %1 before the end of the line").arg(ExpectedText(scan.expect)));
    scan.expect = Expect::Start;
    return true;
}

inline bool DataTextParser::EndLine(Scan& scan)
{
    if (!EndStatement(scan))
        return false;
    const QString& text = scan.text;
    scan.i += (text[scan.i] == u'\r' && scan.i + 1 < scan.n && text[scan.i + 1] == u'\n') ? 2 : 1;
    ++scan.line;
    scan.lineStart = scan.i;
    return true;
}

inline void DataTextParser::SkipLineComment(Scan& scan)
{
    while (scan.i < scan.n && scan.text[scan.i] != u'\n' && scan.text[scan.i] != u'\r')
        ++scan.i;
}

// A comment that may span lines and nest; it counts as a space.
bool DataTextParser::SkipBlockComment(Scan& scan)
{
    const QString& text = scan.text;
    const Position open = scan.Here(scan.i);
    int depth = 0;
    do {
        const QChar d = text[scan.i];
        if (d == u'{') {
            ++depth;
        } else if (d == u'}') {
            --depth;
        } else if (d == u'\n' || d == u'\r') {
            scan.i += (d == u'\r' && scan.i + 1 < scan.n && text[scan.i + 1] == u'\n') ? 1 : 0;
            ++scan.line;
            scan.lineStart = scan.i + 1;
        }
        ++scan.i;
    } while (depth > 0 && scan.i < scan.n);
    if (depth > 0)
        return Fail(open, QStringLiteral("'{' comment is not closed"));
    return true;
}

// A label (a name, or a local ":name") or LONG.
inline bool DataTextParser::ReadWord(Scan& scan)
{
    const QString& text = scan.text;
    const qsizetype start = scan.i;
    qsizetype j = start + (text[start] == u':' ? 1 : 0);
    if (j >= scan.n || !IsNameStart(text[j]))
        return Fail(scan.Here(start), QStringLiteral("expected a name after ':'"));
    while (j < scan.n && IsNameChar(text[j]))
        ++j;
    const QString word = text.mid(start, j - start);
    const bool isLong = word.compare(QLatin1String("long"), Qt::CaseInsensitive) == 0;
    const Expect expect = scan.expect;
    if (isLong && (expect == Expect::Start || expect == Expect::Long)) {
        scan.expect = Expect::Value;
    } else if (!isLong && expect == Expect::Start) {
        scan.expect = Expect::Long;
    } else if (expect == Expect::Long) {
        return Fail(scan.Here(start), QStringLiteral("expected LONG after the label, found '%1'").arg(word));
    } else {
        return Fail(scan.Here(start), QStringLiteral("expected %1, found '%2'").arg(ExpectedText(expect), word));
    }
    scan.i = j;
    return true;
}

bool DataTextParser::ReadComma(Scan& scan)
{
    if (scan.expect != Expect::CommaOrEnd)
        return Fail(scan.Here(scan.i), QStringLiteral("expected %1, found ','").arg(ExpectedText(scan.expect)));
    scan.expect = Expect::Value;
    ++scan.i;
    return true;
}

// A "%" binary or "$" hex value, "_" allowed between digits, that fits in
// 32 bits.
inline bool DataTextParser::ReadValue(Scan& scan)
{
    const QString& text = scan.text;
    const qsizetype start = scan.i, n = scan.n;
    const QChar c = text[start];
    if (scan.expect != Expect::Value)
        return Fail(scan.Here(start), QStringLiteral("expected %1, found '%2'").arg(ExpectedText(scan.expect), c));
    const bool binary = c == u'%';
    const int base = binary ? 2 : 16;
    qsizetype j = start + 1;
    if (j >= n || text_characters::DigitValue(text[j]) < 0 || text_characters::DigitValue(text[j]) >= base)
        return Fail(scan.Here(j), binary ? QStringLiteral("expected a binary digit after '%'")
                                         : QStringLiteral("expected a hex digit after '$'"));
    std::uint64_t value = 0;
    bool tooLarge = false;
    for (; j < n; ++j) {
        const QChar d = text[j];
        if (d == u'_')
            continue;
        const int digit = text_characters::DigitValue(d);
        if (digit < 0 || digit >= base)
            break;
        value = value * std::uint64_t(base) + std::uint64_t(digit);
        if (value > 0xFFFFFFFFull) {
            tooLarge = true;
            value = 0xFFFFFFFFull + 1;  // keeps growing harmlessly bounded
        }
    }
    if (j < n && (IsNameChar(text[j]) || text[j] == u'%' || text[j] == u'$'))
        return Fail(scan.Here(j), binary ? QStringLiteral("%1 is not a binary digit").arg(Describe(text, j))
                                         : QStringLiteral("%1 is not a hex digit").arg(Describe(text, j)));
    if (tooLarge)
        return Fail(scan.Here(start), QStringLiteral("value does not fit in 32 bits"));
    m_longs.push_back(std::uint32_t(value));
    if (m_longs.size() % 32 == 1)
        m_blockStarts.push_back(scan.Here(start));
    scan.expect = Expect::CommaOrEnd;
    scan.i = j;
    return true;
}

// A character that starts nothing the statement may hold.
bool DataTextParser::FailUnexpected(Scan& scan)
{
    const QChar c = scan.text[scan.i];
    const QString expected = ExpectedText(scan.expect);
    if (scan.expect == Expect::Value && c >= u'0' && c <= u'9')
        return Fail(scan.Here(scan.i), QStringLiteral("expected %1, found a decimal number").arg(expected));
    return Fail(scan.Here(scan.i), QStringLiteral("expected %1, found %2").arg(expected, Describe(scan.text, scan.i)));
}

bool DataTextParser::TakeBlocks(std::vector<Block>& blocks)
{
    blocks.clear();
    if (m_longs.empty())
        return Fail(m_end, QStringLiteral("no LONG data"));
    const std::size_t whole = m_longs.size() / 32;
    const std::size_t rest = m_longs.size() % 32;
    if (rest != 0) {
        // The incomplete block has its start recorded, so this index exists. With 70 longs, whole
        // is 2 and rest is 6: the message reads "block 3 is incomplete: 6 of 32 longs", at the
        // position of value 64.
        return Fail(m_blockStarts[whole],
                    QStringLiteral("block %1 is incomplete: %2 of 32 longs").arg(whole + 1).arg(rest));
    }
    blocks.resize(whole);
    for (std::size_t k = 0; k < whole; ++k) {
        for (int y = 0; y < 32; ++y)
            blocks[k][std::size_t(y)] = m_longs[k * 32 + std::size_t(y)];
    }
    return true;
}
