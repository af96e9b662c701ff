/*
 * Lets the user pick the form, name and line ends of exported font data and previews the beginning
 * of the result. Changes to those three controls run Update, which copies them into m_choice,
 * enables what the form uses and renews the hint and the preview. A template comes in through
 * ChooseTemplate, which touches the choice only after the file has been read and parsed. The font
 * is held by reference and has to outlive the dialog.
 */
#include "fontwindow/ExportDataDialog.h"

#include "chardata/DataForms.h"
#include "chardata/DataName.h"
#include "chardata/DataTextDecoder.h"
#include "chardata/DataTextParser.h"
#include "chardata/TemplateForm.h"
#include "files/BoundedFileReader.h"
#include "files/FileName.h"
#include "ui/AskUser.h"
#include "ui/CDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The form box's item data of the template's item.
const QString kTemplateItem = QStringLiteral("template");

// The blocks a preview writes: enough for its lines in any form.
constexpr int kPreviewBlocks = 4;

}  // namespace

const DataForm& ExportDataDialog::Choice::Form() const
{
    // The template counts only while formName is empty; a built-in name wins even if a template is
    // still held. The reference returned points into templateForm, so it lasts no longer than the
    // form held there.
    if (formName.isEmpty() && templateForm)
        return *templateForm;
    const DataForm* form = DataForms::Find(formName);
    // A name that DataForms does not know falls back to the default form, so callers always get a
    // form.
    return form ? *form : DataForms::Default();
}

DataForm::Options ExportDataDialog::Choice::Options(int blockCount) const
{
    DataForm::Options options;
    options.lineEnd = lf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    options.name = name.isEmpty() ? DataName::Fallback() : name;
    options.blockCount = blockCount;
    return options;
}

QByteArray ExportDataDialog::Choice::Write(const Font& font) const
{
    return Form().Write(font.Blocks(), Options(font.BlockCount()));
}

