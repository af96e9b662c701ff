/*
 * Turns a list such as "65-90,0x2500-0x251F=>0" into a set of slots and the code point that goes
 * into each. Parse checks an item in full before marking its slots, and the first bad item ends it
 * with a reason and no range. Two fields work together: m_chars holds which slots are chosen and
 * m_source what each one takes. Remaps and Blocks answer from the finished range.
 */
#include "font/CharRange.h"

#include <QCoreApplication>

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// A code: decimal, or hex after "0x". False when it is no such number.
bool ParseCode(const QString& text, qint64& code)
{
    // No sign is accepted and the digit counts are capped, so the value is at least 0 and fits
    // qint64; callers check its range. A leading zero does not mean octal: "010" is ten.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(?:0[xX]([0-9A-Fa-f]{1,8})|([0-9]{1,9}))\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    code = m.hasCaptured(1) ? m.captured(1).toLongLong(&ok, 16) : m.captured(2).toLongLong(&ok, 10);
    return ok;
}

QString NotACode(const QString& item)
{
    return QCoreApplication::translate("CharRange", "'%1' is not a character code or a range such as 32-126")
        .arg(item.trimmed());
}

}  // namespace

CharRange::CharRange()
{
    // Slots start as their own source. All relies on this, as it sets the chosen slots and leaves
    // m_source alone.
    for (int c = 0; c < kCharacters; ++c)
        m_source[std::size_t(c)] = char32_t(c);
}

CharRange CharRange::All()
{
    CharRange range;
    range.m_chars.set();
    return range;
}

std::optional<CharRange> CharRange::Parse(const QString& text, QString& reason)
{
    CharRange range;
    if (text.trimmed().isEmpty()) {
        reason = QCoreApplication::translate("CharRange", "no characters given; write a list such as 32-126");
        return std::nullopt;
    }
    // An empty item, as in "65,,66" or after a trailing comma, is refused as no code.
    for (const QString& part : text.split(u',')) {
        // "FIRST-LAST=>SLOT": the characters from FIRST on go into the
        // slots from SLOT on.
        const int arrow = part.indexOf(QLatin1String("=>"));
        const QString item = arrow < 0 ? part : part.left(arrow);
        // The search starts at 1, so a leading dash stays in the item and fails to parse. A second
        // dash, as in "1-2-3", lands in the text for last and fails there.
        const int dash = item.indexOf(u'-', 1);
        qint64 first = 0, last = 0, slot = 0;
        const bool ok = dash < 0 ? ParseCode(item, first)
                                 : ParseCode(item.left(dash), first) && ParseCode(item.mid(dash + 1), last);
        if (!ok) {
            reason = NotACode(item);
            return std::nullopt;
        }
        if (dash < 0)
            last = first;
        // From here on last - first is not negative, which the slot sum and the filling loop count
        // on.
        if (last < first) {
            reason = QCoreApplication::translate("CharRange", "'%1' is a reversed range; write %2-%3")
                         .arg(item.trimmed(), item.mid(dash + 1).trimmed(), item.left(dash).trimmed());
            return std::nullopt;
        }
        if (arrow >= 0) {
            if (!ParseCode(part.mid(arrow + 2), slot)) {
                reason = QCoreApplication::translate("CharRange", "'%1' after '=>' is not a slot from 0 to 255")
                             .arg(part.mid(arrow + 2).trimmed());
                return std::nullopt;
            }
            if (last > qint64(kMaxCodePoint)) {
                reason = QCoreApplication::translate("CharRange", "%1 is past the last Unicode code point, 0x10FFFF")
                             .arg(last);
                return std::nullopt;
            }
            // This also catches a slot that is too large by itself. 0x2500-0x251F holds 32
            // characters: from slot 224 they end at 255 and fit, from 240 they would end at 271.
            if (slot + (last - first) >= kCharacters) {
                reason =
                    QCoreApplication::translate("CharRange", "'%1' puts %2 characters from slot %3 on, past slot 255")
                        .arg(part.trimmed())
                        .arg(last - first + 1)
                        .arg(slot);
                return std::nullopt;
            }
        } else {
            slot = first;
            // Testing first before last makes the message name the earlier offender: "300-400"
            // reports 300, "200-300" reports 300 as well.
            for (const qint64 code : {first, last}) {
                if (code >= kCharacters) {
                    reason = QCoreApplication::translate("CharRange",
                                                         "%1 is past 255; the characters are 0 to 255 (put others into "
                                                         "slots with '=>', as in 0x2500-0x251F=>0)")
                                 .arg(code);
                    return std::nullopt;
                }
            }
        }
        // Items may overlap, and the later one decides the source: "65,66=>65" leaves slot 65 with
        // code 66.
        for (qint64 c = first; c <= last; ++c) {
            const std::size_t s = std::size_t(slot + (c - first));
            range.m_chars.set(s);
            range.m_source[s] = char32_t(c);
        }
    }
    return range;
}

// A mapping onto itself, such as "65=>65", does not count as a remap.
bool CharRange::Remaps() const
{
    for (int c = 0; c < kCharacters; ++c) {
        if (Contains(c) && m_source[std::size_t(c)] != char32_t(c))
            return true;
    }
    return false;
}

// Block k covers slots 2k and 2k + 1, and one chosen slot is enough to list it. The result is
// ascending without repeats: "65-66" gives 32 and 33.
std::vector<int> CharRange::Blocks() const
{
    std::vector<int> blocks;
    for (int k = 0; k < kCharacters / 2; ++k) {
        if (Contains(2 * k) || Contains(2 * k + 1))
            blocks.push_back(k);
    }
    return blocks;
}
