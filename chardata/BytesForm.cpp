/*
 * Appends each block as 128 raw bytes taken out by shifts, so the host's byte order has no effect.
 */
#include "chardata/BytesForm.h"

void BytesForm::AppendBlock(QByteArray& out, const Options&, int, const Block& block) const
{
    const qsizetype at = out.size();
    out.resize(at + 4 * 32);
    char* put = out.data() + at;
    for (const std::uint32_t value : block) {
        for (int shift = 0; shift < 32; shift += 8)
            *put++ = char((value >> shift) & 0xFF);
    }
}
