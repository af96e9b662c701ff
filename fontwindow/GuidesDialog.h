#pragma once
// Guide Rows: the row of each of the font window's guides, one spin box
// each, named by a label with a mnemonic.

#include "fontwindow/GlyphGuides.h"

#include <QDialog>

#include <array>

class QSpinBox;

class GuidesDialog : public QDialog {
    Q_OBJECT
public:
    explicit GuidesDialog(const GlyphGuides& guides, QWidget* parent = nullptr);

    GlyphGuides Guides() const;
    QSpinBox* RowBox(GlyphGuides::Guide guide) const { return m_boxes[std::size_t(guide)]; }

private:
    GlyphGuides m_guides;
    std::array<QSpinBox*, GlyphGuides::kCount> m_boxes{};
};
