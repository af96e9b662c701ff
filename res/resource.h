#pragma once
// Resource and control identifiers of the program, with the values the
// dialog templates and the command table use. The standard button ids
// IDOK and IDCANCEL are platform names (res/Platform.h).

#include "res/Platform.h"

// Dialog templates
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_MAIN_DIALOG = 102;
constexpr int IDD_CHARACTER_EDITOR = 130;

// Icon, strings, bitmaps
constexpr int IDR_MAINFRAME = 128;
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDB_GLYPH_RIGHT = 129;
constexpr int IDB_GLYPH_LEFT = 130;

// System menu command of the About item
constexpr unsigned IDM_ABOUTBOX = 0x0010;

// A control without an id of its own
constexpr int IDC_STATIC = -1;

// Main window controls
constexpr int IDC_LOAD_LEFT = 1000;
constexpr int IDC_COLORS = 1001;
constexpr int IDC_PREVIEW_LEFT = 1002;
constexpr int IDC_DATA = 1003;
constexpr int IDC_LOAD_RIGHT = 1004;
constexpr int IDC_PREVIEW_RIGHT = 1005;
constexpr int IDC_GENERATE = 1006;
constexpr int IDC_COPY = 1007;
constexpr int IDC_EDIT_LEFT = 1008;
constexpr int IDC_EDIT_RIGHT = 1009;
constexpr int IDC_SAVE_LEFT = 1010;
constexpr int IDC_SAVE_RIGHT = 1011;
constexpr int IDC_ABOUT = 1012;

// Character editor controls
constexpr int IDC_CLEAR_ALL = 1000;
constexpr int IDC_SET_ALL = 1001;
