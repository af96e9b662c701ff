#pragma once
// What a screen reader is told about the widgets that draw their content
// themselves: a grid of cells (the character editor's pixels, the font
// window's characters and its large glyph) is an accessible table whose
// cells say what they hold, and a widget marked as a picture (the preview,
// CStatic) is a graphic. A widget with a grid implements GridCells; Install,
// called by such a widget's constructor, puts the interfaces in Qt's
// accessibility factory (once for the application).

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

class GridCells {
public:
    virtual ~GridCells();
    virtual int GridRows() const = 0;
    virtual int GridColumns() const = 0;
    // What the cell holds, as it is to be spoken ("row 3, column 5, set").
    virtual QString CellText(int row, int column) const = 0;
    // Where the cell is drawn, in the widget's own pixels.
    virtual QRect CellRect(int row, int column) const = 0;
    // The current cell (row, column as y, x), or (-1, -1).
    virtual QPoint CurrentCell() const = 0;
    // Whether the cell is selected (the default: the current one).
    virtual bool CellSelected(int row, int column) const;
};

namespace accessible_grid {

// Puts the grid and picture interfaces in Qt's accessibility factory.
void Install();
// Makes widget a graphic to a screen reader (and installs the factory).
void MarkAsPicture(QWidget* widget);
// Tells a screen reader that a cell of the grid widget now holds something
// else, or that the current cell moved (it then has the focus).
void CellChanged(QWidget* grid, int row, int column);
void CurrentCellMoved(QWidget* grid);

}  // namespace accessible_grid
