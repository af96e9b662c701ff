#include "editor/EditorLayout.h"

#include "editor/HitTest.h"
#include "ui/CDialog.h"

#include <algorithm>

using namespace editor_geometry;

namespace editor_layout {

bool StaysClear(const DialogTemplate& dialog, const DialogUnits& units)
{
    const QRect client(QPoint(0, 0), CDialog::ClientSize(dialog, units));
    if (!client.contains(kHitArea) || !client.contains(kViewArea))
        return false;
    for (const ControlTemplate& c : dialog.controls) {
        const QRect r = CDialog::ControlRect(c, units);
        if (r.intersects(kHitArea) || r.intersects(kViewArea))
            return false;
    }
    return true;
}

DialogUnits EditorUnits(const DialogTemplate& dialog, const DialogUnits& fontUnits)
{
    // Eighths of the font's units: 8/8 (as they are), 9/8, 10/8, ... Past
    // a hundredfold the template cannot be placed clear at any size (it has
    // a control at the origin); the font's units are kept then.
    for (int eighths = 8; eighths <= 800; ++eighths) {
        const DialogUnits units(std::max(1, MulDiv(fontUnits.BaseX(), eighths, 8)),
                                std::max(1, MulDiv(fontUnits.BaseY(), eighths, 8)));
        if (StaysClear(dialog, units))
            return units;
    }
    return fontUnits;
}

}  // namespace editor_layout
