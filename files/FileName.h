#pragma once
// File names as the programs hold them. On Linux a file name is a string of
// bytes, which need not be UTF-8 (a Latin-1 "caf\xe9.png" from an old
// archive); Qt 6 decodes every name as UTF-8 and turns each byte it cannot
// decode into U+FFFD, so such a file could be neither read nor written
// through Qt's own file classes, and two names that differ in such bytes
// would be the same name.
//
// Here a name is decoded losslessly: valid UTF-8 as usual, and each byte
// that is not part of a valid UTF-8 sequence as the lone surrogate U+DC80
// plus the byte's value less 0x80 (such bytes are all 0x80 or more), which
// valid UTF-8 never yields; ToNative gives the very bytes back. Every open,
// stat and rename of a name goes through these bytes (BoundedFileReader,
// AtomicFileWriter and the checks below). A name that holds none of these
// surrogates is one Qt's own classes reach as well (QtReaches).
//
// On Windows names are UTF-16 already: FromNative and ToNative are Qt's own
// conversions and every name is one Qt reaches.
//
// Shown gives a name as messages echo it: control characters (C0, DEL, C1),
// the line and paragraph separators, the bidirectional controls and the
// undecodable bytes escaped, so that a name cannot move a terminal's cursor,
// recolour it, fake a second line or reorder what a message says.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;
class QUrl;

class FileName {
public:
    // The name given by the system's bytes (an argument, a directory entry).
    static QString FromNative(const QByteArray& bytes);
    // The system's bytes of a name made by FromNative (or typed in).
    static QByteArray ToNative(const QString& name);
    // Whether Qt's own file classes (QFile, QFileInfo, QDir) name the same
    // file: the name holds no undecodable byte.
    static bool QtReaches(const QString& name);

    // The program's arguments, argv[0] included, decoded as above.
    static QStringList Arguments(int argc, const char* const* argv);
    // The local file a file: URL names (a drop), its percent-encoded bytes
    // decoded as above; empty for any other URL.
    static QString FromUrl(const QUrl& url);
    // A name Qt handed over (from its file dialog, which lists undecodable
    // bytes as U+FFFD): the same name when it exists or holds no U+FFFD;
    // otherwise the one entry of its folder whose name Qt shows so, if
    // exactly one does, and else the name unchanged.
    static QString Resolved(const QString& name);

    // What exists at the name, following symbolic links.
    static bool Exists(const QString& name);
    static bool IsFile(const QString& name);
    static bool IsDir(const QString& name);
    // Opens file for reading the file at name, by its bytes. False when it
    // cannot be opened.
    static bool OpenForReading(QFile& file, const QString& name);
    // The name made absolute against the current folder and cleaned, as
    // QFileInfo::absoluteFilePath does for a name Qt reaches.
    static QString Absolute(const QString& name);

    // The name as a message shows it, escaped as said above: "\n", "\t",
    // "\r", "\x1b" for other C0 characters and DEL, "\u009b" for C1 and the
    // other escaped characters, "\xe9" for an undecodable byte.
    static QString Shown(const QString& name);
};
