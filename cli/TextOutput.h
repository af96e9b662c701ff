#pragma once
// Where veltrin-data writes its text: a file, written atomically through
// QSaveFile (an existing file stays whole, and no file is left behind,
// unless the whole text was written), or standard output.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <memory>

class QIODevice;

class TextOutput {
public:
    // An empty path or "-" means standardOutput. False, with reason, when
    // the file cannot be opened for writing.
    bool Open(const QString& path, QIODevice* standardOutput, QString& reason);
    // The name used in messages.
    QString Name() const;

    bool Write(const QByteArray& bytes);
    // Finishes the output: the file takes its new content now. False, with
    // reason, when writing failed at any point; the file is then untouched.
    bool Commit(QString& reason);
    // Abandons the output; the file is untouched.
    void Cancel();

private:
    std::unique_ptr<QSaveFile> m_file;
    QIODevice* m_device = nullptr;
    QString m_path;
    bool m_failed = false;
};
