#pragma once
// libwebpdemux's functions as the WebP decoder calls them, to find an
// animation's first frame (the header's inline WebPDemux is
// WebPDemuxInternal with WEBP_DEMUX_ABI_VERSION). A library of its own
// beside libwebp: where the picture libraries are opened on demand
// (VELTRIN_CODECS_ON_DEMAND), it is loaded when the first animated WebP is
// read; elsewhere these are the linked functions themselves.

#include "picture/core/OnDemandLibrary.h"

#include <webp/demux.h>

#define VELTRIN_WEBP_DEMUX_FUNCTIONS(X)                                                                                \
    X(WebPDemuxInternal)                                                                                               \
    X(WebPDemuxGetFrame)                                                                                               \
    X(WebPDemuxReleaseIterator)                                                                                        \
    X(WebPDemuxDelete)

struct WebpDemuxLibrary {
    VELTRIN_WEBP_DEMUX_FUNCTIONS(VELTRIN_LIBRARY_FIELD)

    // The functions, the library opened on the first call (from any
    // thread, see OnDemandLibrary); null when it cannot be opened or lacks
    // one of them.
    static const WebpDemuxLibrary* Get();
    // The library's file name, for the message when it cannot be opened.
    static const char* Name();
};
