/*
 * Records a file's size, time and content hash, and later tells whether the file still has that
 * content. Of and ChangedOnDisk both take a plain stat() route for names Qt cannot encode and
 * QFileInfo for the rest, and both hash through HashOf. An empty hash stands for a stamp of no
 * file throughout.
 */
#include "font/FileStamp.h"

#include "files/FileName.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The hash of the file's bytes, read in pieces; empty when it cannot be
// read.
QByteArray HashOf(const QString& path)
{
    QFile file;
    if (!FileName::OpenForReading(file, path))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    // A file of zero bytes still gets a full hash here, so it is not mistaken for one that could
    // not be read.
    return hash.result().toHex();
}

}  // namespace

FileStamp FileStamp::Of(const QString& path)
{
    FileStamp stamp;
#ifdef Q_OS_UNIX
    if (!FileName::QtReaches(path)) {
        // A name Qt cannot encode: asked by its bytes.
        struct stat st {};
        if (::stat(FileName::ToNative(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return FileStamp();
        stamp.m_size = st.st_size;
        // Seconds and nanoseconds become milliseconds, as in the QFileInfo route: 12 s and
        // 345678901 ns give 12345.
        stamp.m_modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        stamp.m_hash = HashOf(path);
        return stamp.m_hash.isEmpty() ? FileStamp() : stamp;
    }
#endif
    const QFileInfo info(path);
    if (!info.isFile())
        return FileStamp();
    stamp.m_size = info.size();
    stamp.m_modified = info.lastModified().toMSecsSinceEpoch();
    stamp.m_hash = HashOf(path);
    if (stamp.m_hash.isEmpty())
        return FileStamp();
    return stamp;
}

FileStamp FileStamp::FromParts(qint64 size, qint64 modifiedMsecs, const QByteArray& hash)
{
    FileStamp stamp;
    if (hash.isEmpty() || size < 0)
        return stamp;
    stamp.m_size = size;
    stamp.m_modified = modifiedMsecs;
    stamp.m_hash = hash;
    return stamp;
}

bool FileStamp::ChangedOnDisk(const QString& path) const
{
#ifdef Q_OS_UNIX
    if (!FileName::QtReaches(path)) {
        struct stat st {};
        const bool exists = ::stat(FileName::ToNative(path).constData(), &st) == 0;
        // With no file stamped, anything found at the path counts as a change, even a folder.
        if (!IsValid())
            return exists;
        if (!exists || !S_ISREG(st.st_mode) || st.st_size != m_size)
            return true;
        return HashOf(path) != m_hash;
    }
#endif
    const QFileInfo info(path);
    if (!IsValid())
        return info.exists();
    if (!info.isFile())
        return true;
    if (info.size() != m_size)
        return true;
    // A file that cannot be read hashes to empty, which never equals a valid stamp's hash, so it
    // counts as changed.
    return HashOf(path) != m_hash;
}
