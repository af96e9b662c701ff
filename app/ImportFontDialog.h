#pragma once
// The Import Font dialog: a font file (picked with a file dialog) or an
// installed family (a searchable list from fontconfig), the characters to
// take, the size and baseline of an outline font or the alignment of a
// bitmap font (the defaults of veltrin-data font), and a live preview of
// the sample text with the summary of what the import gives. Each change of
// a setting renders the font again at once. The settings are read from the
// controls in one place (CurrentSettings), so a new setting is one control
// and one line there.

#include "font/CharRange.h"
#include "font/FontFamilies.h"
#include "font/FontImport.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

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
    QLabel* PreviewLabel() const { return m_preview; }
    QLabel* SummaryLabel() const { return m_summary; }
    QListWidget* FamilyList() const { return m_families; }

    // The summary's words for a result: glyphs from the font, blanks and
    // the clipped characters by code.
    static QString Summary(const FontImport::Result& result);

protected:
    void accept() override;

private:
    void OnBrowse();
    void OnFileEdited();
    void OnFamilyChosen();
    void OnFilter(const QString& text);
    void UpdateKindControls();

    QString m_sample;
    QString m_path;
    std::unique_ptr<FontImport> m_import;
    std::vector<FontFamilies::Family> m_familyList;
    bool m_familiesLoaded = false;
    FontImport::Result m_result;
    CharRange m_range = CharRange::All();
    bool m_hasResult = false;

    QLineEdit* m_fileEdit = nullptr;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_families = nullptr;
    QLineEdit* m_chars = nullptr;
    QSpinBox* m_size = nullptr;
    QSpinBox* m_baseline = nullptr;
    QComboBox* m_align = nullptr;
    QLabel* m_kind = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_summary = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
