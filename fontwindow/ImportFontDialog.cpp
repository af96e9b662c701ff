/*
 * Lets the user pick a font, set how it is turned into glyphs, and see the outcome before
 * accepting it. Browsing, typing a path, choosing a family and changing the face all end in
 * SetFile, which replaces the open font, adapts the controls to its kind and calls Render. Render
 * reads the controls through CurrentSettings, runs the import and keeps the result, the summary
 * and the preview in step; a changed setting goes straight to it. Whether a valid result is at
 * hand is kept in m_hasResult, which accept checks before closing.
 */
#include "fontwindow/ImportFontDialog.h"

#include "files/FileName.h"
#include "font/FontImportSummary.h"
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
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

// Each entry is a shown text and its patterns, parted by a bar, and a double bar ends the list.
// The patterns stand twice, once to be read and once to be matched, so a new extension has to be
// added in both places.
QString FontFilter()
{
    return ImportFontDialog::tr("Fonts (*.ttf;*.otf;*.ttc;*.otc;*.pfb;*.pfa;*.bdf;*.pcf;*.psf;*.psfu;*.gz)|"
                                "*.ttf;*.otf;*.ttc;*.otc;*.pfb;*.pfa;*.bdf;*.pcf;*.psf;*.psfu;*.gz|"
                                "All Files (*.*)|*.*||");
}

// The preview is drawn at twice the glyphs' size, as the grid's default.
constexpr int kPreviewScale = 2;

}  // namespace

ImportFontDialog::ImportFontDialog(const QString& sample, QWidget* parent)
    : QDialog(parent), m_sample(sample), m_import(std::make_unique<FontImport>())
{
    setWindowTitle(tr("Import Font"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildSourceGroup());
    layout->addWidget(BuildSettingsGroup());
    AddResultRows(layout);
    // Connected only after all rows are built: the connections need the controls to exist, and the
    // starting values set while building do not set off a Render.
    ConnectControls();
    UpdateKindControls();
    Render();
    // An empty filter hides nothing; this first call is the one that fills the family list.
    OnFilter(QString());
}

// The font: a file (typed or browsed for) or an installed family from the
// searchable list, and what kind of font it is.
QGroupBox* ImportFontDialog::BuildSourceGroup()
{
    auto* source = new QGroupBox(tr("Font"));
    auto* sourceLayout = new QVBoxLayout(source);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(tr("&File:")));
    m_fileEdit = new QLineEdit;
    m_fileEdit->setObjectName(QStringLiteral("file"));
    qobject_cast<QLabel*>(fileRow->itemAt(0)->widget())->setBuddy(m_fileEdit);
    fileRow->addWidget(m_fileEdit, 1);
    m_browse = new QPushButton(tr("&Browse..."));
    // Push buttons in a dialog are auto-default unless told otherwise, and Return in a field could
    // then press Browse.
    m_browse->setAutoDefault(false);
    fileRow->addWidget(m_browse);
    sourceLayout->addLayout(fileRow);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(tr("Installed fa&mily:"));
    m_filter = new QLineEdit;
    m_filter->setPlaceholderText(tr("Search"));
    m_filter->setClearButtonEnabled(true);
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    sourceLayout->addLayout(filterRow);
    m_families = new QListWidget;
    m_families->setMinimumHeight(110);
    sourceLayout->addWidget(m_families);
    m_kind = new QLabel;
    m_kind->setTextFormat(Qt::PlainText);
    sourceLayout->addWidget(m_kind);
    return source;
}

// The settings of every kind: the characters, the face of a collection,
// then those of outline fonts and the placement.
QGroupBox* ImportFontDialog::BuildSettingsGroup()
{
    auto* settings = new QGroupBox(tr("Settings"));
    m_form = new QFormLayout(settings);
    QFormLayout* form = m_form;
    m_chars = new QLineEdit(QStringLiteral("0-255"));
    m_chars->setToolTip(tr("Codes and ranges such as 32-126,160-255; "
                           "0x2500-0x251F=>0 puts other characters into the slots from 0 on"));
    form->addRow(tr("&Characters:"), m_chars);
    m_faceBox = new QSpinBox;
    // Stays at face 0 and hidden until UpdateKindControls finds a font with more than one face.
    m_faceBox->setRange(0, 0);
    form->addRow(tr("Fac&e:"), m_faceBox);
    form->setRowVisible(m_faceBox, false);
    AddOutlineRows(*form);
    AddPlacementRows(*form);
    return settings;
}

