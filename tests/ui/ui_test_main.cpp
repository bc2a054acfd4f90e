#include "OffscreenScreen.h"
#include "app/Application.h"
#include "platform/Dialogs.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

// The window tests run offscreen on one 1920 x 1080 screen, large enough for the window at
// 1000 x 500 and for remembered positions away from the centre. Message boxes are recorded.
int main(int argc, char **argv) {
    QTemporaryFile screens;
    if (!UseOneOffscreenScreen(screens))
        return 2;
    Application application(argc, argv);
    Dialogs::SetHeadless(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
