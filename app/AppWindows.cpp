#include "app/AppWindows.h"

#include "app/CVeltrinDlg.h"
#include "fontwindow/FontWindow.h"
#include "ui/CDialog.h"

AppWindows::AppWindows() = default;

AppWindows::~AppWindows()
{
    CloseOwnMainWindow();
}

void AppWindows::SetMainWindow(CVeltrinDlg* main)
{
    m_main = main;
    // The dialogs opened without a parent (the About box) are owned by it.
    CDialog::SetMainWindow(main);
}

CVeltrinDlg* AppWindows::MainWindow() const
{
    return m_main ? m_main.data() : m_ownMain.data();
}

bool AppWindows::OpensInFontWindow(const QString& path) const
{
    return FontWindow::OpensInFontWindow(path);
}

void AppWindows::OpenFontWindow(QWidget* owner, const QString& path)
{
    OpenFont(owner, path);
}

FontWindow* AppWindows::OpenFont(QWidget* owner, const QString& path)
{
    if (path.isEmpty())
        return FontWindow::OpenNew(owner, PairSource());
    return FontWindow::OpenPath(path, owner, PairSource());
}

void AppWindows::OfferRecoveredFonts(QWidget* owner)
{
    FontWindow::OfferRecoveredFonts(owner, PairSource());
}

PairExchangeSource AppWindows::PairSource()
{
    return [this]() -> PairExchange* { return PairForCommand(); };
}

PairExchange* AppWindows::PairForCommand()
{
    if (m_main)
        return m_main.data();
    // Started for the font window alone: the main window opens beside it,
    // without a modal run of its own, and lives until the program ends.
    if (!m_ownMain) {
        m_ownMain = new CVeltrinDlg(nullptr, this);
        m_ownMain->setModal(false);
        m_ownMain->Create();
        CDialog::SetMainWindow(m_ownMain);
    }
    m_ownMain->show();
    m_ownMain->raise();
    m_ownMain->activateWindow();
    return m_ownMain.data();
}

int AppWindows::ReleaseFontWindows(QWidget* owner)
{
    return FontWindow::ReleaseFromOwner(owner);
}

void AppWindows::CloseOwnMainWindow()
{
    if (m_ownMain) {
        CDialog::SetMainWindow(nullptr);
        delete m_ownMain.data();
    }
}
