#pragma once
// What a load may cost: the limits every codec decodes within, and those of
// the types whose structure walk bounds what a reader would spend.

#include <QtGlobal>

struct PictureLimits {
    // The largest picture file read, in bytes: 256 MB.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
    // A JPEG may have at most kMaxJpegScans scans. Each scan is a pass
    // over the frame, so beyond the kJpegScansAnySize scans that any photo
    // may have (encoders write about 10), the scans times the frame's
    // pixels may come to at most kMaxJpegScanPixels: 23 scans of 5,792 x
    // 5,792 (0.3 s with libjpeg, 1.2 s with Qt's reader), or 800 scans of
    // a megapixel. At most
    // kMaxJpegMetadataSegments APPn and comment segments: no photo has
    // nearly as many, and a reader that keeps them (Qt's JPEG reader, with
    // libjpeg's saved-marker list, walked to its end for each one) spends
    // time growing with the square of their number: 18 s for 100,000.
    static constexpr int kMaxJpegScans = 1000;
    static constexpr int kJpegScansAnySize = 16;
    static constexpr qint64 kMaxJpegScanPixels = 800'000'000;
    static constexpr int kMaxJpegMetadataSegments = 1000;
    // The largest picture accepted, in pixels: 256 megapixels.
    static constexpr qint64 kMaxPixels = 256'000'000;
    // A GIF's first frame may have at most as many pixels: every pixel of
    // it is decoded, also where the frame reaches far past the picture.
    static constexpr qint64 kMaxGifFramePixels = kMaxPixels;
    // What one decode may take for the picture and the decoder's own
    // memory, besides the file's bytes.
    static constexpr qint64 kMaxDecodeBytes = 1000LL * 1024 * 1024;
    // What one step of a decode may take at once: a TIFF strip or row of
    // tiles, one allocation of libtiff's.
    static constexpr qint64 kMaxDecodeStepBytes = 256LL * 1024 * 1024;
};
