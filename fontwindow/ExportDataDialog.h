#pragma once
// The font window's Export Data dialog: the form the font's data is
// written in (a built-in form of DataForms, or a template file the user
// chooses), the name the C, assembler and template forms give the data
// (DataName), the line ends of a text form, and a preview of the first
// lines as the form writes them. The dialog only chooses; the window asks
// where to save and writes (FontWindow::ExportData).

#include "chardata/DataForm.h"
#include "font/Font.h"

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TemplateForm;

class ExportDataDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog chose: the form and how it writes. The default is the
    // long form with CR LF, as Copy All Data Text has always written.
    struct Choice {
        // A built-in form's name (DataForms), empty for the template.
        QString formName = QStringLiteral("long");
        // The template file and its form, when one was chosen.
        QString templatePath;
        std::shared_ptr<const TemplateForm> templateForm;
        QString name;
        bool lf = false;

        const DataForm& Form() const;
        // The options for writing blockCount blocks.
        DataForm::Options Options(int blockCount) const;
        // The whole font in the form.
        QByteArray Write(const Font& font) const;
    };

    // How many lines the preview shows at most.
    static constexpr int kPreviewLines = 24;

    // font: what is previewed; start: the choice the dialog opens with (its
    // name, when empty, becomes defaultName).
    ExportDataDialog(const Font& font, const Choice& start, const QString& defaultName, QWidget* parent = nullptr);
    ~ExportDataDialog() override;

    const Choice& Chosen() const { return m_choice; }

    QComboBox* FormBox() const { return m_form; }
    QPushButton* TemplateButton() const { return m_templateButton; }
    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* LineEndBox() const { return m_lineEnd; }
    QPlainTextEdit* Preview() const { return m_preview; }
    QLabel* HintLabel() const { return m_hint; }

    // Reads the template at path and chooses it; false, the user told why
    // (its line and column), when it is no template.
    bool ChooseTemplate(const QString& path);
    // The first lines of what choice writes of font (for the bytes form,
    // the first bytes in hex, sixteen a line).
    static QString PreviewText(const Font& font, const Choice& choice, int lines = kPreviewLines);

private:
    void OnChooseTemplate();
    void Update();
    void AddTemplateItem();

    const Font& m_font;
    Choice m_choice;
    QComboBox* m_form = nullptr;
    QPushButton* m_templateButton = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_lineEnd = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QLabel* m_hint = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
