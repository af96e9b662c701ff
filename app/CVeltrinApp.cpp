#include "app/CVeltrinApp.h"

#include "app/CVeltrinDlg.h"

#include "res/resource.h"

#include <QIcon>

CVeltrinApp::CVeltrinApp(int& argc, char** argv)
    : m_app(std::make_unique<QApplication>(argc, argv))
{
}

CVeltrinApp::~CVeltrinApp() = default;

QIcon CVeltrinApp::ApplicationIcon()
{
    return CDialog::LoadIcon(IDR_MAINFRAME);
}

bool CVeltrinApp::InitInstance()
{
    // The settings root is named; nothing is ever stored under it. The
    // application name is the executable's, "Veltrin".
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setWindowIcon(ApplicationIcon());

    CVeltrinDlg dlg;
    CDialog::SetMainWindow(&dlg);
    dlg.DoModal();
    CDialog::SetMainWindow(nullptr);
    return false;
}
