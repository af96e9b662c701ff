#pragma once
// A library of functions that only some picture types need (libtiff,
// giflib, libwebp). Where the picture libraries are opened on demand
// (VELTRIN_CODECS_ON_DEMAND), the library is opened by its file name when
// its functions are first asked for, from any thread, and kept open for
// the rest of the run: a run that reads no file of its type does not pay
// for loading it. Elsewhere the functions are the linked ones.
//
// A library is a struct with one field per function, made with
// VELTRIN_LIBRARY_FIELD from a list of the functions' names, whose Get()
// and Name() VELTRIN_DEFINE_ON_DEMAND_LIBRARY defines:
//
//     #define VELTRIN_GIF_FUNCTIONS(X) X(DGifOpen) X(DGifCloseFile) ...
//     struct GifLibrary {
//         VELTRIN_GIF_FUNCTIONS(VELTRIN_LIBRARY_FIELD)
//         static const GifLibrary* Get();  // null when it cannot be opened
//         static const char* Name();  // for the message when it cannot
//     };
//     VELTRIN_DEFINE_ON_DEMAND_LIBRARY(GifLibrary, VELTRIN_GIF_FUNCTIONS, VELTRIN_GIF_SONAME, "libgif")

#if VELTRIN_CODECS_ON_DEMAND
#include "picture/core/SharedLibrary.h"
#endif

#include <optional>

// A field of the function's own type.
#define VELTRIN_LIBRARY_FIELD(name) decltype(&::name) name = nullptr;

template <typename Functions> class OnDemandLibrary {
public:
    // The functions that fill gives, filled once on the first call; null
    // when fill fails.
    template <typename Fill> static const Functions* Once(Fill fill)
    {
        static const std::optional<Functions> functions = [&]() -> std::optional<Functions> {
            Functions f;
            if (!fill(f))
                return std::nullopt;
            return f;
        }();
        return functions ? &*functions : nullptr;
    }
};

#if VELTRIN_CODECS_ON_DEMAND
#define VELTRIN_LIBRARY_RESOLVE(name) ok = ok && library.Resolve(f.name, #name);
#define VELTRIN_DEFINE_ON_DEMAND_LIBRARY(Type, FUNCTIONS, soname, linkedName)                                          \
    const char* Type::Name()                                                                                           \
    {                                                                                                                  \
        return soname;                                                                                                 \
    }                                                                                                                  \
    const Type* Type::Get()                                                                                            \
    {                                                                                                                  \
        return OnDemandLibrary<Type>::Once([](Type& f) {                                                               \
            static const SharedLibrary library(soname);                                                                \
            bool ok = library.IsOpen();                                                                                \
            FUNCTIONS(VELTRIN_LIBRARY_RESOLVE)                                                                         \
            return ok;                                                                                                 \
        });                                                                                                            \
    }
#else
#define VELTRIN_LIBRARY_LINK(name) f.name = &::name;
#define VELTRIN_DEFINE_ON_DEMAND_LIBRARY(Type, FUNCTIONS, soname, linkedName)                                          \
    const char* Type::Name()                                                                                           \
    {                                                                                                                  \
        return linkedName;                                                                                             \
    }                                                                                                                  \
    const Type* Type::Get()                                                                                            \
    {                                                                                                                  \
        return OnDemandLibrary<Type>::Once([](Type& f) {                                                               \
            FUNCTIONS(VELTRIN_LIBRARY_LINK)                                                                            \
            return true;                                                                                               \
        });                                                                                                            \
    }
#endif
