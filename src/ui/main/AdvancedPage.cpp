/*
 * Handlers of the Advanced page's buttons. The group button confirms, backs up when its box is
 * ticked, then fills a trash options struct by walking kItemBoxes, which pairs each option field
 * with the check box read into it, and shows every result in one list. Each single-item handler
 * passes its trash routine and its two text functions to TrashOneItem. TrashOneItem confirms, runs
 * the routine and turns the outcome, or a caught exception, into one message box.
 */
#include "ItemBoxes.h"
#include "MainWindow.h"

#include "app/App.h"
#include "platform/Dialogs.h"
#include "preferences/Messages.h"
#include "preferences/Trash.h"

// The Advanced page: sixteen items, each trashed alone by its button (never backed up) or with
// the others ticked in their check boxes (backed up first when asked).

void MainWindow::ButtonTrashSelectedPreferences_Pressed(QPushButton *button) {
    // Read before the dialog, so the warning text matches what will happen.
    const bool backupFirst = CheckBoxBackupPrefs()->isChecked();
    // A cancel returns before anything is logged or trashed.
    if (!Dialogs::Confirm(kConfirmTrashPreferences(),
                          backupFirst ? kPreferencesBackupWarning() : kPreferencesSelectionNoBackupWarning(),
                          QStringLiteral("Ok"), this))
        return;
    QStringList results;
    bool trashed = false;
    {
        // busy lives only in this block, so it is destroyed before ShowResults runs.
        BusyControl busy(button);
        App::Log(QStringLiteral("Trashing selected items"));
        // Without a backup folder nothing is trashed; the backup's failures stand before the
        // trash's.
        if (!backupFirst || BackupBeforeTrash(results)) {
            Corvane::TrashOptionsStruct options;
            // Each ItemBox holds a pointer to an option field and a pointer to the window's
            // accessor for its check box.
            for (const ItemBox &item : kItemBoxes)
                options.*item.option = (this->*item.box)()->isChecked();
            // Appended after any entries that BackupBeforeTrash put into results.
            results << Corvane::TrashPrefs(options);
            trashed = true;
        }
    }
    if (trashed)
        App::Log(QStringLiteral("Completed"));
    // When the backup fails, the title is kNothingTrashed and the list holds only the backup's
    // entries.
    ShowResults(trashed ? QStringLiteral("Trashed Selected Items") : QString::fromLatin1(kNothingTrashed),
                results);
}

// failureText is used only when an exception is caught: a routine that returns false yields
// kFailedPrefNotExist, whatever the item is.
void MainWindow::TrashOneItem(bool (*routine)(), QString (*successText)(), QString (*failureText)()) {
    if (!Dialogs::Confirm(kConfirmTrashPreference(), kPreferencesNoBackupWarning(), QStringLiteral("Ok"),
                          this))
        return;
    QString outcome;
    try {
        // Only IOException and NilObjectException are caught here; any other exception leaves this
        // method.
        outcome = routine() ? successText() : Corvane::kFailedPrefNotExist();
    } catch (const IOException &error) {
        outcome = Corvane::FailureEntry(failureText(), error);
    } catch (const NilObjectException &unknownFolder) {
        // No home folder to find the item in: told like a refused move.
        outcome =
            Corvane::FailureEntry(failureText(), IOException(QString::fromUtf8(unknownFolder.what()), -1));
    }
    // Each press ends in exactly one message box, whether the item was trashed or not.
    Dialogs::MessageBox(outcome, this);
}

void MainWindow::ButtonProToolsPrefs_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash06ProToolsPrefs, Corvane::kTrashProToolsPrefs,
                 Corvane::kFailedTrashProToolsPrefs);
}
void MainWindow::ButtonProToolsPlist_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash10ProToolsPlist, Corvane::kTrashProToolsPlist,
                 Corvane::kFailedTrashProToolsPlist);
}
void MainWindow::ButtonMiscSettings_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash12MiscSettings, Corvane::kTrashMiscSettings,
                 Corvane::kFailedTrashMiscSettings);
}
void MainWindow::ButtonWorkspace_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash16Workspace, Corvane::kTrashWorkspace, Corvane::kFailedTrashWorkspace);
}
void MainWindow::ButtonDSIPrefs_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash09DSIPrefs, Corvane::kTrashDSIPrefs, Corvane::kFailedTrashDSIPrefs);
}
void MainWindow::ButtonUpdaterProperties_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash08UpdaterProperties, Corvane::kTrashUpdaterProperties,
                 Corvane::kFailedTrashUpdaterProperties);
}
void MainWindow::ButtonProToolsCache_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash05ProToolsCache, Corvane::kTrashProToolsCache,
                 Corvane::kFailedTrashProToolsCache);
}
void MainWindow::ButtonAAXPluginCacheOld_Pressed(QPushButton *) {
    // The old and new cache handlers share kTrashAAXPluginCache as their success text but have
    // separate failure texts.
    TrashOneItem(Corvane::Trash13AAXPluginCacheOld, Corvane::kTrashAAXPluginCache,
                 Corvane::kFailedTrashAAXPluginCacheOld);
}
void MainWindow::ButtonAAXPluginCacheNew_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash14AAXPluginCacheNew, Corvane::kTrashAAXPluginCache,
                 Corvane::kFailedTrashAAXPluginCacheNew);
}
void MainWindow::ButtonWaveCache_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash11WaveCache, Corvane::kTrashWaveCache, Corvane::kFailedTrashWaveCache);
}
void MainWindow::ButtonComAvidProTools_Pressed(QPushButton *) {
    // Uses the same success and failure texts as ButtonProToolsCache_Pressed, so the message alone
    // does not tell the two buttons apart.
    TrashOneItem(Corvane::Trash01ComAvidProToolsCache, Corvane::kTrashProToolsCache,
                 Corvane::kFailedTrashProToolsCache);
}
void MainWindow::ButtonWavesCache_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash02WavesCache, Corvane::kTrashWavesCache, Corvane::kFailedTrashWavesCache);
}
void MainWindow::ButtonLastUsedPIO_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash07LastUsedandCarbonPIO, Corvane::kTrashLastUsedPIO,
                 Corvane::kFailedTrashLastUsedPIO);
}
void MainWindow::ButtonAudioMIDISetup_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash03AudioMIDISetup, Corvane::kTrashAudioMIDISetup,
                 Corvane::kFailedTrashAudioMIDISetup);
}
void MainWindow::ButtonByHostMIDI_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash15ByHostMIDI, Corvane::kTrashByHostMIDI, Corvane::kFailedTrashByHostMIDI);
}
void MainWindow::ButtonCoreAudio_Pressed(QPushButton *) {
    TrashOneItem(Corvane::Trash04CoreAudio, Corvane::kTrashCoreAudio, Corvane::kFailedTrashCoreAudio);
}
