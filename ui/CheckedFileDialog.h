#pragma once
// Qt's own file dialog, for saving, which asks to replace an existing file
// only when the chosen name can be saved at all: a name the save would
// refuse (an extension no picture type is saved with) is returned without
// asking, so the save says what is wrong before the user is asked about a
// file that would never be replaced.

#include <QFileDialog>

#include <functional>

class CheckedFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit CheckedFileDialog(QWidget* parent, std::function<bool(const QString&)> canSave);

    void accept() override;

private:
    std::function<bool(const QString&)> m_canSave;
};
