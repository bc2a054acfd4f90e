#include "ThrowAwayEnvironment.h"
#include "TrashContents.h"
#include "platform/Trash.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

QString Q(const fs::path &path) {
    return QString::fromStdString(path.string());
}

class TrashServiceTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    fs::path shared = environment.SystemRoot() / "Users" / "Shared" / "Pro Tools";
};

TEST_F(TrashServiceTest, AFileGoesToTheTrashWithItsOriginalPath) {
    const fs::path file = shared / "WaveCache.wfm";
    WriteFile(file, "wave data");

    const auto landed = Trash::MoveToTrash(FolderItem(file));

    ASSERT_TRUE(landed.has_value());
    EXPECT_FALSE(fs::exists(file));
    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0].originalPath, Q(file));
    EXPECT_EQ(contents[0].inTrash, landed->Path());
    EXPECT_EQ(ReadFile(contents[0].inTrash), "wave data");
}

TEST_F(TrashServiceTest, AFolderGoesWholeInOneMove) {
    const fs::path folder = environment.Home() / "Library" / "Caches" / "Waves";
    WriteFile(folder / "a.db", "a");
    WriteFile(folder / "sub" / "b.db", "b");

    ASSERT_TRUE(Trash::MoveToTrash(FolderItem(folder)).has_value());

    EXPECT_FALSE(fs::exists(folder));
    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0].originalPath, Q(folder));
    EXPECT_EQ(ReadFile(contents[0].inTrash / "sub" / "b.db"), "b");
}

TEST_F(TrashServiceTest, NothingAtThePathGivesNothingAndTouchesNothing) {
    EXPECT_FALSE(Trash::MoveToTrash(FolderItem(shared / "MiscSettings")).has_value());
    EXPECT_FALSE(Trash::MoveToTrash(FolderItem(shared / "WaveCache.wfm" / "below a file")).has_value());
    EXPECT_TRUE(TrashContents(environment).empty());
}

TEST_F(TrashServiceTest, ARelativePathIsRefused) {
    try {
        Trash::MoveToTrash(FolderItem(QStringLiteral("Library/Caches/Waves")));
        FAIL() << "a relative path was accepted";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), -1);
        EXPECT_TRUE(failure.Message().contains("Library/Caches/Waves")) << failure.Message().toStdString();
    }
}

TEST_F(TrashServiceTest, AnItemTrashedTwiceUnderOneNameKeepsBothCopies) {
    const fs::path file = shared / "MiscSettings";
    WriteFile(file, "first");
    Trash::MoveToTrash(FolderItem(file));
    WriteFile(file, "second");
    Trash::MoveToTrash(FolderItem(file));

    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), 2u);
    QStringList texts;
    for (const TrashedItem &item : contents) {
        EXPECT_EQ(item.originalPath, Q(file));
        texts << QString::fromUtf8(ReadFile(item.inTrash));
    }
    texts.sort();
    EXPECT_EQ(texts, QStringList({"first", "second"}));
}

// A fresh account has no data folder yet; the Trash must still be the home Trash, never
// "files" below whatever the current folder is.
TEST_F(TrashServiceTest, AMissingDataFolderIsMadeRatherThanTrashingIntoTheCurrentFolder) {
    ASSERT_FALSE(fs::exists(environment.ApplicationData()));
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const fs::path file = shared / "WaveCache.wfm";
    WriteFile(file, "wave data");

    const auto landed = Trash::MoveToTrash(FolderItem(file));
    QDir::setCurrent(previous);

    ASSERT_TRUE(landed.has_value());
    EXPECT_EQ(landed->Path(), HomeTrash(environment) / "files" / "WaveCache.wfm");
    EXPECT_TRUE(NamesIn(elsewhere.path().toStdString()).isEmpty());
    EXPECT_EQ(TrashedPaths(environment), QStringList({Q(file)}));
}

// A Trash whose "info" or "files" is not a folder cannot take the item: refused with the
// number, the item stays (the platform's own code would try new names for ever).
TEST_F(TrashServiceTest, ABlockedTrashRefusesAndLeavesTheItem) {
    for (const char *blocked : {"info", "files"}) {
        SCOPED_TRACE(blocked);
        fs::remove_all(HomeTrash(environment));
        WriteFile(HomeTrash(environment) / blocked, "not a folder");
        const fs::path file = shared / "MiscSettings";
        WriteFile(file, "settings");
        try {
            Trash::MoveToTrash(FolderItem(file));
            ADD_FAILURE() << "the move was reported done";
        } catch (const IOException &failure) {
            EXPECT_EQ(failure.ErrorNumber(), ENOTDIR);
            EXPECT_TRUE(failure.Message().contains(blocked)) << failure.Message().toStdString();
        }
        EXPECT_EQ(ReadFile(file), "settings");
    }
}

TEST_F(TrashServiceTest, AReadOnlyTrashRefusesAndLeavesTheItem) {
    SKIP_IF_ROOT();
    fs::create_directories(HomeTrash(environment) / "files");
    fs::create_directories(HomeTrash(environment) / "info");
    fs::permissions(HomeTrash(environment) / "info", fs::perms::owner_write, fs::perm_options::remove);
    const fs::path file = shared / "MiscSettings";
    WriteFile(file, "settings");

    EXPECT_THROW(Trash::MoveToTrash(FolderItem(file)), IOException);
    EXPECT_EQ(ReadFile(file), "settings");
}

TEST_F(TrashServiceTest, ALinkIsMovedAsTheLinkAndItsTargetStays) {
    const fs::path target = environment.Home() / "Documents" / "Sessions";
    WriteFile(target / "song.ptx", "session");
    const fs::path link = shared / "Workspace.wksp";
    fs::create_directories(shared);
    fs::create_directory_symlink(target, link);

    const auto landed = Trash::MoveToTrash(FolderItem(link));

    ASSERT_TRUE(landed.has_value());
    EXPECT_TRUE(fs::is_symlink(landed->Path()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_EQ(ReadFile(target / "song.ptx"), "session");
    EXPECT_EQ(TrashedPaths(environment), QStringList({Q(link)}));
}

TEST_F(TrashServiceTest, ARefusedMoveNamesThePathAndTheNumberAndLeavesNoTrace) {
    SKIP_IF_ROOT();
    const fs::path file = shared / "MiscSettings";
    WriteFile(file, "settings");
    fs::permissions(shared, fs::perms::owner_write, fs::perm_options::remove);

    try {
        Trash::MoveToTrash(FolderItem(file));
        ADD_FAILURE() << "the move was reported done";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), EACCES);
        EXPECT_TRUE(failure.Message().contains(Q(file))) << failure.Message().toStdString();
    }
    fs::permissions(shared, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadFile(file), "settings");
    EXPECT_TRUE(NamesIn(HomeTrash(environment) / "files").isEmpty());
    EXPECT_TRUE(NamesIn(HomeTrash(environment) / "info").isEmpty());
}

TEST_F(TrashServiceTest, AFolderThatCannotBeSearchedIsAnErrorNotAMissingItem) {
    SKIP_IF_ROOT();
    const fs::path file = shared / "MiscSettings";
    WriteFile(file, "settings");
    fs::permissions(shared, fs::perms::owner_exec, fs::perm_options::remove);

    try {
        Trash::MoveToTrash(FolderItem(file));
        ADD_FAILURE() << "no error";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), EACCES);
        EXPECT_TRUE(failure.Message().contains(Q(file))) << failure.Message().toStdString();
    }
    fs::permissions(shared, fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_EQ(ReadFile(file), "settings");
}

} // namespace
