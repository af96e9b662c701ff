#pragma once
// The application icon (IDR_MAINFRAME), compiled into the program at 16, 32
// and 48 pixels; its scalable drawing is installed for the desktop.

#include <QIcon>

// The icon resource with the given IDR_ number, or a null icon for an
// unknown number.
QIcon LoadIconResource(int resourceId);
