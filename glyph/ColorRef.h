#pragma once
// The two colours the glyph model writes: white for a clear pixel, black for
// a set one. Colours are COLORREF values 0x00BBGGRR (res/Platform.h).

#include "res/Platform.h"

constexpr COLORREF kWhite = 0x00FFFFFFu;
constexpr COLORREF kBlack = 0x00000000u;
