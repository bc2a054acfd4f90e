/*
 * A single-selection flat list view over a table of texts, with sorting by heading and headings
 * shrunk to fit their columns. ListBoxModel keeps all cells in one row-major vector, so cell (r,
 * c) sits at r × columns + c; a list with no headings still has one column. Sorting runs
 * PressHeading, then SetHeadingIndex for the arrow, then Sort, which orders row numbers and hands
 * that order to Reorder. Each column remembers its own direction in directions_. FitHeadings runs
 * on resizes, arrow changes and layout, and stores only fonts that differ from the header's.
 */
#include "ListBox.h"

#include "Controls.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>
#include <numeric>
#include <optional>

// The rows of a list box: one flat table of texts, row after row.
class ListBoxModel : public QAbstractTableModel {
  public:
    ListBoxModel(const QStringList &headings, QObject *parent)
        : QAbstractTableModel(parent), headings_(headings), columns_(std::max<int>(1, int(headings.size()))) {
    }

    int rowCount(const QModelIndex &parent = {}) const override {
        // Rows are whole groups of columns: 6 cells over 3 columns make 2 rows. No row has
        // children.
        return parent.isValid() ? 0 : int(cells_.size() / std::size_t(columns_));
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns_; }

    QVariant data(const QModelIndex &index, int role) const override {
        // Only display text is given; every other role falls back to the view's defaults.
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return Cell(index.row(), index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= headings_.size())
            return {};
        if (role == Qt::DisplayRole)
            return headings_[section];
        // A font is given only for the headings FitHeadings shrank; the rest use the header's
        // font.
        if (role == Qt::FontRole && headingFonts_.contains(section))
            return headingFonts_.value(section);
        return {};
    }

    // The font a heading is drawn in instead of the header's own; none to draw it in that.
    void SetHeadingFont(int section, const std::optional<QFont> &font) {
        const std::optional<QFont> before = headingFonts_.contains(section)
                                                ? std::optional<QFont>(headingFonts_.value(section))
                                                : std::nullopt;
        // An unchanged font raises no headerDataChanged, so refitting to the same result causes no
        // header update.
        if (before == font)
            return;
        if (font)
            headingFonts_.insert(section, *font);
        else
            headingFonts_.remove(section);
        emit headerDataChanged(Qt::Horizontal, section, section);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        // Rows can be selected but not edited.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                               : Qt::NoItemFlags;
    }

    const QString &Cell(int row, int column) const { return cells_[std::size_t(row) * columns_ + column]; }
    QString Heading(int column) const { return headings_.value(column); }

    void Clear() {
        beginResetModel();
        cells_.clear();
        endResetModel();
    }

    void Append(std::vector<QString> &&cells) {
        // Counted in whole rows; fewer cells than one row add nothing.
        const int added = int(cells.size() / std::size_t(columns_));
        if (added == 0)
            return;
        if (cells_.empty()) {
            // A whole new table: the cheapest change for a view to take in.
            beginResetModel();
            cells_ = std::move(cells);
            endResetModel();
            return;
        }
        const int first = rowCount();
        // New rows go at the end, announced as one insert starting at the old row count.
        beginInsertRows({}, first, first + added - 1);
        cells_.insert(cells_.end(), std::make_move_iterator(cells.begin()),
                      std::make_move_iterator(cells.end()));
        endInsertRows();
    }

    // Puts the rows in a new order: order[n] is the row that becomes row n. Selection and current
    // row move with their rows.
    void Reorder(const std::vector<int> &order) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<QString> sorted;
        sorted.reserve(cells_.size());
        // The inverse of order, used to move persistent indexes: with order {2, 0, 1}, old row 2
        // becomes 0, old row 0 becomes 1 and old row 1 becomes 2.
        std::vector<int> newRowOf(order.size());
        for (std::size_t n = 0; n < order.size(); ++n) {
            newRowOf[std::size_t(order[n])] = int(n);
            const std::size_t from = std::size_t(order[n]) * columns_;
            for (int column = 0; column < columns_; ++column)
                sorted.push_back(std::move(cells_[from + column]));
        }
        // The cells are moved, not copied, out of the old vector, which is then replaced whole.
        cells_ = std::move(sorted);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &index : before)
            after << this->index(newRowOf[std::size_t(index.row())], index.column());
        // Each persistent index, such as the selection and the current row, keeps its column and
        // follows its row.
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

  private:
    QStringList headings_;
    QHash<int, QFont> headingFonts_;
    int columns_;
    std::vector<QString> cells_;
};

