#include "font/CharRange.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// A code: decimal, or hex after "0x". False when it is no such number.
bool ParseCode(const QString& text, int& code)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(?:0[xX]([0-9A-Fa-f]{1,8})|([0-9]{1,9}))\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const qlonglong value = m.hasCaptured(1) ? m.captured(1).toLongLong(&ok, 16) : m.captured(2).toLongLong(&ok, 10);
    code = int(std::min<qlonglong>(value, 0x7fffffff));
    return ok;
}

} // namespace

CharRange CharRange::All()
{
    CharRange range;
    range.m_chars.set();
    return range;
}

std::optional<CharRange> CharRange::Parse(const QString& text, QString& reason)
{
    CharRange range;
    if (text.trimmed().isEmpty())
        return range;
    for (const QString& item : text.split(u',')) {
        const int dash = item.indexOf(u'-', 1);
        int first = 0, last = 0;
        const bool ok = dash < 0 ? ParseCode(item, first)
                                 : ParseCode(item.left(dash), first) && ParseCode(item.mid(dash + 1), last);
        if (!ok) {
            reason = QStringLiteral("'%1' is not a character code or a range such as 32-126").arg(item.trimmed());
            return std::nullopt;
        }
        if (dash < 0)
            last = first;
        for (const int code : {first, last}) {
            if (code >= kCharacters) {
                reason = QStringLiteral("%1 is past 255; the characters are 0 to 255").arg(code);
                return std::nullopt;
            }
        }
        for (int c = first; c <= last; ++c)
            range.m_chars.set(std::size_t(c));
    }
    return range;
}

std::vector<int> CharRange::Blocks() const
{
    std::vector<int> blocks;
    for (int k = 0; k < kCharacters / 2; ++k) {
        if (Contains(2 * k) || Contains(2 * k + 1))
            blocks.push_back(k);
    }
    return blocks;
}
