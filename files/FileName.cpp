/*
 * Converts file names between the system's bytes and QString, and opens and checks files by those
 * bytes. Outside Windows, FromNative stores an undecodable byte as a lone low surrogate and
 * ToNative writes such a surrogate as its byte again. The Unix checks, the folder walk in Resolved
 * and the descriptor branch of OpenForReading hand the system what ToNative returns, while
 * QtReaches tells where Qt's own file calls will do. Shown is for messages: its escapes are not
 * undone by ToNative. No state is kept between calls.
 */
#include "files/FileName.h"

#include "files/Utf8Reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The whole byte is added to this base, so 0xE9 becomes U+DCE9 and subtracting the base gives 0xE9
// back.
constexpr char16_t kEscapedByteBase = 0xDC00;  // U+DC80..U+DCFF: bytes 0x80..0xFF
#ifdef Q_OS_WIN
constexpr bool kBytesEscaped = false;  // a lone surrogate there is one of the name's own
#else
constexpr bool kBytesEscaped = true;
#endif

// U+DC00..U+DC7F are left out because a byte below 0x80 is ASCII and is not escaped.
bool IsEscapedByte(char16_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}

#ifndef Q_OS_WIN
// The length of the valid UTF-8 sequence at bytes[i], or 0 when the byte
// there does not start one.
int ValidSequence(const QByteArray& bytes, qsizetype i, char32_t& code)
{
    // Read moves its position on success, so it gets a copy and the distance moved is the length,
    // 1 to 4. Cut counts as 0 just as Bad does: a character broken off at the end of a name is
    // escaped byte by byte.
    qsizetype at = i;
    return utf8reader::Read(bytes, at, bytes.size(), code) == utf8reader::Result::Ok ? int(at - i) : 0;
}
#endif

#ifdef Q_OS_UNIX
// st describes a file only when this returns true, so callers test the result before they look at
// st_mode.
bool Stat(const QString& name, struct stat& st)
{
    return !name.isEmpty() && ::stat(FileName::ToNative(name).constData(), &st) == 0;
}
#endif

// digits is a minimum width filled with zeros: 0x0B with 2 digits gives "0b", 0x9B with 4 gives
// "009b".
void AppendHex(QString& out, const char* prefix, unsigned value, int digits)
{
    out += QLatin1String(prefix);
    out += QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

}  // namespace

QString FileName::FromNative(const QByteArray& bytes)
{
#ifdef Q_OS_WIN
    return QFile::decodeName(bytes);
#else
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            name += QChar(char16_t(b));
            ++i;
            continue;
        }
        char32_t code = 0;
        const int length = ValidSequence(bytes, i, code);
        if (length == 0) {
            // One byte is passed over, not the whole broken sequence, since the next byte may
            // start a valid one. E2 82 41 gives U+DCE2, U+DC82 and then "A".
            name += QChar(char16_t(kEscapedByteBase + b));
            ++i;
            continue;
        }
        const char32_t one[1] = {code};
        name += QString::fromUcs4(one, 1);
        i += length;
    }
    return name;
#endif
}

QByteArray FileName::ToNative(const QString& name)
{
#ifdef Q_OS_WIN
    return QFile::encodeName(name);
#else
    if (QtReaches(name))
        return name.toUtf8();
    QByteArray bytes;
    // Three bytes for each UTF-16 unit is the most UTF-8 needs: a surrogate pair takes four bytes
    // for its two units.
    bytes.reserve(name.size() * 3);
    // from is the start of the text not yet converted. For "caf", U+DCE9, ".png" the loop stops at
    // i = 3, appends "caf" and the byte 0xE9 and sets from to 4; ".png" is appended after the
    // loop.
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!IsEscapedByte(c))
            continue;
        // A real surrogate pair never holds a low surrogate first, and a
        // high one before it would be a lone high surrogate: either way the
        // escaped byte stands alone.
        bytes += QStringView(name).mid(from, i - from).toUtf8();
        bytes += char(c - kEscapedByteBase);
        from = i + 1;
    }
    bytes += QStringView(name).mid(from).toUtf8();
    return bytes;
#endif
}

bool FileName::QtReaches(const QString& name)
{
#ifdef Q_OS_WIN
    Q_UNUSED(name);
    return true;
#else
    for (const QChar c : name) {
        if (IsEscapedByte(c.unicode()))
            return false;
    }
    return true;
#endif
}

// Each entry keeps its place, so an index into the list is the same index into argv.
QStringList FileName::Arguments(int argc, const char* const* argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << FromNative(QByteArray(argv[i]));
    return arguments;
}

QString FileName::FromUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
#ifdef Q_OS_WIN
    return url.toLocalFile();
