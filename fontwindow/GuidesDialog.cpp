/*
 * Edits a copy of the guide rows in spin boxes, filled from the guides passed in, and builds the
 * edited set when Guides() is asked for it. The boxes are indexed by the guide's enum value, which
 * ties labels, boxes and rows together. Nothing is written back to the caller's object, so
 * cancelling needs no undo.
 */
#include "fontwindow/GuidesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

GuidesDialog::GuidesDialog(const GlyphGuides& guides, QWidget* parent) : QDialog(parent), m_guides(guides)
{
    setWindowTitle(tr("Guide Rows"));
    setObjectName(QStringLiteral("guidesDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(tr("Rows count from 0 at the top to 31 at the bottom."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    // In the order of GlyphGuides::Guide, as the loop takes label i for guide i; a guide moved
    // within the enum has to move here too.
    const QString labels[] = {tr("&Baseline (the row glyphs stand on):"), tr("&x-height (the top row of a small x):"),
                              tr("&Cap-height (the top row of a capital):"),
                              tr("&Descender (the lowest row of descenders):")};
    for (int i = 0; i < GlyphGuides::kCount; ++i) {
        const auto guide = GlyphGuides::Guide(i);
        auto* box = new QSpinBox;
        box->setRange(0, GlyphGuides::kRows - 1);
        box->setValue(guides.Row(guide));
        box->setAccessibleName(GlyphGuides::Name(guide));
        m_boxes[std::size_t(i)] = box;
        auto* label = new QLabel(labels[i]);
        label->setBuddy(box);
        form->addRow(label, box);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

GlyphGuides GuidesDialog::Guides() const
{
    GlyphGuides guides = m_guides;
    for (int i = 0; i < GlyphGuides::kCount; ++i)
        guides.SetRow(GlyphGuides::Guide(i), m_boxes[std::size_t(i)]->value());
    return guides;
}
