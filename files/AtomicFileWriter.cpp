#include "files/AtomicFileWriter.h"

#include "files/FileName.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include "files/WindowsDevice.h"

#include <QDir>

#include <windows.h>
#endif

namespace {

constexpr qint64 kBufferBytes = 64 * 1024;

// The process's descriptor a path names through /dev/stdout, /dev/fd/N or
// /proc/self/fd/N (following symbolic links); -1 when it names none.
int DescriptorNamedBy(const QString& path)
{
#ifdef Q_OS_UNIX
    if (!FileName::QtReaches(path))
        return -1;  // the descriptors' names are plain ASCII
    static const QRegularExpression kDescriptorLink(
        QStringLiteral("^/(?:dev/fd|proc/(?:self|%1)/fd)/([0-9]{1,9})$").arg(::getpid()));
    QFileInfo info(path);
    for (int depth = 0; depth < 40; ++depth) {
        const QRegularExpressionMatch m = kDescriptorLink.match(info.absoluteFilePath());
        if (m.hasMatch())
            return m.captured(1).toInt();
        if (!info.isSymLink())
            break;
        info.setFile(info.symLinkTarget());
    }
#else
    Q_UNUSED(path);
#endif
    return -1;
}

// Whether the path names something that exists and is not a regular file
// (after following symbolic links).
bool IsSpecialFile(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::stat(FileName::ToNative(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
#else
#ifdef Q_OS_WIN
    if (windowsdevice::NamesDevice(path))
        return true;
#endif
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
#endif
}

#ifdef Q_OS_WIN
// Why the file at path cannot be replaced, when another program has it
// open: before anything is written, when it does not let others delete or
// rename it (Windows keeps such a file in place); once the replacing has
// failed (anyOpen), when it has the file open at all. Empty otherwise.
QString OpenElsewhereReason(const QString& path, bool anyOpen = false)
{
    const std::wstring native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    const DWORD access = anyOpen ? GENERIC_READ | GENERIC_WRITE : DELETE;
    const DWORD share = anyOpen ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileW(native.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return QString();
    }
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return QStringLiteral("the file is open in another program, which keeps it from being replaced");
    return QString();
}
#endif

// Why a new file beside path could not be made, given the system's words.
// The new file is named after the old one with a dot and six characters
// added; where the system has no unnamed files (Windows, and file systems
// without them), a name that leaves no room for those seven fails, on
// Windows with words such as "File not found." that say nothing of the
// cause. Elsewhere the words are taken only when the system said the name
// was too long, so that another failure (no permission) keeps its own.
QString SaveFailureReason(const QString& path, const QString& systemWords)
{
    constexpr int kLongestName = 255;  // characters (bytes here) in one name
    constexpr int kAdded = 7;
#ifdef Q_OS_WIN
    const qsizetype length = QFileInfo(path).fileName().size();
#else
    const qsizetype length = QFile::encodeName(QFileInfo(path).fileName()).size();
#endif
#ifdef Q_OS_UNIX
    if (systemWords != QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)))
        return systemWords;
#endif
    if (length + kAdded <= kLongestName)
        return systemWords;
    return QStringLiteral("the file name is too long: %1 characters, and a save takes at most %2 "
                          "(it writes the new file beside the old one first)")
        .arg(length)
        .arg(kLongestName - kAdded);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path) : m_path(path)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    Cancel();
}

