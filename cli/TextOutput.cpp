/*
 * Gives the commands one way to write text, whether it goes to a file or to standard output. Open
 * picks the target, Write may follow many times, and Commit or Cancel ends the output, after which
 * Write returns false until the next Open. m_device points either into m_file, which is owned, or
 * at the caller's standard output, which is borrowed and must outlive the writing.
 */
#include "cli/TextOutput.h"

#include "files/AtomicFileWriter.h"

#include <QFileDevice>

TextOutput::TextOutput() = default;

// Defined here, where AtomicFileWriter is a complete type, since the header only declares it and
// unique_ptr must be able to delete it.
TextOutput::~TextOutput() = default;

bool TextOutput::Open(const QString& path, QIODevice* standardOutput, QString& reason)
{
    m_failed = false;
    m_file.reset();
    m_device = nullptr;
    if (path.isEmpty() || path == QLatin1String("-")) {
        m_name = QStringLiteral("standard output");
        m_device = standardOutput;
        if (!m_device) {
            reason = QStringLiteral("cannot write to standard output");
            return false;
        }
        return true;
    }
    m_name = path;
    m_file = std::make_unique<AtomicFileWriter>(path);
    m_file->SetWaitForReader(true);  // as "> FIFO" in a shell
    if (!m_file->Open()) {
        reason = m_file->errorString();
        m_file.reset();
        return false;
    }
    m_device = m_file.get();
    return true;
}

bool TextOutput::Write(const QByteArray& bytes)
{
    if (m_failed || !m_device)
        return false;
    // A short write counts as failed too, and the failure sticks until the next Open.
    if (m_device->write(bytes) != bytes.size() || (m_file && m_file->Failed()))
        m_failed = true;
    return !m_failed;
}

bool TextOutput::Commit(QString& reason)
{
    if (!m_device) {
        reason = QStringLiteral("not open");
        return false;
    }
    // Cleared before finishing, so a second Commit reports "not open" instead of finishing twice.
    QIODevice* const device = m_device;
    m_device = nullptr;
    if (m_file) {
        const bool ok = m_file->Commit();
        if (!ok)
            reason = m_file->errorString();
        m_file.reset();
        return ok;
    }
    // Standard output: a write error shows at the latest when flushing.
    auto* fileDevice = qobject_cast<QFileDevice*>(device);
    // A device that is not a QFileDevice has no flush to call here; for it the earlier writes
    // alone decide.
    if (!m_failed && fileDevice && !fileDevice->flush())
        m_failed = true;
    if (m_failed)
        reason = device->errorString().isEmpty() ? QStringLiteral("write error") : device->errorString();
    return !m_failed;
}

// Bytes already sent to standard output cannot be taken back; only the pointer is dropped.
void TextOutput::Cancel()
{
    if (m_file)
        m_file->Cancel();
    m_file.reset();
    m_device = nullptr;
}
