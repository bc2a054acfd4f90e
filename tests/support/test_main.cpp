#include "platform/Dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test runs offscreen with a QApplication, and message boxes are recorded, not shown.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Dialogs::SetHeadless(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
