/*
 * Builds a dialog that loads a font from a typed path, a file dialog or the installed family list
 * and shows at once what importing it would give. The three ways in meet in SetFile, which swaps
 * in the new font, enables the controls that fit its kind and calls Render. Render reads the
 * controls through CurrentSettings and leaves either a result with the OK button enabled, or no
 * result and the reason in the summary. The state they share is m_import, the font now open, and
 * m_hasResult, which says whether m_result and m_range may be used.
 */
#include "app/ImportFontDialog.h"

#include "font/TextPreview.h"
#include "ui/AskUser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Pairs of label and patterns separated by bars, with a double bar at the end. The font patterns
// stand twice, once to be read and once to match, so a new extension goes in both places.
const QString kFontFilter = QStringLiteral(
    "Fonts (*.ttf;*.otf;*.ttc;*.bdf;*.pcf;*.psf;*.psfu;*.gz)|*.ttf;*.otf;*.ttc;*.bdf;*.pcf;*.psf;*.psfu;*.gz|"
    "All Files (*.*)|*.*||");

// The preview is drawn at twice the glyphs' size, as the grid's default.
constexpr int kPreviewScale = 2;

} // namespace

// m_import holds an object from the start, so the other methods ask it for its kind without
// testing for null.
ImportFontDialog::ImportFontDialog(const QString& sample, QWidget* parent)
    : QDialog(parent)
    , m_sample(sample)
    , m_import(std::make_unique<FontImport>())
{
    setWindowTitle(QStringLiteral("Import Font"));
    auto* layout = new QVBoxLayout(this);

    auto* source = new QGroupBox(QStringLiteral("Font"));
    auto* sourceLayout = new QVBoxLayout(source);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("&File:")));
    m_fileEdit = new QLineEdit;
    m_fileEdit->setObjectName(QStringLiteral("file"));
    // Relies on the label being the first item of the row; the buddy makes its shortcut move the
    // focus to the edit.
    qobject_cast<QLabel*>(fileRow->itemAt(0)->widget())->setBuddy(m_fileEdit);
    fileRow->addWidget(m_fileEdit, 1);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."));
    // Push buttons in a dialog are auto-default, so without this Return could press Browse.
    browse->setAutoDefault(false);
    fileRow->addWidget(browse);
    sourceLayout->addLayout(fileRow);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("Installed &family:"));
    m_filter = new QLineEdit;
    m_filter->setPlaceholderText(QStringLiteral("Search"));
    m_filter->setClearButtonEnabled(true);
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    sourceLayout->addLayout(filterRow);
    m_families = new QListWidget;
    m_families->setMinimumHeight(110);
    sourceLayout->addWidget(m_families);
    m_kind = new QLabel;
    // Plain text, because a label would otherwise guess the format and could take tags in a font's
    // description as markup.
    m_kind->setTextFormat(Qt::PlainText);
    sourceLayout->addWidget(m_kind);
    layout->addWidget(source);

    auto* settings = new QGroupBox(QStringLiteral("Settings"));
    auto* form = new QFormLayout(settings);
    m_chars = new QLineEdit(QStringLiteral("0-255"));
    form->addRow(QStringLiteral("&Characters:"), m_chars);
    m_size = new QSpinBox;
    // The special text stands for the minimum, so 0 reads as Automatic and CurrentSettings then
    // leaves the size unset.
    m_size->setRange(0, 256);
    m_size->setSpecialValueText(QStringLiteral("Automatic"));
    form->addRow(QStringLiteral("&Size (pixels per em):"), m_size);
    m_baseline = new QSpinBox;
    // Rows run from 0 to 31, so -1 is free to mean Automatic.
    m_baseline->setRange(-1, 31);
    m_baseline->setValue(-1);  // Automatic
    m_baseline->setSpecialValueText(QStringLiteral("Automatic"));
    form->addRow(QStringLiteral("Base&line row:"), m_baseline);
    m_align = new QComboBox;
    // The order matters: CurrentSettings takes index 1 as top left and anything else as centre.
    m_align->addItem(QStringLiteral("Centre"));
    m_align->addItem(QStringLiteral("Top left"));
    form->addRow(QStringLiteral("&Alignment:"), m_align);
    layout->addWidget(settings);

    m_preview = new QLabel;
    m_preview->setMinimumHeight(32 * kPreviewScale + 8);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_preview);
    m_summary = new QLabel;
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Connected only once the controls have their first values and m_buttons exists. Adding the
    // alignment items, for one, changes the current index and would call Render, which uses
    // m_buttons.
    connect(browse, &QPushButton::clicked, this, &ImportFontDialog::OnBrowse);
    connect(m_fileEdit, &QLineEdit::editingFinished, this, &ImportFontDialog::OnFileEdited);
    connect(m_filter, &QLineEdit::textChanged, this, &ImportFontDialog::OnFilter);
    connect(m_families, &QListWidget::itemSelectionChanged, this, &ImportFontDialog::OnFamilyChosen);
    connect(m_chars, &QLineEdit::textChanged, this, &ImportFontDialog::Render);
    connect(m_size, &QSpinBox::valueChanged, this, &ImportFontDialog::Render);
    connect(m_baseline, &QSpinBox::valueChanged, this, &ImportFontDialog::Render);
    connect(m_align, &QComboBox::currentIndexChanged, this, &ImportFontDialog::Render);
    UpdateKindControls();
    Render();
    // An empty filter hides nothing; this first call is what fills the family list.
    OnFilter(QString());
}

