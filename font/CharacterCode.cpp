#include "font/CharacterCode.h"

#include <QCoreApplication>

#include <QList>

namespace {

// The number in digits of the given base; nothing when a character is no
// digit of it or the number is past the last code point.
std::optional<int> Number(QStringView digits, int base)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, base);
    // toLongLong takes a sign and spaces; a code is digits only.
    for (QChar ch : digits) {
        if (!ch.isDigit() && !(base == 16 && QStringLiteral("abcdefABCDEF").contains(ch)))
            return std::nullopt;
    }
    if (!ok || value < 0 || value > 0x10FFFF)
        return std::nullopt;
    return int(value);
}

}  // namespace

std::optional<int> CharacterCode::Parse(const QString& text, QString& reason)
{
    const QString trimmed = text.trimmed();
    // The character itself: one code point that is no digit (a lone space
    // too, as typed), or any one quoted.
    for (const QString& candidate : {text, trimmed}) {
        const QList<uint> points = candidate.toUcs4();
        if (points.size() == 1 && !QChar::isDigit(char32_t(points[0])))
            return int(points[0]);
    }
    const QList<uint> inner = trimmed.toUcs4();
    if (inner.size() == 3 && inner[0] == inner[2] && (inner[0] == '\'' || inner[0] == '"'))
        return int(inner[1]);
    if (trimmed.isEmpty()) {
        reason = QCoreApplication::translate("CharacterCode", "no character given");
        return std::nullopt;
    }
    std::optional<int> code;
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("u+"), Qt::CaseInsensitive))
        code = Number(QStringView(trimmed).mid(2), 16);
    else if (trimmed.front().isDigit())
        code = Number(trimmed, 10);
    else
        code = std::nullopt;
    if (!code) {
        reason = QCoreApplication::translate("CharacterCode",
                                             "'%1' is no character code: write 65, 0x41, U+0041 or the character")
                     .arg(trimmed);
        return std::nullopt;
    }
    return code;
}
