#include "ui/Startup.h"
#include "ThrowAwayEnvironment.h"
#include "ui/main/MainWindow.h"

#include <QProcess>
#include <QTest>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr int kWait = 10000;
const QStringList kWholeRun = {"Initialising log...", "Corvane version: 2.5.35",
                               "Backup folder set to default", "Closing log..."};

fs::path LogPath(const ThrowAwayEnvironment &environment) {
    return environment.ApplicationData() / "Corvane 2" / "Corvane 2.log";
}

fs::path SettingsPath(const ThrowAwayEnvironment &environment) {
    return environment.Home() / ".config" / "Corvane" / "Corvane 2.conf";
}

void Start(QProcess &program) {
    program.setProgram(CORVANE_PROGRAM);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
}

// Starts the built program in the throw-away home and waits until its log holds the opening lines.
::testing::AssertionResult StartAndWaitForLog(QProcess &program, const ThrowAwayEnvironment &environment) {
    Start(program);
    if (!program.waitForStarted(kWait))
        return ::testing::AssertionFailure() << "the program did not start";
    for (int i = 0; i < 200 && !ReadFile(LogPath(environment)).contains("Backup folder set to"); ++i)
        QThread::msleep(50);
    if (!ReadFile(LogPath(environment)).contains("Backup folder set to"))
        return ::testing::AssertionFailure() << "the program did not start its log";
    return ::testing::AssertionSuccess();
}

// Waits for a later start to end by itself; one that keeps running is ended, and reported.
::testing::AssertionResult EndsByItself(QProcess &program) {
    if (program.waitForFinished(kWait))
        return ::testing::AssertionSuccess();
    program.terminate();
    program.waitForFinished(kWait);
    return ::testing::AssertionFailure() << "the later start kept running beside the first";
}

