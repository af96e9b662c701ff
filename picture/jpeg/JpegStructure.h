#pragma once
// The marker structure of a JPEG, walked before Qt's reader sees it: the
// segments by their lengths, each scan's entropy-coded data up to the next
// marker, to the end-of-image marker. What lies inside a segment (an
// embedded thumbnail, metadata) or after the end of the image is not
// mistaken for markers.

#include <QByteArray>

class JpegStructure {
public:
    struct Walk {
        // Every segment and scan is whole, and the end-of-image marker
        // follows the last scan. A walk that stops at a limit is not whole.
        bool whole = false;
        // Start-of-scan segments, and APPn and comment segments, walked.
        int scans = 0;
        int metadataSegments = 0;
        // The frame's size from its start-of-frame segment; 0 before one.
        int width = 0;
        int height = 0;
        // The walk stopped at a limit below (whole is then false).
        bool overLimit = false;
    };

    struct Limits {
        int maxScans;
        // Up to this many scans, any frame size.
        int scansAnySize;
        // Beyond them, at most this many scans times the frame's pixels.
        qint64 maxScanPixels;
        int maxMetadata;
    };

    // Walks the data (which starts with FF D8). The walk stops as soon as
    // the scans or the metadata segments pass their limits; it reads each
    // byte at most once.
    static Walk Read(const QByteArray& data, const Limits& limits);
};
