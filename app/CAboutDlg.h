#pragma once
// The About box: the icon, name and version, a copyright line and a web
// address; closed by OK. It holds no data.

#include "ui/CDialog.h"

class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
