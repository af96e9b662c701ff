#pragma once
// On Windows the main window's system menu is the system's own (the title
// bar's icon, Alt+Space), not a menu of the program's: items appended here
// go into that menu, and choosing one calls the handler with the command
// value, as WM_SYSCOMMAND delivers it. Built on Windows only.

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

class WindowsSystemMenu : public QObject, public QAbstractNativeEventFilter {
public:
    // Owned by window; its native window is made now if it has none yet.
    WindowsSystemMenu(QWidget* window, std::function<void(unsigned)> onCommand);
    ~WindowsSystemMenu() override;

    void AppendSeparator();
    void Append(unsigned command, const QString& text);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget* m_window;
    std::function<void(unsigned)> m_onCommand;
    QList<unsigned> m_commands;
};
