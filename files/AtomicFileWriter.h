#pragma once
// Writes one file so that a failure never costs the old one. Every file the
// programs write goes through it: the window's picture saves and
// veltrin-data's text and pictures.
//
// A regular file (or a name not yet taken) is written through QSaveFile
// (or, for a name Qt cannot encode, by the name's bytes: files/FileName)
// into a temporary file beside it, which takes the old file's place only in
// Commit, once every byte was flushed and synced without an error, with the
// old file's permission bits (a read-only file stays read-only). Qt 6.4's
// QSaveFile::commit does not notice a write that fails while it flushes its
// last buffer, so the flush is checked here before the commit.
//
// A target that is not a regular file (a FIFO, a character device such as
// /dev/null, a socket) or that names one of the process's descriptors
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is written directly: there is
// no file to keep whole, and renaming over it would replace the FIFO or
// fail. A FIFO with nothing reading from it fails at once, so that a
// program cannot hang on it, unless the writer is told to wait for a reader
// as the shell's redirection does (SetWaitForReader).
//
// Writes into the device never fail: the first error is kept and reported
// by Flush and Commit (writing stops there). Encoders writing into it thus never see a failed
// write (libpng, seeing one, prints its own "libpng error" text), and the
// message is the file system's own reason ("No space left on device").

#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <memory>

class AtomicFileWriter : public QIODevice {
public:
    explicit AtomicFileWriter(const QString& path);
    // Abandons the writing unless it was committed.
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    const QString& Path() const { return m_path; }
    // Whether opening a FIFO waits until something reads from it; off by
    // default. Set before open.
    void SetWaitForReader(bool wait) { m_waitForReader = wait; }

    // Opens the target for writing (QIODevice::WriteOnly only). False, with
    // errorString(), when it cannot be opened; nothing is changed then.
    bool open(OpenMode mode) override;
    bool Open() { return open(QIODevice::WriteOnly); }
    // Why Open failed, in a few words for a "file: reason" message: what
    // stands in the way at the path ("is a folder", "no such folder", "the
    // file is read-only", "the folder is read-only"), or the system's own
    // reason.
    QString OpenFailureReason() const;

    // Whether the target is written directly instead of through a
    // temporary file; known once open.
    bool WritesDirectly() const { return m_direct; }
    // True once any write, flush or sync has failed.
    bool Failed() const { return m_failed; }

    // Hands everything written so far to the file system. False, with
    // errorString(), when that or any earlier write failed.
    bool Flush();
    // Flushes, syncs and lets the file take its new content. False, with
    // errorString(), when any of it failed; a regular file then keeps its
    // old content and no temporary file is left. The device is closed.
    bool Commit();
    // Abandons the writing: a regular file keeps its old content and no
    // temporary file is left. The device is closed.
    void Cancel();

    bool isSequential() const override;
    bool seek(qint64 pos) override;
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void Fail(const QString& reason);
    // Writes bytes to the file at its position, retrying short writes so
    // that a failure carries the system's reason. False once failed.
    bool WriteOut(const char* data, qint64 size);
    bool WriteOutBuffer();
    void Close();
    // For a name Qt cannot encode (see FileName): makes the temporary file
    // beside the target by the name's bytes. False, with errorString(),
    // when it cannot.
    bool OpenTemporary();

    QString m_path;
    std::unique_ptr<QFileDevice> m_file;  // opened unbuffered: the buffer is ours
    QByteArray m_buffer;  // bytes for the file at its position
    bool m_direct = false;
    bool m_failed = false;
    bool m_waitForReader = false;
    // The permission bits of the regular file being replaced, which the
    // new file takes; -1 when there was none.
    int m_keepMode = -1;
    // The temporary file and the file it replaces, by their bytes, while a
    // name Qt cannot encode is written; empty otherwise.
    QByteArray m_temporary;
    QByteArray m_target;
};
