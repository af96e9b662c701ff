/*
 * Builds the About box from template IDD_ABOUTBOX, leaving all behaviour to CDialog.
 */
#include "app/CAboutDlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(IDD_ABOUTBOX, parent)
{
}
