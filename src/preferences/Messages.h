#pragma once

#include <QString>

class IOException;

// The engines' message texts. Each is looked up anew at every use under the key
// "Corvane.<name>", with its English text as the default.
namespace Corvane {

// A failure entry: the failure text, a line end, the error's message, kErrorLabel and the number.
QString FailureEntry(const QString &failureText, const IOException &error);

// Folder checks, folder builders and the label before an error number.
QString kBackupFolderDoesntExist();
QString kBackupFolderNil();
QString kErrorLabel();
QString kFailedBuildBackupFolders();
QString kFailedBuildRestoreFolders();
QString kFailedPrefNotExist();
QString kRestoreItemNil();

// Restore failures.
QString kFailedRestoreAAXPlugins();
QString kFailedRestoreAudioMIDISetup();
QString kFailedRestoreDSIPrefs();
QString kFailedRestoreLastUsedPIO();
QString kFailedRestoreMiscSettings();
QString kFailedRestoreProToolsDocuments();
QString kFailedRestoreProToolsPlist();
QString kFailedRestoreProToolsPrefs();
QString kFailedRestoreWorkspace();

// Trash failures.
QString kFailedTrashAAXPluginCacheNew();
QString kFailedTrashAAXPluginCacheOld();
QString kFailedTrashAudioMIDISetup();
QString kFailedTrashByHostMIDI();
QString kFailedTrashCoreAudio();
QString kFailedTrashDSIPrefs();
QString kFailedTrashLastUsedPIO();
QString kFailedTrashMiscSettings();
QString kFailedTrashProToolsCache();
QString kFailedTrashProToolsPlist();
QString kFailedTrashProToolsPrefs();
QString kFailedTrashUpdaterProperties();
QString kFailedTrashWaveCache();
QString kFailedTrashWavesCache();
QString kFailedTrashWorkspace();

// Single-item restore confirmations.
QString kRestoreAudioMIDI();
QString kRestoreProToolsPrefs();
QString kRestoreLastUsedPIO();
QString kRestoreDSIPrefs();
QString kRestoreProToolsPlist();
QString kRestoreMiscSettings();
QString kRestoreAAXPlugins();
QString kRestoreWorkspace();
QString kRestoreProToolsDocuments();

// Single-item trash confirmations.
QString kTrashProToolsCache();
QString kTrashWavesCache();
QString kTrashAudioMIDISetup();
QString kTrashCoreAudio();
QString kTrashProToolsPrefs();
QString kTrashLastUsedPIO();
QString kTrashUpdaterProperties();
QString kTrashDSIPrefs();
QString kTrashProToolsPlist();
QString kTrashWaveCache();
QString kTrashMiscSettings();
QString kTrashAAXPluginCache();
QString kTrashByHostMIDI();
QString kTrashWorkspace();

} // namespace Corvane
