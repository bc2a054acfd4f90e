/*
 * Checks the shared menu bar. It must be one instance holding Edit then Help, with each menu's
 * items in order by object name, caption, separator flag and shortcut. Separators must draw a
 * single line, the main window must show the same bar, and the Edit actions must act on the
 * focused text field. Menus and actions are found by object name, so each name must be unique
 * across the whole bar.
 */
#include "ui/MainMenuBar.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

TEST(MainMenuBarTest, OneSharedMenuBarWithEditThenHelp) {
    // A second call must return the same pointer, so there is one bar for every window.
    MainMenuBar *menuBar = MainMenuBar::instance();
    EXPECT_EQ(MainMenuBar::instance(), menuBar);
    QStringList menus;
    for (QAction *action : menuBar->actions())
        menus << action->text();
    EXPECT_EQ(menus, QStringList({"&Edit", "&Help"}));
}

TEST(MainMenuBarTest, ItemsStandInOrderWithTheirCaptionsAndShortcuts) {
    struct Item {
        const char *name;
        const char *caption;
        const char *shortcut;
    };
    // An empty caption marks a separator; the check derives the separator flag from it.
    const Item edit[] = {{"EditUndo", "&Undo", "Ctrl+Z"},   {"EditSeparator1", "", ""},
                         {"EditCut", "Cu&t", "Ctrl+X"},     {"EditCopy", "&Copy", "Ctrl+C"},
                         {"EditPaste", "&Paste", "Ctrl+V"}, {"EditClear", "&Delete", ""},
                         {"EditSeparator2", "", ""},        {"EditSelectAll", "Select &All", "Ctrl+A"}};
    const Item help[] = {{"HelpAboutCorvane2", "About Corvane 2...", ""}, {"Separator1", "", ""}};
    const auto check = [](const char *menuName, const auto &expected) {
        auto *menu = MainMenuBar::instance()->findChild<QMenu *>(menuName);
        ASSERT_NE(menu, nullptr) << menuName;
        const QList<QAction *> actions = menu->actions();
        // The count is asserted first, so indexing actions[i] below stays in range.
        ASSERT_EQ(actions.size(), std::size(expected)) << menuName;
        for (size_t i = 0; i < std::size(expected); ++i) {
            const Item &item = expected[i];
            EXPECT_EQ(actions[i]->objectName(), item.name);
            EXPECT_EQ(actions[i]->isSeparator(), QString(item.caption).isEmpty()) << item.name;
            if (!actions[i]->isSeparator()) {
                EXPECT_EQ(actions[i]->text(), item.caption);
            }
            // An empty shortcut string gives an empty QKeySequence, so an item listed without a
            // shortcut must have none.
            EXPECT_EQ(actions[i]->shortcut(), QKeySequence(QString(item.shortcut))) << item.name;
            // Names must be unique in the whole bar, not just within their menu.
            EXPECT_EQ(MainMenuBar::instance()->findChildren<QAction *>(item.name).size(), 1) << item.name;
        }
    };
    check("EditMenu", edit);
    check("HelpMenu", help);
}

// A separator shows one unbroken line and nothing else: no text drawn beside it.
TEST(MainMenuBarTest, SeparatorsShowOnlyTheirLine) {
    for (const char *menuName : {"EditMenu", "HelpMenu"}) {
        auto *menu = MainMenuBar::instance()->findChild<QMenu *>(menuName);
        ASSERT_NE(menu, nullptr) << menuName;
        // The menu is popped up and waited for, so the grabbed image shows it as drawn on screen.
        menu->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << menuName;
        const QImage image = menu->grab().toImage();
        // Hidden right after the grab; the rest of the loop reads only the image and the geometry.
        menu->hide();
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                continue;
            const QRect row = menu->actionGeometry(action);
            if (row.isEmpty())
                continue; // a separator at a menu's end is not shown
            // The row's most common colour is the menu's background; anything else is drawn on it.
            QHash<QRgb, int> colours;
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = row.left(); x <= row.right(); ++x)
                    ++colours[image.pixel(x, y)];
            // A QHash iterator dereferences to the count, so max_element finds the entry with the
            // most pixels and key() gives its colour.
            const QRgb background = std::max_element(colours.cbegin(), colours.cend()).key();
            QSet<int> inkRows;
            QList<int> inkColumns;
            const auto isInk = [&](int x, int y) {
                // Grey levels more than 8 apart count as ink, which tolerates faint shading near
                // the background.
                return std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 8;
            };
            for (int x = row.left(); x <= row.right(); ++x) {
                QList<int> rows;
                for (int y = row.top(); y <= row.bottom(); ++y)
                    if (isInk(x, y))
                        rows << y;
                // A column inked from top to bottom is the menu's frame.
                if (rows.isEmpty() || rows.size() == row.height())
                    continue;
                inkRows.unite(QSet<int>(rows.begin(), rows.end()));
                inkColumns << x;
            }
            const QString name = action->objectName();
            ASSERT_FALSE(inkColumns.isEmpty()) << name.toStdString() << ": no line drawn";
            // At most two rows carry ink, allowing a line one or two pixels high.
            EXPECT_LE(inkRows.size(), 2) << name.toStdString() << ": more than a line";
            // Ink columns are gathered in rising x; if their span equals their count, they form
            // one unbroken run. For example, columns 4 to 99 give 99 - 4 + 1 = 96 columns.
            EXPECT_EQ(inkColumns.last() - inkColumns.first() + 1, inkColumns.size())
                << name.toStdString() << ": something stands apart from the line";
        }
    }
}

TEST(MainMenuBarTest, TheMainWindowShowsTheSameMenuBar) {
    MainWindow *window = MainWindow::instance();
    EXPECT_EQ(window->menuBar(), MainMenuBar::instance());
}

TEST(MainMenuBarTest, EditItemsActOnTheFocusedTextField) {
    QLineEdit field;
    field.setText("plugin name");
    field.show();
    field.activateWindow();
    field.setFocus();
    // Lets the show, activation and focus events arrive before focus is asserted.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &field);
    // The actions are triggered directly, with no key reaching the field, so the result shows the
    // action itself finding the focused widget.
    MainMenuBar::instance()->findChild<QAction *>("EditSelectAll")->trigger();
    EXPECT_EQ(field.selectedText(), "plugin name");
    MainMenuBar::instance()->findChild<QAction *>("EditClear")->trigger();
    EXPECT_EQ(field.text(), "");
    // Undo brings back the text Delete removed, so the clear went through the field's own undo
    // history.
    MainMenuBar::instance()->findChild<QAction *>("EditUndo")->trigger();
    EXPECT_EQ(field.text(), "plugin name");
}
