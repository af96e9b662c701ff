#pragma once
// The platform names the program's code is written against, defined here and
// nowhere else, each with the meaning the dialog platform gives it:
//   COLORREF, BYTE, RGB, GetRValue/GetGValue/GetBValue, CLR_INVALID  colours
//   HRESULT, S_OK, E_FAIL                                           results
//   IDOK, IDCANCEL                     standard button ids and end codes
//   SC_MOVE, SC_CLOSE                  system-menu commands
//   MK_LBUTTON, MK_RBUTTON             mouse key-state flags
//   MulDiv, PathFindExtension          two small helpers
// Header only, so that every layer can use it (glyph/ needs only this and
// QtGui).
//
// A build on Windows takes the types and MulDiv from <windows.h>, included
// here first, and removes that header's macros whose names the program uses
// for its own constants, functions and members (RGB, MessageBox, LoadIcon,
// LoadImage, ...). A file that includes <windows.h> itself includes this
// header after it.

#include <QString>

#include <cstdint>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// Names the program defines below, or uses for functions and members of its
// own (AskUser::MessageBox, CDialog::LoadIcon, CVeltrinDlg::LoadImage).
#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue
#undef CLR_INVALID
#undef S_OK
#undef E_FAIL
#undef IDOK
#undef IDCANCEL
#undef SC_MOVE
#undef SC_CLOSE
#undef MK_LBUTTON
#undef MK_RBUTTON
#undef PathFindExtension
#undef MessageBox
#undef LoadIcon
#undef LoadImage
#else
// A colour 0x00BBGGRR: red in the low byte, then green, then blue, top byte 0.
using COLORREF = std::uint32_t;
using BYTE = std::uint8_t;
using HRESULT = long;
#endif

static_assert(sizeof(COLORREF) == 4 && sizeof(BYTE) == 1);

// ---- Colours ----------------------------------------------------------------

// What a pixel read outside a bitmap, or from no bitmap, reports.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return BYTE((c >> 16) & 0xFF);
}

// ---- Results ----------------------------------------------------------------

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005L);

// ---- Dialogs, system menu, mouse --------------------------------------------

// Standard button ids, which are also the end codes of a modal run.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// System-menu command values (the low four bits are the system's own).
constexpr unsigned SC_MOVE = 0xF010;
constexpr unsigned SC_CLOSE = 0xF060;

// Key-state flags a mouse handler receives: which buttons are held.
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;

// ---- Helpers ----------------------------------------------------------------

#ifndef _WIN32
// a * b / c in 64-bit arithmetic, rounded to the nearest integer, halves away
// from zero; -1 when c is 0 or the result does not fit in an int.
inline int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long p = static_cast<long long>(a) * b;
    long long d = c;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    const long long q = p >= 0 ? (p + d / 2) / d : (p - d / 2) / d;
    if (q > 2147483647LL || q < -2147483647LL)
        return -1;
    return static_cast<int>(q);
}
#endif

// The extension of a path's file name: from its last dot to the end, dot
// included; empty when the file name has no dot. The file name is what
// follows the last '/' or '\'.
inline QString PathFindExtension(const QString& path)
{
    qsizetype nameStart = 0;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == u'/' || c == u'\\') {
            nameStart = i + 1;
            break;
        }
    }
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < nameStart)
        return QString();
    return path.mid(dot);
}
