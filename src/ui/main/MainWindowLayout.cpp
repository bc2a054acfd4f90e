/*
 * Builds the main window's frame and controls from the control tables. Layout sets up the window
 * and its content area. CreateControls walks every table row and makes each control that is not
 * registered yet: the toolbar and timer directly, every other kind through MakeWidget. It
 * registers each control in controls_ under the row's name, then places the controls and rebuilds
 * the tab chain. PlaceControls runs again on each resize of the content area, moving every control
 * by its locks. A row's container or page panel is looked up while the row is made and placed, so
 * it must stand earlier in the tables.
 */
#include "ControlTable.h"
#include "MainWindow.h"

#include "ui/MainMenuBar.h"

#include <algorithm>
#include <map>

using namespace ControlTable;

namespace {

// The window's content area, below the menu bar and the toolbar. Its controls are placed from
// their design rectangles whenever it changes size.
class ContentArea : public QWidget {
  public:
    // Keeps the callback it runs after every size change; Layout passes PlaceControls.
    explicit ContentArea(std::function<void()> resized) : resized_(std::move(resized)) {}
    QSize sizeHint() const override { return {kDesignWidth, kDesignHeight}; }

  protected:
    void resizeEvent(QResizeEvent *) override { resized_(); }

  private:
    std::function<void()> resized_;
};

// A row's textFrom function, called with an empty language, wins over its literal text.
QString TextOf(const Row &row) {
    return row.textFrom ? row.textFrom(QString()) : QString::fromUtf8(row.text);
}

// Toolbar and Timer rows give nullptr here, because CreateControls makes them itself before it
// gets this far.
QWidget *MakeWidget(const Row &row, QWidget *parent, MainWindow *window) {
    switch (row.kind) {
    case Kind::Label: {
        // Only labels with a mouseDown handler take clicks; the others are FittingLabels.
        QLabel *label = row.mouseDown ? new ClickableLabel(parent) : new FittingLabel(parent);
        // Plain text, so characters such as "<" or "&" in a table text show as written.
        label->setTextFormat(Qt::PlainText);
        label->setText(TextOf(row));
        label->setWordWrap(row.multiline);
        // Wrapping labels sit at the top and single-line ones are centred vertically; for example,
        // a left-aligned multiline row gets AlignLeft | AlignTop.
        label->setAlignment(row.alignment | (row.multiline ? Qt::AlignTop : Qt::AlignVCenter));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(row.textColor));
        label->setPalette(palette);
        if (row.mouseDown) {
            label->setCursor(Qt::PointingHandCursor);
            // This static_cast is sound because a label is made as a ClickableLabel whenever
            // row.mouseDown is set.
            QObject::connect(static_cast<ClickableLabel *>(label), &ClickableLabel::MouseDown, window,
                             [window, label, handler = row.mouseDown](int x, int y) {
                                 // The command name is the label's text at the moment of the
                                 // press, not when it was made.
                                 window->RunGuarded(label->text(), [=] { (window->*handler)(label, x, y); });
                             });
        }
        return label;
    }
    case Kind::Button: {
        QPushButton *button = row.showsPath ? new ElidingButton(CaptionText(TextOf(row)), parent)
                                            : new QPushButton(CaptionText(TextOf(row)), parent);
        // Keeps a focused button from becoming the default that Return presses.
        button->setAutoDefault(false);
        if (row.pressed) {
            QObject::connect(button, &QPushButton::clicked, window,
                             [window, button, handler = row.pressed, command = TextOf(row)] {
                                 window->RunGuarded(command, [=] { (window->*handler)(button); });
                             });
        }
        return button;
    }
    case Kind::CheckBox: {
        auto *box = new QCheckBox(CaptionText(TextOf(row)), parent);
        box->setChecked(row.checked);
        return box;
    }
    case Kind::GroupBox:
        // The caption comes from the row's literal text only; textFrom is not used here.
        return new FrameBox(QString::fromUtf8(row.text), parent);
    case Kind::PagePanel: {
        auto *pages = new QStackedWidget(parent);
        // One empty page per page number; rows later fetch their page with
        // Pages()->widget(row.page), so the page number is used as the index.
        for (int page = kSimplePage; page <= kFoldersPage; ++page)
            pages->addWidget(new QWidget(pages));
        pages->setCurrentIndex(kFirstPage);
        return pages;
    }
    case Kind::ListBox: {
        // The row text holds the column headings, separated by tabs.
        auto *list = new ListBox(QString::fromUtf8(row.text).split('\t'), parent);
        list->setAttribute(Qt::WA_MacShowFocusRect, false);
        for (int column = 0; column < static_cast<int>(row.columnWidths.size()); ++column) {
            // A width of 0 hides the column; for example, widths {200, 0} show column 0 at 200 px
            // and hide column 1.
            if (row.columnWidths[column] == 0)
                list->setColumnHidden(column, true);
            else
                list->setColumnWidth(column, row.columnWidths[column]);
        }
        return list;
    }
    case Kind::SearchField: {
        auto *field = new SearchField(parent);
        field->setAttribute(Qt::WA_MacShowFocusRect, false);
        return field;
    }
    case Kind::PopupMenu: {
        auto *menu = new ElidingPopupMenu(parent);
        const QString items = QString::fromUtf8(row.text);
        if (!items.isEmpty())
            menu->addItems(items.split('\n'));
        // Items are newline-separated; with no text the menu has no items and index -1, otherwise
        // the first item is selected.
        menu->setCurrentIndex(menu->count() > 0 ? 0 : -1);
        return menu;
    }
    case Kind::Toolbar:
    case Kind::Timer:
        break;
    }
    return nullptr;
}

} // namespace

