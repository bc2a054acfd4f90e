// Every user can write into the shared documents folder, so a link there may have been planted by
// someone else to make this user's backup, restore or trash act on a folder of their choosing.
// Links of the user and of root are followed; any other is refused by name, and nothing at the
// place it leads to is read, written or moved.
#include "EngineSession.h"
#include "ThrowAwayEnvironment.h"
#include "TrashContents.h"
#include "app/MasterBackupFolder.h"
#include "preferences/Backup.h"
#include "preferences/Restore.h"
#include "preferences/Trash.h"

#include <QDate>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Backup folder name below Master() that SetUp fills with copies of the two shared items. The
// restore routines receive this name and read their copies from that folder.
const QString kBackupName = QStringLiteral("2026-12-13 Backup 0001");
// Owner that lchown gives a planted link. The tests rely on it being neither the running user nor
// root, so the code under test treats the link as someone else's.
constexpr uid_t kAnotherUser = 65534;

// Turns a path into a QString through its native string, the form that failure messages and Trash
// records are compared against.
QString Q(const fs::path &path) {
    return QString::fromStdString(path.string());
}

// The environment is declared before the session. Members are initialised in declaration order, so
// the session is always built on a live environment.
class SharedFolderLinksTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    EngineSession session{environment};

    // Only the shared folder itself is made here, not "Pro Tools" inside it. Each test then
    // decides whether that name is a link, a real folder, or absent.
    void SetUp() override {
        fs::create_directories(Shared());
        WriteFile(Backup() / "Shared" / "MiscSettings", "backed up settings");
        WriteFile(Backup() / "Shared" / "Workspace.wksp", "backed up workspace");
        // Global that the restore routines read to find kBackupName. Tests that go on to back up
        // point it at Documents instead.
        Corvane::MasterBackupFolder = FolderItem(Master());
        // The folder a link leads to: the user's own files, which must come to no harm.
        WriteFile(Target() / "MiscSettings", "target settings");
        WriteFile(Target() / "Workspace.wksp", "target workspace");
        WriteFile(Target() / "Workspace.old", "target old workspace");
    }

    fs::path Master() const { return environment.Top() / "Backups"; }
    fs::path Backup() const { return Master() / kBackupName.toStdString(); }
    fs::path Shared() const { return environment.SystemRoot() / "Users" / "Shared"; }
    fs::path SharedProTools() const { return Shared() / "Pro Tools"; }
    fs::path Target() const { return environment.Home() / "Somewhere"; }

    // Only the link is handed to kAnotherUser; Target() keeps the running user as its owner.
    // Changing the owner needs root, which is why callers that pass true skip otherwise.
    void LinkSharedProTools(bool anotherUsers) const {
        fs::create_directory_symlink(Target(), SharedProTools());
        if (anotherUsers)
            ChangeOwner(SharedProTools());
    }
    // lchown changes the owner of the link itself, not of the folder it leads to. A failed ASSERT
    // here returns only from this helper, so the test goes on and its later checks still report.
    static void ChangeOwner(const fs::path &link) {
        ASSERT_EQ(::lchown(link.c_str(), kAnotherUser, kAnotherUser), 0) << link;
    }
    void ExpectTargetUntouched() const {
        EXPECT_EQ(ReadFile(Target() / "MiscSettings"), "target settings");
        EXPECT_EQ(ReadFile(Target() / "Workspace.wksp"), "target workspace");
        EXPECT_EQ(ReadFile(Target() / "Workspace.old"), "target old workspace");
    }
    // Runs `step`, which must refuse with EACCES and name the link.
    static void ExpectRefused(const std::function<void()> &step, const fs::path &link) {
        // A normal return means the routine read or moved through the link. An exception of any
        // other type is not caught here and fails the test as thrown.
        try {
            step();
            ADD_FAILURE() << "the link was followed";
        } catch (const IOException &failure) {
            EXPECT_EQ(failure.ErrorNumber(), EACCES);
            EXPECT_TRUE(failure.Message().contains(Q(link))) << failure.Message().toStdString();
        }
    }
};

