#pragma once
// The real seam: QMessageBox and QFileDialog.

#include "ui/AskUser.h"

#include <QStringList>

class QFileDialog;
class QMessageBox;

class QtAskUser : public AskUser {
public:
    void MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                    const QString& informative = QString()) override;
    std::optional<QString> FileDialog(QWidget* owner, const FileDialogParams& params) override;
    SaveAnswer AskSaveChanges(QWidget* owner, const QString& text, const QString& caption,
                              const QString& informative = QString()) override;
    int Choose(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons,
               const QString& informative = QString()) override;
    // Builds, polishes and lays out a box as MessageBox does, and drops it:
    // measured, the first box of a run then opens in about 1.5 ms instead
    // of 12 to 19 (Qt looks its OK button's icon up in the icon theme).
    void PrepareMessageBox(QWidget* owner) override;

    // "desc|patterns|...||" as Qt name filters "desc (patterns)", patterns
    // separated by spaces, "*.*" as "*" (every file). A parenthesised
    // pattern list at the end of a description is replaced by Qt's.
    static QStringList ConvertFilter(const QString& filter);

    // Keeps Qt's file dialog from reading or writing its state (folder
    // history, sidebar, columns) in the user's settings; once per process,
    // before the first dialog.
    static void KeepFileDialogStateUnstored();

private:
    // The box MessageBox shows, not yet shown.
    static void SetUpMessageBox(QMessageBox& box);
    // Ctrl+C in the box puts its caption and texts on the clipboard.
    static void AddCopyKey(QMessageBox& box, const QString& caption, const QString& text, const QString& informative);
    // Widens the dialog's detail columns to the texts they show, and the
    // dialog with them.
    static void FitColumns(QFileDialog& dialog);
};
