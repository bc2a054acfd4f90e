#include "platform/StandardFolders.h"
#include "ThrowAwayEnvironment.h"

#include <gtest/gtest.h>

TEST(SpecialFolderTest, UserFoldersFollowHomeAndMachineFoldersTheSystemRoot) {
    ThrowAwayEnvironment environment;
    const struct {
        const char *name;
        std::optional<FolderItem> folder;
        std::filesystem::path expected;
    } cases[] = {
        {"ApplicationData", SpecialFolder::ApplicationData(), environment.ApplicationData()},
        {"Documents", SpecialFolder::Documents(), environment.Documents()},
        {"UserLibrary", SpecialFolder::UserLibrary(), environment.Home() / "Library"},
        {"Preferences", SpecialFolder::Preferences(), environment.UserPreferences()},
        {"Library", SpecialFolder::Library(), environment.SystemRoot() / "Library"},
        {"SharedDocuments", SpecialFolder::SharedDocuments(), environment.SystemRoot() / "Users" / "Shared"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(c.folder.has_value()) << c.name;
        EXPECT_EQ(c.folder->Path(), c.expected) << c.name;
    }
}

TEST(SpecialFolderTest, WithoutASystemRootTheMachineFoldersAreTheRealOnes) {
    ThrowAwayEnvironment environment;
    ::unsetenv("CORVANE_SYSTEM_ROOT");
    EXPECT_EQ(SpecialFolder::Library()->Path(), "/Library");
    EXPECT_EQ(SpecialFolder::SharedDocuments()->Path(), "/Users/Shared");
}

// A home folder that is unset, relative or the root of the file system is no home: no user
// folder is built on it, so nothing can be written into the current folder or at the top of the
// disk. The machine-wide folders do not depend on it.
TEST(SpecialFolderTest, WithoutAUsableHomeThereIsNoUserFolder) {
    ThrowAwayEnvironment environment;
    for (const char *home : {"", "/", "//", "/home/..", "relative/home"}) {
        SCOPED_TRACE(home);
        ::setenv("HOME", home, 1); // restored by the environment
        EXPECT_FALSE(SpecialFolder::Home());
        EXPECT_FALSE(SpecialFolder::ApplicationData());
        EXPECT_FALSE(SpecialFolder::Documents());
        EXPECT_FALSE(SpecialFolder::UserLibrary());
        EXPECT_FALSE(SpecialFolder::Preferences());
        EXPECT_TRUE(SpecialFolder::Library());
        EXPECT_TRUE(SpecialFolder::SharedDocuments());
    }
    ::setenv("HOME", environment.Home().c_str(), 1);
    ASSERT_TRUE(SpecialFolder::Home());
    EXPECT_EQ(SpecialFolder::Home()->Path(), environment.Home());
}
