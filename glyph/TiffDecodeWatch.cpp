#include "glyph/TiffDecodeWatch.h"

#include <tiffio.h>

#include <atomic>
#include <cstring>

namespace {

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
    m_oldError = TIFFSetErrorHandler(OnError);
    m_oldWarning = TIFFSetWarningHandler(OnWarning);
}

TiffDecodeWatch::~TiffDecodeWatch()
{
    TIFFSetErrorHandler(m_oldError);
    TIFFSetWarningHandler(m_oldWarning);
}

bool TiffDecodeWatch::SawDamage() const
{
    return g_damage;
}
