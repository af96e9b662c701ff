#pragma once
// What a file was when a window read or last wrote it: its size, its time
// of last change and a hash of its bytes. A window compares the file on
// disk with its stamp before it saves over it, so that a change another
// window or program made in between is never overwritten unasked. Another
// size is a change at once; otherwise the hash decides (times can be set
// back, and two writes within a tick of the clock leave the same time), so
// that a file touched but not changed (or copied back) counts as unchanged.

#include <QByteArray>
#include <QDateTime>
#include <QString>

class FileStamp {
public:
    // The stamp of no file (a new document, or a file that is missing).
    FileStamp() = default;

    // The file at path as it is now; a stamp of no file when it cannot be
    // read.
    static FileStamp Of(const QString& path);
    // A stamp from its parts (as a recovery copy keeps them).
    static FileStamp FromParts(qint64 size, qint64 modifiedMsecs, const QByteArray& hash);

    bool IsValid() const { return !m_hash.isEmpty(); }
    qint64 Size() const { return m_size; }
    // Milliseconds since the epoch, UTC.
    qint64 ModifiedMsecs() const { return m_modified; }
    // The SHA-256 of the file's bytes, in hex.
    const QByteArray& Hash() const { return m_hash; }

    // Whether the file at path holds other bytes than the ones stamped, or
    // is gone. A stamp of no file is changed by a file appearing there.
    bool ChangedOnDisk(const QString& path) const;

    bool operator==(const FileStamp& other) const = default;

private:
    qint64 m_size = -1;
    qint64 m_modified = 0;
    QByteArray m_hash;
};
