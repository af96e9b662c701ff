#pragma once
// The application's windows and how they reach each other: opens the font
// windows, hands each the way to the main window's pair, and opens a main
// window for the pair commands when the program runs the font window alone.
// Neither window knows the other: the main window asks for font windows
// through FontWindowOpener, a font window reaches the pair through
// PairExchange.

#include "app/FontWindowOpener.h"
#include "fontwindow/PairExchange.h"

#include <QPointer>

class CVeltrinDlg;
class FontWindow;

class AppWindows : public FontWindowOpener {
public:
    AppWindows();
    ~AppWindows() override;
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    // The main window the program runs, which the pair commands reach while
    // it is there; null when it has gone.
    void SetMainWindow(CVeltrinDlg* main);
    // The main window the pair commands reach now, or null: the one the
    // program runs, or the one opened for them.
    CVeltrinDlg* MainWindow() const;

    bool OpensInFontWindow(const QString& path) const override;
    void OpenFontWindow(QWidget* owner, const QString& path = QString()) override;
    // A new font window, shown, owned by owner (null for none), on path as
    // OpenFontWindow does it.
    FontWindow* OpenFont(QWidget* owner, const QString& path = QString());

    // Offers the fonts left unsaved by font windows of a program that ended
    // without saving them (a crash, a kill, a lost session); restored ones
    // open in font windows owned by owner.
    void OfferRecoveredFonts(QWidget* owner);

    // The pair for a pair command: the main window the program runs, or,
    // when there is none, one opened now beside the font windows (without a
    // modal run of its own, brought to the front each time) that lives
    // until CloseOwnMainWindow.
    PairExchange* PairForCommand();
    // What the font windows opened here reach the pair by.
    PairExchangeSource PairSource();

    // Lets the font windows owned by owner live on without it (it is going
    // away); returns how many font windows are open.
    int ReleaseFontWindows(QWidget* owner);
    // Deletes the main window opened for the pair commands, if any (the
    // program is ending).
    void CloseOwnMainWindow();

private:
    QPointer<CVeltrinDlg> m_main;
    QPointer<CVeltrinDlg> m_ownMain;
};
