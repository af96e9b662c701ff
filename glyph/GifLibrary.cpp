/*
 * Fills one table of giflib function pointers on the first call, by run-time lookup or from the
 * linked functions, and keeps the outcome, so a failed attempt also stays null for the rest of the
 * run.
 */
#include "glyph/GifLibrary.h"

#if VELTRIN_CODECS_ON_DEMAND
#include "glyph/SharedLibrary.h"
#endif

#include <optional>

const char* GifLibrary::Name()
{
#if VELTRIN_CODECS_ON_DEMAND
    return VELTRIN_GIF_SONAME;
#else
    return "libgif";
#endif
}

const GifLibrary* GifLibrary::Get()
{
    static const std::optional<GifLibrary> functions = []() -> std::optional<GifLibrary> {
        GifLibrary f;
#if VELTRIN_CODECS_ON_DEMAND
        // Opened once and kept open for the rest of the run.
        static const SharedLibrary library(VELTRIN_GIF_SONAME);
        bool ok = library.IsOpen();
// Once one lookup fails, ok skips the rest, and a partly filled table is not handed out.
#define VELTRIN_GIF_RESOLVE(name) ok = ok && library.Resolve(f.name, #name);
        VELTRIN_GIF_FUNCTIONS(VELTRIN_GIF_RESOLVE)
#undef VELTRIN_GIF_RESOLVE
        if (!ok)
            return std::nullopt;
#else
#define VELTRIN_GIF_LINKED(name) f.name = &::name;
        VELTRIN_GIF_FUNCTIONS(VELTRIN_GIF_LINKED)
#undef VELTRIN_GIF_LINKED
#endif
        return f;
    }();
    return functions ? &*functions : nullptr;
}
