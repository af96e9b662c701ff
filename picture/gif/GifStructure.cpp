#include "picture/gif/GifStructure.h"

#include "picture/core/ByteOrder.h"

#include <array>

namespace {

// The offset past the sub-blocks that start at `at` and their terminator;
// -1 when the data ends first.
qsizetype SkipSubBlocks(const uchar* p, qsizetype n, qsizetype at)
{
    while (at < n && p[at] != 0)
        at += 1 + p[at];
    return at < n ? at + 1 : -1;
}

}  // namespace

QString GifStructure::TooManyImages()
{
    return QStringLiteral("too large: more than %1 images in its first frame").arg(kMaxImages);
}

GifStructure::FirstFrame GifStructure::Read(const QByteArray& data, qint64 maxPixels)
{
    FirstFrame frame;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    qsizetype at = 13;  // signature, version and logical screen
    if (n < at)
        return frame;
    if (p[10] & 0x80)
        at += 3 * (qsizetype(1) << ((p[10] & 7) + 1));
    // The control block before the next image: its transparent index, and
    // whether a pause (a delay, a wait for the user) follows that image.
    int transparent = -1;
    bool pause = false;
    int disposal = 0;
    while (at < n) {
        switch (p[at]) {
        case 0x21: {  // extension: label, then sub-blocks up to their terminator
            if (at + 1 >= n)
                return frame;
            const uchar label = p[at + 1];
            if (label == 0xF9 && at + 6 < n && p[at + 2] >= 4) {
                // Flags, delay (2 bytes), transparent index; bit 0 of the
                // flags says the index is used, bit 1 asks for the user.
                transparent = (p[at + 3] & 1) ? p[at + 6] : -1;
                pause = ByteOrder::LittleU16(p + at + 4) > 0 || (p[at + 3] & 2);
                disposal = (p[at + 3] >> 2) & 7;
            }
            at = SkipSubBlocks(p, n, at + 2);
            if (at < 0)
                return frame;
            if (label == 0x01) {  // plain text: its control block is used up
                if (pause && !frame.images.isEmpty())
                    return frame;
                transparent = -1;
                pause = false;
                disposal = 0;
            }
            break;
        }
        case 0x2C: {  // image descriptor, local colour table, LZW code size, data
            const bool first = frame.images.isEmpty();
            if (at + 10 > n)
                return frame;
            Image image;
            image.at = at;
            image.left = ByteOrder::LittleU16(p + at + 1);
            image.top = ByteOrder::LittleU16(p + at + 3);
            image.width = ByteOrder::LittleU16(p + at + 5);
            image.height = ByteOrder::LittleU16(p + at + 7);
            const uchar flags = p[at + 9];
            image.interlaced = flags & 0x40;
            image.transparent = transparent;
            image.disposal = disposal;
            if (first) {
                frame.width = image.width;
                frame.height = image.height;
            }
            at += 10;
            if (flags & 0x80) {
                image.table = at;
                image.tableEntries = 1 << ((flags & 7) + 1);
                at += 3 * qsizetype(image.tableEntries);
            }
            const qint64 wanted = qint64(image.width) * image.height;
            if (wanted > maxPixels) {
                frame.tooLarge = first;
                return frame;
            }
            if (at >= n)
                return frame;
            const int minCodeSize = p[at];
            if (minCodeSize < 1 || minCodeSize > 11)
                return frame;
            image.data = at;
            image.minCodeSize = minCodeSize;
            // A frame of no pixels shows only the screen; its data need
            // only be there, up to the blocks' terminator.
            const qsizetype next = SkipSubBlocks(p, n, at + 1);
            if (wanted == 0 ? next < 0 : CountLzwPixels(data, at + 1, minCodeSize, wanted) != wanted)
                return frame;
            if (frame.images.size() == kMaxImages) {
                frame.images.clear();
                frame.whole = false;
                frame.tooManyImages = true;
                return frame;
            }
            frame.images.append(image);
            frame.whole = true;
            // Pixels complete but no terminator: nothing can follow.
            if (next < 0 || pause)
                return frame;
            at = next;
            transparent = -1;
            pause = false;
            disposal = 0;
            break;
        }
        default:  // the trailer, or no block at all
            return frame;
        }
    }
    return frame;
}

qint64 GifStructure::CountLzwPixels(const QByteArray& data, qsizetype at, int minCodeSize, qint64 wanted)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    constexpr int kMaxCodes = 4096;
    // The length of the string behind every code; that is all a count
    // needs of the table.
    std::array<quint16, kMaxCodes> length{};
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i)
        length[std::size_t(i)] = 1;
    int next = clear + 2;
    int width = minCodeSize + 1;
    int previous = -1;
    qint64 pixels = 0;

    // Bits come least significant first from the sub-blocks' bytes, each
    // block after its length byte; a zero length ends the stream, as does
    // the end of the file. One pass over the bytes, a few steps per code.
    quint32 bits = 0;
    int bitCount = 0;
    while (at < n && p[at] != 0) {
        const uchar* q = p + at + 1;
        const uchar* blockEnd = p + qMin(n, at + 1 + p[at]);
        at += 1 + p[at];
        for (; q < blockEnd; ++q) {
            bits |= quint32(*q) << bitCount;
            bitCount += 8;
            while (bitCount >= width) {
                const int code = int(bits & ((1u << width) - 1));
                bits >>= width;
                bitCount -= width;
                if (code == clear) {
                    next = clear + 2;
                    width = minCodeSize + 1;
                    previous = -1;
                    continue;
                }
                if (code == end)
                    return pixels;
                int produced = 0;
                if (code < clear && code > 255)
                    return -1;  // a pixel past any colour table
                if (previous < 0) {
                    if (code > clear)
                        return -1;
                    produced = 1;
                } else {
                    if (code < next)
                        produced = length[std::size_t(code)];
                    else if (code == next)
                        produced = length[std::size_t(previous)] + 1;
                    else
                        return -1;
                    if (next < kMaxCodes) {
                        length[std::size_t(next)] = quint16(length[std::size_t(previous)] + 1);
                        ++next;
                        // Wider codes once the table reaches a power of
                        // two; at once for a minimum code size of 1, as
                        // Qt's reader does.
                        if (next >= 1 << width && width < 12)
                            ++width;
                    }
                }
                pixels += produced;
                if (pixels >= wanted)
                    return wanted;
                previous = code;
            }
        }
    }
    return pixels;
}
