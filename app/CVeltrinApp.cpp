#include "CVeltrinApp.h"

#include "CVeltrinDlg.h"

#include <QFile>
#include <QIcon>

CVeltrinApp::CVeltrinApp(int& argc, char** argv)
    : m_app(std::make_unique<QApplication>(argc, argv))
{
}

CVeltrinApp::~CVeltrinApp() = default;

QIcon CVeltrinApp::ApplicationIcon()
{
    QIcon icon;
    for (const char* name : {":/res/icon/veltrin-16.png", ":/res/icon/veltrin-32.png", ":/res/icon/veltrin-48.png",
                             ":/res/icon/veltrin.svg"}) {
        const QString path = QString::fromLatin1(name);
        if (QFile::exists(path))
            icon.addFile(path);
    }
    return icon;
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