TEST_F(SharedFolderLinksTest, TheUsersOwnLinkIsFollowedByRestoreBackupAndTrash) {
    LinkSharedProTools(false);

    // Both restores write through the user's link into Target(). The next check shows the link was
    // not replaced by a real folder.
    ASSERT_NO_THROW(Corvane::Restore12MiscSettings(kBackupName));
    ASSERT_NO_THROW(Corvane::Restore15Workspace(kBackupName));
    EXPECT_TRUE(fs::is_symlink(SharedProTools()));
    EXPECT_EQ(ReadFile(Target() / "MiscSettings"), "backed up settings");
    EXPECT_EQ(ReadFile(Target() / "Workspace.wksp"), "backed up workspace");

    fs::create_directories(environment.Documents());
    Corvane::MasterBackupFolder = FolderItem(environment.Documents());
    // An empty list means no backup step failed; the backup reads the shared items through the
    // same link.
    EXPECT_EQ(Corvane::BackupPrefs(), QStringList());
    // The first backup of the day into an empty Documents is named "<today> Backup 0001", so the
    // name is rebuilt from the current date to find what was saved.
    const fs::path saved = environment.Documents() /
                           (QDate::currentDate().toString("yyyy-MM-dd") + " Backup 0001").toStdString() /
                           "Shared";
    EXPECT_EQ(ReadFile(saved / "MiscSettings"), "backed up settings");

    // The workspace scan takes both Workspace.wksp and Workspace.old from where the link leads,
    // hence two Trash entries. MiscSettings there is left alone.
    EXPECT_TRUE(Corvane::Trash16Workspace());
    EXPECT_FALSE(fs::exists(Target() / "Workspace.wksp"));
    EXPECT_FALSE(fs::exists(Target() / "Workspace.old"));
    EXPECT_EQ(TrashedPaths(environment).size(), 2);
}

// The workspace item itself is a link of the user's: the restore writes where it leads.
TEST_F(SharedFolderLinksTest, TheUsersOwnItemLinkIsWrittenThroughAndKept) {
    fs::create_directories(SharedProTools());
    fs::create_symlink(Target() / "Workspace.wksp", SharedProTools() / "Workspace.wksp");

    ASSERT_NO_THROW(Corvane::Restore15Workspace(kBackupName));

    EXPECT_TRUE(fs::is_symlink(SharedProTools() / "Workspace.wksp"));
    EXPECT_EQ(ReadFile(Target() / "Workspace.wksp"), "backed up workspace");
}

TEST_F(SharedFolderLinksTest, AnotherUsersFolderLinkIsRefusedEverywhere) {
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can make a link that belongs to another user";
    LinkSharedProTools(true);

    // Each routine must refuse before touching anything, so the three calls can share one check of
    // the target afterwards.
    ExpectRefused([] { Corvane::Restore12MiscSettings(kBackupName); }, SharedProTools());
    ExpectRefused([] { Corvane::Restore15Workspace(kBackupName); }, SharedProTools());
    ExpectRefused([] { Corvane::Trash16Workspace(); }, SharedProTools());
    ExpectTargetUntouched();
    EXPECT_TRUE(TrashedPaths(environment).isEmpty());

    // The full runs turn each refusal into the item's entry and go on.
    const QStringList restored = Corvane::RestorePrefs(kBackupName);
    ASSERT_EQ(restored.size(), 2) << restored.join("\n").toStdString();
    EXPECT_TRUE(restored[0].startsWith("Failed to restore Misc Settings\n"));
    EXPECT_TRUE(restored[1].startsWith("Failed to restore Workspace\n"));
    for (const QString &entry : restored)
        EXPECT_TRUE(entry.endsWith(" Error: 13")) << entry.toStdString();

    Corvane::TrashOptionsStruct options;
    options.Workspace = true;
    const QStringList trashed = Corvane::TrashPrefs(options);
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_TRUE(trashed[0].startsWith("Failed to trash Workspace\n")) << trashed[0].toStdString();

    fs::create_directories(environment.Documents());
    Corvane::MasterBackupFolder = FolderItem(environment.Documents());
    const QStringList backedUp = Corvane::BackupPrefs();
    // The backup reaches both items through the refused link, so it also reports two entries
    // instead of copying through the link.
    EXPECT_EQ(backedUp.size(), 2) << "Workspace and Misc Settings";
    ExpectTargetUntouched();
    EXPECT_TRUE(fs::is_symlink(SharedProTools()));
}