// For outline fonts: the fit, size, width, baseline, threshold, hinting and
// emboldening.
void ImportFontDialog::AddOutlineRows(QFormLayout& form)
{
    m_fit = new QComboBox;
    // The order counts: CurrentSettings takes index 1 for Height and anything else for Cell.
    m_fit->addItem(tr("Cell (the ink fits 16x32)"));
    m_fit->addItem(tr("Height (ascender and descender fill 32 rows)"));
    form.addRow(tr("Fi&t:"), m_fit);
    m_size = new AutomaticSpinBox;
    // A spin box shows its special text in place of its minimum, so 0 reads as "Automatic" here
    // and CurrentSettings passes on a size only above 0.
    m_size->setRange(0, FontImport::kMaxSize);
    m_size->setSpecialValueText(tr("Automatic"));
    form.addRow(tr("&Size (pixels per em):"), m_size);
    m_width = new AutomaticSpinBox;
    m_width->setRange(0, FontImport::kMaxSize);
    m_width->setSpecialValueText(tr("As the size"));
    form.addRow(tr("&Width (pixels per em):"), m_width);
    m_baseline = new AutomaticSpinBox;
    // Row 0 is a real baseline, so "Automatic" needs a value below it. The box starts at 0 by
    // itself, which is why -1 is also set explicitly.
    m_baseline->setRange(-1, GlyphPlacement::kHeight - 1);
    m_baseline->setValue(-1);  // Automatic
    m_baseline->setSpecialValueText(tr("Automatic"));
    form.addRow(tr("Base&line row:"), m_baseline);
    m_threshold = new QSpinBox;
    // As with the baseline, 0 is a usable threshold and -1 stands for none.
    m_threshold->setRange(-1, 255);
    m_threshold->setValue(-1);  // monochrome rendering
    m_threshold->setSpecialValueText(tr("None (monochrome)"));
    form.addRow(tr("Th&reshold:"), m_threshold);
    m_hinting = new QComboBox;
    // These three follow the order of kHinting in CurrentSettings, which is indexed by the chosen
    // entry.
    m_hinting->addItem(tr("Full"));
    m_hinting->addItem(tr("Light"));
    m_hinting->addItem(tr("None"));
    form.addRow(tr("&Hinting:"), m_hinting);
    m_bold = new QSpinBox;
    m_bold->setRange(0, FontImport::kMaxBold);
    m_bold->setSuffix(QStringLiteral(" px"));
    form.addRow(tr("Bol&d:"), m_bold);
}

// Where the glyphs go: the alignment of bitmap fonts and the offset of
// every kind.
void ImportFontDialog::AddPlacementRows(QFormLayout& form)
{
    m_align = new QComboBox;
    // Index 1 is read as TopLeft in CurrentSettings, so the two entries cannot be swapped here
    // alone.
    m_align->addItem(tr("Centre"));
    m_align->addItem(tr("Top left"));
    form.addRow(tr("&Alignment:"), m_align);
    auto* offsetRow = new QHBoxLayout;
    m_offsetX = new QSpinBox;
    // One less than the cell's width either way: a shift by the whole width would push a glyph as
    // wide as the cell completely out of it. The vertical offset is limited likewise by the
    // height.
    m_offsetX->setRange(-(GlyphPlacement::kWidth - 1), GlyphPlacement::kWidth - 1);
    m_offsetX->setPrefix(QStringLiteral("X "));
    m_offsetY = new QSpinBox;
    m_offsetY->setRange(-(GlyphPlacement::kHeight - 1), GlyphPlacement::kHeight - 1);
    m_offsetY->setPrefix(QStringLiteral("Y "));
    offsetRow->addWidget(m_offsetX);
    offsetRow->addWidget(m_offsetY);
    offsetRow->addStretch(1);
    // Each box says what it holds: the row's label names them together.
    m_offsetX->setAccessibleName(tr("Offset right"));
    m_offsetY->setAccessibleName(tr("Offset down"));
    form.addRow(tr("&Offset (right, down):"), offsetRow);
    // A form row that holds a layout gets no buddy by itself, so the label's mnemonic is tied to
    // the X box by hand.
    qobject_cast<QLabel*>(form.labelForField(offsetRow))->setBuddy(m_offsetX);
}

