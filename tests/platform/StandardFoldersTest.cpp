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
