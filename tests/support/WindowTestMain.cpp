/*
 * Sets up one offscreen screen, then the application object and headless dialogs, and only then
 * lets GoogleTest parse its arguments and run every test.
 */
#include "WindowTestMain.h"

#include "OffscreenScreen.h"
#include "app/Application.h"
#include "platform/Dialogs.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

int RunWindowTests(int argc, char **argv) {
    QTemporaryFile screens;
    // Exit status 2 when the screen cannot be set up; no test runs.
    if (!UseOneOffscreenScreen(screens))
        return 2;
    Application application(argc, argv);
    Dialogs::SetHeadless(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
