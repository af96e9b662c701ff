#pragma once
// The load of a picture file open on a device (a regular file, standard
// input, a pipe) that reads no more of it at once than its type needs: its
// head first (enough to tell the type and read the header), then, for a
// type whose codec decodes from a stream (PictureCodec::Streams), the rest
// as the decoder asks for it; for the other types the rest is read and the
// whole file decoded (PictureReader::Decode). Either way the verdicts and
// reasons are those of a load of the whole file's bytes: a file past the
// 256 MB limit is refused for it (a stream once it passes the limit, the
// bytes past it never held), one that ends early is damaged or cut off,
// also when rows have gone to the sink by then. A stream whose head is
// none of the accepted types is refused at once.

#include <QString>
#include <QtGlobal>

class PictureSink;
class QIODevice;

class PictureStreamLoad {
public:
    // What is read before the type is told.
    static constexpr qint64 kHeadBytes = 64 * 1024;

    // Loads the file on device, which stands at its start, into sink: size
    // is its length in bytes, or -1 when that is not known (a stream).
    // Empty on success, otherwise why in a few words; a read error of the
    // device is unreadable. headBytes sets what is read first.
    static QString Load(QIODevice& device, qint64 size, PictureSink& sink, const QString& unreadable,
                        qint64 headBytes = kHeadBytes);
};
