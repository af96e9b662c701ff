#include "picture/png/PngStructure.h"

#include <cstring>

bool PngStructure::IsWhole(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    qint64 at = 8;  // the signature
    // Each chunk: a 4-byte length, a 4-byte type, the data, a 4-byte CRC.
    while (at + 12 <= n) {
        const qint64 length = qint64(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
        if (length > 0x7FFFFFFF || length > n - at - 12)
            return false;
        if (std::memcmp(p + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    return false;
}
