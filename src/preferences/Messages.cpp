/*
 * Defines every message-text function declared in Messages.h with one macro. Each function returns
 * LocalizedText looked up under its own key, with the English text as the fallback. Nothing is
 * cached, so a changed translation shows at the next call. FailureEntry joins a failure text and
 * an IOException into one entry, and the restore engine builds each failure line of a run and each
 * folder-builder failure through it.
 */
#include "Messages.h"

#include "platform/IOException.h"
#include "platform/LocalizedText.h"

// The key is always "Corvane." followed by the function's own name.
#define CORVANE_TEXT(name, english)                                                                          \
    QString Corvane::name() {                                                                                \
        return LocalizedText(QStringLiteral("Corvane." #name), QStringLiteral(english));                     \
    }

// The macro's #name both names the function and, stringized and joined to the "Corvane." literal,
// forms its key. This line therefore defines Corvane::kBackupFolderDoesntExist(), which returns
// LocalizedText("Corvane.kBackupFolderDoesntExist", "Backup folder doesn't exist"). Each
// definition is qualified with Corvane::, so the name must already be declared in Messages.h or
// the file does not compile: a new text needs a declaration there and a line here. Renaming a
// function also changes its lookup key.
CORVANE_TEXT(kBackupFolderDoesntExist, "Backup folder doesn't exist")
CORVANE_TEXT(kBackupFolderNil, "Backup folder is nil")
CORVANE_TEXT(kErrorLabel, " Error: ")
CORVANE_TEXT(kFailedBuildBackupFolders, "Failed to build the backup folder structure")
CORVANE_TEXT(kFailedBuildRestoreFolders, "Failed to build the restore folder structure")
CORVANE_TEXT(kFailedPrefNotExist, "Preference file(s) does not exist")
CORVANE_TEXT(kRestoreItemNil, "Restore file is nil")

CORVANE_TEXT(kFailedRestoreAAXPlugins, "Failed to restore AAX plugin cache")
CORVANE_TEXT(kFailedRestoreAudioMIDISetup, "Failed to restore Audio MIDI")
CORVANE_TEXT(kFailedRestoreDSIPrefs, "Failed to restore DSI Prefs")
CORVANE_TEXT(kFailedRestoreLastUsedPIO, "Failed to restore Last Used PIO")
CORVANE_TEXT(kFailedRestoreMiscSettings, "Failed to restore Misc Settings")
CORVANE_TEXT(kFailedRestoreProToolsDocuments, "Failed to restore Pro Tools Documents Folder")
CORVANE_TEXT(kFailedRestoreProToolsPlist, "Failed to restore Pro Tools Plist")
CORVANE_TEXT(kFailedRestoreProToolsPrefs, "Failed to restore Pro Tools Prefs")
CORVANE_TEXT(kFailedRestoreWorkspace, "Failed to restore Workspace")

CORVANE_TEXT(kFailedTrashAAXPluginCacheNew, "Failed to trash new type AAX Plugin Cache")
CORVANE_TEXT(kFailedTrashAAXPluginCacheOld, "Failed to trash old type AAX Plugin Cache")
CORVANE_TEXT(kFailedTrashAudioMIDISetup, "Failed to trash Audio MIDI Cache")
CORVANE_TEXT(kFailedTrashByHostMIDI, "Failed to trash By Host MIDI")
CORVANE_TEXT(kFailedTrashCoreAudio, "Failed to Trash Core Audio Settings")
CORVANE_TEXT(kFailedTrashDSIPrefs, "Failed to trash DSI Prefs")
CORVANE_TEXT(kFailedTrashLastUsedPIO, "Failed to trash Last Used PIO")
CORVANE_TEXT(kFailedTrashMiscSettings, "Failed to trash Misc Settings")
CORVANE_TEXT(kFailedTrashProToolsCache, "Failed to trash Pro Tools Cache")
CORVANE_TEXT(kFailedTrashProToolsPlist, "Failed to trash Pro Tools Plist")
CORVANE_TEXT(kFailedTrashProToolsPrefs, "Failed to trash Pro Tools Prefs")
CORVANE_TEXT(kFailedTrashUpdaterProperties, "Failed to trash Updater Properties")
CORVANE_TEXT(kFailedTrashWaveCache, "Failed to trash Wave Cache")
CORVANE_TEXT(kFailedTrashWavesCache, "Failed to trash Waves Cache")
CORVANE_TEXT(kFailedTrashWorkspace, "Failed to trash Workspace")

CORVANE_TEXT(kRestoreAudioMIDI, "Restored Audio MIDI")
CORVANE_TEXT(kRestoreProToolsPrefs, "Restored Pro Tools Prefs")
CORVANE_TEXT(kRestoreLastUsedPIO, "Restored Last Used PIO")
CORVANE_TEXT(kRestoreDSIPrefs, "Restored DSI Prefs")
CORVANE_TEXT(kRestoreProToolsPlist, "Restored Pro Tools Plist")
CORVANE_TEXT(kRestoreMiscSettings, "Restored Misc Settings")
CORVANE_TEXT(kRestoreAAXPlugins, "Restored AAX Plugin List")
CORVANE_TEXT(kRestoreWorkspace, "Restored Workspace")
CORVANE_TEXT(kRestoreProToolsDocuments, "Restored Pro Tools Documents Folder")

CORVANE_TEXT(kTrashProToolsCache, "Trashed Pro Tools Cache")
CORVANE_TEXT(kTrashWavesCache, "Trashed Waves Cache")
CORVANE_TEXT(kTrashAudioMIDISetup, "Trashed Audio MIDI Cache")
CORVANE_TEXT(kTrashCoreAudio, "Trashed Core Audio Settings")
CORVANE_TEXT(kTrashProToolsPrefs, "Trashed Pro Tools Prefs")
CORVANE_TEXT(kTrashLastUsedPIO, "Trashed Last Used PIO")
CORVANE_TEXT(kTrashUpdaterProperties, "Trashed Updater Properties")
CORVANE_TEXT(kTrashDSIPrefs, "Trashed DSI Prefs")
CORVANE_TEXT(kTrashProToolsPlist, "Trashed Pro Tools Plist")
CORVANE_TEXT(kTrashWaveCache, "Trashed Wave Cache")
CORVANE_TEXT(kTrashMiscSettings, "Trashed Misc Settings")
CORVANE_TEXT(kTrashAAXPluginCache, "Trashed AAX Plugin Cache")
CORVANE_TEXT(kTrashByHostMIDI, "Trashed By Host MIDI")
CORVANE_TEXT(kTrashWorkspace, "Trashed Workspace")

QString Corvane::FailureEntry(const QString &failureText, const IOException &error) {
    // The spaces on both sides of kErrorLabel keep the message and the number apart. For example,
    // failure text "Failed to trash Workspace", message "Permission denied" and number 13 give
    // "Failed to trash Workspace", then a line break, then "Permission denied Error: 13". The
    // label is looked up anew at every call.
    return failureText + QLatin1Char('\n') + error.Message() + kErrorLabel() +
           QString::number(error.ErrorNumber());
}