ExportDataDialog::ExportDataDialog(const Font& font, const Choice& start, const QString& defaultName, QWidget* parent)
    : QDialog(parent), m_font(font), m_choice(start)
{
    // A missing or invalid starting name is replaced before the edit is filled. defaultName is not
    // checked here; Update tests whatever the edit holds and disables Save if it does not pass.
    if (m_choice.name.isEmpty() || !DataName::IsValid(m_choice.name))
        m_choice.name = defaultName.isEmpty() ? DataName::Fallback() : defaultName;
    setWindowTitle(tr("Export Data"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    m_form = new QComboBox;
    m_form->setObjectName(QStringLiteral("exportForm"));
    // The item's data is the bare form name, so Update and findData do not depend on the label
    // with its summary.
    for (const QString& name : DataForms::Names())
        m_form->addItem(QStringLiteral("%1 - %2").arg(name, DataForms::Summary(name)), name);
    m_templateButton = new QPushButton(tr("&Template..."));
    m_templateButton->setObjectName(QStringLiteral("exportTemplate"));
    m_templateButton->setAccessibleDescription(tr("Choose a template file to write the data with"));
    auto* formRow = new QHBoxLayout;
    formRow->addWidget(m_form, 1);
    formRow->addWidget(m_templateButton);
    auto* formLabel = new QLabel(tr("&Form:"));
    formLabel->setBuddy(m_form);
    form->addRow(formLabel, formRow);

    m_name = new QLineEdit(m_choice.name);
    m_name->setObjectName(QStringLiteral("exportName"));
    m_name->setAccessibleDescription(tr("The identifier the C, assembler and template forms give the data"));
    auto* nameLabel = new QLabel(tr("&Name:"));
    nameLabel->setBuddy(m_name);
    form->addRow(nameLabel, m_name);

    m_lineEnd = new QComboBox;
    m_lineEnd->setObjectName(QStringLiteral("exportLineEnd"));
    m_lineEnd->addItem(QStringLiteral("CR LF"));
    m_lineEnd->addItem(QStringLiteral("LF"));
    m_lineEnd->setCurrentIndex(m_choice.lf ? 1 : 0);
    auto* lineEndLabel = new QLabel(tr("&Line ends:"));
    lineEndLabel->setBuddy(m_lineEnd);
    form->addRow(lineEndLabel, m_lineEnd);
    layout->addLayout(form);

    auto* previewLabel = new QLabel(tr("&Preview:"));
    m_preview = new QPlainTextEdit;
    m_preview->setObjectName(QStringLiteral("exportPreview"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_preview->setTabChangesFocus(true);
    previewLabel->setBuddy(m_preview);
    const QFontMetrics metrics(m_preview->font());
    m_preview->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('0')) * 84, metrics.lineSpacing() * 16);
    layout->addWidget(previewLabel);
    layout->addWidget(m_preview, 1);

    m_hint = new QLabel;
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setMinimumHeight(m_hint->fontMetrics().lineSpacing());
    layout->addWidget(m_hint);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("&Save..."));
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A choice that came with a template gets its item back without reading the file again.
    // Otherwise the named form is selected, or the first one when findData returns -1.
    if (m_choice.formName.isEmpty() && m_choice.templateForm)
        AddTemplateItem();
    else
        m_form->setCurrentIndex(std::max(0, m_form->findData(m_choice.formName)));
    // Connected after the controls have their starting values, so that filling them does not run
    // Update on a half-built dialog; the one call below does the first update.
    connect(m_form, &QComboBox::currentIndexChanged, this, &ExportDataDialog::Update);
    connect(m_lineEnd, &QComboBox::currentIndexChanged, this, &ExportDataDialog::Update);
    connect(m_name, &QLineEdit::textChanged, this, &ExportDataDialog::Update);
    connect(m_templateButton, &QPushButton::clicked, this, &ExportDataDialog::OnChooseTemplate);
    Update();
}

ExportDataDialog::~ExportDataDialog() = default;

void ExportDataDialog::AddTemplateItem()
{
    const QString text = tr("Template: %1").arg(FileName::Shown(QFileInfo(m_choice.templatePath).fileName()));
    // The box holds at most one template item; choosing another template renames it.
    int index = m_form->findData(kTemplateItem);
    if (index < 0) {
        m_form->addItem(text, kTemplateItem);
        index = m_form->count() - 1;
    } else
        m_form->setItemText(index, text);
    // When this changes the index of a connected box, Update runs at once, so m_choice must
    // already hold the new template.
    m_form->setCurrentIndex(index);
}

void ExportDataDialog::OnChooseTemplate()
{
    FileDialogParams params;
    params.open = true;
    params.title = tr("Choose Template");
    params.initialName = m_choice.templatePath;
    params.filter = tr("Templates (*.txt)|*.txt|All Files (*.*)|*.*||");
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (path)
        ChooseTemplate(*path);
}

bool ExportDataDialog::ChooseTemplate(const QString& path)
{
    BoundedFileReader reader(DataTextParser::kMaxTextBytes,
                             {QStringLiteral(", not a template"), QStringLiteral(" of text"), true});
    QByteArray bytes;
    QString text, reason;
    const QString shown = FileName::Shown(QDir::toNativeSeparators(path));
    // Decode runs only after a successful read. An empty reason therefore means that the read
    // failed, and the message below takes the reader's reason instead.
    if (!reader.Read(path, bytes) || !DataTextDecoder::Decode(bytes, text, reason)) {
        AskUser::Current().MessageBox(this, tr("The template cannot be read."), CDialog::ApplicationName(),
                                      AskUser::Icon::Exclamation,
                                      QStringLiteral("%1: %2").arg(shown, reason.isEmpty() ? reader.Reason() : reason));
        return false;
    }
    // Parsed into a new object, so a file that fails leaves the template chosen before in use.
    auto parsed = std::make_shared<TemplateForm>();
    if (!parsed->Parse(text)) {
        // The position goes into the detail text in the form "path:3:7: message", line before
        // column.
        const TemplateForm::Position at = parsed->ErrorPosition();
        AskUser::Current().MessageBox(
            this, tr("The file is no template."), CDialog::ApplicationName(), AskUser::Icon::Exclamation,
            QStringLiteral("%1:%2:%3: %4").arg(shown).arg(at.line).arg(at.column).arg(parsed->ErrorMessage()));
        return false;
    }
    // formName is not set here: selecting the template item makes Update clear it, and Form then
    // returns the template.
    m_choice.templatePath = path;
    m_choice.templateForm = std::move(parsed);
    AddTemplateItem();
    // Needed when the template item was already selected: its index does not change then, no
    // signal comes, and the preview would still show the old template.
    Update();
    return true;
}

void ExportDataDialog::Update()
{
    const QString item = m_form->currentData().toString();
    // An empty formName is how the choice says "template".
    m_choice.formName = item == kTemplateItem ? QString() : item;
    m_choice.lf = m_lineEnd->currentIndex() == 1;
    // Fetched after formName is set, because Form decides by it.
    const DataForm& form = m_choice.Form();
    m_name->setEnabled(form.TakesName());
    m_lineEnd->setEnabled(form.IsText());
    const QString name = m_name->text();
    // A form that takes no name can be saved whatever the edit holds.
    const bool nameValid = !form.TakesName() || DataName::IsValid(name);
    // The choice keeps the last valid name while the user types. With "abc" accepted and "9abc"
    // now in the edit, Save is disabled and the preview still uses "abc".
    if (DataName::IsValid(name))
        m_choice.name = name;
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(nameValid);
    if (!nameValid)
        m_hint->setText(tr("The name must be an identifier: letters, digits and '_', not a digit "
                           "first, and no keyword."));
    else if (!form.IsText())
        m_hint->setText(tr("A binary file: %1 bytes, each long little-endian.")
                            .arg(qint64(m_font.BlockCount()) * qint64(sizeof(Block))));
    else
        m_hint->setText(tr("%1 blocks, %2 characters.").arg(m_font.BlockCount()).arg(m_font.CharacterCount()));
    m_preview->setPlainText(PreviewText(m_font, m_choice));
}

QString ExportDataDialog::PreviewText(const Font& font, const Choice& choice, int lines)
{
    const DataForm& form = choice.Form();
    // The options carry the block count of the whole font, though fewer blocks are written below,
    // so a form that states the count gets the real one.
    const DataForm::Options options = choice.Options(font.BlockCount());
    QByteArray out;
    form.AppendStart(out, options);
    // Limited to a few blocks so that the work for each keystroke in the name does not grow with
    // the font.
    const int blocks = std::min(font.BlockCount(), kPreviewBlocks);
    for (int k = 0; k < blocks; ++k)
        form.AppendBlock(out, options, k, font.BlockAt(k));
    // The end is written only when no block was left out: a font of 3 blocks is shown complete,
    // one of 128 stops after block 3 without an end.
    if (blocks == font.BlockCount())
        form.AppendEnd(out, options);
    QStringList shown;
    if (!form.IsText()) {
        // Each row starts with its offset in eight hex digits, so the second one begins with
        // 00000010. The last row may be shorter than 16 bytes.
        for (qsizetype at = 0; at < out.size() && shown.size() < lines; at += 16) {
            const QByteArray row = out.mid(at, 16);
            shown.append(
                QStringLiteral("%1  %2").arg(at, 8, 16, QLatin1Char('0')).arg(QString::fromLatin1(row.toHex(' '))));
        }
        return shown.join(u'\n');
    }
    // The line ends are the form's; the preview shows lines.
    const QString text = QString::fromUtf8(out);
    // Splitting at the newline and dropping a carriage return before it serves both kinds of line
    // ends.
    const QStringList all = text.split(u'\n');
    for (int i = 0; i < all.size() && i < lines; ++i) {
        QString line = all[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        shown.append(line);
    }
    // Text that ends with a line end leaves an empty last piece after the split; it is dropped
    // together with other empty lines at the end.
    while (!shown.isEmpty() && shown.last().isEmpty())
        shown.removeLast();
    return shown.join(u'\n');
}
