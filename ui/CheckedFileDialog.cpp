#include "ui/CheckedFileDialog.h"

CheckedFileDialog::CheckedFileDialog(QWidget* parent, std::function<bool(const QString&)> canSave)
    : QFileDialog(parent), m_canSave(std::move(canSave))
{
}

void CheckedFileDialog::accept()
{
    // The name as the dialog would return it (with the default suffix of a
    // name typed without one); QFileDialog's own accept then asks about an
    // existing file, unless told not to for this one name.
    const QStringList files = selectedFiles();
    const bool asks = !testOption(QFileDialog::DontConfirmOverwrite);
    const bool refused = asks && acceptMode() == QFileDialog::AcceptSave && m_canSave && !files.isEmpty()
                         && !files.first().isEmpty() && !m_canSave(files.first());
    if (refused)
        setOption(QFileDialog::DontConfirmOverwrite, true);
    QFileDialog::accept();
    if (refused)
        setOption(QFileDialog::DontConfirmOverwrite, false);
}
