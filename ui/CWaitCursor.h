#pragma once
// Shows the wait cursor over every window of the program for as long as the
// object lives: made around work that may take a while (decoding a large
// picture, writing one), so that the user sees the program is busy. The
// cursor before it comes back on every way out of the scope, an early
// return or an exception included. Nothing that waits for the user (a
// message box, a file dialog) may run while one lives.

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    // False where there is no GUI application to show a cursor.
    bool m_set = false;
};
