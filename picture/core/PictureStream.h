#pragma once
// The bytes of a picture file as a decoder reads them when the file is not
// read whole: its first bytes (the head, read before the type is told), then
// the rest from the open device (a regular file, standard input, a pipe) as
// the decoder asks for it. Or the bytes of a whole file held in memory, read
// the same way, so that a decoder has one path for both.
//
// A file's bytes past the file-size limit are never handed on: a read that
// would cross it stops there and PastLimit() says so. A read error stops
// the reads too (Failed()). A device that cannot seek is read forward
// only: Seek may skip ahead but not go back.

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

class PictureStream {
public:
    // The bytes of a whole file.
    explicit PictureStream(QByteArray whole);
    // A file whose first bytes, head, are read from device, which stands
    // just past them; size is the file's length in bytes, or -1 when it is
    // not known (a stream). At most limit bytes are read in all.
    PictureStream(QByteArray head, QIODevice& device, qint64 size, qint64 limit);
    PictureStream(const PictureStream&) = delete;
    PictureStream& operator=(const PictureStream&) = delete;

    // The first bytes of the file: all of them for a whole file.
    const QByteArray& Head() const { return m_head; }
    // The file's length in bytes; -1 when it is not known.
    qint64 Size() const { return m_size; }
    // Whether the reads may go back (a whole file, a regular file).
    bool CanSeek() const { return m_canSeek; }
    // Where the next read starts.
    qint64 Pos() const { return m_pos; }

    // Moves to byte offset at. False when it cannot: backwards on a stream,
    // or past the end, the limit or a read error while skipping ahead.
    bool Seek(qint64 at);
    // Reads up to n bytes into into; fewer only at the end of the file, the
    // limit or a read error. The count read.
    qint64 Read(char* into, qint64 n);
    // The next n bytes read in place, where the head holds them all
    // (always, for a whole file) or they fit the read-ahead buffer: null,
    // with nothing read, where they do not, or the file ends first.
    const uchar* ReadInPlace(qint64 n);
    // Reads on to the end of the file without keeping anything, so that a
    // stream's whole length is known; false when it runs past the limit or
    // fails. A file that can seek is only measured.
    bool SkipToEnd();

    // Whether a read stopped at the file-size limit: there was more.
    bool PastLimit() const { return m_pastLimit; }
    // Whether a read failed with an error of the device.
    bool Failed() const { return m_failed; }

private:
    qint64 ReadDevice(char* into, qint64 n);
    // Moves the device to byte at, emptying the buffer; false on a stream.
    bool MoveDeviceTo(qint64 at);
    // Makes the buffer hold the n bytes from Pos(), where the file has them.
    bool Fill(qint64 n);
    qint64 BufferEnd() const { return m_bufferAt + m_buffer.size(); }

    QByteArray m_head;
    QIODevice* m_device = nullptr;
    qint64 m_size = -1;
    qint64 m_limit = 0;
    bool m_canSeek = true;
    qint64 m_pos = 0;
    // Where the file begins on a device that seeks.
    qint64 m_base = 0;
    // Where the device stands in the file: the head's end at first.
    qint64 m_devicePos = 0;
    // Bytes past the head read ahead from the device, which stands at
    // their end; m_bufferAt is where they begin in the file.
    QByteArray m_buffer;
    qint64 m_bufferAt = 0;
    bool m_pastLimit = false;
    bool m_failed = false;
};
