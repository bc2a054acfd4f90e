#include "MainWindow.h"

#include "platform/Dialogs.h"
#include "platform/StandardFolders.h"
#include "preferences/Locations.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

// The Folders page: the plug-in folders, the Pro Tools logs and the program's own log folder,
// opened in the file manager.

bool MainWindow::OpenFolderInFileManager(const QString &path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    // Links are followed: a link that leads nowhere counts as missing.
    const QFileInfo item(path);
    if (!item.exists())
        return false;
    // Only folders are handed to the desktop, which would open a file with whatever program
    // it chooses, or run it.
    const QString folder = item.isDir() ? item.absoluteFilePath() : item.absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void MainWindow::OpenFolderOrTell(const std::function<QString()> &folderPath,
                                  QString (*failureText)(const QString &)) {
    QString path;
    try {
        path = folderPath();
    } catch (const NilObjectException &) {
        // The system names no such folder (no home folder): nothing to open.
    }
    if (!OpenFolderInFileManager(path))
        Dialogs::MessageBox(failureText({}), this);
}

void MainWindow::ButtonOpenVST3User_Pressed(QPushButton *) {
    OpenFolderOrTell(Corvane::GetVST3UserPluginsFolder, kFailedOpenVST3UserPluginsFolder);
}
void MainWindow::ButtonOpenVST3Global_Pressed(QPushButton *) {
    OpenFolderOrTell(Corvane::GetVST3GlobalPluginsFolder, kFailedOpenVST3GlobalPluginsFolder);
}
void MainWindow::ButtonOpenVSTUser_Pressed(QPushButton *) {
    OpenFolderOrTell(Corvane::GetVSTUserPluginsFolder, kFailedOpenVSTUserPluginsFolder);
}
void MainWindow::ButtonOpenVSTGlobal_Pressed(QPushButton *) {
    OpenFolderOrTell(Corvane::GetVSTGlobalPluginsFolder, kFailedOpenVSTGlobalPluginsFolder);
}
void MainWindow::ButtonOpenProToolsLogs_Pressed(QPushButton *) {
    OpenFolderOrTell(Corvane::GetLogsFolder, kFailedOpenProToolsLogsFolder);
}
void MainWindow::ButtonOpenAUUser_Pressed(QPushButton *) {
    OpenFolderOrTell(Corvane::GetAUUserPluginsFolder, kFailedOpenAUUserPluginsFolder);
}
void MainWindow::ButtonOpenAUGlobal_Pressed(QPushButton *) {
    OpenFolderOrTell(Corvane::GetAUGlobalPluginsFolder, kFailedOpenAUGlobalPluginsFolder);
}
void MainWindow::ButtonOpenAAXUnused_Pressed(QPushButton *) {
    OpenFolderOrTell(Corvane::GetAAXPluginsUnusedFolder, kFailedOpenAAXPluginsFolderUnused);
}
void MainWindow::ButtonOpenAAX_Pressed(QPushButton *) {
    OpenFolderOrTell(Corvane::GetAAXPluginsFolder, kFailedOpenAAXPluginsFolder);
}

void MainWindow::ButtonOpenCorvaneLogs_Pressed(QPushButton *) {
    // Worked out anew at each press; a support folder removed since start-up is not made again.
    OpenFolderOrTell(
        [] {
            const std::optional<FolderItem> applicationData = SpecialFolder::ApplicationData();
            return applicationData ? applicationData->Child(QStringLiteral("Corvane 2")).NativePath()
                                   : QString();
        },
        kFailedOpenCorvaneLogsFolder);
}
