#pragma once
// The character editor: a modal dialog in which the user draws one glyph
// pixel by pixel, on a magnified grid, with the glyph at actual size beside
// it. It edits the glyph image it points at in place.

#include "CDialog.h"

class CImage;

class CQuenbyEdit : public CDialog {
    Q_OBJECT
public:
    explicit CQuenbyEdit(QWidget* parent = nullptr);

    // The glyph being edited; not owned. Set before DoModal.
    CImage* m_pImage = nullptr;
};
