/*
 * Points descriptor 2 at the null device on construction and back at its saved duplicate on
 * destruction; when any step fails, m_saved is -1 and the destructor leaves the descriptor alone.
 */
#include "cli/QuietStandardError.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdio>

QuietStandardError::QuietStandardError()
{
#ifdef Q_OS_UNIX
    // Text buffered before the switch must still reach the real standard error.
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    m_saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (m_saved >= 0 && ::dup2(null, 2) < 0) {
        ::close(m_saved);
        m_saved = -1;
    }
    ::close(null);
#endif
}

QuietStandardError::~QuietStandardError()
{
#ifdef Q_OS_UNIX
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
#endif
}