ListBox::ListBox(const QStringList &headings, QWidget *parent)
    : QTreeView(parent), model_(new ListBoxModel(headings, this)) {
    setModel(model_);
    // Every column starts ascending and keeps its own direction when another column is sorted.
    directions_.assign(std::size_t(model_->columnCount()), Qt::AscendingOrder);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    // Section -1 shows no arrow until a heading is chosen.
    header()->setSortIndicator(-1, Qt::AscendingOrder);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit SelectionChanged(); });
    // A heading is fitted anew whenever its room changes: the column's width, or the sort arrow.
    connect(header(), &QHeaderView::sectionResized, this, &ListBox::FitHeadings);
    connect(header(), &QHeaderView::sortIndicatorChanged, this, &ListBox::FitHeadings);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The header turns its own arrow on a click; what the press means is PressHeading's.
        SetHeadingIndex(headingIndex_);
        emit HeadingPressed(column);
    });
}

int ListBox::RowCount() const {
    return model_->rowCount();
}

int ListBox::ColumnCount() const {
    return model_->columnCount();
}

QString ListBox::HeadingAt(int column) const {
    return model_->Heading(column);
}

QString ListBox::CellTextAt(int row, int column) const {
    // Outside the table this throws std::out_of_range naming the row and column asked for, and the
    // vector is not read.
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        throw std::out_of_range("The list has no cell at row " + std::to_string(row) + ", column " +
                                std::to_string(column));
    return model_->Cell(row, column);
}

int ListBox::SelectedRowIndex() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // -1 when nothing is selected; otherwise the first selected row.
    return rows.isEmpty() ? -1 : rows.first().row();
}

int ListBox::SelectedRowCount() const {
    return int(selectionModel()->selectedRows().size());
}

void ListBox::SetSelectedRowIndex(int row) {
    // Any out-of-range row, -1 included, clears the selection and leaves the current index as it
    // is.
    if (row < 0 || row >= RowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    // The row becomes current and the only selection, and is scrolled into view.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void ListBox::RemoveAllRows() {
    model_->Clear();
}

void ListBox::AppendCells(std::vector<QString> &&cells) {
    model_->Append(std::move(cells));
}

void ListBox::SetHeadingIndex(int column) {
    // A column outside the table stores -1 and hides the arrow; otherwise the arrow shows that
    // column's remembered direction.
    headingIndex_ = column >= 0 && column < ColumnCount() ? column : -1;
    header()->setSortIndicator(headingIndex_,
                               headingIndex_ >= 0 ? ColumnSortDirection(headingIndex_) : Qt::AscendingOrder);
}

Qt::SortOrder ListBox::ColumnSortDirection(int column) const {
    return column >= 0 && std::size_t(column) < directions_.size() ? directions_[std::size_t(column)]
                                                                   : Qt::AscendingOrder;
}

int ListBox::CompareTexts(const QString &a, const QString &b) {
    // Case breaks only ties: "Apple" sorts before "apple", and both before "banana". The result is
    // always -1, 0 or 1.
    int result = QString::compare(a, b, Qt::CaseInsensitive);
    if (result == 0)
        result = QString::compare(a, b, Qt::CaseSensitive);
    return (result > 0) - (result < 0);
}

void ListBox::Sort() {
    const int column = sortingColumn_;
    // With no sorted column, or one past the last, the rows stay as they are.
    if (column < 0 || column >= ColumnCount())
        return;
    std::vector<int> order(static_cast<std::size_t>(RowCount()));
    std::iota(order.begin(), order.end(), 0);
    const bool descending = ColumnSortDirection(column) == Qt::DescendingOrder;
    // Sorts the row numbers, not the rows, so that the comparison reads the list as it stood and a
    // comparison that fails leaves the list as it was.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int result = 0;
        // The comparison callback decides when it is set and returns true; otherwise the two cell
        // texts are compared.
        if (!comparison_ || !comparison_(a, b, column, result))
            result = CompareTexts(model_->Cell(a, column), model_->Cell(b, column));
        // Stable, so rows that compare equal keep their order in either direction; descending only
        // flips the test.
        return descending ? result > 0 : result < 0;
    });
    model_->Reorder(order);
}

