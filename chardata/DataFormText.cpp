/*
 * Builds the pieces of text that output forms share. A block's comment can be made in two ways:
 * BlockLine returns it as a new string, while AppendBlockLine writes the same words through a raw
 * pointer into space it has already reserved. The wording stands in both, so a change to one has
 * to be made in the other.
 */
#include "chardata/DataFormText.h"

#include <cstring>

// Writes no closing null and checks no bounds: the caller must have room for the prefix and 8
// digits.
void DataFormText::PutHex(char*& out, std::uint32_t value, const char* prefix)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    while (*prefix)
        *out++ = *prefix++;
    for (int shift = 28; shift >= 0; shift -= 4)
        *out++ = kDigits[(value >> shift) & 0xF];
}

QByteArray DataFormText::Character(int c)
{
    QByteArray text = QByteArray::number(c);
    if (c >= 0x20 && c < 0x7F)
        text += " '" + QByteArray(1, char(c)) + '\'';
    return text;
}

QByteArray DataFormText::BlockLine(int k)
{
    return "block " + QByteArray::number(k) + ": characters " + Character(2 * k) + " and " + Character(2 * k + 1);
}

QByteArray DataFormText::RunComment(int blockCount, const QByteArray& lineEnd)
{
    return "/* Character data: " + QByteArray::number(blockCount) + (blockCount == 1 ? " block" : " blocks")
           + " of 32 longs, one long a pixel row from the top." + lineEnd
           + " * In block k, bit 2x of a long is pixel x of character 2k," + lineEnd
           + " * bit 2x + 1 pixel x of character 2k + 1. */" + lineEnd;
}

QByteArray DataFormText::Upper(const QString& name)
{
    return name.toUpper().toLatin1();
}

namespace {

// c's number, and the character in quotes when it is printable ASCII.
void PutCharacter(char*& put, int c)
{
    char digits[12];
    int n = 0;
    unsigned value = unsigned(c);
    // Digits come out lowest first, 65 as '5' then '6', and are copied out backwards. Testing
    // after the first pass gives 0 its one digit.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        *put++ = digits[--n];
    if (c >= 0x20 && c < 0x7F) {
        *put++ = ' ';
        *put++ = '\'';
        *put++ = char(c);
        *put++ = '\'';
    }
}

void Put(char*& put, const char* text)
{
    while (*text)
        *put++ = *text++;
}

}  // namespace

void DataFormText::AppendBlockLine(QByteArray& out, const char* lead, int k, const char* tail, const QByteArray& end)
{
    // At most: lead and tail, "block " and 10 digits, ": characters ",
    // twice 10 digits and a quoted character, " and ".
    const qsizetype at = out.size();
    // The fixed words and numbers need at most 6 + 10 + 13 + 2 * 14 + 5 = 62 bytes, which the 80
    // covers. Longer wording has to stay within it, since Put checks nothing.
    out.resize(at + qsizetype(std::strlen(lead) + std::strlen(tail)) + 80 + end.size());
    char* const start = out.data() + at;
    char* put = start;
    Put(put, lead);
    Put(put, "block ");
    char digits[12];
    int n = 0;
    unsigned value = unsigned(k);
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        *put++ = digits[--n];
    Put(put, ": characters ");
    PutCharacter(put, 2 * k);
    Put(put, " and ");
    PutCharacter(put, 2 * k + 1);
    Put(put, tail);
    for (const char c : end)
        *put++ = c;
    // Cuts off the part of the estimate that was not used.
    out.resize(at + (put - start));
}
