/*
 * Builds the toolbar from the kItems table. Each row becomes a QAction, or a stretching spacer
 * widget, which is stored in the member that the row points to and recorded with its style in
 * items_, so ButtonAt and StyleAt index the items in table order. Page buttons join one exclusive
 * action group, so checking one unchecks the others. Buttons whose row has an empty tooltip are
 * watched by eventFilter, which swallows their tooltip events. Each triggered action is emitted
 * again as Pressed with the toolbar. paintEvent replaces the panel's drawing only under Fusion.
 */
#include "MainToolbar.h"

#include "app/Pictures.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

// property is a pointer to the MainToolbar member that receives the action; icon is a function
// that yields the picture, or null for none.
struct ItemRow {
    QAction *MainToolbar::*property;
    const char *name;
    const char *caption;
    const char *tooltip;
    Picture (*icon)();
    MainToolbar::ButtonStyle style;
    bool enabled;
};

using Style = MainToolbar::ButtonStyle;

// Table order is index order: ButtonAt(0) is TrashPreferences, 6 is the spacer and 7 is ptstatus.
const ItemRow kItems[] = {
    {&MainToolbar::TrashPreferences, "TrashPreferences", "Simple", "Trash Preferences", &IconTrash,
     Style::PageButton, true},
    {&MainToolbar::ToolItem1, "ToolItem1", "Advanced", "Trash Preferences (Advanced)", &IconTrash,
     Style::PageButton, true},
    {&MainToolbar::BackupPreferences, "BackupPreferences", "Backup", "Backup Preferences", &IconBackup,
     Style::PageButton, true},
    {&MainToolbar::RestorePreferences, "RestorePreferences", "Restore", "Restore Preferences", &IconRestore,
     Style::PageButton, true},
    {&MainToolbar::Plugins, "Plugins", "Plugins", "List Plugins", &IconPlugins, Style::PageButton, true},
    {&MainToolbar::Folders, "Folders", "Folders", "Folders", &IconFolders, Style::PageButton, true},
    {&MainToolbar::space, "space", "", "", nullptr, Style::Spacer, false},
    {&MainToolbar::ptstatus, "ptstatus", "", "", nullptr, Style::Push, true},
};

// The name of the style that draws, through any proxies.
QString DrawingStyleName(const QStyle *style) {
    // Unwraps proxies nested at any depth, so a proxy over a proxy over Fusion still yields
    // "fusion".
    while (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style->name();
}

QIcon IconOf(Picture (*picture)()) {
    if (picture == nullptr)
        return {};
    // A Picture that tests false yields an empty icon rather than being dereferenced.
    const Picture loaded = picture();
    return loaded ? QIcon(*loaded) : QIcon();
}

} // namespace

MainToolbar::MainToolbar(QWidget *parent) : QToolBar(parent), pageButtons_(new QActionGroup(this)) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    pageButtons_->setExclusive(true);

    for (const ItemRow &row : kItems) {
        QAction *action = nullptr;
        if (row.style == Style::Spacer) {
            // Stretches, so that the status item stands at the far end.
            auto *spacer = new QWidget(this);
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            // addWidget returns the action the toolbar makes for the widget, and that action is
            // kept like the others.
            action = addWidget(spacer);
        } else {
            action = new QAction(this);
            addAction(action);
        }
        this->*row.property = action;
        action->setObjectName(row.name);
        action->setText(row.caption);
        action->setEnabled(row.enabled);
        action->setToolTip(row.tooltip);
        if (row.style == Style::PageButton) {
            action->setCheckable(true);
            pageButtons_->addAction(action);
        }
        action->setIcon(IconOf(row.icon));
        // For the spacer, widgetForAction gives the plain QWidget, so the cast yields null and the
        // spacer is skipped.
        if (auto *button = qobject_cast<QToolButton *>(widgetForAction(action)); button != nullptr) {
            button->setObjectName(row.name);
            if (row.style == Style::Push)
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            // A tool button shows its caption as the tip of an item without one.
            if (*row.tooltip == '\0') {
                // Installing the filter routes this button's ToolTip events through eventFilter.
                button->installEventFilter(this);
                untipped_.push_back(button);
            }
        }
        // Pushed in table order, so each index matches its row in kItems.
        items_.push_back({action, row.style});
    }
    // Only enabled actions trigger, so the disabled spacer never reaches Pressed.
    connect(this, &QToolBar::actionTriggered, this, [this](QAction *item) { emit Pressed(this, item); });
}

QAction *MainToolbar::ButtonAt(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<size_t>(index)].action;
}

MainToolbar::ButtonStyle MainToolbar::StyleAt(int index) const {
    // Unlike ButtonAt, an index out of range throws std::out_of_range.
    return items_.at(static_cast<size_t>(index)).style;
}

bool MainToolbar::eventFilter(QObject *watched, QEvent *event) {
    // Returning true consumes the event, so the button shows no tip at all; every other event goes
    // on to the base filter.
    if (event->type() == QEvent::ToolTip &&
        std::find(untipped_.begin(), untipped_.end(), watched) != untipped_.end())
        return true;
    return QToolBar::eventFilter(watched, event);
}

void MainToolbar::paintEvent(QPaintEvent *event) {
    // The Fusion style edges this panel with semi-transparent lines, and the first such line a
    // process draws costs it several milliseconds, all before the window's first frame. The same
    // pixels drawn as filled rows cost nothing. Other styles draw their own panel.
    if (DrawingStyleName(style()) != QLatin1String("fusion")) {
        QToolBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = rect();
    const QColor window = palette().window().color();
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    // Top edge 4% lighter than the window colour, fading to the plain colour at the bottom.
    gradient.setColorAt(0, window.lighter(104));
    gradient.setColorAt(1, window);
    painter.fillRect(area, gradient);
    const QColor light(255, 255, 255, 90);
    const QColor shadow(0, 0, 0, 60);
    // For a bar 40 pixels high with top 0, bottom() is 39, so row 0 is light, row 38 shadow and
    // row 39 light.
    painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), light);
    painter.fillRect(QRect(area.left(), area.bottom() - 1, area.width(), 1), shadow);
    painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), light);
}
