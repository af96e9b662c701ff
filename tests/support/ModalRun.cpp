#include "tests/support/ModalRun.h"

#include "ui/CDialog.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

namespace {

// The number of the latest handing of a window, kept on the window, so that
// a window handed on again is left to its newest step.
constexpr char kHanding[] = "modalRunHanding";
int g_handings = 0;

}  // namespace

ModalRun::ModalRun(QList<Step> steps) : m_steps(std::move(steps)), m_last(TopWindow())
{
    Poll();
}

QWidget* ModalRun::TopWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

void ModalRun::Poll()
{
    // Tied to m_context: no poll outlives the run. A fresh timer each time,
    // so that polling goes on while a step runs a nested window.
    QTimer::singleShot(10, &m_context, [this] {
        const int before = m_ran;
        HandOn();
        if (m_ran == before && !m_steps.isEmpty())
            Poll();
    });
}

void ModalRun::HandOn()
{
    QWidget* w = TopWindow();
    if (!w || w == m_last || !w->isVisible() || m_steps.isEmpty())
        return;
    m_last = w;
    const Step step = m_steps.takeFirst();
    ++m_ran;
    const int handing = ++g_handings;
    w->setProperty(kHanding, handing);
    if (!m_steps.isEmpty())
        Poll();
    QPointer<QWidget> held = w;
    (void)QTest::qWaitForWindowExposed(w);
    if (held)
        step(held);
    if (held && held->isVisible() && held->property(kHanding).toInt() == handing)
        EndLater(held);
}

void ModalRun::EndLater(QWidget* w)
{
    const int handing = w->property(kHanding).toInt();
    QTimer::singleShot(2000, w, [w, handing] {
        if (!w->isVisible() || w->property(kHanding).toInt() != handing)
            return;
        if (auto* dialog = qobject_cast<CDialog*>(w))
            dialog->EndDialog(kNotEnded);
        else if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->done(kNotEnded);
        else
            w->close();
    });
}

int ModalRun::Exec(CDialog& dlg, const std::function<void()>& during)
{
    ModalRun run({[&dlg, &during](QWidget*) {
        if (QTest::qWaitForWindowActive(&dlg))
            during();
    }});
    return dlg.DoModal();
}

bool ModalRun::Open(const std::function<void()>& trigger, const std::function<void(QWidget*)>& inside)
{
    ModalRun run({inside});
    trigger();
    // A window the trigger opened without a loop of its own (a popup) is
    // there now, or once the events the trigger posted are handled.
    if (run.Ran() == 0)
        run.HandOn();
    if (run.Ran() == 0) {
        QCoreApplication::processEvents();
        run.HandOn();
    }
    return run.Ran() == 1;
}
