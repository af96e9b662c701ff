#pragma once
// The structure of a GIF's first frame, checked before Qt's reader sees
// it: that reader gives the rows decoded so far of a short or empty frame
// and reports success, and the glyph is made from the first frame only.

#include <QByteArray>

class GifStructure {
public:
    struct FirstFrame {
        // The first frame is complete: the blocks in front of it and its
        // descriptor whole, a minimum code size of 1 to 8 (the largest
        // the format has, for 256 colours; giflib refuses larger ones),
        // and an LZW stream that yields the
        // frame's full pixel count (a frame of no pixels needs only its
        // data's blocks, up to their terminator). Whatever follows the
        // first frame (more frames, a stray byte, no trailer at all) is not
        // looked at.
        bool whole = false;
        // The frame's size from its descriptor; 0 x 0 before one.
        int width = 0;
        int height = 0;
        // The frame has more than the pixels allowed: Qt's reader decodes
        // every pixel of a frame, also of one far larger than the picture
        // it is clipped to. Its stream is then not walked (whole is false).
        bool tooLarge = false;
    };

    // Walks the blocks to the first frame and counts its LZW stream.
    static FirstFrame Read(const QByteArray& data, qint64 maxPixels);

    // The number of pixels the LZW stream whose sub-blocks start at `at`
    // yields, counted up to `wanted` at most; -1 for a stream that is not
    // LZW (a code past the table). Decodes nothing: one step per code.
    static qint64 CountLzwPixels(const QByteArray& data, qsizetype at, int minCodeSize, qint64 wanted);
};
