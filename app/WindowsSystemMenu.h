#pragma once
// On Windows the main window's system menu is the system's own (the title
// bar's icon, Alt+Space), not a menu of the program's: items appended here
// go into that menu, and choosing one calls the handler with the command
// value, as WM_SYSCOMMAND delivers it. Built on Windows only. The window's
// native window must stay the same while it lives (its procedure is
// subclassed).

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

    // Whether command (a WM_SYSCOMMAND value) is one of ours, and its run.
    bool Handles(unsigned command) const;
    void Choose(unsigned command);

    // A fixed-size window (its minimum size its maximum) has no sizing
    // border, so that the system greys Size and Maximize in the menu, as for
    // every window without one. Done when made and again as the menu opens.
    void FitFrameToSize();
    // Whether the window has a sizing border, for which the system offers
    // Size in the menu.
    bool SizeOffered() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool FixedSize() const;

    QWidget* m_window;
    quintptr m_hwnd = 0;
    std::function<void(unsigned)> m_onCommand;
    QList<unsigned> m_commands;
};
