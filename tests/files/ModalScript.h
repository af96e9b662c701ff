#pragma once
// Hands each modal window that opens, in turn, to the next step of a
// script. Steps collect what they see and close their window; tests check
// afterwards, so that a failed check never leaves a modal window open.

#include <QApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    explicit ModalScript(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        Poll();
    }
    // True once every step has run.
    bool Done() const { return m_steps.isEmpty(); }
    // How many steps ran.
    int Ran() const { return m_ran; }

private:
    void Poll()
    {
        // Tied to m_context: no poll outlives the script. A fresh timer each
        // time, so that polling goes on while a step runs a nested window.
        QTimer::singleShot(10, &m_context, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && w != m_last && w->isVisible() && !m_steps.isEmpty()) {
                m_last = w;
                Step step = m_steps.takeFirst();
                ++m_ran;
                Poll();
                step(w);
                return;
            }
            if (!m_steps.isEmpty())
                Poll();
        });
    }

    QObject m_context;
    QList<Step> m_steps;
    QPointer<QWidget> m_last;
    int m_ran = 0;
};
