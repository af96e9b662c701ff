/*
 * Turns file bytes into text, or names the first place where they stop being valid. The byte order
 * mark decides the path: UTF-16 is checked and decoded unit by unit, while everything else is
 * checked as UTF-8 from end to end and only then converted. Line and column are worked out only on
 * failure, from the text that the bytes before the fault make. No state is kept between calls.
 */
#include "chardata/DataTextDecoder.h"

namespace {

// "0xE9", "0xD83D": a byte or a UTF-16 unit in upper-case hex.
QString Hex(uint value, int digits)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

}  // namespace

// The offset must lie inside bytes: past the end a byte reads as 0, which would pass for a
// one-byte character.
int DataTextDecoder::Utf8SequenceAt(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : uchar(0); };
    const uchar b0 = byte(at);
    if (b0 < 0x80)
        return 1;
    int length = 0;
    char32_t code = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07;
    } else {
        return 0;  // a continuation byte, an overlong lead (C0, C1) or past F4
    }
    for (int k = 1; k < length; ++k) {
        const uchar b = byte(at + k);
        if (at + k >= bytes.size() || (b & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (b & 0x3F);
    }
    // Indexed by sequence length, this refuses overlong forms the lead byte alone does not reveal:
    // E0 80 80 yields 0, below 0x800. F4 90 80 80 yields 0x110000 and fails the upper limit.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

QString DataTextDecoder::LineAndColumn(const QString& before)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QChar c = before[i];
        if (c == u'\r' || c == u'\n') {
            // CR LF is a single line break, so the LF is skipped before the line is counted.
            if (c == u'\r' && i + 1 < before.size() && before[i + 1] == u'\n')
                ++i;
            ++line;
            lineStart = i + 1;
        }
    }
    if (line == 1 && before.startsWith(QChar(0xFEFF)))
        lineStart = 1;  // a byte order mark is no part of the first line
    // Counting from 1 gives the column of the character that follows the text: "ab" yields column
    // 3. A surrogate pair adds one.
    qsizetype column = 1;
    for (qsizetype i = lineStart; i < before.size(); ++i) {
        if (!(before[i].isLowSurrogate() && i > lineStart && before[i - 1].isHighSurrogate()))
            ++column;
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

bool DataTextDecoder::Decode(const QByteArray& bytes, QString& text, QString& reason)
{
    // Cleared first and filled only on success, so a refused file leaves text empty.
    text.clear();
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        // UTF-16 from its byte order mark: every unit whole, every
        // surrogate in a pair.
        QString decoded;
        decoded.reserve((bytes.size() - 2) / 2);
        const auto unitAt = [&](qsizetype at) {
            const uchar a = uchar(bytes[at]), b = uchar(bytes[at + 1]);
            return char16_t(littleEndian ? (b << 8 | a) : (a << 8 | b));
        };
        for (qsizetype at = 2; at < bytes.size(); at += 2) {
            // Tested before unitAt, which reads two bytes.
            if (at + 1 >= bytes.size()) {
                reason = QStringLiteral("invalid UTF-16 at %1: a lone byte %2 at offset %3 ends the file")
                             .arg(LineAndColumn(decoded), Hex(uchar(bytes[at]), 2))
                             .arg(at);
                return false;
            }
            const char16_t unit = unitAt(at);
            const bool high = QChar::isHighSurrogate(unit);
            // The second unit must be wholly present before it is read, hence at + 3.
            const bool pairs = high && at + 3 < bytes.size() && QChar::isLowSurrogate(unitAt(at + 2));
            if ((high && !pairs) || QChar::isLowSurrogate(unit)) {
                reason = QStringLiteral("invalid UTF-16 at %1: unpaired surrogate %2 at offset %3")
                             .arg(LineAndColumn(decoded), Hex(unit, 4))
                             .arg(at);
                return false;
            }
            // Appended only once checked, so decoded holds exactly the text before a fault when
            // its position is computed.
            decoded.append(QChar(unit));
            if (pairs) {
                decoded.append(QChar(unitAt(at + 2)));
                at += 2;
            }
        }
        text = std::move(decoded);
        return true;
    }
    // fromUtf8 would replace bad bytes instead of failing, so every sequence is checked before the
    // conversion.
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = Utf8SequenceAt(bytes, at);
        if (length == 0) {
            reason = QStringLiteral("invalid UTF-8 at %1: byte %2 at offset %3")
                         .arg(LineAndColumn(QString::fromUtf8(bytes.left(at))), Hex(uchar(bytes[at]), 2))
                         .arg(at);
            return false;
        }
        at += length;
    }
    text = QString::fromUtf8(bytes);
    return true;
}
