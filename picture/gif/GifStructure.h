#pragma once
// The structure of a GIF's first frame, checked before it is decoded:
// giflib gives the rows decoded so far of a short or empty frame without
// telling, and the glyph is made from the first frame only.
//
// The first frame is what a viewer shows before its first pause: the
// format's Graphic Control Extension gives the image after it a delay (and
// may ask to wait for the user), and images that follow one another with
// no delay and no wait are drawn one over the other on the logical screen
// before anything is shown. So the first frame is the first image and every
// image after it up to and including the first one with a delay of more
// than 0 or a wait for the user (an image without a control block has no
// delay). Reference frames of GIF test sets show such files composed
// (several images side by side make one picture; more than 256 colours
// are had that way, one colour table an image). A plain-text block with a
// pause also ends the frame (its text is not drawn).

#include <QByteArray>
#include <QList>
#include <QString>

class GifStructure {
public:
    // One image of the first frame, from its descriptor and the control
    // block before it.
    struct Image {
        qsizetype at = 0;  // its descriptor (the 0x2C byte)
        int left = 0, top = 0, width = 0, height = 0;
        bool interlaced = false;
        int transparent = -1;  // the transparent index, -1 for none
        // What becomes of it before the next image is drawn: 2 its area
        // cleared (to the background, shown as transparent), 3 the screen
        // as it was before it; else it stays.
        int disposal = 0;
        qsizetype table = -1;  // its own colour table, -1 for none
        int tableEntries = 0;
        qsizetype data = 0;  // its LZW code size byte
        int minCodeSize = 0;
    };

    struct FirstFrame {
        // The first image is complete: the blocks in front of it and its
        // descriptor whole, a minimum code size of 1 to 11 (giflib reads
        // codes of up to 12 bits; a code size above 8 only widens the
        // codes, pixels stay below 256), and an LZW stream that yields the
        // image's full pixel count (an image of no pixels needs only its
        // data's blocks, up to their terminator). What follows the pixels
        // (a stray byte, no block terminator, no trailer at all) does not
        // matter.
        bool whole = false;
        // The first image's size from its descriptor; 0 x 0 before one.
        int width = 0;
        int height = 0;
        // The first image has more than the pixels allowed: every pixel of
        // it is decoded, also of one far larger than the picture it is
        // clipped to. Its stream is then not walked (whole is false).
        bool tooLarge = false;
        // The images drawn for the first frame, the first image first (none
        // unless whole). A later image that is cut off or damaged, has
        // more than the pixels allowed or a code size out of range ends the
        // frame before it: the frame is what the images before it draw.
        QList<Image> images;
        // The first frame has more than kMaxImages images: each costs a
        // decoder's start, so such a frame is refused (images is empty).
        bool tooManyImages = false;
    };

    // Walks the blocks to the first frame and counts its images' LZW
    // streams.
    static FirstFrame Read(const QByteArray& data, qint64 maxPixels);
    static constexpr int kMaxImages = 65536;
    // The reason such a frame is refused.
    static QString TooManyImages();

    // The number of pixels the LZW stream whose sub-blocks start at `at`
    // yields, counted up to `wanted` at most; -1 for a stream that is not
    // LZW (a code past the table, or a pixel code of 256 or more, which no
    // colour table has). Decodes nothing: one step per code.
    static qint64 CountLzwPixels(const QByteArray& data, qsizetype at, int minCodeSize, qint64 wanted);
};
