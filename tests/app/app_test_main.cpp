#include "app/Application.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

// The application-object tests need the real Application as their QApplication.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    Dialogs::SetHeadless(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
