#pragma once
// The structure of a Windows bitmap's pixel data, checked before Qt's
// reader sees it: that reader fills in whatever a cut-off or overrunning
// file lacks and reports success.

#include <QByteArray>

class BmpStructure {
public:
    // Whether the data holds the whole picture its header announces:
    // uncompressed rows, every one of them (the last row's padding may be
    // left off); 8-bit and 4-bit run-length data, a stream that stays
    // inside its rows and ends with its end-of-bitmap code. Headers whose
    // sizes or depths make no sense pass: the reader refuses those itself.
    static bool IsWhole(const QByteArray& data);

    enum class Verdict {
        Whole,  // the file holds every row, or the header is for the reader
        Short,  // the file lacks rows the header announces
        Unknown,  // only the whole data tells (run-length data), or the
        // head is too short, or the file's size is not known
    };
    // IsWhole's verdict told from the head of a file of fileSize bytes (-1
    // when the size is not known, as on a stream), where the head is enough.
    static Verdict HeadVerdict(const QByteArray& head, qint64 fileSize);

private:
    // Walks run-length pixel data from offset `at` (BmpRunLength, the walk
    // the decoder takes too); `fourBit` for RLE4.
    static bool IsRunLengthWhole(const QByteArray& data, qint64 at, qint64 width, qint64 height, bool fourBit);
};
