#include "app/WindowsSystemMenu.h"

#include <QCoreApplication>

#include <windows.h>

WindowsSystemMenu::WindowsSystemMenu(QWidget* window, std::function<void(unsigned)> onCommand)
    : QObject(window), m_window(window), m_onCommand(std::move(onCommand))
{
    m_window->winId();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsSystemMenu::~WindowsSystemMenu()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void WindowsSystemMenu::AppendSeparator()
{
    if (HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(m_window->winId()), FALSE))
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

void WindowsSystemMenu::Append(unsigned command, const QString& text)
{
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(m_window->winId()), FALSE);
    if (!menu)
        return;
    const std::wstring label = text.toStdWString();
    if (AppendMenuW(menu, MF_STRING, command, label.c_str()))
        m_commands << command;
}

bool WindowsSystemMenu::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    if (eventType != "windows_generic_MSG" && eventType != "windows_dispatcher_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_SYSCOMMAND || msg->hwnd != reinterpret_cast<HWND>(m_window->internalWinId()))
        return false;
    // The low four bits of a command value are the system's own.
    const unsigned command = unsigned(msg->wParam);
    if (!m_commands.contains(command & 0xFFF0))
        return false;
    if (result)
        *result = 0;
    m_onCommand(command);
    return true;
}
