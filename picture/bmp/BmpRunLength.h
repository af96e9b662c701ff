#pragma once
// The one walk of a Windows bitmap's 8-bit and 4-bit run-length data, for
// both the structure check (BmpStructure, which only asks how the walk
// ends) and the decoder (BmpDecoder, which takes the pixels and where each
// row begins).
//
// The data is pairs of bytes: a count and a pixel value (a run), or 0 and a
// code: 0 end of row, 1 end of bitmap, 2 a move by the next two bytes, 3
// and more that many pixels given one by one, padded to a whole 16-bit
// word. Rows run bottom-up from y = 0; a move may skip pixels, which stay
// blank, but nothing may land outside the picture. The walk reads each
// byte once.

#include <QtGlobal>

namespace bmprunlength {

// Where the walk stands: a band of rows begins there.
struct Checkpoint {
    qint64 at = -1;  // -1: no row of the band is reached, the band is blank
    qint64 x = 0;
    qint64 y = 0;
};

enum class End {
    EndOfBitmap,  // the end-of-bitmap code
    RowReached,  // a row at or past the walk's last one was reached
    Damaged,  // a run, move or stretch of pixels overruns the picture
    CutOff,  // the data ends before the end of the bitmap
};

// Walks data p of n bytes from `state` on: each pixel with row y below
// yEnd goes to put(x, y, index); stops at the end of the bitmap, when a row
// at or past yEnd is reached, or at damage. onRow(checkpoint) is told of
// every change of row below yEnd.
template <class Put, class OnRow>
End Walk(const uchar* p, qint64 n, Checkpoint state, qint64 width, qint64 height, bool fourBit, qint64 yEnd, Put put,
         OnRow onRow)
{
    qint64 at = state.at, x = state.x, y = state.y;
    while (at + 2 <= n) {
        const int count = p[at];
        const int code = p[at + 1];
        at += 2;
        if (count > 0) {
            if (y >= height || x + count > width)
                return End::Damaged;
            for (int i = 0; i < count; ++i) {
                const int index = fourBit ? ((i & 1) ? code & 0x0F : code >> 4) : code;
                put(x + i, y, index);
            }
            x += count;
            continue;
        }
        switch (code) {
        case 0:  // end of row
            x = 0;
            ++y;
            if (y >= yEnd)
                return End::RowReached;
            onRow(Checkpoint{at, x, y});
            break;
        case 1: return End::EndOfBitmap;
        case 2:  // move right and up
            if (at + 2 > n)
                return End::CutOff;
            x += p[at];
            if (p[at + 1] > 0) {
                y += p[at + 1];
                at += 2;
                if (x > width || y > height)
                    return End::Damaged;
                if (y >= yEnd)
                    return End::RowReached;
                onRow(Checkpoint{at, x, y});
            } else {
                at += 2;
                if (x > width)
                    return End::Damaged;
            }
            break;
        default: {  // pixels given one by one
            qint64 bytes = fourBit ? (code + 1) / 2 : code;
            bytes += bytes & 1;
            if (y >= height || x + code > width)
                return End::Damaged;
            if (at + bytes > n)
                return End::CutOff;
            for (int i = 0; i < code; ++i) {
                const int index = fourBit ? ((i & 1) ? p[at + i / 2] & 0x0F : p[at + i / 2] >> 4) : p[at + i];
                put(x + i, y, index);
            }
            x += code;
            at += bytes;
            break;
        }
        }
    }
    return End::CutOff;
}

// Whether the walk from state to the end of the bitmap ends there, staying
// inside the picture: what the structure check asks. Rows may end up to
// the picture's height (the last end-of-row code), not past it.
inline bool IsWhole(const uchar* p, qint64 n, Checkpoint state, qint64 width, qint64 height, bool fourBit)
{
    return Walk(
               p, n, state, width, height, fourBit, height + 1, [](qint64, qint64, int) {}, [](const Checkpoint&) {})
           == End::EndOfBitmap;
}

}  // namespace bmprunlength
