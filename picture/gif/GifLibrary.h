#pragma once
// giflib's functions as the GIF decoder calls them. Where the picture
// libraries are opened on demand (VELTRIN_CODECS_ON_DEMAND), giflib is
// loaded when the first GIF is read; elsewhere these are the linked
// functions themselves.

#include "picture/core/OnDemandLibrary.h"

#include <gif_lib.h>

#define VELTRIN_GIF_FUNCTIONS(X)                                                                                       \
    X(DGifOpen)                                                                                                        \
    X(DGifCloseFile)                                                                                                   \
    X(DGifGetExtension)                                                                                                \
    X(DGifGetExtensionNext)                                                                                            \
    X(DGifGetImageDesc)                                                                                                \
    X(DGifGetLine)                                                                                                     \
    X(DGifGetRecordType)

struct GifLibrary {
    VELTRIN_GIF_FUNCTIONS(VELTRIN_LIBRARY_FIELD)

    // The functions, the library opened on the first call (from any
    // thread, see OnDemandLibrary); null when it cannot be opened or lacks
    // one of them.
    static const GifLibrary* Get();
    // The library's file name, for the message when it cannot be opened.
    static const char* Name();
};
