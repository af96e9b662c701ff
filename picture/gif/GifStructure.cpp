#include "picture/gif/GifStructure.h"

#include "picture/core/ByteOrder.h"

#include <array>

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
    while (at < n) {
        switch (p[at]) {
        case 0x21:  // extension: label, then sub-blocks up to their terminator
            at += 2;
            while (at < n && p[at] != 0)
                at += 1 + p[at];
            if (at >= n)
                return frame;
            ++at;
            break;
        case 0x2C: {  // image descriptor, local colour table, LZW code size, data
            if (at + 10 > n)
                return frame;
            frame.width = ByteOrder::LittleU16(p + at + 5);
            frame.height = ByteOrder::LittleU16(p + at + 7);
            const uchar flags = p[at + 9];
            at += 10;
            if (flags & 0x80)
                at += 3 * (qsizetype(1) << ((flags & 7) + 1));
            const qint64 wanted = qint64(frame.width) * frame.height;
            if (wanted > maxPixels) {
                frame.tooLarge = true;
                return frame;
            }
            if (at >= n)
                return frame;
            const int minCodeSize = p[at];
            if (minCodeSize < 1 || minCodeSize > 8)
                return frame;
            if (wanted == 0) {
                // A frame of no pixels shows only the screen; its data
                // need only be there, up to the blocks' terminator.
                qsizetype block = at + 1;
                while (block < n && p[block] != 0)
                    block += 1 + p[block];
                frame.whole = block < n;
                return frame;
            }
            frame.whole = CountLzwPixels(data, at + 1, minCodeSize, wanted) == wanted;
            return frame;
        }
        default:  // the trailer before any frame, or no block at all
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
