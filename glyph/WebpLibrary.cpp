/*
 * Builds the table of libwebp entry points on first use, from a library opened at run time or from
 * the linked symbols, and shares it with all callers.
 */
#include "glyph/WebpLibrary.h"

#if VELTRIN_CODECS_ON_DEMAND
#include "glyph/SharedLibrary.h"
#endif

#include <optional>

const char* WebpLibrary::Name()
{
#if VELTRIN_CODECS_ON_DEMAND
    return VELTRIN_WEBP_SONAME;
#else
    return "libwebp";
#endif
}

const WebpLibrary* WebpLibrary::Get()
{
    // The static's initialiser runs once even when threads race, and its failure is kept as well.
    static const std::optional<WebpLibrary> functions = []() -> std::optional<WebpLibrary> {
        WebpLibrary f;
#if VELTRIN_CODECS_ON_DEMAND
        // Opened once and kept open for the rest of the run.
        static const SharedLibrary library(VELTRIN_WEBP_SONAME);
        bool ok = library.IsOpen();
#define VELTRIN_WEBP_RESOLVE(name) ok = ok && library.Resolve(f.name, #name);
        VELTRIN_WEBP_FUNCTIONS(VELTRIN_WEBP_RESOLVE)
#undef VELTRIN_WEBP_RESOLVE
        if (!ok)
            return std::nullopt;
#else
#define VELTRIN_WEBP_LINKED(name) f.name = &::name;
        VELTRIN_WEBP_FUNCTIONS(VELTRIN_WEBP_LINKED)
#undef VELTRIN_WEBP_LINKED
#endif
        return f;
    }();
    // Points into the static, so callers never free it.
    return functions ? &*functions : nullptr;
}
