/*
 * Builds display text for a character code: a translated sentence with its decimal and hex codes,
 * the character or a word for it, and its place in a block; the ICU name is a separate lookup,
 * empty in a build without ICU.
 */
#include "font/CharacterNames.h"

#include <QCoreApplication>

#ifdef VELTRIN_HAVE_ICU
#include <unicode/uchar.h>
#endif

QString CharacterNames::HexCode(int c)
{
    return QString::number(c, 16).toUpper().rightJustified(2, u'0');
}

QString CharacterNames::Describe(int c)
{
    QString character;
    if (c < 32 || (c >= 127 && c < 160))
        character = QCoreApplication::translate("CharacterNames", "a control character");
    else if (c == 32)
        character = QCoreApplication::translate("CharacterNames", "space");
    else if (c == 160)
        character = QCoreApplication::translate("CharacterNames", "no-break space");
    else
        character = QStringLiteral("'%1'").arg(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
    // Each arg() call fills the lowest markers still open, so the calls must keep this order. For
    // 65 they give 0x41, U+0041, block 32 and right, as 65 / 2 is 32 with remainder 1.
    return QCoreApplication::translate("CharacterNames", "Character %1 (0x%2): %3, U+%4; block %5, %6")
        .arg(c)
        .arg(HexCode(c), character, QString::number(c, 16).toUpper().rightJustified(4, u'0'))
        .arg(c / 2)
        .arg(c % 2 == 0 ? QCoreApplication::translate("CharacterNames", "left (even)")
                        : QCoreApplication::translate("CharacterNames", "right (odd)"));
}

bool CharacterNames::HasUnicodeNames()
{
#ifdef VELTRIN_HAVE_ICU
    return true;
#else
    return false;
#endif
}

QString CharacterNames::UnicodeName(int c)
{
#ifdef VELTRIN_HAVE_ICU
    if (c < 0 || c > 0x10FFFF)
        return QString();
    char name[256];
    UErrorCode error = U_ZERO_ERROR;
    // A code without a name gives length 0, and a name too long for the buffer sets an error; both
    // end as an empty string.
    const int32_t length = u_charName(UChar32(c), U_UNICODE_CHAR_NAME, name, sizeof name, &error);
    if (U_FAILURE(error) || length <= 0)
        return QString();
    return QString::fromLatin1(name, length);
#else
    (void)c;
    return QString();
#endif
}
