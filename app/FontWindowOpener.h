#pragma once
// What the main window asks of whoever opens the font windows: whether a
// file belongs in one, and to open one (on a file, or a new font).

#include <QString>

class QWidget;

class FontWindowOpener {
public:
    virtual ~FontWindowOpener() = default;

    // Whether a file given to the program or dropped on the main window
    // belongs in a font window: a font file, or a readable data text.
    virtual bool OpensInFontWindow(const QString& path) const = 0;
    // Opens a font window owned by owner (whose modal run must not block
    // it): on path (a data text or sheet opens, a font file goes through
    // the Import Font dialog), or on a new font when path is empty.
    virtual void OpenFontWindow(QWidget* owner, const QString& path = QString()) = 0;
};