// Controls only grow or move with the window, never shrink: a negative delta counts as 0. Right
// and Bottom locks move the control, and Left+Right or Top+Bottom locks stretch it. For example,
// design (10,20,100×30) with delta (50,-5): kRight gives x 60, kLeft|kRight gives width 150, and
// dy is 0 either way.
QRect ControlTable::LockedRect(const QRect &design, unsigned locks, QSize delta) {
    QRect rect = design;
    const int dx = std::max(0, delta.width());
    const int dy = std::max(0, delta.height());
    if ((locks & kLeft) && (locks & kRight))
        rect.setWidth(rect.width() + dx);
    else if (locks & kRight)
        rect.translate(dx, 0);
    if ((locks & kTop) && (locks & kBottom))
        rect.setHeight(rect.height() + dy);
    else if (locks & kBottom)
        rect.translate(0, dy);
    return rect;
}

void MainWindow::Layout() {
    setWindowTitle("Corvane 2");
    // The menu bar is the shared MainMenuBar instance.
    setMenuBar(MainMenuBar::instance());
    // A close and a minimise button, no maximise or full-screen button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setContextMenuPolicy(Qt::NoContextMenu);
    setUnifiedTitleAndToolBarOnMac(true);

    // Each size change of the content area re-places every control.
    auto *content = new ContentArea([this] { PlaceControls(); });
    content->setObjectName("ContentArea");
    // The area never gets smaller than the design size, so the delta in PlaceControls stays at or
    // above zero.
    content->setMinimumSize(kDesignWidth, kDesignHeight);
    content->setMaximumSize(32000, 32000);
    // One standard size for the whole window, menu bar and toolbar included.
    QFont font = this->font();
    // Controls inherit this pixel size unless their row sets fontPixels.
    font.setPixelSize(kStandardFontPixels);
    setFont(font);
    setCentralWidget(content);
}

// Can run twice: once for the frame and the first page, then for everything else. The contains
// check makes sure no control is made twice, and with duplicate names the first row wins.
void MainWindow::CreateControls(bool firstPageOnly) {
    QWidget *content = centralWidget();
    for (const std::span<const Row> table : Tables()) {
        for (const Row &row : table) {
            // With firstPageOnly, only kNoPage rows (the frame) and kFirstPage rows are made.
            if (controls_.contains(QLatin1String(row.name)) ||
                (firstPageOnly && row.page != kNoPage && row.page != kFirstPage))
                continue;
            QObject *control = nullptr;
            if (row.kind == Kind::Toolbar) {
                auto *toolbar = new MainToolbar(this);
                addToolBar(Qt::TopToolBarArea, toolbar);
                connect(toolbar, &MainToolbar::Pressed, this, [this](MainToolbar *pressedOn, QAction *item) {
                    // The command name is the pressed item's text, or empty when no item came with
                    // the press.
                    RunGuarded(item ? item->text() : QString(),
                               [this, pressedOn, item] { MainToolbar1_Pressed(pressedOn, item); });
                });
                control = toolbar;
            } else if (row.kind == Kind::Timer) {
                // Ticks every 500 ms from creation on. Its handler is called directly, not through
                // RunGuarded.
                auto *timer = new QTimer(this);
                timer->setInterval(500);
                timer->setSingleShot(false);
                connect(timer, &QTimer::timeout, this, [this, timer] { ProToolsTimer_Action(timer); });
                timer->start();
                control = timer;
            } else {
                QWidget *parent = content;
                if (row.container != nullptr)
                    parent = Control<QWidget>(row.container);
                else if (row.page != kNoPage)
                    parent = Pages()->widget(row.page);
                QWidget *widget = MakeWidget(row, parent, this);
                widget->setEnabled(row.enabled);
                widget->setToolTip(QString::fromUtf8(row.tooltip));
                if (row.fontPixels != 0 || row.bold) {
                    QFont font = widget->font();
                    if (row.fontPixels != 0)
                        font.setPixelSize(row.fontPixels);
                    font.setBold(row.bold);
                    widget->setFont(font);
                }
                if (!row.tabStop)
                    widget->setFocusPolicy(Qt::NoFocus);
                // Made later, in front.
                widget->raise();
                control = widget;
            }
            // The object name is also the key in controls_ that the accessors look up.
            control->setObjectName(QString::fromUtf8(row.name));
            controls_.insert(control->objectName(), control);
        }
    }
    // Placement and tab order are redone over all registered controls after every pass.
    PlaceControls();
    SetTabOrder();
}

