#pragma once
// The real seam: QMessageBox and QFileDialog.

#include "ui/AskUser.h"

#include <QStringList>

class QtAskUser : public AskUser {
public:
    void MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon) override;
    std::optional<QString> FileDialog(QWidget* owner, const FileDialogParams& params) override;

    // "desc|patterns|...||" as Qt name filters "desc (patterns)", patterns
    // separated by spaces, "*.*" as "*" (every file). A parenthesised
    // pattern list at the end of a description is replaced by Qt's.
    static QStringList ConvertFilter(const QString& filter);
};
