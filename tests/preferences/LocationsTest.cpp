/*
 * Checks the folder getters of preferences/Locations.h against paths under a
 * ThrowAwayEnvironment's home and system root. It also checks which getters remember their first
 * answer and which work it out on every call. A second environment, created inside the same test,
 * shows the difference: remembered getters keep pointing into the first one. The last tests check
 * the paths of the real root and that MasterBackupFolder starts unset.
 */
#include "preferences/Locations.h"

#include "support/ThrowAwayEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

QString Text(const fs::path &path) {
    return QString::fromStdString(path.string());
}

// One getter: its name for failure output, the function to call, and whether its expected path
// lies below the home or below the system root.
struct Getter {
    const char *name;
    QString (*get)();
    bool underHome; // else under the system root
    const char *relative;
};

const Getter kGetters[] = {
    {"GetAAXPluginsFolder", Corvane::GetAAXPluginsFolder, false,
     "Library/Application Support/Avid/Audio/Plug-Ins"},
    {"GetAAXPluginsUnusedFolder", Corvane::GetAAXPluginsUnusedFolder, false,
     "Library/Application Support/Avid/Audio/Plug-Ins (Unused)"},
    {"GetAUGlobalPluginsFolder", Corvane::GetAUGlobalPluginsFolder, false,
     "Library/Audio/Plug-Ins/Components"},
    {"GetAUUserPluginsFolder", Corvane::GetAUUserPluginsFolder, true, "Library/Audio/Plug-Ins/Components"},
    {"GetVSTGlobalPluginsFolder", Corvane::GetVSTGlobalPluginsFolder, false, "Library/Audio/Plug-Ins/VST"},
    {"GetVSTUserPluginsFolder", Corvane::GetVSTUserPluginsFolder, true, "Library/Audio/Plug-Ins/VST"},
    {"GetVST3GlobalPluginsFolder", Corvane::GetVST3GlobalPluginsFolder, false, "Library/Audio/Plug-Ins/VST3"},
    {"GetVST3UserPluginsFolder", Corvane::GetVST3UserPluginsFolder, true, "Library/Audio/Plug-Ins/VST3"},
    {"GetLogsFolder", Corvane::GetLogsFolder, true, "Library/Logs/Avid"},
};

// Each getter names its folder under the test's own home and system root, whether or not the
// folder exists; the plug-in and logs folders are worked out once, the base folders every time.
TEST(LocationsTest, EveryLocationLiesUnderTheHomeOrSystemRoot) {
    ThrowAwayEnvironment first;
    for (const Getter &getter : kGetters) {
        const fs::path base = getter.underHome ? first.Home() : first.SystemRoot();
        EXPECT_EQ(getter.get(), Text(base / getter.relative)) << getter.name;
    }
    // The base folder getters end in "/", so callers can append relative paths directly, as the
    // next check shows.
    EXPECT_EQ(Corvane::GetUserPreferencesFolder(), Text(first.Home() / "Library/Preferences") + "/");
    EXPECT_EQ(Corvane::GetSharedDocumentsFolder(), Text(first.SystemRoot() / "Users/Shared") + "/");
    EXPECT_EQ(Corvane::GetSharedDocumentsFolder() + "Pro Tools/AAXPlugInCache",
              Text(first.SystemRoot() / "Users/Shared/Pro Tools/AAXPlugInCache"));

    // Created while the first environment is still alive; the base getters must follow the new one
    // at once.
    ThrowAwayEnvironment second;
    for (const Getter &getter : kGetters) {
        if (getter.get == Corvane::GetAAXPluginsFolder || getter.get == Corvane::GetAAXPluginsUnusedFolder)
            continue; // fixed machine-wide paths, not remembered
        // Still the first environment's folders: these getters answered once and keep that answer
        // for the rest of the run.
        const fs::path base = getter.underHome ? first.Home() : first.SystemRoot();
        EXPECT_EQ(getter.get(), Text(base / getter.relative)) << getter.name << " was asked again";
    }
    EXPECT_EQ(Corvane::GetUserPreferencesFolder(), Text(second.Home() / "Library/Preferences") + "/");
    EXPECT_EQ(Corvane::GetSharedDocumentsFolder(), Text(second.SystemRoot() / "Users/Shared") + "/");
}

TEST(LocationsTest, MachineWideFoldersOfTheRealRootAreTheMacOSPaths) {
    ThrowAwayEnvironment environment;
    ::setenv("CORVANE_SYSTEM_ROOT", "/", 1); // restored by the environment
    // With the system root set to "/", the expected texts are the plain macOS paths; the
    // environment restores the variable afterwards.
    EXPECT_EQ(Corvane::GetAAXPluginsFolder(), "/Library/Application Support/Avid/Audio/Plug-Ins");
    EXPECT_EQ(Corvane::GetAAXPluginsUnusedFolder(),
              "/Library/Application Support/Avid/Audio/Plug-Ins (Unused)");
    EXPECT_EQ(Corvane::GetSharedDocumentsFolder(), "/Users/Shared/");
}

TEST(LocationsTest, MasterBackupFolderIsUnsetUntilStartUp) {
    // This only holds if every test that sets the global also resets it, as
    // RestoreFixture::TearDown does.
    EXPECT_FALSE(Corvane::MasterBackupFolder.has_value());
}

} // namespace