ImportFontDialog::~ImportFontDialog() = default;

bool ImportFontDialog::SetFile(const QString& path, int face, QString& reason)
{
    // Opened in a separate object, so a failure leaves m_import, the path and the result as they
    // were.
    auto import = std::make_unique<FontImport>();
    if (!import->Open(path, face, reason))
        return false;
    m_import = std::move(import);
    m_path = path;
    {
        const QSignalBlocker block(m_fileEdit);
        m_fileEdit->setText(QDir::toNativeSeparators(path));
    }
    // Must come before Render, since CurrentSettings uses the size and baseline only while their
    // boxes are enabled. A size of 20 set for an outline font stays in its box but is not passed
    // on for a bitmap font.
    UpdateKindControls();
    Render();
    return true;
}

void ImportFontDialog::UpdateKindControls()
{
    const FontImport::Kind kind = m_import->FontKind();
    const bool outline = kind == FontImport::Kind::Outline;
    const bool bitmap = kind == FontImport::Kind::Bitmap || kind == FontImport::Kind::Console;
    m_size->setEnabled(outline);
    m_baseline->setEnabled(outline);
    m_align->setEnabled(bitmap);
    m_kind->setText(kind == FontImport::Kind::None ? QStringLiteral("No font chosen.") : m_import->Description());
}

std::optional<FontImport::Settings> ImportFontDialog::CurrentSettings(QString& reason) const
{
    FontImport::Settings settings;
    const std::optional<CharRange> chars = CharRange::Parse(m_chars->text().trimmed(), reason);
    if (!chars)
        return std::nullopt;
    // Text can parse and still give a range with no characters, which is refused here with its own
    // reason.
    if (chars->IsEmpty()) {
        reason = QStringLiteral("the range is empty");
        return std::nullopt;
    }
    settings.chars = *chars;
    settings.align = m_align->currentIndex() == 1 ? GlyphPlacement::Align::TopLeft : GlyphPlacement::Align::Centre;
    if (m_size->isEnabled() && m_size->value() > 0)
        settings.size = m_size->value();
    // Row 0 is a real baseline, so the test is >= 0, where the size needs > 0.
    if (m_baseline->isEnabled() && m_baseline->value() >= 0)
        settings.baseline = m_baseline->value();
    return settings;
}

QString ImportFontDialog::Summary(const FontImport::Result& result)
{
    // A block holds two characters, so 5 blocks count as 10. Blank is the sum of the two numbers
    // after it: 3 missing and 2 outside give 5 blank.
    QString text = QStringLiteral("%1 characters in %2 blocks: %3 from the font, %4 blank (%5 not in the font, %6 "
                                  "outside the range), %7 clipped to 16x32")
                       .arg(2 * result.blocks.size())
                       .arg(result.blocks.size())
                       .arg(result.fromFont)
                       .arg(result.missing + result.outside)
                       .arg(result.missing)
                       .arg(result.outside)
                       .arg(result.clipped);
    if (!result.clippedChars.empty()) {
        QStringList codes;
        for (int c : result.clippedChars)
            codes << QString::number(c);
        text += QStringLiteral(" (%1)").arg(codes.join(QStringLiteral(", ")));
    }
    if (result.size > 0)
        text += QStringLiteral("; %1 px, baseline row %2").arg(result.size).arg(result.baseline);
    return text;
}

