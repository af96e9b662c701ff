#include "app/WindowsSystemMenu.h"

#include <QCoreApplication>
#include <QHash>

#include <windows.h>

// Qt 6.4 keeps WM_SYSCOMMAND from native event filters (it counts as input)
// and opens the menu for Alt+Space itself, handing the chosen command
// straight to its own window procedure, where an item of ours is lost. So
// the window procedure is subclassed, which sees every WM_SYSCOMMAND the
// system sends (the menu opened by mouse or by the system's own keyboard
// handling), and Alt+Space is passed to the system's handling instead of
// Qt's.

namespace {

struct Subclass {
    WNDPROC previous = nullptr;
    WindowsSystemMenu* menu = nullptr;
};

QHash<HWND, Subclass>& Subclasses()
{
    static QHash<HWND, Subclass> subclasses;
    return subclasses;
}

LRESULT CALLBACK SystemMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Subclass subclass = Subclasses().value(hwnd);
    // The system greys Size (and Maximize) from the window's style as the
    // menu opens; a window that became fixed-size since loses its sizing
    // border first.
    if (message == WM_INITMENU && subclass.menu)
        subclass.menu->FitFrameToSize();
    if (message == WM_SYSCOMMAND && subclass.menu && subclass.menu->Handles(unsigned(wParam))) {
        subclass.menu->Choose(unsigned(wParam));
        return 0;
    }
    if (!subclass.previous)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return CallWindowProcW(subclass.previous, hwnd, message, wParam, lParam);
}

}  // namespace

WindowsSystemMenu::WindowsSystemMenu(QWidget* window, std::function<void(unsigned)> onCommand)
    : QObject(window), m_window(window), m_onCommand(std::move(onCommand))
{
    const HWND hwnd = reinterpret_cast<HWND>(m_window->winId());
    Subclass subclass;
    subclass.menu = this;
    subclass.previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SystemMenuProc)));
    Subclasses().insert(hwnd, subclass);
    m_hwnd = reinterpret_cast<quintptr>(hwnd);
    QCoreApplication::instance()->installNativeEventFilter(this);
    FitFrameToSize();
}

bool WindowsSystemMenu::FixedSize() const
{
    return m_window->minimumSize() == m_window->maximumSize();
}

void WindowsSystemMenu::FitFrameToSize()
{
    // Qt gives a fixed-size window a sizing border all the same (it keeps
    // the size by WM_GETMINMAXINFO), so the system offers Size in its menu.
    // Without the border the window has the thin frame of a fixed dialog,
    // and the system greys Size and Maximize as it does for any such
    // window. The client area keeps its size and place.
    const HWND hwnd = reinterpret_cast<HWND>(m_hwnd);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (!FixedSize() || !(style & WS_THICKFRAME))
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    const LONG_PTR fixedStyle = style & ~LONG_PTR(WS_THICKFRAME | WS_MAXIMIZEBOX);
    SetWindowLongPtrW(hwnd, GWL_STYLE, fixedStyle);
    RECT frame = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    AdjustWindowRectEx(&frame, DWORD(fixedStyle), GetMenu(hwnd) != nullptr,
                       DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    SetWindowPos(hwnd, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool WindowsSystemMenu::SizeOffered() const
{
    return GetWindowLongPtrW(reinterpret_cast<HWND>(m_hwnd), GWL_STYLE) & WS_THICKFRAME;
}

WindowsSystemMenu::~WindowsSystemMenu()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    const HWND hwnd = reinterpret_cast<HWND>(m_hwnd);
    const Subclass subclass = Subclasses().take(hwnd);
    if (subclass.previous && IsWindow(hwnd))
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass.previous));
}

void WindowsSystemMenu::AppendSeparator()
{
    if (HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(m_hwnd), FALSE))
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

void WindowsSystemMenu::Append(unsigned command, const QString& text)
{
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(m_hwnd), FALSE);
    if (!menu)
        return;
    const std::wstring label = text.toStdWString();
    if (AppendMenuW(menu, MF_STRING, command, label.c_str()))
        m_commands << command;
}

bool WindowsSystemMenu::Handles(unsigned command) const
{
    // The low four bits of a command value are the system's own.
    return m_commands.contains(command & 0xFFF0);
}

void WindowsSystemMenu::Choose(unsigned command)
{
    m_onCommand(command);
}

bool WindowsSystemMenu::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Qt 6.4's event dispatcher hands the queue's messages over as
    // "windows_generic_MSG".
    if (eventType != "windows_generic_MSG" && eventType != "windows_dispatcher_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // Alt+Space (bit 29: Alt is held) on our window: the system's keyboard
    // handling opens the menu, whose choice then reaches SystemMenuProc.
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_SPACE && (msg->lParam & (1 << 29))
        && msg->hwnd == reinterpret_cast<HWND>(m_hwnd)) {
        PostMessageW(msg->hwnd, WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
        return true;
    }
    return false;
}
