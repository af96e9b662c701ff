#pragma once
// The structure of a GIF's first frame, checked before Qt's reader sees
// it: that reader gives the rows decoded so far of a short or empty frame
// and reports success, and the glyph is made from the first frame only.

#include <QByteArray>

class GifStructure {
public:
    // Whether the first frame is complete: the blocks in front of it and
    // its descriptor whole, a size of at least 1 x 1, a minimum code size
    // of 1 to 11 (as Qt's reader takes; 12 leaves no room in the 12-bit
    // table), and an LZW stream that yields the frame's full pixel count. Whatever follows the first frame (more frames, a stray byte,
    // no trailer at all) is not looked at.
    static bool IsFirstFrameWhole(const QByteArray& data);

    // The number of pixels the LZW stream whose sub-blocks start at `at`
    // yields, counted up to `wanted` at most; -1 for a stream that is not
    // LZW (a code past the table). Decodes nothing: one step per code.
    static qint64 CountLzwPixels(const QByteArray& data, qsizetype at, int minCodeSize, qint64 wanted);
};
