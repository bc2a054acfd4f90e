/*
 * Checks when App::Event_CancelClosing refuses a quit. With no main window it does not refuse.
 * With a window it refuses exactly while the trash preferences button is disabled, both when the
 * window is closed and when the event loop is asked to quit.
 */
#include "app/App.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QuitTest, WithoutAMainWindowTheQuitGoesOnAndNoWindowIsMade) {
    EXPECT_FALSE(App::Event_CancelClosing());
    EXPECT_EQ(MainWindow::openInstance(), nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST(QuitTest, RefusedExactlyWhileTheSimpleTrashButtonIsDisabled) {
    MainWindow *window = MainWindow::instance();
    QPushButton *button = window->ButtonTrashPreferences();
    ASSERT_NE(button, nullptr);

    EXPECT_FALSE(App::Event_CancelClosing());
    button->setEnabled(false);
    EXPECT_TRUE(App::Event_CancelClosing());
    EXPECT_FALSE(window->close()) << "closing the window would quit in the middle of a trash run";
    button->setEnabled(true);
    EXPECT_FALSE(App::Event_CancelClosing());
}

TEST(QuitTest, AQuitDuringATrashRunIsRefusedAndALaterOneGoesThrough) {
    MainWindow *window = MainWindow::instance();
    window->ButtonTrashPreferences()->setEnabled(false);
    bool stillRunningAfterFirstQuit = false;
    // The quit at 0 ms arrives while the button is disabled and must be refused; the one at 100 ms
    // re-enables the button first and must end exec with code 0.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer::singleShot(100, [&] {
        stillRunningAfterFirstQuit = true;
        window->ButtonTrashPreferences()->setEnabled(true);
        QCoreApplication::quit();
    });
    // A safety net so a broken quit test cannot hang the suite.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
    // An exit code of 3 here would mean only the safety net ended the loop.
    const int exitCode = QApplication::exec();
    EXPECT_TRUE(stillRunningAfterFirstQuit);
    EXPECT_EQ(exitCode, 0);
}
