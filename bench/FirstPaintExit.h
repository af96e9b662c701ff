#pragma once
// Ends the process as soon as the first top-level window has been painted
// and flushed, so that a whole-process timing measures start-up to first
// paint. Installed on the application object by the start-up benchmarks.

#include <QObject>

class FirstPaintExit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_seen = false;
};
