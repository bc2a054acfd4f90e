#include "platform/FolderItem.h"
#include "ThrowAwayEnvironment.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

class FolderItemTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    fs::path top = environment.Top();
};

TEST_F(FolderItemTest, CopyToCopiesAWholeTreeKeepingLinksAndDates) {
    WriteFile(top / "src" / "a.txt", "a");
    WriteFile(top / "src" / "sub" / "b.txt", "b");
    fs::create_symlink("a.txt", top / "src" / "link");
    fs::last_write_time(top / "src" / "a.txt", fs::file_time_type::clock::now() - std::chrono::hours(48));
    fs::create_directories(top / "dst");

    FolderItem(top / "src").CopyTo(FolderItem(top / "dst"));

    EXPECT_EQ(ReadFile(top / "dst" / "src" / "sub" / "b.txt"), "b");
    EXPECT_TRUE(fs::is_symlink(top / "dst" / "src" / "link"));
    EXPECT_EQ(fs::read_symlink(top / "dst" / "src" / "link"), "a.txt");
    EXPECT_EQ(FolderItem(top / "dst" / "src" / "a.txt").ModificationDate(),
              FolderItem(top / "src" / "a.txt").ModificationDate());
}

TEST_F(FolderItemTest, CopyToRefusesToOverwriteOrToCopyIntoItself) {
    WriteFile(top / "src" / "a.txt", "a");
    WriteFile(top / "dst" / "src", "occupied");
    const auto errnoOf = [](auto step) {
        try {
            step();
        } catch (const IOException &failure) {
            return failure.ErrorNumber();
        }
        return 0;
    };
    EXPECT_EQ(errnoOf([&] { FolderItem(top / "src").CopyTo(FolderItem(top / "dst")); }), EEXIST);
    EXPECT_EQ(ReadFile(top / "dst" / "src"), "occupied");
    EXPECT_EQ(errnoOf([&] { FolderItem(top / "src").CopyTo(FolderItem(top / "src" / "inner")); }), EINVAL);
    EXPECT_FALSE(fs::exists(top / "src" / "inner"));
}

TEST_F(FolderItemTest, CopyFileOverKeepsTheTargetWhenTheCopyFails) {
    SKIP_IF_ROOT();
    WriteFile(top / "new", "new");
    WriteFile(top / "live" / "target", "old");
    fs::permissions(top / "live", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(FolderItem(top / "new").CopyFileOver(FolderItem(top / "live" / "target")), IOException);
    EXPECT_EQ(ReadFile(top / "live" / "target"), "old");
}

TEST_F(FolderItemTest, QueriesDescribeTheItemItselfNotALinkTarget) {
    fs::create_directories(top / "folder");
    fs::create_directory_symlink(top / "folder", top / "link");
    const FolderItem link(top / "link");
    EXPECT_TRUE(link.Exists());
    EXPECT_FALSE(link.IsFolder());
    EXPECT_TRUE(link.IsSymbolicLink());
    EXPECT_TRUE(link.ResolvesToFolder());
    EXPECT_FALSE(FolderItem(top / "nothing").Exists());
    EXPECT_EQ(FolderItem(top / "folder/").Name(), "folder");
}

TEST_F(FolderItemTest, AMissingItemIsWriteableWhenItsParentTakesNewItems) {
    fs::create_directories(top / "open");
    EXPECT_TRUE(FolderItem(top / "open" / "new").IsWriteable());
    EXPECT_FALSE(FolderItem(top / "missing" / "new").IsWriteable());
    if (!RunningAsRoot()) {
        fs::create_directories(top / "closed");
        fs::permissions(top / "closed", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(FolderItem(top / "closed" / "new").IsWriteable());
    }
}

TEST_F(FolderItemTest, ChildrenAreSortedAndAnUnlistableFolderThrows) {
    WriteFile(top / "f" / "b", "");
    WriteFile(top / "f" / "a", "");
    const auto children = FolderItem(top / "f").Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].Name(), "a");
    EXPECT_THROW(FolderItem(top / "absent").Children(), IOException);
}
