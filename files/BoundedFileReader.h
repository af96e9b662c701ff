#pragma once
// Reads one whole file that a program was asked to read: a picture, a data
// text, a font. Only a regular file is read. The file is opened without
// blocking and checked with fstat before anything is read, so that a FIFO
// with no writer, a device such as /dev/zero or a folder is refused at
// once instead of hanging the program or reading without end. A file
// larger than the byte limit is refused from its size, and one that grows
// past the limit while it is read is caught one chunk past it.
//
// The reasons are short, for a "file: reason" message; the few words that
// depend on what the file should have been are the caller's (Wording).

#include <QByteArray>
#include <QString>

class QFile;
class QIODevice;

class BoundedFileReader {
public:
    enum class Refusal {
        None,
        Missing,  // "no such file"
        Folder,  // "is a directory"
        NotRegular,  // "not a regular file": a FIFO, a device, a socket
        TooLarge,  // "more than N MB"
        Unreadable,  // "cannot be read"
    };

    // The words that name what the file should hold.
    struct Wording {
        // Follows "is a directory" for a folder: ", not a picture".
        QString folderSuffix;
        // Follows "more than N MB" for a file past the limit: " of text".
        QString tooLargeSuffix;
        // Whether "cannot be read" is followed by the system's reason.
        bool systemReason = false;
    };

    explicit BoundedFileReader(qint64 maxBytes);
    BoundedFileReader(qint64 maxBytes, Wording wording);

    // Reads the whole regular file at path into data. False, with
    // Refused() and Reason(), when it cannot; data is then empty.
    bool Read(const QString& path, QByteArray& data);
    // Reads device to its end into data (standard input, a pipe), which
    // may hold at most the byte limit. False, with the reasons above
    // (Unreadable or TooLarge), when it cannot.
    bool Read(QIODevice* device, QByteArray& data);
    // Reads the rest of device, from where it stands to its end, after the
    // data already read from it: data then holds it all, at most the byte
    // limit. False as for Read(device); data is then empty.
    bool ReadRest(QIODevice* device, QByteArray& data);
    // Opens the regular file at path for reading into file, with the checks
    // of Read(path) (a regular file, no larger than the limit), for a
    // caller that reads it as it goes. False, with Refused() and Reason(),
    // when it cannot.
    bool Open(const QString& path, QFile& file);

    qint64 MaxBytes() const { return m_maxBytes; }
    Refusal Refused() const { return m_refusal; }
    // Why the last read failed, in a few words; empty after a success.
    const QString& Reason() const { return m_reason; }
    // "more than N MB" with the wording's suffix.
    QString TooLargeReason() const;

private:
    bool Fail(Refusal refusal, const QString& systemReason = QString());
    bool ReadAll(QIODevice& device, qint64 expected, QByteArray& data);

    qint64 m_maxBytes;
    Wording m_wording;
    Refusal m_refusal = Refusal::None;
    QString m_reason;
};
