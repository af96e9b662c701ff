#include "picture/bmp/BmpStructure.h"

#include "picture/core/ByteOrder.h"
#include "picture/bmp/BmpRunLength.h"

namespace {

constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

}  // namespace

BmpStructure::Verdict BmpStructure::HeadVerdict(const QByteArray& head, qint64 fileSize)
{
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const qint64 known = head.size();
    // Where the head ends before the file does, what it lacks is unknown.
    auto lacks = [&](qint64 bytes) { return known < bytes && fileSize != known; };
    // File header (14 bytes), then the size of the info header.
    if (lacks(18))
        return Verdict::Unknown;
    if (known < 18)
        return Verdict::Short;
    const quint32 offBits = ByteOrder::LittleU32(p + 10);
    const quint32 infoSize = ByteOrder::LittleU32(p + 14);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bpp = 0;
    quint32 compression = kRgb;
    if (infoSize == 12) {  // the old core header: 16-bit sizes, no compression
        if (lacks(26))
            return Verdict::Unknown;
        if (known < 26)
            return Verdict::Short;
        width = ByteOrder::LittleU16(p + 18);
        height = ByteOrder::LittleU16(p + 20);
        bpp = ByteOrder::LittleU16(p + 24);
    } else {
        if (lacks(34))
            return Verdict::Unknown;
        if (known < 34)
            return Verdict::Short;
        width = qint32(ByteOrder::LittleU32(p + 18));
        height = qint32(ByteOrder::LittleU32(p + 22));
        bpp = ByteOrder::LittleU16(p + 28);
        compression = ByteOrder::LittleU32(p + 30);
    }
    if (width <= 0 || height == 0 || bpp == 0 || bpp > 32)
        return Verdict::Whole;
    if (height < 0)
        height = -height;
    // Run-length data is told by walking all of it.
    if ((compression == kRle8 && bpp == 8) || (compression == kRle4 && bpp == 4))
        return Verdict::Unknown;
    // Only uncompressed rows have a size known from the header.
    if (compression != kRgb && compression != kBitfields && compression != kAlphaBitfields)
        return Verdict::Whole;
    if (fileSize < 0)
        return Verdict::Unknown;
    // Every row but the last with its padding to 4 bytes; the last one at
    // least to its final pixel, since some writers leave its padding off.
    // Width and depth fit in 37 bits, so the row sizes cannot overflow; the
    // rows before the last are compared by division, since their product
    // can exceed 64 bits for a header that claims absurd sizes.
    const qint64 stride = (width * bpp + 31) / 32 * 4;
    const qint64 lastRow = (width * bpp + 7) / 8;
    const qint64 room = fileSize - qint64(offBits) - lastRow;
    if (room < 0)
        return Verdict::Short;
    return height - 1 <= room / stride ? Verdict::Whole : Verdict::Short;
}

bool BmpStructure::IsWhole(const QByteArray& data)
{
    const Verdict verdict = HeadVerdict(data, data.size());
    if (verdict != Verdict::Unknown)
        return verdict == Verdict::Whole;
    // 8-bit or 4-bit run-length data: the one kind the whole data does not
    // tell from its header.
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const quint32 offBits = ByteOrder::LittleU32(p + 10);
    const quint32 infoSize = ByteOrder::LittleU32(p + 14);
    const qint64 width = qint32(ByteOrder::LittleU32(p + 18));
    const qint64 height = qint32(ByteOrder::LittleU32(p + 22));
    const quint32 bpp = ByteOrder::LittleU16(p + 28);
    // Qt's reader takes the run-length data from the pixel offset, or
    // from the end of the colour table when the offset points before it.
    if (data.size() < 50)
        return false;
    const quint32 used = ByteOrder::LittleU32(p + 46);
    const qint64 colours = used > 0 && used <= (1u << bpp) ? used : (1 << bpp);
    const qint64 start = qMax(qint64(offBits), 14 + qint64(infoSize) + 4 * colours);
    return IsRunLengthWhole(data, start, width, height < 0 ? -height : height, bpp == 4);
}

bool BmpStructure::IsRunLengthWhole(const QByteArray& data, qint64 at, qint64 width, qint64 height, bool fourBit)
{
    return bmprunlength::IsWhole(reinterpret_cast<const uchar*>(data.constData()), data.size(),
                                 bmprunlength::Checkpoint{at, 0, 0}, width, height, fourBit);
}