// Below the settings: the preview of the sample text, the summary, and OK
// and Cancel.
void ImportFontDialog::AddResultRows(QVBoxLayout* layout)
{
    m_preview = new QLabel;
    // The glyphs are 32 rows high, so at scale 2 this is 64 pixels and a margin of 8, 72 in all.
    m_preview->setMinimumHeight(32 * kPreviewScale + 8);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The preview scrolls sideways instead of widening the dialog when it
    // appears: the dialog keeps the width it opened with.
    auto* previewArea = new QScrollArea;
    previewArea->setWidget(m_preview);
    previewArea->setWidgetResizable(true);
    previewArea->setFrameShape(QFrame::NoFrame);
    previewArea->setFocusPolicy(Qt::NoFocus);
    previewArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar's height is added from the start; otherwise the bar would take its room from
    // the glyphs once a long sample needs it.
    previewArea->setFixedHeight(m_preview->minimumHeight() + previewArea->horizontalScrollBar()->sizeHint().height());
    // Ignored makes the layout disregard the preview's own width, however long the sample is.
    previewArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(previewArea);
    m_summary = new QLabel;
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(m_buttons);
}

// Every control's change renders the import again (or reads another font).
void ImportFontDialog::ConnectControls()
{
    // QDialog::accept is virtual, so OK arrives in this class's accept, which can still refuse to
    // close.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, &ImportFontDialog::OnBrowse);
    // Waits for the end of the editing rather than each keystroke, as every half-typed path would
    // otherwise be tried as a font file.
    connect(m_fileEdit, &QLineEdit::editingFinished, this, &ImportFontDialog::OnFileEdited);
    connect(m_filter, &QLineEdit::textChanged, this, &ImportFontDialog::OnFilter);
    connect(m_families, &QListWidget::itemSelectionChanged, this, &ImportFontDialog::OnFamilyChosen);
    connect(m_chars, &QLineEdit::textChanged, this, &ImportFontDialog::Render);
    connect(m_size, &QSpinBox::valueChanged, this, [this] {
        // The fit matters only while the size is automatic (0), so it is greyed as soon as a size
        // is given. The test of m_size keeps it grey for fonts that are not outlines.
        m_fit->setEnabled(m_size->isEnabled() && m_size->value() == 0);
        Render();
    });
    connect(m_baseline, &QSpinBox::valueChanged, this, &ImportFontDialog::Render);
    connect(m_align, &QComboBox::currentIndexChanged, this, &ImportFontDialog::Render);
    connect(m_fit, &QComboBox::currentIndexChanged, this, &ImportFontDialog::Render);
    connect(m_width, &QSpinBox::valueChanged, this, &ImportFontDialog::Render);
    connect(m_threshold, &QSpinBox::valueChanged, this, &ImportFontDialog::Render);
    connect(m_hinting, &QComboBox::currentIndexChanged, this, &ImportFontDialog::Render);
    connect(m_bold, &QSpinBox::valueChanged, this, &ImportFontDialog::Render);
    connect(m_offsetX, &QSpinBox::valueChanged, this, &ImportFontDialog::Render);
    connect(m_offsetY, &QSpinBox::valueChanged, this, &ImportFontDialog::Render);
    connect(m_faceBox, &QSpinBox::valueChanged, this, &ImportFontDialog::OnFaceChosen);
}

ImportFontDialog::~ImportFontDialog()
{
    // The controls are destroyed after this object; what they signal on
    // the way (a line edit losing the focus finishes its editing) must not
    // reach it.
    for (QObject* control : findChildren<QObject*>())
        control->disconnect(this);
}

// Opens a face of a font file and makes it the current font. On failure it returns false with the
// reason, and the former font, path, face and controls stay as they were, because the file is
// opened in a separate FontImport that takes over only once it succeeded.
bool ImportFontDialog::SetFile(const QString& path, int face, QString& reason)
{
    auto import = std::make_unique<FontImport>();
    if (!import->Open(path, face, reason))
        return false;
    m_import = std::move(import);
    m_path = path;
    m_face = face;
    {
        // Without the block a narrower range could choose a face by itself: with the box at 3, a
        // font of three faces opened at face 0 limits it to 2, and that change would reach
        // OnFaceChosen and load face 2.
        const QSignalBlocker block(m_faceBox);
        m_faceBox->setRange(0, std::max(0, m_import->FaceCount() - 1));
        m_faceBox->setValue(face);
    }
    {
        const QSignalBlocker block(m_fileEdit);
        m_fileEdit->setText(QDir::toNativeSeparators(path));
    }
    // Comes before Render, since CurrentSettings goes by which controls are enabled and would
    // otherwise apply the former font's kind.
    UpdateKindControls();
    Render();
    return true;
}

