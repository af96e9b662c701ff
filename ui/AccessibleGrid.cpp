/*
 * Describes self-drawn grid widgets to assistive technology as tables, and widgets marked with a
 * property as graphics. Qt asks Factory for an interface; for a GridCells widget it gets a
 * GridTable, which makes GridCell objects on demand, registers them with Qt and keeps their ids.
 * Cells store just their position: text, place, selection and focus are read from the widget at
 * the time of the query. Install has to run before Factory can be consulted. Changes are not
 * detected here, so the widget reports them through CellChanged and CurrentCellMoved.
 */
#include "ui/AccessibleGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

GridCells::~GridCells() = default;

bool GridCells::CellSelected(int row, int column) const
{
    // The point holds the column as x and the row as y, so row 2, column 5 is compared with
    // QPoint(5, 2). A current cell of (-1, -1) matches no cell of the grid.
    return CurrentCell() == QPoint(column, row);
}

namespace {

GridCells* CellsOf(QObject* object)
{
    // GridCells is no QObject, so qobject_cast cannot reach it; dynamic_cast crosses from the
    // widget's QObject side to its GridCells side. The result is null for a null object and for a
    // widget without a grid.
    return dynamic_cast<GridCells*>(object);
}

class GridTable;

// One cell of a grid: it has no widget of its own; it asks the grid.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The position is not checked here; GridTable::cellAt checks the range before it makes a cell.
    GridCell(QWidget* grid, int row, int column) : m_grid(grid), m_row(row), m_column(column) {}

    // The QPointer becomes null when the widget is destroyed, so a cell that outlives its grid
    // reports itself invalid instead of reaching into freed memory.
    bool isValid() const override { return m_grid && CellsOf(m_grid); }
    // With no QObject behind the cell, events about it have to be built from the interface itself,
    // as CellChanged and CurrentCellMoved do.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        // Name and value give the same text; a description, help or shortcut request gets an empty
        // string.
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return QString();
        return CellsOf(m_grid)->CellText(m_row, m_column);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = CellsOf(m_grid)->CellRect(m_row, m_column);
        // Accessibility works in screen coordinates, so the corner is mapped and the size kept: an
        // 8 x 8 cell at (10, 20) in a widget whose origin is at (100, 50) on the screen is
        // reported at (110, 70).
        return QRect(m_grid->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        GridCells* cells = CellsOf(m_grid);
        s.selectable = true;
        s.focusable = true;
        s.selected = cells->CellSelected(m_row, m_column);
        // Keyboard focus belongs to the whole widget, so a cell has it when the widget does and
        // the cell is the current one.
        s.focused = m_grid->hasFocus() && cells->CurrentCell() == QPoint(m_column, m_row);
        s.invisible = !m_grid->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the conversion to void*: with two base classes, the table cell
        // part lies at another address than the object's start.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return isValid() && CellsOf(m_grid)->CellSelected(m_row, m_column); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<QWidget> m_grid;
    int m_row;
    int m_column;
};

// The grid: a table of rows x columns cells, made as they are asked for and
// kept in Qt's cache until the grid goes.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTable(QWidget* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridTable() override
    {
        // The cells were registered with Qt, which owns them; clearing the hash alone would leave
        // them in its cache.
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        // Children are numbered row by row: with 16 columns, index 37 is row 2, column 5. A grid
        // without columns has been turned away above, before the division.
        return cellAt(index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches the cells made so far; the hash key is the child index, so it is the answer.
        for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The reverse of GridCell::rect: screen to widget pixels. The first cell in row order that
        // contains the point is taken, and a point outside the cells gives null.
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        for (int r = 0; r < rowCount(); ++r)
            for (int c = 0; c < columnCount(); ++c)
                if (Cells()->CellRect(r, c).contains(p))
                    return cellAt(r, c);
        return nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        const int index = row * columnCount() + column;
        auto it = m_cells.constFind(index);
        // A cell asked for again is the same registered object, so clients see one identity per
        // position.
        if (it != m_cells.constEnd())
            return QAccessible::accessibleInterface(it.value());
        auto* cell = new GridCell(widget(), row, column);
        // Registering hands the cell to Qt and gives back the id by which it is found again and
        // finally deleted.
        m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> out;
        for (int r = 0; r < rowCount(); ++r)
            for (int c = 0; c < columnCount(); ++c)
                if (Cells()->CellSelected(r, c))
                    out << cellAt(r, c);
        return out;
    }
    // Spoken numbers start at 1, so column 0 is described as "1".
    QString columnDescription(int column) const override { return QString::number(column + 1); }
    QString rowDescription(int row) const override { return QString::number(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    // Without a GridCells side the counts are 0, which keeps the loops and cellAt from using a
    // null grid.
    int columnCount() const override { return Cells() ? Cells()->GridColumns() : 0; }
    int rowCount() const override { return Cells() ? Cells()->GridRows() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Selection cannot be changed through this interface; false tells the client that the request
    // was not carried out.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    GridCells* Cells() const { return CellsOf(widget()); }

    // Child index to Qt id, for the cells made so far. It is mutable because the const lookups add
    // to it.
    mutable QHash<int, QAccessible::Id> m_cells;
};

// The property that marks a widget as a picture.
const char* const kPictureProperty = "veltrinAccessiblePicture";

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Tested before the picture mark, so a grid that also carries the mark stays a table.
    if (CellsOf(widget))
        return new GridTable(widget);
    if (widget->property(kPictureProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    // Null leaves the object to the other factories and to Qt's own interfaces.
    return nullptr;
}

}  // namespace

namespace accessible_grid {

void MarkAsPicture(QWidget* widget)
{
    widget->setProperty(kPictureProperty, true);
    Install();
}

void Install()
{
    // A static local is initialised once, so calls from many widget constructors add the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void CellChanged(QWidget* grid, int row, int column)
{
    // With no assistive client active, no interfaces are created for a mere change of content.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (!cells)
        return;
    if (QAccessibleInterface* cell = cells->cellAt(row, column)) {
        QAccessibleEvent event(cell, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void CurrentCellMoved(QWidget* grid)
{
    // A move in a grid without the keyboard focus is not announced, as the event would draw the
    // reader to a widget the user is not in.
    if (!QAccessible::isActive() || !grid->hasFocus())
        return;
    const QPoint current = dynamic_cast<GridCells*>(grid) ? dynamic_cast<GridCells*>(grid)->CurrentCell() : QPoint();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (!cells)
        return;
    // x is the column and y the row, hence the swapped order: QPoint(5, 2) asks for row 2, column
    // 5. For (-1, -1) cellAt returns null and no event is sent.
    if (QAccessibleInterface* cell = cells->cellAt(current.y(), current.x())) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace accessible_grid