QStringList MainWindow::ControlNames() const {
    // The pending pages are made first so the list is complete.
    MakeOtherPagesNow();
    // In the tables' order, whichever pass made them.
    QStringList names;
    for (const std::span<const Row> table : Tables())
        for (const Row &row : table)
            if (controls_.contains(QLatin1String(row.name)))
                names.append(QString::fromUtf8(row.name));
    return names;
}

void MainWindow::PlaceControls() {
    QWidget *content = centralWidget();
    if (content == nullptr)
        return;
    // How far the content area exceeds the design size.
    const QSize delta = content->size() - QSize(kDesignWidth, kDesignHeight);
    // Where each control stands in the content area now, by the lock rule.
    std::map<QString, QRect> placed;
    for (const std::span<const Row> table : Tables()) {
        for (const Row &row : table) {
            const QRect rect = LockedRect(row.rect, row.locks, delta);
            // Recorded before the skip below, so a container's or the page panel's rectangle is
            // known to every later row, made or not. A container not seen yet gives origin (0,0).
            placed[QString::fromUtf8(row.name)] = rect;
            auto *widget = qobject_cast<QWidget *>(controls_.value(QString::fromUtf8(row.name)).data());
            // QMainWindow places the toolbar itself, and the timer is no QWidget, so both are
            // skipped.
            if (widget == nullptr || row.kind == Kind::Toolbar)
                continue;
            // Each control's rectangle is in content coordinates; its parent (a page fills Pages)
            // may stand elsewhere.
            QPoint origin;
            if (row.container != nullptr)
                origin = placed[QString::fromUtf8(row.container)].topLeft();
            else if (row.page != kNoPage)
                origin = placed[QStringLiteral("Pages")].topLeft();
            // For example, Pages at (20,80) and a control at (40,100) give the control the
            // geometry (20,20) inside its page.
            widget->setGeometry(rect.translated(-origin));
        }
    }
}

void MainWindow::SetTabOrder() {
    // Tab indexes count within each page and each group box: order the controls of a page by
    // their index, a group box standing for its own controls in their order.
    std::map<QString, std::vector<const Row *>> byContainer;
    // Rows are grouped under their container's name, or else under their page number as text.
    // Frame rows join no group and so stay out of the chain.
    for (const std::span<const Row> table : Tables()) {
        for (const Row &row : table) {
            if (row.container != nullptr)
                byContainer[QString::fromUtf8(row.container)].push_back(&row);
            else if (row.page != kNoPage)
                byContainer[QString::number(row.page)].push_back(&row);
        }
    }
    for (auto &[container, rows] : byContainer)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row *a, const Row *b) { return a->tab < b->tab; });

    std::vector<QWidget *> chain;
    std::function<void(const QString &)> append = [&](const QString &container) {
        for (const Row *row : byContainer[container]) {
            // Pages not made yet join the chain when they are.
            auto *widget = qobject_cast<QWidget *>(controls_.value(QLatin1String(row->name)).data());
            if (widget == nullptr)
                continue;
            chain.push_back(widget);
            // A group box's own controls follow it directly in the chain.
            if (byContainer.count(QString::fromUtf8(row->name)))
                append(QString::fromUtf8(row->name));
        }
    };
    // The pages are chained in page order, one after another.
    for (int page = kSimplePage; page <= kFoldersPage; ++page)
        append(QString::number(page));
    // Links each pair of neighbours, so an empty or one-control chain sets nothing.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}
