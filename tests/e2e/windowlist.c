/* The windows of a Wine session, seen from inside it, for end-to-end tests
 * where the windows are not X11 windows of their own (Wine's virtual
 * desktop draws every window into one). Built by scripts/windows-test.sh
 * with the MinGW compiler.
 *
 *   windowlist find TITLE     prints the handle of a shown top-level window
 *                             titled TITLE (status 1: none)
 *   windowlist shown HANDLE   status 0 while the window is shown
 *   windowlist focus HANDLE   brings the window to the foreground
 *   windowlist focused HANDLE status 0 when it is the foreground window
 *   windowlist origin HANDLE  prints its client area's top-left corner on
 *                             the desktop, "X Y"
 */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

static const wchar_t* wanted;
static HWND found;

static BOOL CALLBACK Match(HWND hwnd, LPARAM unused)
{
    wchar_t title[512];
    (void)unused;
    if (!IsWindowVisible(hwnd))
        return TRUE;
    if (GetWindowTextW(hwnd, title, 512) > 0 && wcscmp(title, wanted) == 0) {
        found = hwnd;
        return FALSE;
    }
    return TRUE;
}

static HWND Handle(const wchar_t* text)
{
    return (HWND)(INT_PTR)_wcstoi64(text, NULL, 10);
}

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    if (wcscmp(argv[1], L"find") == 0) {
        wanted = argv[2];
        EnumWindows(Match, 0);
        if (!found)
            return 1;
        printf("%lld\n", (long long)(INT_PTR)found);
        return 0;
    }
    HWND hwnd = Handle(argv[2]);
    if (!IsWindow(hwnd))
        return 1;
    if (wcscmp(argv[1], L"shown") == 0)
        return IsWindowVisible(hwnd) ? 0 : 1;
    if (wcscmp(argv[1], L"focus") == 0)
        return SetForegroundWindow(hwnd) ? 0 : 1;
    if (wcscmp(argv[1], L"focused") == 0)
        return GetForegroundWindow() == hwnd ? 0 : 1;
    if (wcscmp(argv[1], L"origin") == 0) {
        POINT p = {0, 0};
        ClientToScreen(hwnd, &p);
        printf("%ld %ld\n", p.x, p.y);
        return 0;
    }
    return 2;
}
