#pragma once
// Placing the character editor's controls. The controls are placed in dialog
// units, while the grid and the actual-size view sit at fixed client pixels
// near the top-left corner. With a small dialog font the template's
// positions would put the buttons and the label over the painted area, and
// the client area would be too low for the 32 rows of the grid.
//
// The rule: the dialog font's base units are used as they are when, with
// them, no control intersects the area where a point hits a glyph pixel
// (which holds the grid: x 5..105, y 5..201) or the actual-size view, and
// the client area contains both. Otherwise both base units are enlarged
// together, in steps of an eighth of their size, to the first size for
// which that holds. Every control has a positive position in the template,
// so larger units only move controls further right and down, away from the
// painted area: some size always works, and the one found is the smallest
// of that form. Nothing is shifted on its own, so the template's
// arrangement is kept.

#include "res/DialogTemplates.h"
#include "ui/DialogUnits.h"

namespace editor_layout {

// True when, with these units, the client area contains the painted and hit
// areas and no control intersects them (control rectangles and client size
// as CDialog places them).
bool StaysClear(const DialogTemplate& dialog, const DialogUnits& units);
// The units to place the editor's controls with, given those of its font.
DialogUnits EditorUnits(const DialogTemplate& dialog, const DialogUnits& fontUnits);

}  // namespace editor_layout
