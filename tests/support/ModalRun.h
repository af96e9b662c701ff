#pragma once
// The one way tests drive modal runs. Each modal window (or popup menu)
// that opens over the windows open when the run began is handed, in turn,
// to the next step; polling goes on while a step runs, so a step that
// opens a nested window gets it handled by the next step. Steps look, act
// and end their window; tests check afterwards, so that a failed check
// never leaves a modal loop running. A window a step left open is ended
// two seconds later with kNotEnded (a dialog) or closed (anything else), so
// a failing test cannot hang.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class CDialog;

class ModalRun {
public:
    // The end code of a dialog that a step failed to end.
    static constexpr int kNotEnded = -2;

    using Step = std::function<void(QWidget*)>;

    // Starts watching for windows; stops when destroyed.
    explicit ModalRun(QList<Step> steps);

    // True once every step has run.
    bool Done() const { return m_steps.isEmpty(); }
    // How many steps ran.
    int Ran() const { return m_ran; }

    // Runs dlg modally; `during` runs once the dialog is shown and active
    // and should end it. Returns the dialog's end code.
    static int Exec(CDialog& dlg, const std::function<void()>& during);

    // Runs `trigger`, which may open a window over the current ones, as a
    // nested modal loop or as a popup; `inside` gets that window and should
    // close it. Returns whether a window opened (and `inside` ran).
    static bool Open(const std::function<void()>& trigger, const std::function<void(QWidget*)>& inside);

private:
    void Poll();
    // Hands the window on top to the next step when it is a new one.
    void HandOn();
    static QWidget* TopWindow();
    // Ends w two seconds from now unless it is closed or handed on by then.
    static void EndLater(QWidget* w);

    QObject m_context;
    QList<Step> m_steps;
    QPointer<QWidget> m_last;
    int m_ran = 0;
};
