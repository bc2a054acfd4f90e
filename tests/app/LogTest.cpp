/*
 * Exercises the log and the backup folder choice made by App::InitFolders. Each test runs in a
 * throw-away environment with fresh user defaults, calls InitFolders, and then reads the log back
 * either as messages or as raw lines. After every test the log is closed and the defaults are
 * dropped, so the next InitFolders opens a new log. A parameterised suite checks which stored
 * backup folder texts are kept and which fall back to the Documents default.
 */
#include "ThrowAwayEnvironment.h"
#include "app/App.h"
#include "app/MasterBackupFolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class LogTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;

    // Fresh, empty defaults for each test, so no stored backup folder carries over from one test
    // to the next.
    void SetUp() override { App::UserDefaults = std::make_unique<SettingsStore>(); }
    // Closing here lets the next test's InitFolders open the log anew, as a new start would.
    void TearDown() override {
        App::CloseLog();
        App::UserDefaults.reset();
    }

    fs::path LogPath() const { return environment.ApplicationData() / "Corvane 2" / "Corvane 2.log"; }
    QStringList LogMessages() const { return environment.LogMessages(); }
};

TEST_F(LogTest, FirstStartMakesTheSupportFolderAndWritesTheOpeningLines) {
    App::InitFolders();
    App::Log("one more line");

    ASSERT_TRUE(fs::is_directory(environment.ApplicationData() / "Corvane 2"));
    // InitFolders writes the first three lines itself; the fourth is the line logged just above.
    EXPECT_EQ(LogMessages(), QStringList({"Initialising log...", "Corvane version: 2.5.35",
                                          "Backup folder set to default", "one more line"}));
    EXPECT_EQ(Corvane::MasterBackupFolder->Path(), environment.Documents() / "Corvane 2");
    EXPECT_FALSE(fs::exists(environment.Documents() / "Corvane 2"))
        << "the default folder is not made at start";
}

TEST_F(LogTest, EveryLineIsTimeStampedAndTabbed) {
    App::InitFolders();
    const QStringList lines = QString::fromUtf8(ReadFile(LogPath())).split('\n', Qt::SkipEmptyParts);
    // Only the three opening lines are expected, since nothing else is logged here.
    ASSERT_EQ(lines.size(), 3);
    // A date, a time, exactly one tab, then a message that is not empty and holds no tab.
    const QRegularExpression format(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\t[^\t]+$)");
    for (const QString &line : lines)
        EXPECT_TRUE(format.match(line).hasMatch()) << line.toStdString();
}

TEST_F(LogTest, EachStartReplacesThePreviousLog) {
    App::InitFolders();
    App::Log("from the first run");
    // Closed between the two starts, as a finished run would be, so that the second InitFolders
    // has to begin the file over rather than append to it.
    App::CloseLog();
    App::InitFolders();
    EXPECT_FALSE(LogMessages().contains("from the first run"));
    EXPECT_EQ(LogMessages().first(), "Initialising log...");
}

TEST_F(LogTest, ASupportFolderBlockedByAFileLeavesTheRunWithoutALog) {
    // A plain file sits where the support folder should go; InitFolders must neither replace it
    // nor write into it.
    WriteFile(environment.ApplicationData() / "Corvane 2", "not a folder");
    App::InitFolders();
    App::Log("nowhere to go");
    App::Log("Closing log...");
    // An empty path means no log is open, yet the Log calls above still had to return normally.
    EXPECT_TRUE(App::LogFilePath().isEmpty());
    EXPECT_EQ(ReadFile(environment.ApplicationData() / "Corvane 2"), "not a folder");
    // The backup folder is still chosen even though no log exists.
    EXPECT_EQ(Corvane::MasterBackupFolder->Path(), environment.Documents() / "Corvane 2");
}

// A support folder kept elsewhere through a link is followed: the log is written there.
TEST_F(LogTest, ASupportFolderThatIsALinkToAFolderIsFollowed) {
    const fs::path elsewhere = environment.Top() / "Synced" / "Corvane 2";
    fs::create_directories(elsewhere);
    fs::create_directories(environment.ApplicationData());
    fs::create_directory_symlink(elsewhere, environment.ApplicationData() / "Corvane 2");

    App::InitFolders();

    EXPECT_TRUE(fs::is_symlink(environment.ApplicationData() / "Corvane 2"));
    EXPECT_EQ(LogMessages(), QStringList({"Initialising log...", "Corvane version: 2.5.35",
                                          "Backup folder set to default"}));
    EXPECT_FALSE(ReadFile(elsewhere / "Corvane 2.log").isEmpty());
}

TEST_F(LogTest, AFailingLogNeverThrowsAndFallsSilent) {
    App::InitFolders();
    const QString path = App::LogFilePath();
    ASSERT_FALSE(path.isEmpty());
    // A full disk: /dev/full refuses every write.
    ASSERT_TRUE(fs::exists("/dev/full"));
    fs::remove(LogPath());
    // Opening /dev/full for writing succeeds, so the reopened log looks open but every write to it
    // fails.
    fs::create_symlink("/dev/full", LogPath());
    App::CloseLog();
    App::InitFolders();
    EXPECT_NO_THROW(App::Log("cannot be written"));
    EXPECT_NO_THROW(App::Log("nor this"));
}

struct RememberedFolderCase {
    const char *name;
    QString stored; // "@" stands for a folder inside the throw-away home
    // True when the stored text must be ignored and the Documents default used instead.
    bool expectDefault;
};

void PrintTo(const RememberedFolderCase &c, std::ostream *out) {
    *out << c.name;
}

class RememberedFolderTest : public LogTest, public ::testing::WithParamInterface<RememberedFolderCase> {};

TEST_P(RememberedFolderTest, StartSetsTheMasterBackupFolder) {
    const RememberedFolderCase &c = GetParam();
    QString stored = c.stored;
    stored.replace("@", QString::fromStdString(environment.Home().string()));
    // Only the case naming an existing folder gets that folder made; the vanished one stays
    // absent, to show that start-up creates nothing.
    if (stored.contains("existing"))
        fs::create_directories(stored.toStdString());
    // A null text leaves the key unset, while an empty text is actually stored, so the two cases
    // differ.
    if (!c.stored.isNull())
        App::UserDefaults->setString("Backup Folder", stored);

    App::InitFolders();

    // The third log line reports the choice; value(2) yields an empty text instead of failing when
    // the log is shorter.
    const QString third = LogMessages().value(2);
    if (c.expectDefault) {
        EXPECT_EQ(third, "Backup folder set to default");
        EXPECT_EQ(Corvane::MasterBackupFolder->Path(), environment.Documents() / "Corvane 2");
    } else {
        EXPECT_EQ(third, "Backup folder set to: " + stored);
        EXPECT_EQ(Corvane::MasterBackupFolder->NativePath(), stored);
        EXPECT_EQ(fs::exists(stored.toStdString()), stored.contains("existing")) << "nothing is created";
    }
}

// A missing key, an empty text, a relative path and a tilde path all fall back to the default,
// while absolute paths are kept whether or not the folder exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedFolderTest,
    ::testing::Values(RememberedFolderCase{"missing_key", QString(), true},
                      RememberedFolderCase{"empty_text", QString(""), true},
                      RememberedFolderCase{"existing_folder", "@/existing backups", false},
                      RememberedFolderCase{"vanished_folder_with_parent", "@/gone backups", false},
                      RememberedFolderCase{"relative_path", "backups/here", true},
                      RememberedFolderCase{"tilde_path", "~/backups", true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
