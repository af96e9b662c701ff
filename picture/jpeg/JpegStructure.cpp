#include "picture/jpeg/JpegStructure.h"

#include <cstring>

namespace {

bool IsStartOfFrame(int marker)
{
    // C0 to CF except the Huffman table (C4), the arithmetic coding
    // conditioning (CC) and JPG (C8) markers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

JpegStructure::Walk JpegStructure::Read(const QByteArray& data, const Limits& limits)
{
    Walk walk;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    if (n < 2 || p[0] != 0xFF || p[1] != 0xD8)
        return walk;
    qsizetype at = 2;
    for (;;) {
        // The next marker: libjpeg skips stray bytes in front of one (with
        // a warning), and any number of FF fill bytes.
        while (at < n && p[at] != 0xFF)
            ++at;
        while (at < n && p[at] == 0xFF)
            ++at;
        if (at >= n)
            return walk;
        const int marker = p[at++];
        if (marker == 0xD9) {
            walk.whole = true;
            return walk;
        }
        if (marker == 0xD8)
            return walk;  // a second start of image
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;  // markers without a segment
        if (at + 2 > n)
            return walk;
        const qsizetype length = p[at] << 8 | p[at + 1];
        if (length < 2 || length > n - at)
            return walk;
        if (IsStartOfFrame(marker) && length >= 7) {
            walk.height = p[at + 3] << 8 | p[at + 4];
            walk.width = p[at + 5] << 8 | p[at + 6];
        } else if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
            if (++walk.metadataSegments > limits.maxMetadata) {
                walk.overLimit = true;
                return walk;
            }
        }
        at += length;
        if (marker != 0xDA)
            continue;
        // A scan: its cost is at least one pass over the frame's pixels.
        ++walk.scans;
        if (walk.scans > limits.maxScans
            || (walk.scans > limits.scansAnySize
                && qint64(walk.scans) * walk.width * walk.height > limits.maxScanPixels)) {
            walk.overLimit = true;
            return walk;
        }
        // Its entropy-coded data runs to the first FF that is neither a
        // stuffed FF 00 nor a restart marker.
        for (;;) {
            const void* ff = at < n ? std::memchr(p + at, 0xFF, size_t(n - at)) : nullptr;
            if (!ff)
                return walk;
            at = static_cast<const uchar*>(ff) - p;
            if (at + 1 >= n)
                return walk;
            const int following = p[at + 1];
            if (following == 0x00 || (following >= 0xD0 && following <= 0xD7) || following == 0xFF) {
                at += following == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
    }
}
