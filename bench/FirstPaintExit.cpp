#include "bench/FirstPaintExit.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

bool FirstPaintExit::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_seen && event->type() == QEvent::Paint) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow()) {
            m_seen = true;
            // The window and its children are painted and flushed in the
            // same pass; the queued call runs once that pass is over. The
            // process ends at once: tearing down is not part of start-up.
            QTimer::singleShot(0, [] {
                std::fflush(stdout);
                ::_exit(0);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
