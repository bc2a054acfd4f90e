#include "ui/MainMenuBar.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

TEST(MainMenuBarTest, OneSharedMenuBarWithEditThenHelp) {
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
    const Item edit[] = {{"EditUndo", "&Undo", "Ctrl+Z"},   {"EditSeparator1", "", ""},
                         {"EditCut", "Cu&t", "Ctrl+X"},     {"EditCopy", "&Copy", "Ctrl+C"},
                         {"EditPaste", "&Paste", "Ctrl+V"}, {"EditClear", "&Delete", ""},
                         {"EditSeparator2", "", ""},        {"EditSelectAll", "Select &All", "Ctrl+A"}};
    const Item help[] = {{"HelpAboutCorvane2", "About Corvane 2...", ""}, {"Separator1", "", ""}};
    const auto check = [](const char *menuName, const auto &expected) {
        auto *menu = MainMenuBar::instance()->findChild<QMenu *>(menuName);
        ASSERT_NE(menu, nullptr) << menuName;
        const QList<QAction *> actions = menu->actions();
        ASSERT_EQ(actions.size(), std::size(expected)) << menuName;
        for (size_t i = 0; i < std::size(expected); ++i) {
            const Item &item = expected[i];
            EXPECT_EQ(actions[i]->objectName(), item.name);
            EXPECT_EQ(actions[i]->isSeparator(), QString(item.caption).isEmpty()) << item.name;
            if (!actions[i]->isSeparator()) {
                EXPECT_EQ(actions[i]->text(), item.caption);
            }
            EXPECT_EQ(actions[i]->shortcut(), QKeySequence(QString(item.shortcut))) << item.name;
            EXPECT_EQ(MainMenuBar::instance()->findChildren<QAction *>(item.name).size(), 1) << item.name;
        }
    };
    check("EditMenu", edit);
    check("HelpMenu", help);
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
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &field);
    MainMenuBar::instance()->findChild<QAction *>("EditSelectAll")->trigger();
    EXPECT_EQ(field.selectedText(), "plugin name");
    MainMenuBar::instance()->findChild<QAction *>("EditClear")->trigger();
    EXPECT_EQ(field.text(), "");
    MainMenuBar::instance()->findChild<QAction *>("EditUndo")->trigger();
    EXPECT_EQ(field.text(), "plugin name");
}
