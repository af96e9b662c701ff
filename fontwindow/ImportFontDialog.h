#pragma once
// The Import Font dialog: a font file (picked with a file dialog) or an
// installed family (a searchable list from fontconfig), the characters to
// take (remaps too), the face of a collection, for outline fonts the fit,
// size, width, baseline, threshold, hinting and emboldening, for bitmap
// fonts the alignment, and the offset of the placed glyphs: every option of
// veltrin-data font, with its defaults. A live preview of the sample text
// and the summary of what the import gives (in veltrin-data font's words)
// follow every change of a setting. The settings are read from the
// controls in one place (CurrentSettings), so a new setting is one control
// and one line there.

#include "fontwindow/AutomaticSpinBox.h"
#include "font/CharRange.h"
#include "font/FontFamilies.h"
#include "font/FontImport.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;

class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

class ImportFontDialog : public QDialog {
    Q_OBJECT
public:
    ImportFontDialog(const QString& sample, QWidget* parent = nullptr);
    ~ImportFontDialog() override;

    // Reads the font file (face of a collection) and renders it. False, with
    // the reason, when it is no font that can be read; the dialog then
    // keeps the font it had.
    bool SetFile(const QString& path, int face, QString& reason);
    const QString& FilePath() const { return m_path; }
    int Face() const { return m_face; }

    // The settings the controls give; nothing, with the reason, when a
    // control holds something that cannot be used (a malformed range).
    std::optional<FontImport::Settings> CurrentSettings(QString& reason) const;
    // Renders the font with the present settings, then the preview and the
    // summary.
    void Render();

    bool HasResult() const { return m_hasResult; }
    const FontImport::Result& Result() const { return m_result; }
    CharRange Range() const { return m_range; }

    QLineEdit* FileEdit() const { return m_fileEdit; }
    QLineEdit* CharsEdit() const { return m_chars; }
    QSpinBox* SizeBox() const { return m_size; }
    QSpinBox* BaselineBox() const { return m_baseline; }
    QComboBox* AlignBox() const { return m_align; }
    QComboBox* FitBox() const { return m_fit; }
    QSpinBox* WidthBox() const { return m_width; }
    QSpinBox* ThresholdBox() const { return m_threshold; }
    QComboBox* HintingBox() const { return m_hinting; }
    QSpinBox* BoldBox() const { return m_bold; }
    QSpinBox* OffsetXBox() const { return m_offsetX; }
    QSpinBox* OffsetYBox() const { return m_offsetY; }
    // Shown only when the file holds more than one face.
    QSpinBox* FaceBox() const { return m_faceBox; }
    QLabel* PreviewLabel() const { return m_preview; }
    QLabel* SummaryLabel() const { return m_summary; }
    QListWidget* FamilyList() const { return m_families; }

protected:
    void accept() override;

private:
    // The dialog's parts, built in order by the constructor.
    QGroupBox* BuildSourceGroup();
    QGroupBox* BuildSettingsGroup();
    void AddOutlineRows(QFormLayout& form);
    void AddPlacementRows(QFormLayout& form);
    void AddResultRows(QVBoxLayout* layout);
    void ConnectControls();

    void OnBrowse();
    void OnFileEdited();
    void OnFamilyChosen();
    void OnFilter(const QString& text);
    void OnFaceChosen(int face);
    void UpdateKindControls();

    QString m_sample;
    QString m_path;
    int m_face = 0;
    std::unique_ptr<FontImport> m_import;
    std::vector<FontFamilies::Family> m_familyList;
    bool m_familiesLoaded = false;
    FontImport::Result m_result;
    CharRange m_range = CharRange::All();
    bool m_hasResult = false;

    QLineEdit* m_fileEdit = nullptr;
    QPushButton* m_browse = nullptr;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_families = nullptr;
    QLineEdit* m_chars = nullptr;
    AutomaticSpinBox* m_size = nullptr;
    AutomaticSpinBox* m_baseline = nullptr;
    QComboBox* m_align = nullptr;
    QComboBox* m_fit = nullptr;
    AutomaticSpinBox* m_width = nullptr;
    QSpinBox* m_threshold = nullptr;
    QComboBox* m_hinting = nullptr;
    QSpinBox* m_bold = nullptr;
    QSpinBox* m_offsetX = nullptr;
    QSpinBox* m_offsetY = nullptr;
    QSpinBox* m_faceBox = nullptr;
    QFormLayout* m_form = nullptr;
    QLabel* m_kind = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_summary = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