::testing::AssertionResult QuitsWithItsLogWhole(QProcess &program, const ThrowAwayEnvironment &environment) {
    program.terminate();
    if (!program.waitForFinished(kWait) || program.exitStatus() != QProcess::NormalExit)
        return ::testing::AssertionFailure() << "the program did not quit";
    if (ReadFile(LogPath(environment)).contains('\0'))
        return ::testing::AssertionFailure() << "the log holds NUL bytes";
    if (environment.LogMessages() != kWholeRun)
        return ::testing::AssertionFailure()
               << "the log holds: " << environment.LogMessages().join(" | ").toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

// Starts the built program with a throw-away home, asks it to quit, and reads its log.
TEST(StartupTest, TheProgramLogsItsStartAndItsEnd) {
    ThrowAwayEnvironment environment;
    QProcess program;
    ASSERT_TRUE(StartAndWaitForLog(program, environment));
    EXPECT_TRUE(QuitsWithItsLogWhole(program, environment));
}

namespace {

struct RunningCopy {
    const char *name;
    bool answers; // a stopped copy cannot, as a hung one would not
    int secondStartsExitCode;
};

const RunningCopy kRunningCopies[] = {
    {.name = "ThatAnswers", .answers = true, .secondStartsExitCode = 0},
    {.name = "ThatDoesNotAnswer", .answers = false, .secondStartsExitCode = 1},
};

void PrintTo(const RunningCopy &copy, std::ostream *out) {
    *out << copy.name;
}

class SecondStartTest : public ::testing::TestWithParam<RunningCopy> {};

} // namespace

// A second start ends by itself, a copy that does not answer is waited for a few seconds and not for
// ever, and the running copy's log and settings are left alone either way.
TEST_P(SecondStartTest, EndsAndLeavesTheRunningCopyAlone) {
    ThrowAwayEnvironment environment;
    QProcess first;
    ASSERT_TRUE(StartAndWaitForLog(first, environment));
    const QByteArray logBefore = ReadFile(LogPath(environment));
    ASSERT_FALSE(fs::exists(SettingsPath(environment))) << "the settings are written only at close";
    if (!GetParam().answers) {
        ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    }

    QProcess second;
    Start(second);
    const bool ended = EndsByItself(second);
    if (!GetParam().answers)
        ::kill(pid_t(first.processId()), SIGCONT);
    EXPECT_TRUE(ended);
    EXPECT_EQ(second.exitCode(), GetParam().secondStartsExitCode);
    EXPECT_EQ(ReadFile(LogPath(environment)).toStdString(), logBefore.toStdString());
    EXPECT_FALSE(fs::exists(SettingsPath(environment))) << "the second start wrote the settings";

    EXPECT_TRUE(QuitsWithItsLogWhole(first, environment));
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondStartTest, ::testing::ValuesIn(kRunningCopies),
                         [](const auto &info) { return std::string(info.param.name); });

// A killed copy leaves its lock and socket files behind: the next start runs all the same, and a
// start after that comes to it.
TEST(StartupTest, ACopyThatWasKilledDoesNotStopTheNextStart) {
    ThrowAwayEnvironment environment;
    QProcess killed;
    ASSERT_TRUE(StartAndWaitForLog(killed, environment));
    ASSERT_EQ(::kill(pid_t(killed.processId()), SIGKILL), 0);
    ASSERT_TRUE(killed.waitForFinished(kWait));
    fs::remove(LogPath(environment));

    QProcess next;
    ASSERT_TRUE(StartAndWaitForLog(next, environment));
    QProcess later;
    Start(later);
    EXPECT_TRUE(EndsByItself(later));
    EXPECT_EQ(later.exitCode(), 0) << "the running copy did not answer";

    EXPECT_TRUE(QuitsWithItsLogWhole(next, environment));
}

namespace {

const fs::path kSupport = "Corvane 2";

// How a test lays out the support folder before the program starts in this process.
struct SupportFolder {
    const char *name;
    void (*make)(const ThrowAwayEnvironment &);
    bool needsPermissions = false;
};

void PrintTo(const SupportFolder &folder, std::ostream *out) {
    *out << folder.name;
}

// Starts the program in this process: its main window, shown, or nullptr.
MainWindow *StartHere(const ThrowAwayEnvironment &environment, const SupportFolder &folder) {
    folder.make(environment);
    if (StartProgram() != InstanceRole::First)
        return nullptr;
    MainWindow *window = MainWindow::openInstance();
    return window != nullptr && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

const SupportFolder kReachableSupportFolders[] = {
    {.name = "InTheDataFolder", .make = [](const ThrowAwayEnvironment &) {}},
    // Longer than a socket's address can hold.
    {.name = "DeepDown",
     .make =
         [](const ThrowAwayEnvironment &environment) {
             const fs::path deep = environment.Home() / std::string(60, 'd') / std::string(60, 'e');
             fs::create_directories(deep);
             ::setenv("XDG_DATA_HOME", deep.c_str(), 1);
         }},
    {.name = "ThroughALink",
     .make =
         [](const ThrowAwayEnvironment &environment) {
             fs::create_directories(environment.Top() / "Synced");
             fs::create_directories(environment.ApplicationData());
             fs::create_directory_symlink(environment.Top() / "Synced",
                                          environment.ApplicationData() / kSupport);
         }},
};

class BringForwardTest : public ::testing::TestWithParam<SupportFolder> {};

} // namespace

// The running copy is this process: a start of the built program brings its window forward.
TEST_P(BringForwardTest, ASecondStartBringsTheRunningWindowForward) {
    ThrowAwayEnvironment environment;
    MainWindow *window = StartHere(environment, GetParam());
    ASSERT_NE(window, nullptr) << "the program did not start in this process";
    window->showMinimized();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_FALSE(window->isActiveWindow());

    QProcess second;
    Start(second);
    // This process must go on answering while the second start asks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, kWait));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 1000));
    delete window;
}

INSTANTIATE_TEST_SUITE_P(Cases, BringForwardTest, ::testing::ValuesIn(kReachableSupportFolders),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

const SupportFolder kUnusableSupportFolders[] = {
    {.name = "BlockedByAFile",
     .make =
         [](const ThrowAwayEnvironment &environment) {
             WriteFile(environment.ApplicationData() / kSupport, "not a folder");
         }},
    {.name = "ADanglingLink",
     .make =
         [](const ThrowAwayEnvironment &environment) {
             fs::create_directories(environment.ApplicationData());
             fs::create_directory_symlink(environment.Top() / "gone",
                                          environment.ApplicationData() / kSupport);
         }},
    {.name = "ReadOnly",
     .make =
         [](const ThrowAwayEnvironment &environment) {
             fs::create_directories(environment.ApplicationData() / kSupport);
             fs::permissions(environment.ApplicationData() / kSupport,
                             fs::perms::owner_read | fs::perms::owner_exec);
         },
     .needsPermissions = true},
};

class UnusableSupportFolderTest : public ::testing::TestWithParam<SupportFolder> {};

} // namespace

// Where no lock can be taken, the program starts all the same.
TEST_P(UnusableSupportFolderTest, TheProgramStillStarts) {
    if (GetParam().needsPermissions)
        SKIP_IF_ROOT();
    ThrowAwayEnvironment environment;
    MainWindow *window = StartHere(environment, GetParam());
    EXPECT_NE(window, nullptr);
    delete window;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableSupportFolderTest, ::testing::ValuesIn(kUnusableSupportFolders),
                         [](const auto &info) { return std::string(info.param.name); });
