#include "chardata/DataFormText.h"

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
