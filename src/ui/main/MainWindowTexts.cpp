/*
 * Defines each of the window's texts as a static function that passes the key "MainWindow." plus
 * the function name, the English text and the caller's language to LocalizedText. The language
 * defaults to empty, and nothing is cached, so every call looks the text up again. Code that
 * builds a message adds its own parts to these texts: a number, the version read, or a folder.
 */
#include "MainWindow.h"

#include "platform/LocalizedText.h"

// The key is always "MainWindow." followed by the function's own name.
#define MAIN_WINDOW_TEXT(name, english)                                                                      \
    QString MainWindow::name(const QString &language) {                                                      \
        return LocalizedText(QStringLiteral("MainWindow." #name), QStringLiteral(english), language);        \
    }

// The spaces in these English texts matter. kLabelPluginCount begins with a space, so a count
// written right before it reads as "42 plugins", and kLatestVersionAvailable ends with ": " so the
// version follows it directly.
MAIN_WINDOW_TEXT(kConfirmRestorePreferences, "Are you sure you want to Restore preferences?")
MAIN_WINDOW_TEXT(kPreferencesOverwriteWarning, "If you proceed any existing preferences will be overwritten")
MAIN_WINDOW_TEXT(kConfirmTrashPreferences, "Are you sure you want to Trash preferences?")
MAIN_WINDOW_TEXT(kPreferencesBackupWarning, "If you proceed, preferences will be backed up first")
MAIN_WINDOW_TEXT(kConfirmTrashPreference, "Are you sure you want to Trash this item?")
MAIN_WINDOW_TEXT(kPreferencesNoBackupWarning, "If you proceed, this preference will NOT be backed up first")
MAIN_WINDOW_TEXT(kFailedOpenAAXPluginsFolder, "Failed to open AAX plugins folder")
MAIN_WINDOW_TEXT(kFailedOpenAAXPluginsFolderUnused, "Failed to open AAX plugins folder (Unused)")
MAIN_WINDOW_TEXT(kFailedOpenAUGlobalPluginsFolder, "Failed to open global Audio Units plugins folder")
MAIN_WINDOW_TEXT(kFailedOpenAUUserPluginsFolder, "Failed to open user Audio Units plugins folder")
MAIN_WINDOW_TEXT(kFailedOpenVSTGlobalPluginsFolder, "Failed to open global VST2 plugins folder")
MAIN_WINDOW_TEXT(kFailedOpenVSTUserPluginsFolder, "Failed to open user VST2 plugins folder")
MAIN_WINDOW_TEXT(kFailedOpenVST3GlobalPluginsFolder, "Failed to open global VST3 plugins folder")
MAIN_WINDOW_TEXT(kFailedOpenVST3UserPluginsFolder, "Failed to open user VST3 plugins folder")
MAIN_WINDOW_TEXT(kFailedOpenProToolsLogsFolder, "Failed to open Pro Tools logs folder")
MAIN_WINDOW_TEXT(kFailedOpenCorvane2BackupFolder, "Failed to open Corvane 2 backup folder ")
MAIN_WINDOW_TEXT(kFailedOpenCorvaneLogsFolder, "Failed to open Corvane 2 logs folder ")
MAIN_WINDOW_TEXT(kProToolsRUNNING, "Pro Tools RUNNING")
MAIN_WINDOW_TEXT(kProToolsNotRunning, "Pro Tools not running")
MAIN_WINDOW_TEXT(kLabelBackupPageTitle, "Create a Backup of all your Pro Tools preferences.")
MAIN_WINDOW_TEXT(kLabelPluginCount, " plugins")
MAIN_WINDOW_TEXT(kLatestVersionAvailable, "The latest version on corvane.example is: ")
MAIN_WINDOW_TEXT(kCouldntGetLatestVersion, "Couldn't get latest version")
MAIN_WINDOW_TEXT(kPreferencesSelectionNoBackupWarning,
                 "If you proceed, the selected preferences will NOT be backed up first")