bool AtomicFileWriter::open(OpenMode mode)
{
    if (isOpen() || m_file) {
        setErrorString(QStringLiteral("already open"));
        return false;
    }
    if ((mode & ~QIODevice::Unbuffered) != QIODevice::WriteOnly) {
        setErrorString(QStringLiteral("only opens for writing"));
        return false;
    }
    m_failed = false;
    if (m_path.isEmpty()) {
        setErrorString(QStringLiteral("no file name"));
        return false;
    }

    const int descriptor = DescriptorNamedBy(m_path);
    m_direct = descriptor >= 0 || IsSpecialFile(m_path);
    bool opened = false;
    if (descriptor >= 0) {
        // Written as that descriptor: its offset and append mode stay what
        // the caller's redirection made them. A duplicate of it, so that
        // the writing goes on where the descriptor pointed at open even if
        // the program redirects that number meanwhile (veltrin-data silences
        // standard error while encoders run).
        auto file = std::make_unique<QFile>();
#ifdef Q_OS_UNIX
        const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) {
            setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        opened = file->open(copy, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
        if (!opened)
            ::close(copy);
#else
        opened = file->open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
#endif
        m_file = std::move(file);
    } else if (m_direct) {
        auto file = std::make_unique<QFile>(m_path);
#ifdef Q_OS_UNIX
        if (!m_waitForReader) {
            // Opening a FIFO without a reader fails at once (ENXIO) instead
            // of waiting; the descriptor then blocks as usual for the writes.
            const int fd = ::open(FileName::ToNative(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) {
                const int error = errno;
                setErrorString(error == ENXIO ? QStringLiteral("nothing reads from it")
                                              : QString::fromLocal8Bit(std::strerror(error)));
                return false;
            }
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            opened = file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
            if (!opened)
                ::close(fd);
        } else if (!FileName::QtReaches(m_path)) {
            // A name Qt cannot encode: opened by its bytes, waiting for a
            // reader as the shell does.
            const int fd = ::open(FileName::ToNative(m_path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) {
                setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
            opened = file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
            if (!opened)
                ::close(fd);
        } else
#endif
        {
#ifdef Q_OS_WIN
            const QString device = windowsdevice::DeviceNamedBy(m_path);
            if (!device.isEmpty())
                file->setFileName(windowsdevice::DevicePathForWriting(device));
#endif
            opened = file->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        }
        m_file = std::move(file);
    } else {
#ifdef Q_OS_WIN
        const QString elsewhere = OpenElsewhereReason(m_path);
        if (!elsewhere.isEmpty()) {
            setErrorString(elsewhere);
            return false;
        }
#endif
#ifdef Q_OS_UNIX
        if (!FileName::QtReaches(m_path)) {
            if (!OpenTemporary())
                return false;
            opened = true;
        } else
#endif
        {
            auto file = std::make_unique<QSaveFile>(m_path);
            opened = file->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            m_file = std::move(file);
        }
#ifdef Q_OS_UNIX
        // The file that takes the old one's place gets its mode in Commit:
        // Qt makes the new file writable by its owner, so a read-only file
        // replaced by root would otherwise come back writable.
        struct stat st {};
        m_keepMode = ::stat(FileName::ToNative(m_path).constData(), &st) == 0 && S_ISREG(st.st_mode)
                         ? int(st.st_mode & 07777)
                         : -1;
#endif
    }
    if (!opened) {
        setErrorString(m_direct ? m_file->errorString() : SaveFailureReason(m_path, m_file->errorString()));
        m_file.reset();
        return false;
    }
    m_buffer.clear();
    m_buffer.reserve(kBufferBytes);
    // Unbuffered as a QIODevice: the buffer is m_buffer, written out by
    // WriteOut, which sees every short write.
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void AtomicFileWriter::Fail(const QString& reason)
{
    if (m_failed)
        return;  // the first error is the one to report
    m_failed = true;
    setErrorString(reason.isEmpty() ? QStringLiteral("write error") : reason);
}

bool AtomicFileWriter::WriteOut(const char* data, qint64 size)
{
    // Qt reports a short write (the file-size limit reached, the disk
    // full part way) without a reason; the next write fails with one.
    while (!m_failed && size > 0) {
        const qint64 n = m_file->write(data, size);
        if (n <= 0) {
            Fail(m_file->errorString());
            break;
        }
        data += n;
        size -= n;
    }
    return !m_failed;
}

bool AtomicFileWriter::WriteOutBuffer()
{
    const bool ok = WriteOut(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
    return ok;
}

qint64 AtomicFileWriter::writeData(const char* data, qint64 size)
{
    if (m_failed || !m_file)
        return size;
    if (m_buffer.size() + size > kBufferBytes && !WriteOutBuffer())
        return size;
    if (size >= kBufferBytes)
        WriteOut(data, size);
    else
        m_buffer.append(data, size);
    return size;
}

qint64 AtomicFileWriter::readData(char*, qint64)
{
    return -1;
}

bool AtomicFileWriter::isSequential() const
{
    return !m_file || m_file->isSequential();
}

bool AtomicFileWriter::seek(qint64 pos)
{
    if (!m_failed && m_file && WriteOutBuffer() && !m_file->seek(pos))
        Fail(m_file->errorString());
    return QIODevice::seek(pos);
}

qint64 AtomicFileWriter::size() const
{
    return m_file ? std::max(m_file->size(), m_file->pos() + m_buffer.size()) : 0;
}

bool AtomicFileWriter::Flush()
{
    if (!m_file) {
        if (!m_failed)
            Fail(QStringLiteral("not open"));
        return false;
    }
    // The file is unbuffered, so its flush only confirms: the bytes are
    // written out here, where a short write is seen.
    if (WriteOutBuffer() && !m_file->flush())
        Fail(m_file->errorString());
    return !m_failed;
}

bool AtomicFileWriter::Commit()
{
    if (!Flush()) {
        Cancel();
        return false;
    }
#ifdef Q_OS_UNIX
    // A file system that accepted the bytes into its cache may still fail
    // to store them (a full disk over the network, say): sync before the
    // new file takes the old one's place.
    if (!m_direct && ::fsync(m_file->handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        Fail(QString::fromLocal8Bit(strerror(errno)));
        Cancel();
        return false;
    }
#endif
#ifdef Q_OS_UNIX
    if (!m_direct && !m_temporary.isEmpty() && m_keepMode < 0) {
        // A new file made by mkostemp is the owner's alone; QSaveFile's
        // new files are made as open(2) makes them, through the umask.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        m_keepMode = int(0666 & ~mask);
    }
    if (!m_direct && m_keepMode >= 0 && ::fchmod(m_file->handle(), mode_t(m_keepMode)) != 0) {
        Fail(QString::fromLocal8Bit(strerror(errno)));
        Cancel();
        return false;
    }
#endif
    bool ok = true;
    QString renameError;
    if (auto* save = dynamic_cast<QSaveFile*>(m_file.get())) {
        ok = save->commit();
#ifdef Q_OS_UNIX
    } else if (!m_temporary.isEmpty()) {
        m_file->close();
        ok = m_file->error() == QFileDevice::NoError;
        if (ok && ::rename(m_temporary.constData(), m_target.constData()) != 0) {
            ok = false;
            renameError = QString::fromLocal8Bit(std::strerror(errno));
        }
        if (!ok)
            ::unlink(m_temporary.constData());
        m_temporary.clear();
#endif
    } else {
        m_file->close();
        ok = m_file->error() == QFileDevice::NoError;
    }
    if (!ok) {
        QString reason = renameError.isEmpty() ? m_file->errorString() : renameError;
#ifdef Q_OS_WIN
        // Another program may have opened the file since open().
        const QString elsewhere = OpenElsewhereReason(m_path, true);
        if (!elsewhere.isEmpty())
            reason = elsewhere;
#endif
        Fail(reason);
    }
    m_file.reset();
    Close();
    return ok;
}

void AtomicFileWriter::Cancel()
{
    if (auto* save = dynamic_cast<QSaveFile*>(m_file.get()))
        save->cancelWriting();  // the temporary file goes, the old file stays
    m_file.reset();
#ifdef Q_OS_UNIX
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
#endif
    m_buffer.clear();
    Close();
}

void AtomicFileWriter::Close()
{
    if (isOpen())
        QIODevice::close();
}

QString AtomicFileWriter::OpenFailureReason() const
{
#ifdef Q_OS_UNIX
    if (!FileName::QtReaches(m_path)) {
        // The same questions asked by the name's bytes.
        const QString absolute = FileName::Absolute(m_path);
        const QString folder = absolute.left(std::max<qsizetype>(1, absolute.lastIndexOf(u'/')));
        if (FileName::IsDir(m_path))
            return QStringLiteral("is a folder");
        if (!FileName::IsDir(folder))
            return QStringLiteral("no such folder");
        if (FileName::Exists(m_path) && ::access(FileName::ToNative(m_path).constData(), W_OK) != 0)
            return QStringLiteral("the file is read-only");
        if (::access(FileName::ToNative(folder).constData(), W_OK) != 0)
            return QStringLiteral("the folder is read-only");
        if (!errorString().isEmpty())
            return errorString();
        return QStringLiteral("the file could not be opened for writing");
    }
#endif
    const QFileInfo file(m_path);
    if (file.isDir())
        return QStringLiteral("is a folder");
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("no such folder");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("the file is read-only");
    if (!folder.isWritable())
        return QStringLiteral("the folder is read-only");
    if (!errorString().isEmpty())
        return errorString();
    return QStringLiteral("the file could not be opened for writing");
}

#ifdef Q_OS_UNIX
bool AtomicFileWriter::OpenTemporary()
{
    // The file replaced is the one a symbolic link points to, as QSaveFile
    // replaces it; a name that is no link (or a dangling one) is the target.
    m_target = FileName::ToNative(m_path);
    struct stat st {};
    if (::lstat(m_target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(m_target.constData(), resolved))
            m_target = QByteArray(resolved);
    }
    if (::stat(m_target.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        setErrorString(QString::fromLocal8Bit(std::strerror(EISDIR)));
        return false;
    }
    QByteArray temporary = m_target + QByteArrayLiteral(".XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        setErrorString(file->errorString());
        ::close(fd);
        ::unlink(temporary.constData());
        return false;
    }
    m_temporary = temporary;
    m_file = std::move(file);
    return true;
}
#endif
