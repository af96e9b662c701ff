#pragma once
// Where veltrin-data writes its text: a file, written through
// AtomicFileWriter (an existing file stays whole, and no file is left
// behind, unless the whole text was written; a FIFO or a device is written
// directly), or standard output.

#include <QByteArray>
#include <QString>

#include <memory>

class AtomicFileWriter;
class QIODevice;

class TextOutput {
public:
    TextOutput();
    ~TextOutput();

    // An empty path or "-" means standardOutput. False, with reason, when
    // the file cannot be opened for writing.
    bool Open(const QString& path, QIODevice* standardOutput, QString& reason);
    // The name used in messages: the path, or "standard output".
    QString Name() const { return m_name; }

    // False once any write has failed; the rest is then not written.
    bool Write(const QByteArray& bytes);
    // Finishes the output: the file takes its new content now. False, with
    // reason, when writing failed at any point; the file is then untouched.
    bool Commit(QString& reason);
    // Abandons the output; the file is untouched.
    void Cancel();

private:
    std::unique_ptr<AtomicFileWriter> m_file;
    QIODevice* m_device = nullptr;
    QString m_name;
    bool m_failed = false;
};
