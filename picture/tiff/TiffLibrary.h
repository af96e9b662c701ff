#pragma once
// libtiff's functions as the TIFF decoder calls them. Where the picture
// libraries are opened on demand (VELTRIN_CODECS_ON_DEMAND), libtiff and
// the four libraries it pulls in are loaded when the first TIFF is read;
// elsewhere these are the linked functions themselves.

#include "picture/core/OnDemandLibrary.h"

#include <tiffio.h>

#define VELTRIN_TIFF_FUNCTIONS(X)                                                                                      \
    X(TIFFClientOpenExt)                                                                                               \
    X(TIFFClose)                                                                                                       \
    X(TIFFComputeStrip)                                                                                                \
    X(TIFFGetField)                                                                                                    \
    X(TIFFGetFieldDefaulted)                                                                                           \
    X(TIFFGetStrileByteCount)                                                                                          \
    X(TIFFGetStrileOffset)                                                                                             \
    X(TIFFIsTiled)                                                                                                     \
    X(TIFFOpenOptionsAlloc)                                                                                            \
    X(TIFFOpenOptionsFree)                                                                                             \
    X(TIFFOpenOptionsSetErrorHandlerExtR)                                                                              \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc)                                                                             \
    X(TIFFOpenOptionsSetWarningHandlerExtR)                                                                            \
    X(TIFFRGBAImageBegin)                                                                                              \
    X(TIFFRGBAImageEnd)                                                                                                \
    X(TIFFRGBAImageGet)                                                                                                \
    X(TIFFRGBAImageOK)                                                                                                 \
    X(TIFFReadEncodedStrip)                                                                                            \
    X(TIFFReadScanline)                                                                                                \
    X(TIFFReadTile)                                                                                                    \
    X(TIFFSetField)                                                                                                    \
    X(TIFFTileSize64)

struct TiffLibrary {
    VELTRIN_TIFF_FUNCTIONS(VELTRIN_LIBRARY_FIELD)

    // The functions, the library opened on the first call (from any
    // thread, see OnDemandLibrary); null when it cannot be opened or lacks
    // one of them.
    static const TiffLibrary* Get();
    // The library's file name, for the message when it cannot be opened.
    static const char* Name();
};
