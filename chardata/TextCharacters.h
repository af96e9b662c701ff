#pragma once
// The characters both data text readers (the LONG text, and C and
// assembler sources) tell apart, and how their messages name a character.
// Inline: the readers call them for every character of a text.

#include <QChar>
#include <QString>

namespace text_characters {

inline bool IsNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

inline bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9');
}

// The value of a decimal or hex digit of either case; -1 for any other
// character.
inline int DigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The character at text[i] for a message: itself when it is printable
// ASCII, its code point otherwise (a character outside the Basic
// Multilingual Plane by its own code point, not by its first surrogate),
// and "the end of the text" past its end.
inline QString Describe(const QString& text, qsizetype i)
{
    if (i >= text.size())
        return QStringLiteral("the end of the text");
    const QChar c = text[i];
    if (c.unicode() >= 0x21 && c.unicode() < 0x7F)
        return QStringLiteral("'%1'").arg(c);
    char32_t code = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        code = QChar::surrogateToUcs4(c, text[i + 1]);
    return QStringLiteral("character U+%1").arg(QString::number(code, 16).toUpper().rightJustified(4, u'0'));
}

}  // namespace text_characters
