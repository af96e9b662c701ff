#include "chardata/DataReader.h"

#include "chardata/DataTextDecoder.h"
#include "chardata/SourceDataParser.h"

namespace {

// A character no text file holds: a control other than tab, line feed,
// vertical tab, form feed and carriage return.
bool IsControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != 0x0B && c != 0x0C && c != u'\r') || c == 0x7F;
}

bool IsNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

// The words a C declaration of data starts with.
bool IsCWord(const QString& word)
{
    static const char* const kWords[] = {"extern",   "const",   "static",  "unsigned", "signed",    "volatile",
                                         "uint32_t", "int32_t", "typedef", "struct",   "constexpr", "namespace"};
    for (const char* w : kWords) {
        if (word == QLatin1String(w))
            return true;
    }
    return false;
}

}  // namespace

bool DataReader::IsBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() % 128 != 0)
        return false;
    QString text, reason;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // UTF-16 text holds zero bytes of its own: its characters tell.
        if (!DataTextDecoder::Decode(bytes, text, reason))
            return true;
        for (const QChar c : text) {
            if (IsControl(c.unicode()))
                return true;
        }
        return false;
    }
    // In UTF-8 and in 8-bit character sets a control character is a byte
    // of its own. Without one: bytes when the file is mostly past ASCII and
    // no valid text (a text in an 8-bit character set has few such bytes,
    // a UTF-8 text may have many).
    qsizetype high = 0;
    for (const char b : bytes) {
        if (IsControl(uchar(b)))
            return true;
        high += uchar(b) >= 0x80 ? 1 : 0;
    }
    return high * 4 > bytes.size() && !DataTextDecoder::Decode(bytes, text, reason);
}

DataReader::Kind DataReader::KindOfText(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = n > 0 && text[0] == QChar(0xFEFF) ? 1 : 0;
    bool sawHash = false;
    // Past blanks and the comments of C and assembler.
    while (i < n) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v') {
            ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype close = text.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                return Kind::Long;
            i = close + 2;
        } else if ((c == u'/' && i + 1 < n && text[i + 1] == u'/') || c == u'#') {
            // A line comment, or a "#" line: a preprocessor line in C and
            // in assembler run through it, a comment in assembler. What
            // follows tells the two apart.
            sawHash |= c == u'#';
            for (;;) {
                while (i < n && text[i] != u'\n' && text[i] != u'\r')
                    ++i;
                // A "#" line goes on after a '\' at its end.
                if (c != u'#' || i >= n || text[i - 1] != u'\\')
                    break;
                i += text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n' ? 2 : 1;
            }
        } else {
            break;
        }
    }
    if (i >= n)
        return sawHash ? Kind::C : Kind::Long;
    if (text[i] == u'.')
        return Kind::Assembler;
    if (!IsNameStart(text[i]))
        return sawHash ? Kind::C : Kind::Long;
    qsizetype j = i;
    while (j < n
           && (IsNameStart(text[j]) || (text[j] >= u'0' && text[j] <= u'9') || text[j] == u'.' || text[j] == u'$'))
        ++j;
    const QString word = text.mid(i, j - i);
    while (j < n && (text[j] == u' ' || text[j] == u'\t'))
        ++j;
    // "name:" is a label, "name = value" a symbol: neither starts a C
    // declaration or a LONG statement.
    if (j < n && (text[j] == u':' || text[j] == u'='))
        return Kind::Assembler;
    if (IsCWord(word))
        return Kind::C;
    // A LONG text holds no "#" line; a C source may start with any type.
    return sawHash ? Kind::C : Kind::Long;
}

bool DataReader::Fail(Position at, const QString& message)
{
    m_errorPosition = at;
    m_errorMessage = message;
    return false;
}

QString DataReader::ErrorText() const
{
    if (m_errorPosition.line <= 0)
        return m_errorMessage;
    return QStringLiteral("line %1, column %2: %3")
        .arg(m_errorPosition.line)
        .arg(m_errorPosition.column)
        .arg(m_errorMessage);
}

bool DataReader::Read(QByteArray bytes, std::vector<Block>& blocks)
{
    m_errorPosition = {};
    m_errorMessage.clear();
    blocks.clear();
    if (IsBytes(bytes)) {
        m_kind = Kind::Bytes;
        blocks.resize(std::size_t(bytes.size() / 128));
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            for (int y = 0; y < 32; ++y) {
                const uchar* b = data + 128 * k + 4 * std::size_t(y);
                blocks[k][std::size_t(y)] = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16
                                            | std::uint32_t(b[3]) << 24;
            }
        }
        return true;
    }
    QString text, reason;
    if (!DataTextDecoder::Decode(bytes, text, reason))
        return Fail({}, reason);
    bytes = QByteArray();  // the text holds it now
    return ReadText(text, blocks);
}

bool DataReader::ReadText(const QString& text, std::vector<Block>& blocks)
{
    m_errorPosition = {};
    m_errorMessage.clear();
    blocks.clear();
    m_kind = KindOfText(text);
    if (m_kind == Kind::Long) {
        DataTextParser parser;
        if (!parser.Parse(text) || !parser.TakeBlocks(blocks))
            return Fail(parser.ErrorPosition(), parser.ErrorMessage());
        return true;
    }
    SourceDataParser parser;
    const bool c = m_kind == Kind::C;
    if (!parser.Parse(text, c ? SourceDataParser::Language::C : SourceDataParser::Language::Assembler))
        return Fail(parser.ErrorPosition(), parser.ErrorMessage());
    return TakeBlocks(parser.Longs(), parser.BlockStarts(), parser.End(), blocks);
}

bool DataReader::TakeBlocks(const std::vector<std::uint32_t>& longs, const std::vector<Position>& starts, Position end,
                            std::vector<Block>& blocks)
{
    if (longs.empty())
        return Fail(end, m_kind == Kind::C ? QStringLiteral("no array data ('= { ... }')")
                                           : QStringLiteral("no .long data"));
    const std::size_t whole = longs.size() / 32;
    const std::size_t rest = longs.size() % 32;
    if (rest != 0)
        return Fail(starts[whole], QStringLiteral("block %1 is incomplete: %2 of 32 longs").arg(whole + 1).arg(rest));
    blocks.resize(whole);
    for (std::size_t k = 0; k < whole; ++k) {
        for (int y = 0; y < 32; ++y)
            blocks[k][std::size_t(y)] = longs[k * 32 + std::size_t(y)];
    }
    return true;
}