void ListBox::PressHeading(int column) {
    if (column < 0 || column >= ColumnCount())
        return;
    // Pressing the arrowed heading again flips its direction; pressing another heading keeps that
    // column's remembered one. A fresh column sorts ascending, then descending on its next press.
    if (column == headingIndex_) {
        Qt::SortOrder &direction = directions_[std::size_t(column)];
        direction = direction == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    SetSortingColumn(column);
    SetHeadingIndex(column);
    Sort();
}

void ListBox::FitHeadings() {
    const QHeaderView *bar = header();
    // The arrow's width follows the header's height, known once the list is laid out.
    const int height = bar->height() > 0 ? bar->height() : bar->sizeHint().height();
    for (int column = 0; column < ColumnCount(); ++column) {
        QStyleOptionHeader option;
        option.initFrom(bar);
        option.state |= QStyle::State_Horizontal;
        // Each section is measured as the header would draw it, with the arrow only where the
        // indicator is, because the arrow narrows the label's room.
        option.rect = QRect(0, 0, bar->sectionSize(column), height);
        option.text = HeadingAt(column);
        if (bar->isSortIndicatorShown() && bar->sortIndicatorSection() == column)
            option.sortIndicator = bar->sortIndicatorOrder() == Qt::AscendingOrder
                                       ? QStyleOptionHeader::SortUp
                                       : QStyleOptionHeader::SortDown;
        const int room = bar->style()->subElementRect(QStyle::SE_HeaderLabel, &option, bar).width();
        const auto fits = [&](const QFont &font) {
            // A column with no room counts as fitting, so a collapsed column keeps the header font
            // and does not drop to the smallest size.
            return room <= 0 || QFontMetrics(font).horizontalAdvance(option.text) <= room;
        };
        const QFont font = FittedFont(bar->font(), fits);
        // Storing nothing for an unshrunk heading leaves it in the header's own font.
        model_->SetHeadingFont(column, font == bar->font() ? std::nullopt : std::optional<QFont>(font));
    }
}

void ListBox::updateGeometries() {
    QTreeView::updateGeometries();
    // Refitted after the base lays out the header, so section sizes and height are current.
    FitHeadings();
}

int ListBox::ColumnFromX(int x) const {
    // -1 where no column lies under x.
    return header()->logicalIndexAt(x);
}

void ListBox::mousePressEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !indexAt(at).isValid()) {
        // A row reaches across the whole list, past its last column; below the last row nothing
        // is selected.
        int row = -1;
        // Hit-tests at the first visible column's left edge, at the click's height, to find the
        // row under a click past the last column. Below the last row, row stays -1 and the
        // selection is cleared.
        for (int column = 0; column < ColumnCount() && row < 0; ++column) {
            if (!isColumnHidden(column))
                row = indexAt(QPoint(columnViewportPosition(column), at.y())).row();
        }
        SetSelectedRowIndex(row);
        setFocus(Qt::MouseFocusReason);
        // Accepted without running the base handler, so the selection is not changed a second
        // time.
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event) {
    // The base handler runs first; only left-button double clicks are then reported.
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DoublePressed(event->position().toPoint());
}
