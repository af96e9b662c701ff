/*
 * Lowers the process's soft address-space limit, through Apply for the rest of the run or through
 * Room for a limited stretch. Room saves the soft limit it finds, caps the process at its present
 * size plus the room asked for, and restores the saved value in Lift, which the destructor also
 * calls. The hard limit is passed back unchanged, which lets the soft one rise again.
 */
#include "tests/support/AddressSpaceCap.h"

#include <QFile>
#include <QList>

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
    rlimit limit{};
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

unsigned long long AddressSpaceCap::VirtualSize()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The first field counts pages, taken as 4096 bytes each: 1000 gives 4096000.
    return fields.isEmpty() ? 0 : fields.first().toULongLong() * 4096ULL;
}

AddressSpaceCap::Room::Room(unsigned long long room)
{
#ifdef Q_OS_UNIX
    rlimit before{};
    if (getrlimit(RLIMIT_AS, &before) != 0) {
        m_lifted = true;
        return;
    }
    m_before = before.rlim_cur;
    const unsigned long long now = VirtualSize();
    rlimit capped = before;
    // With 300 MiB in use and 64 MiB of room the cap is 364 MiB, unless a lower one is already in
    // force.
    capped.rlim_cur = now + room;
    if (before.rlim_cur != RLIM_INFINITY && before.rlim_cur < capped.rlim_cur)
        capped.rlim_cur = before.rlim_cur;
    // A size of 0 means it could not be read; no cap is set then.
    m_ok = now > 0 && setrlimit(RLIMIT_AS, &capped) == 0;
#else
    (void)room;
#endif
    m_lifted = !m_ok;
}

AddressSpaceCap::Room::~Room()
{
    Lift();
}

bool AddressSpaceCap::Room::Lift()
{
    if (m_lifted)
        return true;
    // Set first, so the destructor does not restore again after an explicit call.
    m_lifted = true;
#ifdef Q_OS_UNIX
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = m_before;
    return setrlimit(RLIMIT_AS, &limit) == 0;
#else
    return true;
#endif
}
