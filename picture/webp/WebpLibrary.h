#pragma once
// libwebp's functions as the WebP decoder calls them (libwebpdemux's, for
// an animation, are WebpDemuxLibrary's; the header's inline
// WebPGetFeatures and WebPInitDecoderConfig are their ...Internal
// functions with WEBP_DECODER_ABI_VERSION). Where the picture libraries
// are opened on demand (VELTRIN_CODECS_ON_DEMAND), libwebp is loaded when
// the first WebP is read; elsewhere these are the linked functions
// themselves.

#include "picture/core/OnDemandLibrary.h"

#include <webp/decode.h>

#define VELTRIN_WEBP_FUNCTIONS(X)                                                                                      \
    X(WebPGetInfo)                                                                                                     \
    X(WebPGetFeaturesInternal)                                                                                         \
    X(WebPInitDecoderConfigInternal)                                                                                   \
    X(WebPDecode)

struct WebpLibrary {
    VELTRIN_WEBP_FUNCTIONS(VELTRIN_LIBRARY_FIELD)

    // The functions, the library opened on the first call (from any
    // thread, see OnDemandLibrary); null when it cannot be opened or lacks
    // one of them.
    static const WebpLibrary* Get();
    // The library's file name, for the message when it cannot be opened.
    static const char* Name();
};
