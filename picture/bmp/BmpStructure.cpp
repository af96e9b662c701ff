#include "picture/bmp/BmpStructure.h"

#include "picture/core/ByteOrder.h"
#include "picture/bmp/BmpRunLength.h"

namespace {

constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

}  // namespace

bool BmpStructure::IsWhole(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    // File header (14 bytes), then the size of the info header.
    if (data.size() < 18)
        return false;
    const quint32 offBits = ByteOrder::LittleU32(p + 10);
    const quint32 infoSize = ByteOrder::LittleU32(p + 14);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bpp = 0;
    quint32 compression = kRgb;
    if (infoSize == 12) {  // the old core header: 16-bit sizes, no compression
        if (data.size() < 26)
            return false;
        width = ByteOrder::LittleU16(p + 18);
        height = ByteOrder::LittleU16(p + 20);
        bpp = ByteOrder::LittleU16(p + 24);
    } else {
        if (data.size() < 34)
            return false;
        width = qint32(ByteOrder::LittleU32(p + 18));
        height = qint32(ByteOrder::LittleU32(p + 22));
        bpp = ByteOrder::LittleU16(p + 28);
        compression = ByteOrder::LittleU32(p + 30);
    }
    if (width <= 0 || height == 0 || bpp == 0 || bpp > 32)
        return true;
    if (height < 0)
        height = -height;
    if ((compression == kRle8 && bpp == 8) || (compression == kRle4 && bpp == 4)) {
        // Qt's reader takes the run-length data from the pixel offset, or
        // from the end of the colour table when the offset points before it.
        if (data.size() < 50)
            return false;
        const quint32 used = ByteOrder::LittleU32(p + 46);
        const qint64 colours = used > 0 && used <= (1u << bpp) ? used : (1 << bpp);
        const qint64 start = qMax(qint64(offBits), 14 + qint64(infoSize) + 4 * colours);
        return IsRunLengthWhole(data, start, width, height, bpp == 4);
    }
    // Only uncompressed rows have a size known from the header.
    if (compression != kRgb && compression != kBitfields && compression != kAlphaBitfields)
        return true;
    // Every row but the last with its padding to 4 bytes; the last one at
    // least to its final pixel, since some writers leave its padding off.
    // Width and depth fit in 37 bits, so the row sizes cannot overflow; the
    // rows before the last are compared by division, since their product
    // can exceed 64 bits for a header that claims absurd sizes.
    const qint64 stride = (width * bpp + 31) / 32 * 4;
    const qint64 lastRow = (width * bpp + 7) / 8;
    const qint64 room = qint64(data.size()) - qint64(offBits) - lastRow;
    if (room < 0)
        return false;
    return height - 1 <= room / stride;
}

bool BmpStructure::IsRunLengthWhole(const QByteArray& data, qint64 at, qint64 width, qint64 height, bool fourBit)
{
    return bmprunlength::IsWhole(reinterpret_cast<const uchar*>(data.constData()), data.size(),
                                 bmprunlength::Checkpoint{at, 0, 0}, width, height, fourBit);
}
