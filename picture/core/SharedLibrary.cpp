/*
 * Wraps dlopen, dlsym and dlclose: addresses got through Resolve must not be used once the object
 * is destroyed.
 */
#include "picture/core/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const char* soname) : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

void* SharedLibrary::Address(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}
