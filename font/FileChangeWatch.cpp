#include "font/FileChangeWatch.h"

#include "files/FileName.h"

#include <QFileInfo>

FileChangeWatch::FileChangeWatch(QObject* parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        Rewatch();
        emit Poke();
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        Rewatch();
        emit Poke();
    });
}

void FileChangeWatch::Track(const QString& path)
{
    Track(path, path.isEmpty() ? FileStamp() : FileStamp::Of(path));
}

void FileChangeWatch::Track(const QString& path, const FileStamp& stamp)
{
    m_path = path;
    m_stamp = stamp;
    m_hasTold = false;
    m_told = FileStamp();
    Rewatch();
}

void FileChangeWatch::Rewatch()
{
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    if (m_path.isEmpty())
        return;
    // The file itself (gone for a moment while a save renames another into
    // place) and its folder, which sees the file come back.
    // (Qt's watcher cannot take a name that is not UTF-8; the file is then
    // still checked before each save.)
    if (FileName::QtReaches(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
    const QString folder = QFileInfo(m_path).absolutePath();
    if (QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
}

bool FileChangeWatch::ChangedOnDisk() const
{
    return !m_path.isEmpty() && m_stamp.ChangedOnDisk(m_path);
}

bool FileChangeWatch::HasUntoldChange() const
{
    if (!ChangedOnDisk())
        return false;
    return !m_hasTold || m_told.ChangedOnDisk(m_path);
}

void FileChangeWatch::MarkTold()
{
    m_told = FileStamp::Of(m_path);
    m_hasTold = true;
}
