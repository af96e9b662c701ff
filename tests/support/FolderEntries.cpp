/*
 * Reads a folder through POSIX readdir, with no decoding of names; elsewhere than Unix the list is
 * empty.
 */
#include "tests/support/FolderEntries.h"

#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

QList<QByteArray> FolderEntries(const QByteArray& folder)
{
    QList<QByteArray> names;
#ifdef Q_OS_UNIX
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        // A deep copy, since the next readdir may overwrite entry.
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    // readdir promises no order.
    std::sort(names.begin(), names.end());
#else
    Q_UNUSED(folder);
#endif
    return names;
}