// The routines that move one fixed item of the shared folder reach it through the same rule.
TEST_F(SharedFolderLinksTest, AnotherUsersFolderLinkIsRefusedBySingleItemTrashRoutines) {
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can make a link that belongs to another user";
    WriteFile(Target() / "WaveCache.wfm", "target wave cache");
    WriteFile(Target() / "AAXPlugInCache" / "cache.db", "target plug-in cache");
    LinkSharedProTools(true);

    ExpectRefused([] { Corvane::Trash11WaveCache(); }, SharedProTools());
    ExpectRefused([] { Corvane::Trash12MiscSettings(); }, SharedProTools());
    ExpectRefused([] { Corvane::Trash14AAXPluginCacheNew(); }, SharedProTools());

    Corvane::TrashOptionsStruct options;
    // Chained assignment sets all three flags to true.
    options.WaveCache = options.MiscSettings = options.AAXPluginCacheNew = true;
    const QStringList trashed = Corvane::TrashPrefs(options);
    // One entry per selected step, since each step's refusal is caught and the run moves on to the
    // next step.
    ASSERT_EQ(trashed.size(), 3) << trashed.join("\n").toStdString();
    for (const QString &entry : trashed)
        EXPECT_TRUE(entry.endsWith(" Error: 13")) << entry.toStdString();

    ExpectTargetUntouched();
    EXPECT_EQ(ReadFile(Target() / "WaveCache.wfm"), "target wave cache");
    EXPECT_EQ(ReadFile(Target() / "AAXPlugInCache" / "cache.db"), "target plug-in cache");
    EXPECT_TRUE(TrashedPaths(environment).isEmpty());
}

// The user's own link is followed: the item is moved from where the link leads, the link stays.
TEST_F(SharedFolderLinksTest, TheUsersOwnFolderLinkIsFollowedBySingleItemTrashRoutines) {
    WriteFile(Target() / "WaveCache.wfm", "target wave cache");
    LinkSharedProTools(false);

    EXPECT_TRUE(Corvane::Trash11WaveCache());
    EXPECT_TRUE(Corvane::Trash12MiscSettings());

    EXPECT_FALSE(fs::exists(Target() / "WaveCache.wfm"));
    EXPECT_FALSE(fs::exists(Target() / "MiscSettings"));
    EXPECT_TRUE(fs::is_symlink(SharedProTools()));
    // The Trash records the paths the items really had under Target(), not their paths through the
    // link. The list is sorted, so MiscSettings comes first.
    EXPECT_EQ(TrashedPaths(environment),
              QStringList({Q(Target() / "MiscSettings"), Q(Target() / "WaveCache.wfm")}));
}

TEST_F(SharedFolderLinksTest, AnotherUsersItemLinkIsRefusedAndLeftAsItIs) {
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can make a link that belongs to another user";
    fs::create_directories(SharedProTools());
    const fs::path link = SharedProTools() / "Workspace.wksp";
    // Here the folder is real and belongs to the running user; only the item link belongs to
    // kAnotherUser. The refusal must therefore name the item link, not the folder.
    fs::create_symlink(Target() / "Workspace.wksp", link);
    ChangeOwner(link);

    ExpectRefused([] { Corvane::Restore15Workspace(kBackupName); }, link);

    // The refused link is neither removed nor replaced by a written file.
    EXPECT_TRUE(fs::is_symlink(link));
    ExpectTargetUntouched();
}

} // namespace
