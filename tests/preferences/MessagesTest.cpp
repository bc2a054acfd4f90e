/*
 * Checks every user-facing message text from preferences/Messages.h against its exact English
 * wording. Each row pairs a text's name, the function that returns it and the expected string. The
 * single test calls each function and compares the result. The row count is asserted first, so a
 * row dropped or added without updating the count fails at once.
 */
#include "preferences/Messages.h"

#include <gtest/gtest.h>

namespace {

// read is a function that builds the text when called, so the test checks the value a caller would
// get; name only labels failures.
struct Text {
    const char *name;
    QString (*read)();
    const char *english;
};

// Exactly as users see them, blanks and capitals included.
const Text kTexts[] = {
    {"kBackupFolderDoesntExist", Corvane::kBackupFolderDoesntExist, "Backup folder doesn't exist"},
    {"kBackupFolderNil", Corvane::kBackupFolderNil, "Backup folder is nil"},
    {"kErrorLabel", Corvane::kErrorLabel, " Error: "},
    {"kFailedBuildBackupFolders", Corvane::kFailedBuildBackupFolders,
     "Failed to build the backup folder structure"},
    {"kFailedBuildRestoreFolders", Corvane::kFailedBuildRestoreFolders,
     "Failed to build the restore folder structure"},
    {"kFailedPrefNotExist", Corvane::kFailedPrefNotExist, "Preference file(s) does not exist"},
    {"kRestoreItemNil", Corvane::kRestoreItemNil, "Restore file is nil"},
    {"kFailedRestoreAAXPlugins", Corvane::kFailedRestoreAAXPlugins, "Failed to restore AAX plugin cache"},
    {"kFailedRestoreAudioMIDISetup", Corvane::kFailedRestoreAudioMIDISetup, "Failed to restore Audio MIDI"},
    {"kFailedRestoreDSIPrefs", Corvane::kFailedRestoreDSIPrefs, "Failed to restore DSI Prefs"},
    {"kFailedRestoreLastUsedPIO", Corvane::kFailedRestoreLastUsedPIO, "Failed to restore Last Used PIO"},
    {"kFailedRestoreMiscSettings", Corvane::kFailedRestoreMiscSettings, "Failed to restore Misc Settings"},
    {"kFailedRestoreProToolsDocuments", Corvane::kFailedRestoreProToolsDocuments,
     "Failed to restore Pro Tools Documents Folder"},
    {"kFailedRestoreProToolsPlist", Corvane::kFailedRestoreProToolsPlist,
     "Failed to restore Pro Tools Plist"},
    {"kFailedRestoreProToolsPrefs", Corvane::kFailedRestoreProToolsPrefs,
     "Failed to restore Pro Tools Prefs"},
    {"kFailedRestoreWorkspace", Corvane::kFailedRestoreWorkspace, "Failed to restore Workspace"},
    {"kFailedTrashAAXPluginCacheNew", Corvane::kFailedTrashAAXPluginCacheNew,
     "Failed to trash new type AAX Plugin Cache"},
    {"kFailedTrashAAXPluginCacheOld", Corvane::kFailedTrashAAXPluginCacheOld,
     "Failed to trash old type AAX Plugin Cache"},
    {"kFailedTrashAudioMIDISetup", Corvane::kFailedTrashAudioMIDISetup, "Failed to trash Audio MIDI Cache"},
    {"kFailedTrashByHostMIDI", Corvane::kFailedTrashByHostMIDI, "Failed to trash By Host MIDI"},
    {"kFailedTrashCoreAudio", Corvane::kFailedTrashCoreAudio, "Failed to Trash Core Audio Settings"},
    {"kFailedTrashDSIPrefs", Corvane::kFailedTrashDSIPrefs, "Failed to trash DSI Prefs"},
    {"kFailedTrashLastUsedPIO", Corvane::kFailedTrashLastUsedPIO, "Failed to trash Last Used PIO"},
    {"kFailedTrashMiscSettings", Corvane::kFailedTrashMiscSettings, "Failed to trash Misc Settings"},
    {"kFailedTrashProToolsCache", Corvane::kFailedTrashProToolsCache, "Failed to trash Pro Tools Cache"},
    {"kFailedTrashProToolsPlist", Corvane::kFailedTrashProToolsPlist, "Failed to trash Pro Tools Plist"},
    {"kFailedTrashProToolsPrefs", Corvane::kFailedTrashProToolsPrefs, "Failed to trash Pro Tools Prefs"},
    {"kFailedTrashUpdaterProperties", Corvane::kFailedTrashUpdaterProperties,
     "Failed to trash Updater Properties"},
    {"kFailedTrashWaveCache", Corvane::kFailedTrashWaveCache, "Failed to trash Wave Cache"},
    {"kFailedTrashWavesCache", Corvane::kFailedTrashWavesCache, "Failed to trash Waves Cache"},
    {"kFailedTrashWorkspace", Corvane::kFailedTrashWorkspace, "Failed to trash Workspace"},
    {"kRestoreAudioMIDI", Corvane::kRestoreAudioMIDI, "Restored Audio MIDI"},
    {"kRestoreProToolsPrefs", Corvane::kRestoreProToolsPrefs, "Restored Pro Tools Prefs"},
    {"kRestoreLastUsedPIO", Corvane::kRestoreLastUsedPIO, "Restored Last Used PIO"},
    {"kRestoreDSIPrefs", Corvane::kRestoreDSIPrefs, "Restored DSI Prefs"},
    {"kRestoreProToolsPlist", Corvane::kRestoreProToolsPlist, "Restored Pro Tools Plist"},
    {"kRestoreMiscSettings", Corvane::kRestoreMiscSettings, "Restored Misc Settings"},
    {"kRestoreAAXPlugins", Corvane::kRestoreAAXPlugins, "Restored AAX Plugin List"},
    {"kRestoreWorkspace", Corvane::kRestoreWorkspace, "Restored Workspace"},
    {"kRestoreProToolsDocuments", Corvane::kRestoreProToolsDocuments, "Restored Pro Tools Documents Folder"},
    {"kTrashProToolsCache", Corvane::kTrashProToolsCache, "Trashed Pro Tools Cache"},
    {"kTrashWavesCache", Corvane::kTrashWavesCache, "Trashed Waves Cache"},
    {"kTrashAudioMIDISetup", Corvane::kTrashAudioMIDISetup, "Trashed Audio MIDI Cache"},
    {"kTrashCoreAudio", Corvane::kTrashCoreAudio, "Trashed Core Audio Settings"},
    {"kTrashProToolsPrefs", Corvane::kTrashProToolsPrefs, "Trashed Pro Tools Prefs"},
    {"kTrashLastUsedPIO", Corvane::kTrashLastUsedPIO, "Trashed Last Used PIO"},
    {"kTrashUpdaterProperties", Corvane::kTrashUpdaterProperties, "Trashed Updater Properties"},
    {"kTrashDSIPrefs", Corvane::kTrashDSIPrefs, "Trashed DSI Prefs"},
    {"kTrashProToolsPlist", Corvane::kTrashProToolsPlist, "Trashed Pro Tools Plist"},
    {"kTrashWaveCache", Corvane::kTrashWaveCache, "Trashed Wave Cache"},
    {"kTrashMiscSettings", Corvane::kTrashMiscSettings, "Trashed Misc Settings"},
    {"kTrashAAXPluginCache", Corvane::kTrashAAXPluginCache, "Trashed AAX Plugin Cache"},
    {"kTrashByHostMIDI", Corvane::kTrashByHostMIDI, "Trashed By Host MIDI"},
    {"kTrashWorkspace", Corvane::kTrashWorkspace, "Trashed Workspace"},
};

// One test covers all rows, and EXPECT_EQ does not stop the loop, so a single run reports every
// wrong text by its name.
TEST(MessagesTest, EveryTextReadsExactlyAsUsersExpect) {
    // 54 is the number of rows in kTexts; any change to the set of messages must update both.
    ASSERT_EQ(std::size(kTexts), 54u);
    // The texts are compared as std::string, so blanks and capitals must match exactly.
    // kErrorLabel keeps its leading and trailing space, which RestoreItemsTest relies on when it
    // expects a message ending in " Error: " and an error number. kFailedTrashCoreAudio keeps its
    // capital T. kBackupFolderDoesntExist and kRestoreItemNil read exactly as the exception
    // messages RestoreItemsTest expects.
    for (const Text &text : kTexts)
        EXPECT_EQ(text.read().toStdString(), text.english) << text.name;
}

} // namespace
