#include "MainToolbar.h"

#include "app/Pictures.h"

#include <QAction>
#include <QActionGroup>
#include <QToolButton>

namespace {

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

QIcon IconOf(Picture (*picture)()) {
    if (picture == nullptr)
        return {};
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
        if (auto *button = qobject_cast<QToolButton *>(widgetForAction(action)); button != nullptr) {
            button->setObjectName(row.name);
            if (row.style == Style::Push)
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        items_.push_back({action, row.style});
    }
    connect(this, &QToolBar::actionTriggered, this, [this](QAction *item) { emit Pressed(this, item); });
}

QAction *MainToolbar::ButtonAt(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<size_t>(index)].action;
}

MainToolbar::ButtonStyle MainToolbar::StyleAt(int index) const {
    return items_.at(static_cast<size_t>(index)).style;
}
