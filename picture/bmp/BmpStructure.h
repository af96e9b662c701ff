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

private:
    // Walks run-length pixel data from offset `at` (BmpRunLength, the walk
    // the decoder takes too); `fourBit` for RLE4.
    static bool IsRunLengthWhole(const QByteArray& data, qint64 at, qint64 width, qint64 height, bool fourBit);
};
