#pragma once

#include <QString>
#include <QStringList>
#include <QTreeView>
#include <array>
#include <functional>
#include <vector>

class ListBoxModel;

// A list of text rows in named columns under a header, with at most one selected row. Rows are
// added as a whole table in one call and sorted by one column at a time; a column of width 0 is
// hidden but its cells are kept and read like any other. Rows and columns count from 0.
class ListBox : public QTreeView {
    Q_OBJECT
  public:
    explicit ListBox(const QStringList &headings, QWidget *parent = nullptr);

    int RowCount() const;
    int ColumnCount() const;
    QString HeadingAt(int column) const;
    QString CellTextAt(int row, int column) const;

    // The selected row, or -1; and how many rows are selected (0 or 1).
    int SelectedRowIndex() const;
    int SelectedRowCount() const;
    void SetSelectedRowIndex(int row);

    void RemoveAllRows();
    // Appends every row of the table, in its order: cell c of a row goes into column c.
    template <std::size_t N> void AddRows(const std::vector<std::array<QString, N>> &table);

    // The column that Sort orders by.
    int SortingColumn() const { return sortingColumn_; }
    void SetSortingColumn(int column) { sortingColumn_ = column; }
    // The heading shown as pressed (with the sort arrow), or -1 for none.
    int HeadingIndex() const { return headingIndex_; }
    void SetHeadingIndex(int column);
    // Each column keeps its own direction; every column starts ascending.
    Qt::SortOrder ColumnSortDirection(int column) const;

    // Asked for each pair of rows while the list sorts by `column`. Returns true when it decided
    // and set `result` (-1, 0 or 1 for ascending order), false to leave the pair to the text order.
    // Rows are indexes as the list stood when the sort began.
    using RowComparison = std::function<bool(int row1, int row2, int column, int &result)>;
    void SetRowComparison(RowComparison comparison) { comparison_ = std::move(comparison); }

    // Orders the rows by the sorting column in that column's direction; rows that compare equal
    // keep their order. A selected row stays selected wherever it goes.
    void Sort();
    // What a press on a heading does: a second press on the sorting column turns its direction
    // round; then the list sorts by that column and marks its heading.
    void PressHeading(int column);

    // The column at a horizontal position of the rows' area (as a mouse event gives it), or -1.
    int ColumnFromX(int x) const;

    // The texts' own order: letter case ignored, then letter case as a tie-break.
    static int CompareTexts(const QString &a, const QString &b);

  signals:
    void SelectionChanged();
    // A double press on the rows' area, at this position in it.
    void DoublePressed(QPoint position);
    // A press on a column's heading; the list leaves what follows to PressHeading.
    void HeadingPressed(int column);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void updateGeometries() override;

  private:
    void AppendCells(std::vector<QString> &&cells);
    // Each heading is drawn in the header's font where it fits its column beside the sort arrow,
    // else at the largest smaller size at which it does, as desktop fonts differ in width.
    void FitHeadings();

    ListBoxModel *model_;
    RowComparison comparison_;
    int sortingColumn_ = 0;
    int headingIndex_ = -1;
    std::vector<Qt::SortOrder> directions_;
};

template <std::size_t N> void ListBox::AddRows(const std::vector<std::array<QString, N>> &table) {
    const std::size_t columns = std::size_t(ColumnCount());
    std::vector<QString> cells;
    cells.reserve(table.size() * columns);
    for (const auto &row : table) {
        for (std::size_t column = 0; column < columns; ++column)
            cells.push_back(column < N ? row[column] : QString());
    }
    AppendCells(std::move(cells));
}
