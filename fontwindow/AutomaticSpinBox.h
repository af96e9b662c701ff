#pragma once
// A spin box whose lowest value stands for "automatic" (shown as its
// special text) and that knows the value the automatic choice came to: Up
// from "automatic" goes to that value, so that the user adjusts the size
// (or row) in use instead of starting again from the bottom.

#include <QSpinBox>

class AutomaticSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

    // The value the automatic choice came to; none when it is not above
    // the lowest value.
    void SetAutomaticValue(int value) { m_automatic = value; }
    int AutomaticValue() const { return m_automatic; }

    void stepBy(int steps) override;

private:
    int m_automatic = 0;
};
