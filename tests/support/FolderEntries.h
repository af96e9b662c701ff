#pragma once
// The names in a folder as the system holds them, bytes and all, for the
// tests of file names that are not UTF-8.

#include <QByteArray>
#include <QList>

// The entries of folder by their bytes, sorted, without . and ..; none
// where the folder cannot be read. POSIX only.
QList<QByteArray> FolderEntries(const QByteArray& folder);
