/*
 * Backs up the preferences and then trashes a fixed set of items when the Simple page's trash
 * button is pressed, and opens a support article when a label is pressed. BackupBeforeTrash runs
 * the backup, refreshes the Restore page's list of backups and reports whether a backup folder was
 * made. The trash handler trashes only when it was, adds the trash results after the backup's
 * entries, and shows them all in one results window.
 */
#include "MainWindow.h"

#include "app/App.h"
#include "platform/Dialogs.h"
#include "preferences/Backup.h"
#include "preferences/Trash.h"

#include <QDesktopServices>
#include <QUrl>

// The Simple page: back up, then trash the default set of items.

namespace {

// The support article on Pro Tools quitting while it loads plug-ins at launch.
const char *const kPluginLoadingArticle = "https://kb.avid.com/pkb/articles/en_US/Troubleshooting/"
                                          "Pro-Tools-quits-unexpectedly-while-loading-plug-ins-on-launch";

} // namespace

// The backup list is refreshed right after the backup, so a new backup shows on the Restore page
// even when the trash is then skipped. The caller's entries are replaced, not added to, so this
// must run before anything else is put in them.
bool MainWindow::BackupBeforeTrash(QStringList &entries) {
    App::Log(QStringLiteral("Backing up first"));
    const Corvane::BackupResult backup = Corvane::MakeBackup();
    GetSnapshotList();
    entries = backup.entries;
    if (!backup.madeBackupFolder)
        App::Log(QString::fromLatin1(kNothingTrashed));
    return backup.madeBackupFolder;
}

void MainWindow::ButtonTrashPreferences_Pressed(QPushButton *button) {
    if (!Dialogs::Confirm(kConfirmTrashPreferences(), kPreferencesBackupWarning(), QStringLiteral("Ok"),
                          this))
        return;
    QStringList results;
    // Picks the results window's title: it stays false when the backup made no folder and the
    // trash never ran.
    bool trashed = false;
    {
        // The block ends busy before ShowResults, so the button is held only while the backup and
        // trash run.
        BusyControl busy(button);
        App::Log(QStringLiteral("Trashing default items - simple mode"));
        // Without a backup folder nothing is trashed; the backup's failures stand before the
        // trash's.
        if (BackupBeforeTrash(results)) {
            Corvane::TrashOptionsStruct options{.ProToolsPrefs = true,
                                                .ProToolsPlist = true,
                                                .MiscSettings = true,
                                                .Workspace = true,
                                                .DSIPrefs = true,
                                                .UpdaterProperties = true,
                                                .ProToolsCache = true,
                                                .WaveCache = true,
                                                .ComAvidProTools = true,
                                                .WavesCache = true,
                                                .LastUsedPIO = true,
                                                .AudioMIDISetup = true,
                                                .ByHostMIDI = true,
                                                .CoreAudio = true};
            // Both plug-in cache flags follow the one check box; the options listed above are
            // always on.
            options.AAXPluginCacheOld = options.AAXPluginCacheNew = CheckBoxTrashAAXCache()->isChecked();
            results << Corvane::TrashPrefs(options);
            trashed = true;
        }
    }
    ShowResults(trashed ? QStringLiteral("Trashed Items") : QString::fromLatin1(kNothingTrashed), results);
}

// A failure to open the article throws, so the caller reports it rather than the click passing
// silently.
bool MainWindow::LabelAvidPT206888_MouseDown(QLabel *, int, int) {
    const QUrl article(QString::fromLatin1(kPluginLoadingArticle));
    if (!QDesktopServices::openUrl(article))
        throw std::runtime_error("The page " + article.toString().toStdString() + " could not be opened.");
    return false;
}
