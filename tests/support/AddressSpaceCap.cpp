#include "tests/support/AddressSpaceCap.h"

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

bool AddressSpaceCap::Sanitized()
{
#ifdef VELTRIN_SANITIZED
    return true;
#else
    return false;
#endif
}

bool AddressSpaceCap::Apply(unsigned long long bytes, QString* reason)
{
    if (Sanitized()) {
        *reason = QStringLiteral("the address sanitizer's shadow memory does not fit under an address-space cap");
        return false;
    }
#ifdef Q_OS_UNIX
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Never raise a lower cap that is already in force.
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= bytes)
        return true;
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
#else
    (void)bytes;
    *reason = QStringLiteral("no address-space limit on this platform");
    return false;
#endif
}