// Enables the settings that apply to the current font's kind. This is more than looks:
// CurrentSettings reads the enabled state of the alignment and size boxes to decide which settings
// to pass on.
void ImportFontDialog::UpdateKindControls()
{
    const FontImport::Kind kind = m_import->FontKind();
    const bool outline = kind == FontImport::Kind::Outline;
    const bool bitmap = kind == FontImport::Kind::Bitmap || kind == FontImport::Kind::Console;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_size, m_width, m_baseline, m_threshold, m_hinting, m_bold})
        control->setEnabled(outline);
    m_fit->setEnabled(outline && m_size->value() == 0);  // a size given is used as it is
    m_align->setEnabled(bitmap);
    m_form->setRowVisible(m_faceBox, m_import->FaceCount() > 1);
    m_kind->setText(kind == FontImport::Kind::None ? tr("No font chosen.") : m_import->Description());
}

// Collects the controls into settings for FontImport. Only the characters can make it fail, with
// nullopt and a reason; the other controls are held to their ranges by the boxes themselves.
std::optional<FontImport::Settings> ImportFontDialog::CurrentSettings(QString& reason) const
{
    FontImport::Settings settings;
    const std::optional<CharRange> chars = CharRange::Parse(m_chars->text().trimmed(), reason);
    if (!chars)
        return std::nullopt;
    if (chars->IsEmpty()) {
        reason = tr("the range is empty");
        return std::nullopt;
    }
    settings.chars = *chars;
    // A setting that does not concern the font's kind keeps its default, as
    // veltrin-data font refuses it there.
    if (m_align->isEnabled())
        settings.align = m_align->currentIndex() == 1 ? GlyphPlacement::Align::TopLeft : GlyphPlacement::Align::Centre;
    // The size box stands for the whole outline group, which UpdateKindControls enables and
    // disables together.
    if (m_size->isEnabled()) {
        // Either a size or a fit is passed on, not both: 20 in the box sets the size to 20 and
        // leaves the fit at its default, while 0 leaves the size unset and takes the chosen fit.
        if (m_size->value() > 0)
            settings.size = m_size->value();
        else
            settings.fit = m_fit->currentIndex() == 1 ? FontImport::Fit::Height : FontImport::Fit::Cell;
        if (m_width->value() > 0)
            settings.width = m_width->value();
        if (m_baseline->value() >= 0)
            settings.baseline = m_baseline->value();
        if (m_threshold->value() >= 0)
            settings.threshold = m_threshold->value();
        static constexpr FontImport::Hinting kHinting[] = {FontImport::Hinting::Full, FontImport::Hinting::Light,
                                                           FontImport::Hinting::None};
        // A combo box without a selection has index -1, which the clamp turns into 0, Full.
        settings.hinting = kHinting[std::clamp(m_hinting->currentIndex(), 0, 2)];
        settings.bold = m_bold->value();
    }
    settings.offset = QPoint(m_offsetX->value(), m_offsetY->value());
    return settings;
}

// Runs the import with the present settings and shows what came of it. It starts by withdrawing
// the former result, so each early return leaves OK greyed, the preview empty and the cause in the
// summary.
void ImportFontDialog::Render()
{
    m_hasResult = false;
    QPushButton* ok = m_buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    m_preview->clear();
    if (m_import->FontKind() == FontImport::Kind::None) {
        m_summary->setText(tr("Choose a font file or an installed family."));
        return;
    }
    QString reason;
    const std::optional<FontImport::Settings> settings = CurrentSettings(reason);
    if (!settings) {
        m_summary->setText(tr("Characters: %1").arg(reason));
        return;
    }
    FontImport::Result result;
    if (!m_import->Render(*settings, result, reason)) {
        m_summary->setText(reason);
        return;
    }
    // Taken over only after a successful import, together with the characters it was made for, so
    // that m_result and m_range belong to each other.
    m_result = std::move(result);
    m_range = settings->chars;
    // Up from "Automatic" starts from what the automatic choice came to.
    if (m_size) {
        m_size->SetAutomaticValue(m_result.size);
        m_width->SetAutomaticValue(m_result.width);
        m_baseline->SetAutomaticValue(m_result.baseline);
    }
    m_hasResult = true;
    ok->setEnabled(true);
    m_summary->setText(FontImportSummary::Text(*m_import, m_result));
    // The sample set in the imported glyphs (blank for characters outside
    // the range).
    std::vector<GlyphRows> glyphs(CharRange::kCharacters, GlyphRows{});
    // The result holds only the imported blocks, packed one after another, and each block is a
    // pair of neighbouring characters. If the second entry of blocks (i = 1) is 40, glyphs 2 and 3
    // of the result go to characters 80 and 81.
    for (std::size_t i = 0; i < m_result.blocks.size(); ++i) {
        const int k = m_result.blocks[i];
        glyphs[std::size_t(2 * k)] = m_result.glyphs[2 * i];
        glyphs[std::size_t(2 * k + 1)] = m_result.glyphs[2 * i + 1];
    }
    // A null picture has nothing to show, and the preview stays as cleared above.
    const QImage picture = TextPreview::Render(glyphs, m_sample, kPreviewScale);
    if (!picture.isNull())
        m_preview->setPixmap(QPixmap::fromImage(picture));
}

