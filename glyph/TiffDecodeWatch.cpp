#include "glyph/TiffDecodeWatch.h"

#include <tiffio.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <type_traits>

namespace {

// libtiff is opened when the first watch begins, not linked: a run that
// reads no TIFF does not load it and the four libraries it needs. The
// TIFF reader, a plugin of Qt's, links the same library by the same name,
// so the handlers set here are the ones it reports to.
using SetHandler = TIFFErrorHandler (*)(TIFFErrorHandler);
static_assert(std::is_same_v<decltype(&TIFFSetErrorHandler), SetHandler>);
static_assert(std::is_same_v<decltype(&TIFFSetWarningHandler), SetHandler>);

struct Libtiff {
    SetHandler setError = nullptr;
    SetHandler setWarning = nullptr;
};

const Libtiff& OpenLibtiff()
{
    static const Libtiff functions = [] {
        Libtiff f;
        // Kept open for the rest of the process, as a link would keep it.
        void* library = dlopen(VELTRIN_LIBTIFF_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (library) {
            f.setError = reinterpret_cast<SetHandler>(dlsym(library, "TIFFSetErrorHandler"));
            f.setWarning = reinterpret_cast<SetHandler>(dlsym(library, "TIFFSetWarningHandler"));
            if (!f.setError || !f.setWarning)
                f = Libtiff{};
        }
        return f;
    }();
    return functions;
}

std::mutex g_watchLock;
std::atomic<bool> g_damage{false};

void OnError(const char*, const char*, va_list)
{
    g_damage = true;
}

void OnWarning(const char* module, const char*, va_list)
{
    // The fax decoders (Fax3Decode1D, Fax3Decode2D, Fax3DecodeRLE,
    // Fax4Decode) warn about rows they had to cut short or pad.
    if (module && std::strncmp(module, "Fax", 3) == 0)
        g_damage = true;
}

} // namespace

TiffDecodeWatch::TiffDecodeWatch()
    : m_lock(g_watchLock)
{
    g_damage = false;
    // Without libtiff there is no TIFF reader either, and nothing to watch.
    const Libtiff& tiff = OpenLibtiff();
    if (!tiff.setError)
        return;
    m_oldError = tiff.setError(OnError);
    m_oldWarning = tiff.setWarning(OnWarning);
}

TiffDecodeWatch::~TiffDecodeWatch()
{
    const Libtiff& tiff = OpenLibtiff();
    if (!tiff.setError)
        return;
    tiff.setError(m_oldError);
    tiff.setWarning(m_oldWarning);
}

bool TiffDecodeWatch::SawDamage() const
{
    return g_damage;
}
