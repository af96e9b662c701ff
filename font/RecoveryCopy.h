#pragma once
// The recovery copy of a font window's unsaved work: a file in the user's
// data folder (QStandardPaths::AppDataLocation, "recovery" below it) that
// holds the font's data text, the path of the file the font belongs to,
// when the copy was written and the stamp of that file as the window had
// read it. The window writes it (atomically) while it has unsaved
// changes and removes it once they are saved or discarded; after a crash,
// a kill or a lost session the copy is left, and the next start offers it.
//
// Each copy is held by its process through a lock file beside it: a copy
// whose lock can be taken belongs to no running process and is an orphan
// to offer; the copies of a program still running are left alone.

#include "font/FileStamp.h"
#include "font/Font.h"

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

class RecoveryCopy {
public:
    // What a copy holds.
    struct Contents {
        Font font;
        // The file the font was opened from or saved as; empty for a font
        // never saved.
        QString path;
        // When the copy was written.
        QDateTime written;
        // The file at path as the window had read it.
        FileStamp stamp;
    };

    // A copy in folder, not written yet, held by this process.
    explicit RecoveryCopy(const QString& folder = DefaultFolder());
    // Lets the copy go: the file stays (for the next start) unless removed.
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // The folder recovery copies are kept in: "recovery" in the user's
    // data folder.
    static QString DefaultFolder();

    // The file the copy is written to.
    const QString& FilePath() const { return m_file; }
    bool Exists() const;

    // Writes the copy atomically (a copy half written never replaces the
    // one before). False, with the reason, when it cannot.
    bool Write(const Contents& contents, QString& reason);
    // Reads the copy back. False, with the reason, when it is no copy.
    bool Read(Contents& contents, QString& reason) const;
    // Removes the copy's file (saved or discarded work).
    void Remove();

    // The copies in folder that no running process holds, oldest first,
    // each now held by this process.
    static std::vector<std::unique_ptr<RecoveryCopy>> TakeOrphans(const QString& folder = DefaultFolder());

private:
    // A copy of the file at file, held by lock (already locked).
    RecoveryCopy(QString file, std::unique_ptr<QLockFile> lock);
    static QString LockPathOf(const QString& file);

    QString m_file;
    std::unique_ptr<QLockFile> m_lock;
};
