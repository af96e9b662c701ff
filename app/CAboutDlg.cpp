#include "CAboutDlg.h"

#include "resource.h"

CAboutDlg::CAboutDlg(QWidget* parent)
    : CDialog(IDD_ABOUTBOX, parent)
{
}
