#include "ThrowAwayEnvironment.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Starts the built program with a throw-away home, asks it to quit, and reads its log.
TEST(StartupTest, TheProgramLogsItsStartAndItsEnd) {
    ThrowAwayEnvironment environment;
    const fs::path log = environment.ApplicationData() / "Corvane 2" / "Corvane 2.log";

    QProcess program;
    program.setProgram(CORVANE_PROGRAM);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    for (int i = 0; i < 200 && !ReadFile(log).contains("Backup folder set to"); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(ReadFile(log).contains("Backup folder set to")) << "the program did not start its log";

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);

    EXPECT_EQ(environment.LogMessages(), QStringList({"Initialising log...", "Corvane version: 2.5.35",
                                                      "Backup folder set to default", "Closing log..."}));
}
