/*
 * Decodes one character: the lead byte sets how many bytes follow and the least value allowed for
 * that length, the loop shifts in six bits from each, and at and out are written once the final
 * range test has passed.
 */
#include "files/Utf8Reader.h"

namespace utf8reader {

// at must be below end, since the lead byte is read before end is looked at.
Result Read(const QByteArray& bytes, qsizetype& at, qsizetype end, char32_t& out)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return Result::Bad;
    }
    for (int i = 1; i <= extra; ++i) {
        if (at + i >= end)
            return Result::Cut;
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return Result::Bad;
        value = value << 6 | (next & 0x3F);
    }
    // E0 80 AF gets through the loop as 0x2F, below the 0x800 a three-byte form must reach, and is
    // Bad.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return Result::Bad;
    at += extra + 1;
    out = value;
    return Result::Ok;
}

}  // namespace utf8reader
