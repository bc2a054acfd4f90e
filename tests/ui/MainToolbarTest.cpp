/*
 * Checks MainToolbar in three ways. It must have eight actions in a fixed order, each with its
 * caption, tooltip, icon, style and enabled state. Its checkable page buttons must exclude each
 * other, and Pressed must fire only for enabled items. Its self-drawn panel must match a plain
 * QToolBar under the same style to within a small colour tolerance. Items are reached by index
 * through ButtonAt, which gives null outside 0 to 7, and their kinds through StyleAt.
 */
#include "ui/MainToolbar.h"
#include "app/Pictures.h"

#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using Style = MainToolbar::ButtonStyle;

TEST(MainToolbarTest, EightItemsInOrderWithTheirSettings) {
    struct Item {
        const char *name;
        const char *caption;
        const char *tooltip;
        // Function that makes the expected picture; null for items that carry no icon.
        Picture (*icon)();
        Style style;
        bool enabled;
    };
    const Item expected[] = {
        {"TrashPreferences", "Simple", "Trash Preferences", &IconTrash, Style::PageButton, true},
        {"ToolItem1", "Advanced", "Trash Preferences (Advanced)", &IconTrash, Style::PageButton, true},
        {"BackupPreferences", "Backup", "Backup Preferences", &IconBackup, Style::PageButton, true},
        {"RestorePreferences", "Restore", "Restore Preferences", &IconRestore, Style::PageButton, true},
        {"Plugins", "Plugins", "List Plugins", &IconPlugins, Style::PageButton, true},
        {"Folders", "Folders", "Folders", &IconFolders, Style::PageButton, true},
        {"space", "", "", nullptr, Style::Spacer, false},
        {"ptstatus", "", "", nullptr, Style::Push, true},
    };
    MainToolbar toolbar;
    ASSERT_EQ(toolbar.Count(), 8);
    EXPECT_EQ(toolbar.ButtonAt(8), nullptr);
    EXPECT_EQ(toolbar.ButtonAt(-1), nullptr);
    for (int i = 0; i < 8; ++i) {
        const Item &item = expected[i];
        QAction *action = toolbar.ButtonAt(i);
        ASSERT_NE(action, nullptr) << i;
        EXPECT_EQ(action->objectName(), item.name) << i;
        EXPECT_EQ(action->text(), item.caption) << item.name;
        // Tooltips are checked only on page buttons; the spacer's and status item's tips are not
        // fixed here.
        if (item.style == Style::PageButton) {
            EXPECT_EQ(action->toolTip(), item.tooltip) << item.name;
        }
        EXPECT_EQ(toolbar.StyleAt(i), item.style) << item.name;
        EXPECT_EQ(action->isEnabled(), item.enabled) << item.name;
        // Exactly the page buttons are checkable, and none starts checked.
        EXPECT_EQ(action->isCheckable(), item.style == Style::PageButton) << item.name;
        EXPECT_FALSE(action->isChecked()) << item.name;
        if (item.icon) {
            const Picture picture = item.icon();
            // Drawn at the picture's own size, so the two images can be compared pixel for pixel.
            EXPECT_EQ(action->icon().pixmap(picture->size()).toImage(), picture->toImage()) << item.name;
        } else {
            EXPECT_TRUE(action->icon().isNull()) << item.name;
        }
    }
    EXPECT_EQ(toolbar.ButtonAt(0), toolbar.TrashPreferences);
    EXPECT_EQ(toolbar.ButtonAt(7), toolbar.ptstatus);
    const QSize iconSize = IconTrash()->size();
    const QImage simple = toolbar.ButtonAt(0)->icon().pixmap(iconSize).toImage();
    EXPECT_FALSE(simple.isNull());
    EXPECT_EQ(simple, toolbar.ButtonAt(1)->icon().pixmap(iconSize).toImage())
        << "items 0 and 1 show one and the same picture";
}

TEST(MainToolbarTest, PageButtonsAreExclusiveAndOnlyEnabledItemsArePressed) {
    MainToolbar toolbar;
    toolbar.show();
    // Each Pressed emission records its arguments; argument 1 is the action.
    QSignalSpy pressed(&toolbar, &MainToolbar::Pressed);
    const auto click = [&](int index) {
        QWidget *button = toolbar.widgetForAction(toolbar.ButtonAt(index));
        ASSERT_NE(button, nullptr) << index;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // The clicks are 2, then 4, then the status item 7, then the disabled spacer 6. Only 4 stays
    // checked, and three presses are raised in all, since the spacer raises none.
    click(2);
    click(4);
    EXPECT_FALSE(toolbar.ButtonAt(2)->isChecked());
    EXPECT_TRUE(toolbar.ButtonAt(4)->isChecked());
    click(7);
    EXPECT_TRUE(toolbar.ButtonAt(4)->isChecked()) << "the status item is no page button";
    click(6);
    ASSERT_EQ(pressed.size(), 3) << "the spacer raises no press";
    // The first press came from item 2 and the third from item 7; the count above already covers
    // item 4's.
    EXPECT_EQ(pressed[0][1].value<QAction *>(), toolbar.ButtonAt(2));
    EXPECT_EQ(pressed[2][1].value<QAction *>(), toolbar.ButtonAt(7));
}

// The toolbar draws its own panel; it must look exactly like the style's own toolbar panel.
TEST(MainToolbarTest, PanelMatchesTheStylesToolbar) {
    // Made first, so that it outlives the windows that use it.
    const std::unique_ptr<QStyle> style(QStyleFactory::create("fusion"));
    ASSERT_NE(style, nullptr);
    QStyle *fusion = style.get();
    QMainWindow ours;
    ours.setStyle(fusion);
    auto *toolbar = new MainToolbar(&ours);
    ours.addToolBar(toolbar);
    ours.resize(800, 300);
    ours.show();
    QMainWindow plain;
    plain.setStyle(fusion);
    auto *reference = new QToolBar(&plain);
    // Not movable, so the reference draws no drag handle that the compared column could pick up.
    reference->setMovable(false);
    // The same height as the real toolbar, so row y of one panel matches row y of the other.
    reference->setFixedHeight(toolbar->height());
    plain.addToolBar(reference);
    plain.resize(800, 300);
    plain.show();
    // A panel this tall gives the compare loop more than a few rows to check.
    ASSERT_GT(toolbar->height(), 20);

    const QImage drawn = ours.grab().toImage();
    const QImage expected = plain.grab().toImage();
    // A column in the stretch between the page buttons and the status item shows only the panel.
    const int column = 600;
    // The RGB differences for each row, summed, may be at most 3, allowing for rounding in
    // gradients.
    for (int y = 0; y < toolbar->height(); ++y) {
        // Each toolbar's y offsets the row into its own window's image, since the two toolbars
        // need not sit at the same height.
        const QColor got = drawn.pixelColor(column, toolbar->y() + y);
        const QColor want = expected.pixelColor(column, reference->y() + y);
        EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                      std::abs(got.blue() - want.blue()),
                  3)
            << "row " << y << ": " << got.name().toStdString() << " instead of " << want.name().toStdString();
    }
}
