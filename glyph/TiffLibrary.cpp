/*
 * Fills one table of libtiff function pointers, either by looking each up in a library opened at
 * run time or from the linked functions, and hands out its address.
 */
#include "glyph/TiffLibrary.h"

#if VELTRIN_CODECS_ON_DEMAND
#include "glyph/SharedLibrary.h"
#endif

#include <optional>

const char* TiffLibrary::Name()
{
#if VELTRIN_CODECS_ON_DEMAND
    return VELTRIN_TIFF_SONAME;
#else
    return "libtiff";
#endif
}

const TiffLibrary* TiffLibrary::Get()
{
    // A failed load is remembered too: later calls get null without another try.
    static const std::optional<TiffLibrary> functions = []() -> std::optional<TiffLibrary> {
        TiffLibrary f;
#if VELTRIN_CODECS_ON_DEMAND
        // Opened once and kept open for the rest of the run.
        static const SharedLibrary library(VELTRIN_TIFF_SONAME);
        bool ok = library.IsOpen();
// After the first missing name, the remaining lookups are skipped.
#define VELTRIN_TIFF_RESOLVE(name) ok = ok && library.Resolve(f.name, #name);
        VELTRIN_TIFF_FUNCTIONS(VELTRIN_TIFF_RESOLVE)
#undef VELTRIN_TIFF_RESOLVE
        if (!ok)
            return std::nullopt;
#else
#define VELTRIN_TIFF_LINKED(name) f.name = &::name;
        VELTRIN_TIFF_FUNCTIONS(VELTRIN_TIFF_LINKED)
#undef VELTRIN_TIFF_LINKED
#endif
        return f;
    }();
    return functions ? &*functions : nullptr;
}
