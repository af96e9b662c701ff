#include "files/BoundedFileReader.h"

#include "files/FileName.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include "files/WindowsDevice.h"
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Files are read a chunk at a time into room for the size they have now,
// so that the memory taken follows the file, not the limit.
constexpr qint64 kChunk = 1 << 20;

}  // namespace

BoundedFileReader::BoundedFileReader(qint64 maxBytes) : m_maxBytes(maxBytes)
{
}

BoundedFileReader::BoundedFileReader(qint64 maxBytes, Wording wording)
    : m_maxBytes(maxBytes), m_wording(std::move(wording))
{
}

QString BoundedFileReader::TooLargeReason() const
{
    return QStringLiteral("more than %1 MB").arg(m_maxBytes / (1024 * 1024)) + m_wording.tooLargeSuffix;
}

bool BoundedFileReader::Fail(Refusal refusal, const QString& systemReason)
{
    m_refusal = refusal;
    switch (refusal) {
    case Refusal::None: m_reason.clear(); return true;
    case Refusal::Missing: m_reason = QStringLiteral("no such file"); break;
    case Refusal::Folder: m_reason = QStringLiteral("is a directory") + m_wording.folderSuffix; break;
    case Refusal::NotRegular: m_reason = QStringLiteral("not a regular file"); break;
    case Refusal::TooLarge: m_reason = TooLargeReason(); break;
    case Refusal::Unreadable:
        m_reason = QStringLiteral("cannot be read");
        if (m_wording.systemReason && !systemReason.isEmpty())
            m_reason += QStringLiteral(": ") + systemReason;
        break;
    }
    return false;
}

bool BoundedFileReader::ReadAll(QIODevice& device, qint64 expected, QByteArray& data)
{
    data.reserve(qsizetype(qBound<qint64>(0, expected + 1, m_maxBytes + 1)));
    for (;;) {
        // Never more than one byte past the limit is asked for, so that an
        // endless stream stops there.
        const QByteArray chunk = device.read(qMin(kChunk, m_maxBytes + 1 - data.size()));
        if (chunk.isEmpty()) {
            // A read error, or the end (a pipe's end, or a file's).
#ifdef Q_OS_WIN
            // Windows reports the end of a pipe whose writer has closed it
            // as a read error (a broken pipe): for a stream that is its end.
            const bool streamEnd = device.isSequential();
#else
            const bool streamEnd = false;
#endif
            if (auto* file = qobject_cast<QFileDevice*>(&device);
                file && file->error() != QFileDevice::NoError && !streamEnd) {
                const QString why = file->errorString();
                data.clear();
                return Fail(Refusal::Unreadable, why);
            }
            break;
        }
        data.append(chunk);
        if (data.size() > m_maxBytes) {
            data.clear();
            return Fail(Refusal::TooLarge);
        }
    }
    return Fail(Refusal::None);
}

bool BoundedFileReader::Read(QIODevice* device, QByteArray& data)
{
    data.clear();
    if (!device || !device->isReadable())
        return Fail(Refusal::Unreadable);
    return ReadAll(*device, 0, data);
}

bool BoundedFileReader::ReadRest(QIODevice* device, QByteArray& data)
{
    if (!device || !device->isReadable()) {
        data.clear();
        return Fail(Refusal::Unreadable);
    }
    return ReadAll(*device, device->isSequential() ? 0 : device->size(), data);
}

bool BoundedFileReader::Read(const QString& path, QByteArray& data)
{
    data.clear();
    QFile file;
    if (!Open(path, file))
        return false;
    return ReadAll(file, file.size(), data);
}

bool BoundedFileReader::Open(const QString& path, QFile& file)
{
    if (path.isEmpty())
        return Fail(Refusal::Missing);
#ifdef Q_OS_UNIX
    // Opened without blocking, so that a FIFO with no writer cannot hang
    // the program, and checked to be a regular file before anything is read.
    const int fd = ::open(FileName::ToNative(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return Fail(Refusal::Missing);
        return Fail(Refusal::Unreadable, QString::fromLocal8Bit(std::strerror(error)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(Refusal::Unreadable, QString::fromLocal8Bit(std::strerror(error)));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(S_ISDIR(st.st_mode) ? Refusal::Folder : Refusal::NotRegular);
    }
    if (st.st_size > m_maxBytes) {
        ::close(fd);
        return Fail(Refusal::TooLarge);
    }
    // The reads that follow may block as for any regular file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(Refusal::Unreadable, file.errorString());
    }
#else
#ifdef Q_OS_WIN
    // NUL, CON, COM1, ... (with any extension, in any folder) are devices,
    // not files.
    if (windowsdevice::NamesDevice(path))
        return Fail(Refusal::NotRegular);
#endif
    const QFileInfo info(path);
    if (!info.exists())
        return Fail(Refusal::Missing);
    if (info.isDir())
        return Fail(Refusal::Folder);
    if (!info.isFile())
        return Fail(Refusal::NotRegular);
    if (info.size() > m_maxBytes)
        return Fail(Refusal::TooLarge);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(Refusal::Unreadable, file.errorString());
#endif
    return Fail(Refusal::None);
}
