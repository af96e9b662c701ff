/*
 * Pushes the wait cursor onto Qt's override stack and pops it only if pushed, so nested objects
 * balance.
 */
#include "ui/CWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

CWaitCursor::CWaitCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_set = true;
    }
}

CWaitCursor::~CWaitCursor()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}
