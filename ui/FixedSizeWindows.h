#pragma once
// Keeps every window of a fixed size (its minimum size equal to its maximum
// size: the dialogs built from templates, the message boxes) out of the
// maximised and full-screen states, on every platform.
//
// Where the client draws its own title bar (Qt's decorations on a Wayland
// compositor without server-side decorations, such as weston), that title
// bar has a maximise button even on a window of a fixed size. Its click asks
// the compositor for the maximised state at once; the compositor then
// configures the window at the output's size, and a window that kept its
// own size would commit a geometry that does not match the state it has
// acknowledged: a protocol error, which ends the program. So when such a
// state is asked for, the window may take any size the compositor
// configures (its content stays where its template put it), the normal
// state is asked back at once, and the fixed size returns once the platform
// reports the window normal again. No geometry that contradicts the state
// the window is in is ever committed, and the window ends as it was, where
// it was. A compositor that turns the request down sends no new state; the
// window then keeps its size, with its limit lifted until its next change.
//
// One object for the application: it watches the top-level widgets as they
// are shown, and decides when a state is asked for whether a window has a
// fixed size.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QWindow;

class FixedSizeWindows : public QObject {
    Q_OBJECT
public:
    // Watches the windows of the running application (QApplication must
    // exist) from now on, those shown already included.
    explicit FixedSizeWindows(QObject* parent = nullptr);
    ~FixedSizeWindows() override;

    // Whether the window has a fixed size: its minimum size is its maximum
    // size, or it is held at that size while a state is being undone.
    bool IsFixed(const QWidget* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QWidget* window);
    // The window was put in a maximised or full-screen state (asked for by
    // a title bar, a key, the program, or reported by the platform).
    void OnStateAsked(QWidget* window);
    // The platform reports a new state of the window.
    void OnStateReported(QWidget* window);
    void AskNormal(QWidget* window);

    // The native windows watched, each with its widget.
    QHash<const QWindow*, QPointer<QWidget>> m_watched;
    // The windows whose limit is lifted now, with the size they keep.
    QHash<const QWidget*, QSize> m_heldAt;
};
