#include "ui/FixedSizeWindows.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr Qt::WindowStates kLargeStates = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

FixedSizeWindows::FixedSizeWindows(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            Watch(window);
    }
}

FixedSizeWindows::~FixedSizeWindows()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool FixedSizeWindows::IsFixed(const QWidget* window) const
{
    return m_heldAt.contains(window) || window->minimumSize() == window->maximumSize();
}

bool FixedSizeWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow())
            Watch(widget);
    } else if (event->type() == QEvent::WindowStateChange) {
        // Sent to the window by the platform alone (QWindow::setWindowStates
        // sends none), with the window's states those the platform reports.
        const auto window = m_watched.constFind(qobject_cast<QWindow*>(watched));
        if (window != m_watched.constEnd() && *window)
            OnStateReported(*window);
    }
    return QObject::eventFilter(watched, event);
}

void FixedSizeWindows::Watch(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (!handle || m_watched.contains(handle))
        return;
    m_watched.insert(handle, window);
    connect(handle, &QObject::destroyed, this, [this, handle] { m_watched.remove(handle); });
    connect(window, &QObject::destroyed, this, [this, window] { m_heldAt.remove(window); });
    QPointer<QWidget> guarded(window);
    connect(handle, &QWindow::windowStateChanged, this, [this, guarded](Qt::WindowState state) {
        if (guarded && (state & kLargeStates))
            OnStateAsked(guarded);
    });
}

void FixedSizeWindows::OnStateAsked(QWidget* window)
{
    if (!IsFixed(window))
        return;
    // The compositor may configure the window at its size for the asked
    // state before it hears that the state is asked back: the window takes
    // that size meanwhile.
    if (!m_heldAt.contains(window)) {
        m_heldAt.insert(window, window->maximumSize());
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // Asked back from the event loop, not from within the change: the
    // window's states stay those the platform reports until then, and a
    // request the platform has not answered yet is not undone before it
    // went out.
    QPointer<QWidget> guarded(window);
    QTimer::singleShot(0, this, [this, guarded] {
        if (guarded)
            AskNormal(guarded);
    });
}

void FixedSizeWindows::AskNormal(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    const Qt::WindowStates states = handle->windowStates();
    if (states & kLargeStates)
        handle->setWindowStates(states & ~kLargeStates);
}

void FixedSizeWindows::OnStateReported(QWidget* window)
{
    const auto held = m_heldAt.constFind(window);
    if (held == m_heldAt.constEnd() || !window->windowHandle())
        return;
    if (window->windowHandle()->windowStates() & kLargeStates)
        return;  // asked back already; its answer is still to come
    // Normal again as far as the platform is concerned: the fixed size
    // returns, and with it the window's own size.
    const QSize size = *held;
    m_heldAt.erase(held);
    window->setMaximumSize(size);
    window->resize(size);
}
