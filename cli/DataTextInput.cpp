#include "cli/DataTextInput.h"

#include "cli/PictureInput.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#ifdef Q_OS_WIN
#include "glyph/WindowsDevice.h"
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString TooLarge()
{
    return QStringLiteral("more than %1 MB of text").arg(DataTextInput::kMaxBytes / (1024 * 1024));
}

} // namespace

bool DataTextInput::Read(const QString& path, QIODevice* in, QString& text, QString& reason)
{
    QByteArray bytes;
    if (PictureInput::IsStandardInput(path)) {
        if (!in) {
            reason = QStringLiteral("cannot read");
            return false;
        }
        bytes = in->read(kMaxBytes + 1);
    } else {
        QFile file;
#ifdef Q_OS_UNIX
        // Opened without blocking, so that a FIFO with no writer cannot
        // hang, and checked to be a regular file before anything is read.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            const int error = errno;
            reason = error == ENOENT ? QStringLiteral("no such file")
                                     : QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
            return false;
        }
        struct stat st {};
        const bool statted = ::fstat(fd, &st) == 0;
        if (!statted || !S_ISREG(st.st_mode) || st.st_size > kMaxBytes) {
            ::close(fd);
            reason = !statted            ? QStringLiteral("cannot be read")
                     : S_ISDIR(st.st_mode) ? QStringLiteral("is a directory")
                     : !S_ISREG(st.st_mode) ? QStringLiteral("not a regular file")
                                            : TooLarge();
            return false;
        }
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            reason = QStringLiteral("cannot be read: %1").arg(file.errorString());
            return false;
        }
#else
#ifdef Q_OS_WIN
        // NUL, CON, COM1, ... (with any extension) are devices, not files.
        if (windowsdevice::NamesDevice(path)) {
            reason = QStringLiteral("not a regular file");
            return false;
        }
#endif
        const QFileInfo info(path);
        if (!info.exists()) {
            reason = QStringLiteral("no such file");
            return false;
        }
        if (info.isDir()) {
            reason = QStringLiteral("is a directory");
            return false;
        }
        if (!info.isFile()) {
            reason = QStringLiteral("not a regular file");
            return false;
        }
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            reason = QStringLiteral("cannot be read: %1").arg(file.errorString());
            return false;
        }
#endif
        bytes = file.read(kMaxBytes + 1);
        if (file.error() != QFileDevice::NoError) {
            reason = QStringLiteral("cannot be read: %1").arg(file.errorString());
            return false;
        }
    }
    if (bytes.size() > kMaxBytes) {
        reason = TooLarge();
        return false;
    }
    text = QString::fromUtf8(bytes);
    return true;
}
