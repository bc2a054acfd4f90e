/*
 * Backs up a tree of preference files written by PreferenceTreeBuilder and restores it through the
 * real entry points. One test restores everything with RestorePrefs and checks file contents, user
 * additions, folder merging and the exact log lines. The other runs each single-item restore
 * routine and checks that it touches only its own files. Both tests first back up with
 * BackupPrefs, so they depend on the backup and the restore agreeing on the backup's layout.
 */
#include "EngineSession.h"
#include "PreferenceTreeBuilder.h"
#include "ThrowAwayEnvironment.h"
#include "app/MasterBackupFolder.h"
#include "preferences/Backup.h"
#include "preferences/Restore.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Members are built in declaration order: environment before the session that takes it, and they
// are destroyed in reverse, so the session never outlives its environment. messages is a reference
// into the session's list of shown messages.
class RestoreFromBackupTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    EngineSession session{environment};
    QStringList &messages = session.messages;

    // Dereferences MasterBackupFolder, so it relies on the session having set it by the time SetUp
    // runs.
    void SetUp() override { fs::create_directories(Corvane::MasterBackupFolder->Path()); }

    QStringList LogMessages() const { return environment.LogMessages(); }
};

// Back up a realistic tree, change it, restore: every backed-up file has its old contents again,
// what the user added since stays, and folders are merged, not nested.
TEST_F(RestoreFromBackupTest, AFullRestoreOfABackupPutsTheBackedUpTreeBack) {
    PreferenceTreeBuilder::Options options;
    // Only backed-up items are written, so every file of the tree is expected back after the
    // restore.
    options.trashOnlyItems = false;
    const PreferenceTreeBuilder::Tree tree = PreferenceTreeBuilder::Write(options);
    // An empty list means the backup recorded no error.
    ASSERT_EQ(Corvane::BackupPrefs(), QStringList());
    // Exactly one backup folder must exist so that its name can be passed to the restore.
    const QStringList backups = NamesIn(Corvane::MasterBackupFolder->Path());
    ASSERT_EQ(backups.size(), 1);

    // The live tree changes after the backup: every file rewritten, some items gone, some added.
    for (const auto &[path, contents] : tree.files)
        WriteFile(path, "changed since the backup");
    const fs::path documents = tree.items.at("Grooves").parent_path();
    const fs::path proToolsPrefs = tree.items.at("LastUsedPIO");
    fs::remove(tree.items.at("DSIPrefs"));
    fs::remove_all(tree.items.at("Grooves"));
    fs::remove(tree.items.at("Workspace"));
    WriteFile(proToolsPrefs / "Studio.pio", "added since");
    WriteFile(tree.items.at("FadePresets") / "Mine.preset", "added since");
    WriteFile(documents / "Session Notes" / "notes.txt", "added since");
    // Lines logged before this point belong to the backup; only later lines are compared.
    const qsizetype linesBefore = LogMessages().size();

    EXPECT_EQ(Corvane::RestorePrefs(backups.first()), QStringList());

    for (const auto &[path, contents] : tree.files)
        EXPECT_EQ(ReadFile(path), contents) << path;
    EXPECT_EQ(ReadFile(proToolsPrefs / "Studio.pio"), "added since");
    EXPECT_EQ(ReadFile(tree.items.at("FadePresets") / "Mine.preset"), "added since");
    EXPECT_EQ(ReadFile(documents / "Session Notes" / "notes.txt"), "added since");
    // If a folder item were copied into its existing live folder instead of merged, it would
    // appear as a child of the same name, e.g. Grooves/Grooves.
    for (const char *folder : {"Grooves", "FadePresets", "TrackPresets"}) {
        const fs::path live = tree.items.at(folder);
        EXPECT_FALSE(fs::exists(live / live.filename())) << live << " was nested inside itself";
    }
    // Nine restore steps, each logging its start and then "Done", in this fixed order.
    EXPECT_EQ(LogMessages().mid(linesBefore),
              QStringList({"Restoring Audio MIDI...", "Done", "Restoring Pro Tools Prefs...", "Done",
                           "Restoring Pro Tools IO...", "Done", "Restoring DSI Prefs...", "Done",
                           "Restoring Pro Tools Plist...", "Done", "Restoring Misc Settings...", "Done",
                           "Restoring AAX Plugin Cache OLD...", "Done", "Restoring Workspace...", "Done",
                           "Restoring Pro Tools Documents...", "Done"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Each single-item routine puts back exactly its own item from the same backup.
TEST_F(RestoreFromBackupTest, EachSingleItemRoutineRestoresOnlyItsOwnItem) {
    PreferenceTreeBuilder::Options options;
    options.trashOnlyItems = false;
    const PreferenceTreeBuilder::Tree tree = PreferenceTreeBuilder::Write(options);
    ASSERT_EQ(Corvane::BackupPrefs(), QStringList());
    const QString backup = NamesIn(Corvane::MasterBackupFolder->Path()).first();

    // A restore routine paired with the catalogue items it is expected to put back.
    struct Routine {
        void (*restore)(const QString &);
        std::vector<const char *> items;
    };
    const Routine routines[] = {
        {Corvane::Restore03MIDISetup, {"AudioMIDISetup"}},
        {Corvane::Restore06ProToolsPrefs, {"ProToolsPrefs"}},
        {Corvane::Restore07LastUsedandCarbonPIO, {"LastUsedPIO"}},
        {Corvane::Restore09DSIPrefs, {"DSIPrefs"}},
        {Corvane::Restore10ProToolsPlist, {"ProToolsPlist"}},
        {Corvane::Restore12MiscSettings, {"MiscSettings"}},
        {Corvane::Restore13InstalledAAXPluginsOld, {"AAXPluginCacheOld"}},
        {Corvane::Restore15Workspace, {"Workspace"}},
        {Corvane::Restore101ProToolsDocuments,
         {"ClipEffectsPresets", "FadePresets", "Grooves", "IOSettings", "PlugInMaps", "PlugInSettings",
          "ProToolsPresets", "SessionTemplates", "TrackPresets"}},
    };
    // A file belongs to an item when it is the item or lies inside it; for the I/O settings item
    // when it is a .pio file of its folder.
    auto belongsTo = [&](const fs::path &file, const std::vector<const char *> &items) {
        for (const char *item : items) {
            const fs::path place = tree.items.at(item);
            if (std::string(item) == "LastUsedPIO") {
                // For LastUsedPIO the item's path is a folder, so only .pio files directly inside
                // it count. Other files in that folder, such as the prefs file, belong to other
                // items.
                if (file.parent_path() == place && file.extension() == ".pio")
                    return true;
            } else if (file == place || file.string().rfind(place.string() + "/", 0) == 0) {
                return true;
            }
        }
        return false;
    };

    for (const Routine &routine : routines) {
        // Every file is reset before each routine, so files restored by an earlier routine cannot
        // pass as this one's.
        for (const auto &[path, contents] : tree.files)
            WriteFile(path, "changed");
        ASSERT_NO_THROW(routine.restore(backup));
        for (const auto &[path, contents] : tree.files) {
            if (belongsTo(path, routine.items))
                EXPECT_EQ(ReadFile(path), contents) << path;
            else
                EXPECT_EQ(ReadFile(path), "changed") << path << " is not this routine's item";
        }
    }
}

} // namespace
