#pragma once
// Watches the file a font window holds for changes made by anyone else:
// the stamp of the file as the window last read or wrote it, and a
// QFileSystemWatcher on the file and its folder (a save that renames a new
// file into place replaces the one watched). Poke tells when something may
// have changed; whether it did is ChangedOnDisk's answer, which compares
// the file's bytes with the stamp. Each change is reported once: a change
// the user was told about (and chose to keep the window's version over)
// is not reported again, a later one is.

#include "font/FileStamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class FileChangeWatch : public QObject {
    Q_OBJECT
public:
    explicit FileChangeWatch(QObject* parent = nullptr);

    // Watches path, stamped as it is now (just read or written); an empty
    // path watches nothing.
    void Track(const QString& path);
    // The same with the stamp of what was read (a file read before, as a
    // recovery copy remembers it).
    void Track(const QString& path, const FileStamp& stamp);

    const QString& Path() const { return m_path; }
    const FileStamp& Stamp() const { return m_stamp; }

    // Whether the file on disk now differs from what was read or written.
    bool ChangedOnDisk() const;
    // Whether it differs and that state of the file was not told yet.
    bool HasUntoldChange() const;
    // The file's present state was told to the user: not reported again.
    void MarkTold();

signals:
    // Something happened at the file or its folder; the change, if any, is
    // HasUntoldChange's.
    void Poke();

private:
    void Rewatch();

    QString m_path;
    FileStamp m_stamp;
    FileStamp m_told;
    bool m_hasTold = false;
    QFileSystemWatcher m_watcher;
};