#else
    // A host makes this a network path, which toLocalFile writes as //host/path; the path alone
    // would lose the host.
    if (!url.host().isEmpty())
        return url.toLocalFile();
    // The path's own bytes: toLocalFile would decode them as UTF-8 and
    // lose the ones that are not.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // A fully encoded path is ASCII, so toLatin1 loses nothing. "caf%E9.png" yields the byte 0xE9,
    // which is held as U+DCE9.
    return FromNative(bytes);
#endif
}

QString FileName::Resolved(const QString& name)
{
#ifdef Q_OS_UNIX
    if (!name.contains(QChar::ReplacementCharacter) || Exists(name))
        return name;
    // Walk the name a component at a time, replacing each that holds
    // U+FFFD and does not exist by the one folder entry Qt would show so.
    const QStringList parts = name.split(u'/');
    // path is the part of the name settled so far. A leading slash makes the first component
    // empty, so "/a/b" goes through "", "/a" and "/a/b".
    QString path;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const QString& part = parts[k];
        QString next = k == 0 ? part : path + u'/' + part;
        if (part.contains(QChar::ReplacementCharacter) && !Exists(next)) {
            // The first component of a relative name is looked up in the current folder; an empty
            // path at a later component means the root.
            const QString folder = k == 0 ? QStringLiteral(".") : (path.isEmpty() ? QStringLiteral("/") : path);
            DIR* dir = ::opendir(ToNative(folder).constData());
            if (!dir)
                return name;
            QString found;
            int matches = 0;
            while (const dirent* entry = ::readdir(dir)) {
                const QByteArray bytes(entry->d_name);
                // The entry is compared as Qt decodes it but kept as FromNative does, so that the
                // next opendir and the caller get its real bytes.
                if (QFile::decodeName(bytes) == part) {
                    found = FromNative(bytes);
                    ++matches;
                }
            }
            ::closedir(dir);
            // Entries "caf\xE8" and "caf\xE9" both look like "caf" and U+FFFD to Qt, which makes
            // two matches. The original name is then returned whole, without the components
            // already replaced.
            if (matches != 1)
                return name;
            next = k == 0 ? found : path + u'/' + found;
        }
        path = next;
    }
    // Components without U+FFFD were taken over unchecked, so the result may still name nothing.
    return path;
#else
    return name;
#endif
}

bool FileName::Exists(const QString& name)
{
#ifdef Q_OS_UNIX
    // False also when stat fails for another reason, such as a folder on the way that may not be
    // searched.
    struct stat st {};
    return Stat(name, st);
#else
    return QFileInfo::exists(name);
#endif
}

bool FileName::IsFile(const QString& name)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    return Stat(name, st) && S_ISREG(st.st_mode);
#else
    return QFileInfo(name).isFile();
#endif
}

bool FileName::IsDir(const QString& name)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    return Stat(name, st) && S_ISDIR(st.st_mode);
#else
    return QFileInfo(name).isDir();
#endif
}

bool FileName::OpenForReading(QFile& file, const QString& name)
{
#ifdef Q_OS_UNIX
    if (!QtReaches(name)) {
        const int fd = ::open(ToNative(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return false;
        // After a success file owns fd and closes it; after a failure it is still open and is
        // closed here.
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return true;
        ::close(fd);
        return false;
    }
#endif
    file.setFileName(name);
    return file.open(QIODevice::ReadOnly);
}

QString FileName::Absolute(const QString& name)
{
    if (QtReaches(name))
        return QFileInfo(name).absoluteFilePath();
    // QFileInfo would take the name through Qt's own encoding; the same
    // steps as strings keep its bytes.
    const QString absolute = QDir::isAbsolutePath(name) ? name : QDir::currentPath() + u'/' + name;
    // cleanPath works on the text alone: "x/../y" becomes "y" without a look at the disk, even
    // where x is a symbolic link.
    return QDir::cleanPath(absolute);
}

QString FileName::Shown(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c == u'\n') {
            shown += QLatin1String("\\n");
        } else if (c == u'\t') {
            shown += QLatin1String("\\t");
        } else if (c == u'\r') {
            shown += QLatin1String("\\r");
        } else if (c < 0x20 || c == 0x7F) {
            AppendHex(shown, "\\x", c, 2);
        } else if (kBytesEscaped && IsEscapedByte(c)) {
            // This shares "\x" with the control characters above without confusion: those values
            // end at 0x7F and these begin at 0x80.
            AppendHex(shown, "\\x", c - kEscapedByteBase, 2);
        } else if (QChar::isHighSurrogate(c) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            // Both halves are copied and the second is skipped, so that it is not examined as a
            // surrogate by itself.
            shown += name[i];
            shown += name[i + 1];
            ++i;
        } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0x200E || c == 0x200F
                   || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || QChar::isSurrogate(c)) {
            AppendHex(shown, "\\u", c, 4);
        } else {
            shown += name[i];
        }
    }
    return shown;
}
