/*
 * Keeps a font's unsaved work in one file, a header of "name value" lines followed by the data
 * text, and reads it back. A new copy picks a fresh file name and tries for the lock beside it
 * before anything is written; Write then replaces the file as a whole, and Remove deletes it while
 * the lock stays held. TakeOrphans starts from the files already in the folder and makes copies of
 * those whose lock it gets. Header and Read have to agree on the names and on the empty line
 * between header and data.
 */
#include "font/RecoveryCopy.h"

#include "font/FontFile.h"
#include "files/AtomicFileWriter.h"
#include "files/BoundedFileReader.h"
#include "files/FileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace {

const QByteArray kFirstLine = "Veltrin recovery copy 1";
const QString kSuffix = QStringLiteral(".recovery");

// The path as its header line holds it: its UTF-8 bytes, a byte of a name
// that is not UTF-8 (files/FileName) kept as itself, percent-encoded.
QByteArray PathBytes(const QString& path)
{
    // The encoding keeps a newline in a path from ending its header line early, while "/" stays
    // readable: "/tmp/a b" is written as "/tmp/a%20b".
    return (FileName::QtReaches(path) ? path.toUtf8() : FileName::ToNative(path)).toPercentEncoding("/");
}

QString PathOf(const QByteArray& value)
{
    // The escapes are undone before the bytes become text, because one escaped byte need not be a
    // whole character.
    const QByteArray bytes = QByteArray::fromPercentEncoding(value);
#ifdef Q_OS_WIN
    return QString::fromUtf8(bytes);
#else
    return FileName::FromNative(bytes);
#endif
}

// "name value" lines until an empty one, then the font's data text.
QByteArray Header(const RecoveryCopy::Contents& contents)
{
    QByteArray out = kFirstLine + '\n';
    out += "path " + PathBytes(contents.path) + '\n';
    out += "written " + contents.written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    // Without a valid stamp these three lines are left out, and Read then builds the stamp from
    // its starting values: size -1, modified 0 and no hash.
    if (contents.stamp.IsValid()) {
        out += "size " + QByteArray::number(contents.stamp.Size()) + '\n';
        out += "modified " + QByteArray::number(contents.stamp.ModifiedMsecs()) + '\n';
        out += "sha256 " + contents.stamp.Hash() + '\n';
    }
    out += "blocks " + QByteArray::number(contents.font.BlockCount()) + '\n';
    // This second newline makes the empty line that Read looks for.
    return out + '\n';
}

}  // namespace

RecoveryCopy::RecoveryCopy(const QString& folder)
{
    // The folder has to exist before the lock is tried, since QLockFile makes its file there.
    QDir().mkpath(folder);
    m_file = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + kSuffix);
    m_lock = std::make_unique<QLockFile>(LockPathOf(m_file));
    // Zero means that age alone does not make a lock stale, however long a window stays open.
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

RecoveryCopy::RecoveryCopy(QString file, std::unique_ptr<QLockFile> lock)
    : m_file(std::move(file)), m_lock(std::move(lock))
{
}

RecoveryCopy::~RecoveryCopy()
{
    if (m_lock)
        m_lock->unlock();
}

QString RecoveryCopy::DefaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("recovery"));
}

QString RecoveryCopy::LockPathOf(const QString& file)
{
    return file + QStringLiteral(".lock");
}

bool RecoveryCopy::Exists() const
{
    return QFileInfo(m_file).isFile();
}

bool RecoveryCopy::Write(const Contents& contents, QString& reason)
{
    // The folder may have been deleted since the constructor made it.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    AtomicFileWriter file(m_file);
    if (!file.Open()) {
        reason = file.OpenFailureReason();
        return false;
    }
    file.write(Header(contents));
    file.write(contents.font.Text().toLatin1());
    if (!file.Commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

bool RecoveryCopy::Read(Contents& contents, QString& reason) const
{
    QByteArray bytes;
    // The longest data text allowed, with 64 KiB more for the header.
    BoundedFileReader reader(FontFile::kMaxTextBytes + 64 * 1024);
    if (!reader.Read(m_file, bytes)) {
        reason = reader.Reason();
        return false;
    }
    // The first empty line is the header's end; empty lines in the data text come later and do no
    // harm.
    const qsizetype end = bytes.indexOf("\n\n");
    if (!bytes.startsWith(kFirstLine + '\n') || end < 0) {
        reason = QStringLiteral("not a recovery copy");
        return false;
    }
    qint64 size = -1, modified = 0;
    int blocks = -1;
    QByteArray hash;
    // From here on a failed read leaves the caller's contents changed: the header's fields are
    // filled in, the font is not.
    contents = Contents();
    // The first line was checked above. Names not known here are passed over.
    for (const QByteArray& line : bytes.left(end).split('\n').mid(1)) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray name = line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        if (name == "path")
            contents.path = PathOf(value);
        else if (name == "written")
            contents.written = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
        else if (name == "size")
            size = value.toLongLong();
        else if (name == "modified")
            modified = value.toLongLong();
        else if (name == "sha256")
            hash = value;
        else if (name == "blocks")
            blocks = value.toInt();
    }
    contents.stamp = FileStamp::FromParts(size, modified, hash);
    std::vector<Block> parsed;
    const QString text = QString::fromLatin1(bytes.mid(end + 2));
    // A count of 0 skips the parser and gives a font without blocks. With no "blocks" line the
    // count stays -1: the text is parsed and its number of blocks is not compared.
    if (blocks != 0 && !FontFile::ParseDataText(text, parsed, reason))
        return false;
    // Catches a text that parses but has lost whole blocks, for example 3 of 4.
    if (blocks >= 0 && int(parsed.size()) != blocks) {
        reason = QStringLiteral("%1 of %2 blocks").arg(parsed.size()).arg(blocks);
        return false;
    }
    contents.font = Font(std::move(parsed));
    return true;
}

void RecoveryCopy::Remove()
{
    QFile::remove(m_file);
}

std::vector<std::unique_ptr<RecoveryCopy>> RecoveryCopy::TakeOrphans(const QString& folder)
{
    // The pattern leaves out the lock files, which end in ".lock". QDir::Time lists the newest
    // first, hence the reversal.
    QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Hidden, QDir::Time);
    std::reverse(files.begin(), files.end());
    std::vector<std::unique_ptr<RecoveryCopy>> orphans;
    for (const QFileInfo& info : files) {
        const QString file = info.absoluteFilePath();
        auto lock = std::make_unique<QLockFile>(LockPathOf(file));
        // A lock left by a process that is gone is taken over at once.
        lock->setStaleLockTime(0);
        // A copy whose lock cannot be had is passed over without waiting, so a running window does
        // not delay the start.
        if (!lock->tryLock(0))
            continue;
        orphans.push_back(std::unique_ptr<RecoveryCopy>(new RecoveryCopy(file, std::move(lock))));
    }
    return orphans;
}
