#include "cli/TextOutput.h"

#include <QFileDevice>

bool TextOutput::Open(const QString& path, QIODevice* standardOutput, QString& reason)
{
    m_failed = false;
    m_file.reset();
    m_path = path;
    if (path.isEmpty() || path == QLatin1String("-")) {
        m_device = standardOutput;
        if (!m_device) {
            reason = QStringLiteral("cannot write to standard output");
            return false;
        }
        return true;
    }
    m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        reason = m_file->errorString();
        m_file.reset();
        m_device = nullptr;
        return false;
    }
    m_device = m_file.get();
    return true;
}

QString TextOutput::Name() const
{
    return m_file ? m_path : QStringLiteral("standard output");
}

bool TextOutput::Write(const QByteArray& bytes)
{
    if (m_failed || !m_device)
        return false;
    if (m_device->write(bytes) != bytes.size())
        m_failed = true;
    return !m_failed;
}

bool TextOutput::Commit(QString& reason)
{
    if (!m_device) {
        reason = QStringLiteral("not open");
        return false;
    }
    if (m_file) {
        if (m_failed) {
            reason = m_file->errorString();
            m_file->cancelWriting();
            m_file.reset();
            return false;
        }
        const bool ok = m_file->commit();
        if (!ok)
            reason = m_file->errorString();
        m_file.reset();
        m_device = nullptr;
        return ok;
    }
    // Standard output: a write error shows at the latest when flushing.
    auto* fileDevice = qobject_cast<QFileDevice*>(m_device);
    if (!m_failed && fileDevice && !fileDevice->flush())
        m_failed = true;
    if (m_failed)
        reason = m_device->errorString().isEmpty() ? QStringLiteral("write error") : m_device->errorString();
    m_device = nullptr;
    return !m_failed;
}

void TextOutput::Cancel()
{
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
    m_device = nullptr;
}
