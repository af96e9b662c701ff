#include "font/FileStamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// The hash of the file's bytes, read in pieces; empty when it cannot be
// read.
QByteArray HashOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

}  // namespace

FileStamp FileStamp::Of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return FileStamp();
    FileStamp stamp;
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
    const QFileInfo info(path);
    if (!IsValid())
        return info.exists();
    if (!info.isFile())
        return true;
    if (info.size() != m_size)
        return true;
    return HashOf(path) != m_hash;
}