void ImportFontDialog::Render()
{
    // The result is withdrawn first, so each early return below leaves OK disabled and the preview
    // empty. m_result itself keeps its old contents, so check HasResult before using it.
    m_hasResult = false;
    QPushButton* ok = m_buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    m_preview->clear();
    if (m_import->FontKind() == FontImport::Kind::None) {
        m_summary->setText(QStringLiteral("Choose a font file or an installed family."));
        return;
    }
    QString reason;
    const std::optional<FontImport::Settings> settings = CurrentSettings(reason);
    if (!settings) {
        m_summary->setText(QStringLiteral("Characters: %1").arg(reason));
        return;
    }
    FontImport::Result result;
    if (!m_import->Render(*settings, result, reason)) {
        m_summary->setText(reason);
        return;
    }
    m_result = std::move(result);
    // Kept with the result, so Range gives the characters this result was rendered for.
    m_range = settings->chars;
    m_hasResult = true;
    ok->setEnabled(true);
    m_summary->setText(Summary(m_result));
    // The sample set in the imported glyphs (blank for characters outside
    // the range).
    std::vector<GlyphRows> glyphs(CharRange::kCharacters, GlyphRows{});
    // The result packs its glyphs in pairs in the order of its blocks, while the preview wants
    // them by character code. If blocks[0] is 24, glyphs 0 and 1 go to characters 48 and 49.
    for (std::size_t i = 0; i < m_result.blocks.size(); ++i) {
        const int k = m_result.blocks[i];
        glyphs[std::size_t(2 * k)] = m_result.glyphs[2 * i];
        glyphs[std::size_t(2 * k + 1)] = m_result.glyphs[2 * i + 1];
    }
    const QImage picture = TextPreview::Render(glyphs, m_sample, kPreviewScale);
    if (!picture.isNull())
        m_preview->setPixmap(QPixmap::fromImage(picture));
}

void ImportFontDialog::OnBrowse()
{
    FileDialogParams params;
    params.open = true;
    params.initialName = m_path;
    params.filter = kFontFilter;
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (!path)
        return;
    QString reason;
    if (!SetFile(*path, 0, reason))
        AskUser::Current().MessageBox(this, QStringLiteral("File not found or invalid format"),
                                      QStringLiteral("Veltrin"), AskUser::Icon::Exclamation,
                                      QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(*path), reason));
}

void ImportFontDialog::OnFileEdited()
{
    const QString path = QDir::fromNativeSeparators(m_fileEdit->text().trimmed());
    // editingFinished also comes when the edit loses focus, and accept calls this too; an
    // unchanged path is not read again. The comparison works because SetFile keeps m_path as given
    // and puts native separators only in the edit.
    if (path.isEmpty() || path == m_path)
        return;
    QString reason;
    if (!SetFile(path, 0, reason))
        m_summary->setText(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason));
}

void ImportFontDialog::OnFilter(const QString& text)
{
    // A flag rather than a test for an empty list, so a system with no families is not asked again
    // at each keystroke.
    if (!m_familiesLoaded) {
        m_familyList = FontFamilies::List();
        m_familiesLoaded = true;
        for (const FontFamilies::Family& family : m_familyList)
            m_families->addItem(family.name);
    }
    // Rows are hidden, not removed, so a row number remains the index into m_familyList that
    // OnFamilyChosen needs.
    for (int i = 0; i < m_families->count(); ++i)
        m_families->item(i)->setHidden(!text.isEmpty() && !m_families->item(i)->text().contains(text, Qt::CaseInsensitive));
}

void ImportFontDialog::OnFamilyChosen()
{
    const int row = m_families->currentRow();
    // The signal also comes when the selection is cleared, and the current row can outlast the
    // selection, so both are checked.
    if (row < 0 || std::size_t(row) >= m_familyList.size() || m_families->selectedItems().isEmpty())
        return;
    const FontFamilies::Family& family = m_familyList[std::size_t(row)];
    QString reason;
    // The index picks the family's face within its file; files that are typed or browsed for open
    // at face 0.
    if (!SetFile(family.path, family.index, reason))
        m_summary->setText(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(family.path), reason));
}

void ImportFontDialog::accept()
{
    // A file name typed and confirmed with Return is read first.
    OnFileEdited();
    // Tested after the edit is read, since that may have rendered a new font. Without a result the
    // dialog stays open.
    if (!m_hasResult)
        return;
    QDialog::accept();
}
