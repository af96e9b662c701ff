#include "chardata/Latin1Names.h"

namespace {

// The Unicode names of U+0000 to U+00FF (Unicode 14.0); controls have none.
const char* const kNames[256] = {
    nullptr,  // 0, a control character
    nullptr,  // 1, a control character
    nullptr,  // 2, a control character
    nullptr,  // 3, a control character
    nullptr,  // 4, a control character
    nullptr,  // 5, a control character
    nullptr,  // 6, a control character
    nullptr,  // 7, a control character
    nullptr,  // 8, a control character
    nullptr,  // 9, a control character
    nullptr,  // 10, a control character
    nullptr,  // 11, a control character
    nullptr,  // 12, a control character
    nullptr,  // 13, a control character
    nullptr,  // 14, a control character
    nullptr,  // 15, a control character
    nullptr,  // 16, a control character
    nullptr,  // 17, a control character
    nullptr,  // 18, a control character
    nullptr,  // 19, a control character
    nullptr,  // 20, a control character
    nullptr,  // 21, a control character
    nullptr,  // 22, a control character
    nullptr,  // 23, a control character
    nullptr,  // 24, a control character
    nullptr,  // 25, a control character
    nullptr,  // 26, a control character
    nullptr,  // 27, a control character
    nullptr,  // 28, a control character
    nullptr,  // 29, a control character
    nullptr,  // 30, a control character
    nullptr,  // 31, a control character
    "SPACE",  // 32
    "EXCLAMATION MARK",  // 33
    "QUOTATION MARK",  // 34
    "NUMBER SIGN",  // 35
    "DOLLAR SIGN",  // 36
    "PERCENT SIGN",  // 37
    "AMPERSAND",  // 38
    "APOSTROPHE",  // 39
    "LEFT PARENTHESIS",  // 40
    "RIGHT PARENTHESIS",  // 41
    "ASTERISK",  // 42
    "PLUS SIGN",  // 43
    "COMMA",  // 44
    "HYPHEN-MINUS",  // 45
    "FULL STOP",  // 46
    "SOLIDUS",  // 47
    "DIGIT ZERO",  // 48
    "DIGIT ONE",  // 49
    "DIGIT TWO",  // 50
    "DIGIT THREE",  // 51
    "DIGIT FOUR",  // 52
    "DIGIT FIVE",  // 53
    "DIGIT SIX",  // 54
    "DIGIT SEVEN",  // 55
    "DIGIT EIGHT",  // 56
    "DIGIT NINE",  // 57
    "COLON",  // 58
    "SEMICOLON",  // 59
    "LESS-THAN SIGN",  // 60
    "EQUALS SIGN",  // 61
    "GREATER-THAN SIGN",  // 62
    "QUESTION MARK",  // 63
    "COMMERCIAL AT",  // 64
    "LATIN CAPITAL LETTER A",  // 65
    "LATIN CAPITAL LETTER B",  // 66
    "LATIN CAPITAL LETTER C",  // 67
    "LATIN CAPITAL LETTER D",  // 68
    "LATIN CAPITAL LETTER E",  // 69
    "LATIN CAPITAL LETTER F",  // 70
    "LATIN CAPITAL LETTER G",  // 71
    "LATIN CAPITAL LETTER H",  // 72
    "LATIN CAPITAL LETTER I",  // 73
    "LATIN CAPITAL LETTER J",  // 74
    "LATIN CAPITAL LETTER K",  // 75
    "LATIN CAPITAL LETTER L",  // 76
    "LATIN CAPITAL LETTER M",  // 77
    "LATIN CAPITAL LETTER N",  // 78
    "LATIN CAPITAL LETTER O",  // 79
    "LATIN CAPITAL LETTER P",  // 80
    "LATIN CAPITAL LETTER Q",  // 81
    "LATIN CAPITAL LETTER R",  // 82
    "LATIN CAPITAL LETTER S",  // 83
    "LATIN CAPITAL LETTER T",  // 84
    "LATIN CAPITAL LETTER U",  // 85
    "LATIN CAPITAL LETTER V",  // 86
    "LATIN CAPITAL LETTER W",  // 87
    "LATIN CAPITAL LETTER X",  // 88
    "LATIN CAPITAL LETTER Y",  // 89
    "LATIN CAPITAL LETTER Z",  // 90
    "LEFT SQUARE BRACKET",  // 91
    "REVERSE SOLIDUS",  // 92
    "RIGHT SQUARE BRACKET",  // 93
    "CIRCUMFLEX ACCENT",  // 94
    "LOW LINE",  // 95
    "GRAVE ACCENT",  // 96
    "LATIN SMALL LETTER A",  // 97
    "LATIN SMALL LETTER B",  // 98
    "LATIN SMALL LETTER C",  // 99
    "LATIN SMALL LETTER D",  // 100
    "LATIN SMALL LETTER E",  // 101
    "LATIN SMALL LETTER F",  // 102
    "LATIN SMALL LETTER G",  // 103
    "LATIN SMALL LETTER H",  // 104
    "LATIN SMALL LETTER I",  // 105
    "LATIN SMALL LETTER J",  // 106
    "LATIN SMALL LETTER K",  // 107
    "LATIN SMALL LETTER L",  // 108
    "LATIN SMALL LETTER M",  // 109
    "LATIN SMALL LETTER N",  // 110
    "LATIN SMALL LETTER O",  // 111
    "LATIN SMALL LETTER P",  // 112
    "LATIN SMALL LETTER Q",  // 113
    "LATIN SMALL LETTER R",  // 114
    "LATIN SMALL LETTER S",  // 115
    "LATIN SMALL LETTER T",  // 116
    "LATIN SMALL LETTER U",  // 117
    "LATIN SMALL LETTER V",  // 118
    "LATIN SMALL LETTER W",  // 119
    "LATIN SMALL LETTER X",  // 120
    "LATIN SMALL LETTER Y",  // 121
    "LATIN SMALL LETTER Z",  // 122
    "LEFT CURLY BRACKET",  // 123
    "VERTICAL LINE",  // 124
    "RIGHT CURLY BRACKET",  // 125
    "TILDE",  // 126
    nullptr,  // 127, a control character
    nullptr,  // 128, a control character
    nullptr,  // 129, a control character
    nullptr,  // 130, a control character
    nullptr,  // 131, a control character
    nullptr,  // 132, a control character
    nullptr,  // 133, a control character
    nullptr,  // 134, a control character
    nullptr,  // 135, a control character
    nullptr,  // 136, a control character
    nullptr,  // 137, a control character
    nullptr,  // 138, a control character
    nullptr,  // 139, a control character
    nullptr,  // 140, a control character
    nullptr,  // 141, a control character
    nullptr,  // 142, a control character
    nullptr,  // 143, a control character
    nullptr,  // 144, a control character
    nullptr,  // 145, a control character
    nullptr,  // 146, a control character
    nullptr,  // 147, a control character
    nullptr,  // 148, a control character
    nullptr,  // 149, a control character
    nullptr,  // 150, a control character
    nullptr,  // 151, a control character
    nullptr,  // 152, a control character
    nullptr,  // 153, a control character
    nullptr,  // 154, a control character
    nullptr,  // 155, a control character
    nullptr,  // 156, a control character
    nullptr,  // 157, a control character
    nullptr,  // 158, a control character
    nullptr,  // 159, a control character
    "NO-BREAK SPACE",  // 160
    "INVERTED EXCLAMATION MARK",  // 161
    "CENT SIGN",  // 162
    "POUND SIGN",  // 163
    "CURRENCY SIGN",  // 164
    "YEN SIGN",  // 165
    "BROKEN BAR",  // 166
    "SECTION SIGN",  // 167
    "DIAERESIS",  // 168
    "COPYRIGHT SIGN",  // 169
    "FEMININE ORDINAL INDICATOR",  // 170
    "LEFT-POINTING DOUBLE ANGLE QUOTATION MARK",  // 171
    "NOT SIGN",  // 172
    "SOFT HYPHEN",  // 173
    "REGISTERED SIGN",  // 174
    "MACRON",  // 175
    "DEGREE SIGN",  // 176
    "PLUS-MINUS SIGN",  // 177
    "SUPERSCRIPT TWO",  // 178
    "SUPERSCRIPT THREE",  // 179
    "ACUTE ACCENT",  // 180
    "MICRO SIGN",  // 181
    "PILCROW SIGN",  // 182
    "MIDDLE DOT",  // 183
    "CEDILLA",  // 184
    "SUPERSCRIPT ONE",  // 185
    "MASCULINE ORDINAL INDICATOR",  // 186
    "RIGHT-POINTING DOUBLE ANGLE QUOTATION MARK",  // 187
    "VULGAR FRACTION ONE QUARTER",  // 188
    "VULGAR FRACTION ONE HALF",  // 189
    "VULGAR FRACTION THREE QUARTERS",  // 190
    "INVERTED QUESTION MARK",  // 191
    "LATIN CAPITAL LETTER A WITH GRAVE",  // 192
    "LATIN CAPITAL LETTER A WITH ACUTE",  // 193
    "LATIN CAPITAL LETTER A WITH CIRCUMFLEX",  // 194
    "LATIN CAPITAL LETTER A WITH TILDE",  // 195
    "LATIN CAPITAL LETTER A WITH DIAERESIS",  // 196
    "LATIN CAPITAL LETTER A WITH RING ABOVE",  // 197
    "LATIN CAPITAL LETTER AE",  // 198
    "LATIN CAPITAL LETTER C WITH CEDILLA",  // 199
    "LATIN CAPITAL LETTER E WITH GRAVE",  // 200
    "LATIN CAPITAL LETTER E WITH ACUTE",  // 201
    "LATIN CAPITAL LETTER E WITH CIRCUMFLEX",  // 202
    "LATIN CAPITAL LETTER E WITH DIAERESIS",  // 203
    "LATIN CAPITAL LETTER I WITH GRAVE",  // 204
    "LATIN CAPITAL LETTER I WITH ACUTE",  // 205
    "LATIN CAPITAL LETTER I WITH CIRCUMFLEX",  // 206
    "LATIN CAPITAL LETTER I WITH DIAERESIS",  // 207
    "LATIN CAPITAL LETTER ETH",  // 208
    "LATIN CAPITAL LETTER N WITH TILDE",  // 209
    "LATIN CAPITAL LETTER O WITH GRAVE",  // 210
    "LATIN CAPITAL LETTER O WITH ACUTE",  // 211
    "LATIN CAPITAL LETTER O WITH CIRCUMFLEX",  // 212
    "LATIN CAPITAL LETTER O WITH TILDE",  // 213
    "LATIN CAPITAL LETTER O WITH DIAERESIS",  // 214
    "MULTIPLICATION SIGN",  // 215
    "LATIN CAPITAL LETTER O WITH STROKE",  // 216
    "LATIN CAPITAL LETTER U WITH GRAVE",  // 217
    "LATIN CAPITAL LETTER U WITH ACUTE",  // 218
    "LATIN CAPITAL LETTER U WITH CIRCUMFLEX",  // 219
    "LATIN CAPITAL LETTER U WITH DIAERESIS",  // 220
    "LATIN CAPITAL LETTER Y WITH ACUTE",  // 221
    "LATIN CAPITAL LETTER THORN",  // 222
    "LATIN SMALL LETTER SHARP S",  // 223
    "LATIN SMALL LETTER A WITH GRAVE",  // 224
    "LATIN SMALL LETTER A WITH ACUTE",  // 225
    "LATIN SMALL LETTER A WITH CIRCUMFLEX",  // 226
    "LATIN SMALL LETTER A WITH TILDE",  // 227
    "LATIN SMALL LETTER A WITH DIAERESIS",  // 228
    "LATIN SMALL LETTER A WITH RING ABOVE",  // 229
    "LATIN SMALL LETTER AE",  // 230
    "LATIN SMALL LETTER C WITH CEDILLA",  // 231
    "LATIN SMALL LETTER E WITH GRAVE",  // 232
    "LATIN SMALL LETTER E WITH ACUTE",  // 233
    "LATIN SMALL LETTER E WITH CIRCUMFLEX",  // 234
    "LATIN SMALL LETTER E WITH DIAERESIS",  // 235
    "LATIN SMALL LETTER I WITH GRAVE",  // 236
    "LATIN SMALL LETTER I WITH ACUTE",  // 237
    "LATIN SMALL LETTER I WITH CIRCUMFLEX",  // 238
    "LATIN SMALL LETTER I WITH DIAERESIS",  // 239
    "LATIN SMALL LETTER ETH",  // 240
    "LATIN SMALL LETTER N WITH TILDE",  // 241
    "LATIN SMALL LETTER O WITH GRAVE",  // 242
    "LATIN SMALL LETTER O WITH ACUTE",  // 243
    "LATIN SMALL LETTER O WITH CIRCUMFLEX",  // 244
    "LATIN SMALL LETTER O WITH TILDE",  // 245
    "LATIN SMALL LETTER O WITH DIAERESIS",  // 246
    "DIVISION SIGN",  // 247
    "LATIN SMALL LETTER O WITH STROKE",  // 248
    "LATIN SMALL LETTER U WITH GRAVE",  // 249
    "LATIN SMALL LETTER U WITH ACUTE",  // 250
    "LATIN SMALL LETTER U WITH CIRCUMFLEX",  // 251
    "LATIN SMALL LETTER U WITH DIAERESIS",  // 252
    "LATIN SMALL LETTER Y WITH ACUTE",  // 253
    "LATIN SMALL LETTER THORN",  // 254
    "LATIN SMALL LETTER Y WITH DIAERESIS",  // 255
};

}  // namespace

QString Latin1Names::Name(int c)
{
    if (c < 0 || c > 255 || !kNames[c])
        return QString();
    return QLatin1String(kNames[c]);
}

QString Latin1Names::Glyph(int c)
{
    if (c <= 0x20 || c > 255 || !kNames[c] || c == 0xA0 || c == 0xAD)
        return QString();
    return QString(QChar(char16_t(c)));
}

QString Latin1Names::Describe(int c)
{
    QString text = QString::number(c);
    const QString glyph = Glyph(c);
    if (!glyph.isEmpty())
        text += QStringLiteral(" '") + glyph + u'\'';
    const QString name = Name(c);
    if (!name.isEmpty())
        text += u' ' + name;
    return text;
}
