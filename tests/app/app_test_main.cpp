#include "app/App.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

// The application-object tests need the real App as their QApplication.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App application(argc, argv);
    Dialogs::SetHeadless(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
