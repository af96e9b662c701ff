#include "fontwindow/AutomaticSpinBox.h"

void AutomaticSpinBox::stepBy(int steps)
{
    // From "automatic", the first step up lands on the value in use; the
    // steps after it go on from there.
    if (value() == minimum() && steps > 0 && m_automatic > minimum() && m_automatic <= maximum()) {
        setValue(std::min(maximum(), m_automatic + steps - 1));
        return;
    }
    QSpinBox::stepBy(steps);
}