void ImportFontDialog::OnBrowse()
{
    FileDialogParams params;
    params.open = true;
    params.initialName = m_path;
    params.filter = FontFilter();
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    // No path means the dialog was cancelled, and the current font stays.
    if (!path)
        return;
    QString reason;
    if (!SetFile(*path, 0, reason))
        AskUser::Current().MessageBox(this, tr("File not found or invalid format"), QStringLiteral("Veltrin"),
                                      AskUser::Icon::Exclamation,
                                      QStringLiteral("%1: %2").arg(FileName::Shown(QDir::toNativeSeparators(*path)),
                                                                   reason));
}

// Loads another face of the same file. If that fails, the box goes back to the face still loaded,
// so that it does not show one that could not be read.
void ImportFontDialog::OnFaceChosen(int face)
{
    if (m_path.isEmpty() || face == m_face)
        return;
    QString reason;
    if (!SetFile(m_path, face, reason)) {
        const QSignalBlocker block(m_faceBox);
        m_faceBox->setValue(m_face);
        m_summary->setText(QStringLiteral("%1: %2").arg(FileName::Shown(QDir::toNativeSeparators(m_path)), reason));
    }
}

void ImportFontDialog::OnFileEdited()
{
    // Brought to forward slashes before the comparison, as SetFile shows the path with the
    // platform's separators.
    const QString path = QDir::fromNativeSeparators(m_fileEdit->text().trimmed());
    // The editing also finishes when the field is merely left. Reading an unchanged path again
    // would throw the user back to face 0.
    if (path.isEmpty() || path == m_path)
        return;
    QString reason;
    if (!SetFile(path, 0, reason))
        m_summary->setText(QStringLiteral("%1: %2").arg(FileName::Shown(QDir::toNativeSeparators(path)), reason));
}

// Shows the families whose name contains the text, in either case. The installed fonts are listed
// once, at the first call, and later calls reuse that list.
void ImportFontDialog::OnFilter(const QString& text)
{
    if (!m_familiesLoaded) {
        m_familyList = FontFamilies::List();
        m_familiesLoaded = true;
        for (const FontFamilies::Family& family : m_familyList)
            m_families->addItem(family.name);
    }
    // Items are hidden and not removed, so a row of the list widget remains the index of the same
    // family in m_familyList, which OnFamilyChosen relies on.
    for (int i = 0; i < m_families->count(); ++i)
        m_families->item(i)->setHidden(!text.isEmpty()
                                       && !m_families->item(i)->text().contains(text, Qt::CaseInsensitive));
}

void ImportFontDialog::OnFamilyChosen()
{
    const int row = m_families->currentRow();
    // The current row can outlast the selection, so a cleared selection is tested separately and
    // does not load a font.
    if (row < 0 || std::size_t(row) >= m_familyList.size() || m_families->selectedItems().isEmpty())
        return;
    const FontFamilies::Family& family = m_familyList[std::size_t(row)];
    QString reason;
    // The family brings its own face index, because one collection file can hold several families.
    if (!SetFile(family.path, family.index, reason))
        m_summary->setText(
            QStringLiteral("%1: %2").arg(FileName::Shown(QDir::toNativeSeparators(family.path)), reason));
}

void ImportFontDialog::accept()
{
    // A file name typed and confirmed with Return is read first.
    OnFileEdited();
    // The name just read may open as a font and still give no import, for instance with an invalid
    // character range. The dialog then stays open with the reason in the summary.
    if (!m_hasResult)
        return;
    QDialog::accept();
}
