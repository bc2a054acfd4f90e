#pragma once

#include "platform/IOException.h"
#include "plugins/Inventory.h"
#include "ui/Controls.h"
#include "ui/ListBox.h"
#include "ui/MainToolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <functional>

class QAction;

// The program's one main window: the toolbar, the Pro Tools status timer, the copyright label
// and the page panel with its six pages (Simple, Advanced, Backup, Restore, Plugins, Folders).
// Every control is made from the control tables and found by its name; the handlers of the
// pages live in one file per page.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // The open main window, made and shown when none is open.
    static MainWindow *instance();
    // The same, as the program opens it: when it must be made, the page shown first is made
    // before the window's first frame and the other pages just after it, or at the first use of
    // one of their controls, whichever comes first.
    static MainWindow *startInstance();
    // The open main window, or nullptr; never makes one.
    static MainWindow *openInstance();

    // Control accessors: the control registered under the accessor's name. A missing control
    // raises NilObjectException.
#define CORVANE_CONTROL(Type, Name)                                                                          \
    Type *Name() const {                                                                                     \
        return Control<Type>(#Name);                                                                         \
    }
    CORVANE_CONTROL(MainToolbar, MainToolbar1)
    CORVANE_CONTROL(QTimer, ProToolsTimer)
    CORVANE_CONTROL(QLabel, LabelCopyright)
    CORVANE_CONTROL(QGroupBox, GroupBoxMain)
    CORVANE_CONTROL(QStackedWidget, Pages)
    CORVANE_CONTROL(ListBox, ListBoxPlugins)
    CORVANE_CONTROL(QPushButton, ButtonScanAAXPlugins)
    CORVANE_CONTROL(QPushButton, ButtonRevealPlugin)
    CORVANE_CONTROL(QLabel, plugincountlabel)
    CORVANE_CONTROL(QPushButton, ButtonBackupPreferences)
    CORVANE_CONTROL(QPushButton, ButtonSaveExcelList)
    CORVANE_CONTROL(QLabel, Label3)
    CORVANE_CONTROL(QLabel, Label4)
    CORVANE_CONTROL(QPushButton, ButtonRestorePreferences)
    CORVANE_CONTROL(QComboBox, PopupSnapshot)
    CORVANE_CONTROL(QPushButton, ButtonTrashPreferences)
    CORVANE_CONTROL(QLabel, Label5)
    CORVANE_CONTROL(QGroupBox, GroupBoxAAXPluginCacheWarning)
    CORVANE_CONTROL(QLabel, Label8)
    CORVANE_CONTROL(QCheckBox, CheckBoxTrashAAXCache)
    CORVANE_CONTROL(QLabel, LabelAvidPT206888)
    CORVANE_CONTROL(QLabel, Label9)
    CORVANE_CONTROL(QPushButton, ButtonShowWebsitePlugin)
    CORVANE_CONTROL(SearchField, SearchPlugins)
    CORVANE_CONTROL(QComboBox, PopupMenuSearchType)
    CORVANE_CONTROL(QPushButton, ButtonAdvancedRestore)
    CORVANE_CONTROL(QPushButton, ButtonBackupPath)
    CORVANE_CONTROL(QLabel, Label1)
    CORVANE_CONTROL(QPushButton, ButtonOpenVST3User)
    CORVANE_CONTROL(QPushButton, ButtonOpenVST3Global)
    CORVANE_CONTROL(QPushButton, ButtonOpenVSTUser)
    CORVANE_CONTROL(QPushButton, ButtonOpenVSTGlobal)
    CORVANE_CONTROL(QPushButton, ButtonOpenProToolsLogs)
    CORVANE_CONTROL(QPushButton, ButtonOpenAUUser)
    CORVANE_CONTROL(QPushButton, ButtonOpenAUGlobal)
    CORVANE_CONTROL(QPushButton, ButtonOpenAAXUnused)
    CORVANE_CONTROL(QPushButton, ButtonOpenAAX)
    CORVANE_CONTROL(QPushButton, ButtonUpdaterProperties)
    CORVANE_CONTROL(QPushButton, ButtonAAXPluginCacheOld)
    CORVANE_CONTROL(QPushButton, ButtonByHostMIDI)
    CORVANE_CONTROL(QPushButton, ButtonMiscSettings)
    CORVANE_CONTROL(QPushButton, ButtonCoreAudio)
    CORVANE_CONTROL(QPushButton, ButtonWavesCache)
    CORVANE_CONTROL(QPushButton, ButtonComAvidProTools)
    CORVANE_CONTROL(QPushButton, ButtonProToolsCache)
    CORVANE_CONTROL(QPushButton, ButtonWaveCache)
    CORVANE_CONTROL(QPushButton, ButtonDSIPrefs)
    CORVANE_CONTROL(QPushButton, ButtonWorkspace)
    CORVANE_CONTROL(QPushButton, ButtonProToolsPlist)
    CORVANE_CONTROL(QPushButton, ButtonProToolsPrefs)
    CORVANE_CONTROL(QPushButton, ButtonAudioMIDISetup)
    CORVANE_CONTROL(QPushButton, ButtonLastUsedPIO)
    CORVANE_CONTROL(QPushButton, ButtonAAXPluginCacheNew)
    CORVANE_CONTROL(QCheckBox, CheckBoxProToolsPrefs)
    CORVANE_CONTROL(QCheckBox, CheckBoxWorkspace)
    CORVANE_CONTROL(QCheckBox, CheckBoxProToolsCache)
    CORVANE_CONTROL(QCheckBox, CheckBoxWaveCache)
    CORVANE_CONTROL(QCheckBox, CheckBoxLastUsedPIO)
    CORVANE_CONTROL(QCheckBox, CheckBoxCoreAudio)
    CORVANE_CONTROL(QCheckBox, CheckBoxProToolsPlist)
    CORVANE_CONTROL(QCheckBox, CheckBoxDSIPrefs)
    CORVANE_CONTROL(QCheckBox, CheckBoxAAXPluginCacheOld)
    CORVANE_CONTROL(QCheckBox, CheckBoxComAvidProTools)
    CORVANE_CONTROL(QCheckBox, CheckBoxAudioMIDISetup)
    CORVANE_CONTROL(QCheckBox, CheckBoxMiscSettings)
    CORVANE_CONTROL(QCheckBox, CheckBoxUpdaterProperties)
    CORVANE_CONTROL(QCheckBox, CheckBoxAAXPluginCacheNew)
    CORVANE_CONTROL(QCheckBox, CheckBoxWavesCache)
    CORVANE_CONTROL(QCheckBox, CheckBoxByHostMIDI)
    CORVANE_CONTROL(QPushButton, ButtonTrashSelectedPreferences)
    CORVANE_CONTROL(QLabel, Label10)
    CORVANE_CONTROL(QCheckBox, CheckBoxBackupPrefs)
    CORVANE_CONTROL(QLabel, Label11)
    CORVANE_CONTROL(QPushButton, ButtonOpenCorvane)
    CORVANE_CONTROL(QPushButton, ButtonOpenCorvaneLogs)
    CORVANE_CONTROL(QPushButton, ResetCustomSizeButton)
#undef CORVANE_CONTROL

    // The names of the registered controls, in the order they were made.
    QStringList ControlNames() const;

    // Frame handlers.
    void MainToolbar1_Pressed(MainToolbar *toolbar, QAction *item);
    void ProToolsTimer_Action(QTimer *timer);
    bool LabelCopyright_MouseDown(QLabel *label, int x, int y);
    void ResetCustomSizeButton_Pressed(QPushButton *button);

    // The menu items of the window's menu bar, found by name; NilObjectException without one.
    QAction *HelpMenu() const {
        return MenuItem("HelpMenu");
    }
    QAction *Separator1() const {
        return MenuItem("Separator1");
    }
    QAction *HelpAboutCorvane2() const {
        return MenuItem("HelpAboutCorvane2");
    }
    QAction *EditMenu() const {
        return MenuItem("EditMenu");
    }
    QAction *EditSelectAll() const {
        return MenuItem("EditSelectAll");
    }
    QAction *EditSeparator2() const {
        return MenuItem("EditSeparator2");
    }
    QAction *EditClear() const {
        return MenuItem("EditClear");
    }
    QAction *EditPaste() const {
        return MenuItem("EditPaste");
    }
    QAction *EditCopy() const {
        return MenuItem("EditCopy");
    }
    QAction *EditCut() const {
        return MenuItem("EditCut");
    }
    QAction *EditSeparator1() const {
        return MenuItem("EditSeparator1");
    }
    QAction *EditUndo() const {
        return MenuItem("EditUndo");
    }

    // The About command: checks the latest version, then shows the program's version with it.
    bool HelpAboutCorvane2_Action();
    // Asks the update site for the latest version (one GET, 5 s at most) and makes the line the
    // About box shows: kLatestVersionAvailable and the version read, or kCouldntGetLatestVersion.
    // Plain text; escape "&" before using it as a caption.
    static QString LatestVersionLine();
    // The version file's address: CORVANE_UPDATE_URL when set, else the update site's.
    static QUrl UpdateAddress();
    // The text between the first and the second "=" of a version file (to its end without a
    // second one); empty without any "=".
    static QString VersionField(const QString &body);

    // The window's texts; each looked up anew under "MainWindow.<name>" at every use.
    static QString kConfirmRestorePreferences(const QString &language = {});
    static QString kPreferencesOverwriteWarning(const QString &language = {});
    static QString kConfirmTrashPreferences(const QString &language = {});
    static QString kPreferencesBackupWarning(const QString &language = {});
    static QString kConfirmTrashPreference(const QString &language = {});
    static QString kPreferencesNoBackupWarning(const QString &language = {});
    static QString kFailedOpenAAXPluginsFolder(const QString &language = {});
    static QString kFailedOpenAAXPluginsFolderUnused(const QString &language = {});
    static QString kFailedOpenAUGlobalPluginsFolder(const QString &language = {});
    static QString kFailedOpenAUUserPluginsFolder(const QString &language = {});
    static QString kFailedOpenVSTGlobalPluginsFolder(const QString &language = {});
    static QString kFailedOpenVSTUserPluginsFolder(const QString &language = {});
    static QString kFailedOpenVST3GlobalPluginsFolder(const QString &language = {});
    static QString kFailedOpenVST3UserPluginsFolder(const QString &language = {});
    static QString kFailedOpenProToolsLogsFolder(const QString &language = {});
    static QString kFailedOpenCorvane2BackupFolder(const QString &language = {});
    static QString kFailedOpenCorvaneLogsFolder(const QString &language = {});
    static QString kProToolsRUNNING(const QString &language = {});
    static QString kProToolsNotRunning(const QString &language = {});
    static QString kLabelBackupPageTitle(const QString &language = {});
    static QString kLabelPluginCount(const QString &language = {});
    static QString kLatestVersionAvailable(const QString &language = {});
    static QString kCouldntGetLatestVersion(const QString &language = {});

    // Preference pages: backup, restore, the simple trash, the trash of single and of selected
    // items, the folder shortcuts and the list of backups.
    void ButtonBackupPreferences_Pressed(QPushButton *button);
    void ButtonBackupPath_Pressed(QPushButton *button);
    void ButtonOpenCorvane_Pressed(QPushButton *button);
    void ButtonRestorePreferences_Pressed(QPushButton *button);
    void ButtonAdvancedRestore_Pressed(QPushButton *button);
    void ButtonTrashPreferences_Pressed(QPushButton *button);
    bool LabelAvidPT206888_MouseDown(QLabel *label, int x, int y);
    void ButtonTrashSelectedPreferences_Pressed(QPushButton *button);
    void ButtonProToolsPrefs_Pressed(QPushButton *button);
    void ButtonProToolsPlist_Pressed(QPushButton *button);
    void ButtonMiscSettings_Pressed(QPushButton *button);
    void ButtonWorkspace_Pressed(QPushButton *button);
    void ButtonDSIPrefs_Pressed(QPushButton *button);
    void ButtonUpdaterProperties_Pressed(QPushButton *button);
    void ButtonProToolsCache_Pressed(QPushButton *button);
    void ButtonAAXPluginCacheOld_Pressed(QPushButton *button);
    void ButtonAAXPluginCacheNew_Pressed(QPushButton *button);
    void ButtonWaveCache_Pressed(QPushButton *button);
    void ButtonComAvidProTools_Pressed(QPushButton *button);
    void ButtonWavesCache_Pressed(QPushButton *button);
    void ButtonLastUsedPIO_Pressed(QPushButton *button);
    void ButtonAudioMIDISetup_Pressed(QPushButton *button);
    void ButtonByHostMIDI_Pressed(QPushButton *button);
    void ButtonCoreAudio_Pressed(QPushButton *button);
    void ButtonOpenVST3User_Pressed(QPushButton *button);
    void ButtonOpenVST3Global_Pressed(QPushButton *button);
    void ButtonOpenVSTUser_Pressed(QPushButton *button);
    void ButtonOpenVSTGlobal_Pressed(QPushButton *button);
    void ButtonOpenProToolsLogs_Pressed(QPushButton *button);
    void ButtonOpenAUUser_Pressed(QPushButton *button);
    void ButtonOpenAUGlobal_Pressed(QPushButton *button);
    void ButtonOpenAAXUnused_Pressed(QPushButton *button);
    void ButtonOpenAAX_Pressed(QPushButton *button);
    void ButtonOpenCorvaneLogs_Pressed(QPushButton *button);
    // Refills the Restore page's list with the folders of the master backup folder, sorted, the
    // last one selected; the restore button is enabled exactly when the list has rows.
    void GetSnapshotList();
    // The explanation of the trash of the selected items when nothing is backed up first.
    static QString kPreferencesSelectionNoBackupWarning(const QString &language = {});
    // Opens a folder in the file manager: the folder at `path`, or the folder holding a file
    // there. False when nothing is there (an empty or relative path included) or the desktop
    // refused to open it.
    static bool OpenFolderInFileManager(const QString &path);

    // Runs one handler: whatever it raises is logged and shown in one plain-text box, after the
    // handler's own clean-up (busy states are restored by their guards as the error leaves).
    void RunGuarded(const QString &command, const std::function<void()> &handler);

    // The plug-in table of the last scan: rows of nine text columns.
    Corvane::PluginTable PluginList;

    // Plug-ins page: scan, search, the list's selection, sort and double press, reveal, web site
    // and the workbook export.
    void ButtonScanAAXPlugins_Pressed(QPushButton *button);
    void SearchPlugins_Pressed(SearchField *field);
    void ListBoxPlugins_SelectionChanged(ListBox *list);
    // `position` is where the double press landed in the rows' area.
    void ListBoxPlugins_DoublePressed(ListBox *list, QPoint position);
    bool ListBoxPlugins_RowComparison(ListBox *list, int row1, int row2, int column, int &result);
    void ButtonRevealPlugin_Pressed(QPushButton *button);
    void ButtonShowWebsitePlugin_Pressed(QPushButton *button);
    void ButtonSaveExcelList_Pressed(QPushButton *button);
    void ScanPlugins();
    void DoubleClickPluginFile();
    void DoubleClickPluginWebsite();
    // The steps a scan and a search share: the list emptied, then filled with a table, sorted by
    // name, counted, and the buttons set.
    void ResetPluginList();
    void FillPluginList(const Corvane::PluginTable &table);
    // Binds the list's and the search field's events, each run as a guarded handler.
    void ConnectPluginsPage();

  protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    enum class PageMaking { AllNow, OtherPagesAfterFirstFrame };
    explicit MainWindow(PageMaking making = PageMaking::AllNow);

    // Construction: the window's design, then the controls from the tables: those of the frame
    // and the first page only, or every one not made yet.
    void Layout();
    void CreateControls(bool firstPageOnly);
    // Makes the pages not made yet, places and binds their controls and fills them from the
    // remembered settings. Nothing when every page is made.
    void MakeOtherPages();
    void MakeOtherPagesNow() const {
        const_cast<MainWindow *>(this)->MakeOtherPages();
    }
    void AddMenuHandlers();
    // Places every control for the content area's present size, by the controls' locks.
    void PlaceControls();
    void SetTabOrder();

    // Window events. Opening fills the frame and the first page; OpenOtherPages the rest.
    void Event_Opening();
    void OpenOtherPages();
    void Event_Closing();
    void Event_Moved();
    void Event_Resized();
    void Event_Activated();

    // Preference pages.
    // The backup made before a trash, and the refresh of the list of backups. False when no
    // backup folder was made, and then nothing may be trashed; `entries` gets the backup's own.
    bool BackupBeforeTrash(QStringList &entries);
    // The one box that ends a backup, restore or trash: the title, then "(errors below)" and
    // each failure when there are any.
    void ShowResults(const QString &title, QStringList failures);
    // The title of the box, and the log line, of a trash stopped for want of a backup.
    static constexpr const char *kNothingTrashed = "Nothing Trashed: the backup could not be made";
    // One single-item trash button: confirmation, the routine, one box with its outcome.
    void TrashOneItem(bool (*routine)(), QString (*successText)(), QString (*failureText)());
    // One folder button: opens the folder its getter names, or shows `failureText`.
    void OpenFolderOrTell(const std::function<QString()> &folderPath,
                          QString (*failureText)(const QString &));

    // The content area's size (the window without its menu bar and toolbar).
    QSize ContentSize() const;

    template <class T> T *Control(const char *name) const;
    QAction *MenuItem(const char *name) const;

    QHash<QString, QPointer<QObject>> controls_;
    bool otherPagesPending_ = false;
    bool otherPagesScheduled_ = false;
    bool IsActivated = false;
    // What the status item shows: 0 nothing yet, 1 running, -1 not running.
    qint64 Stat = 0;
    // The status timer skips ticks that fail; only the first of a run of failures is logged.
    bool statusFailing_ = false;
    // The folder of the last workbook saved in this run, where the next save dialog opens.
    QString lastWorkbookFolder_;
};

template <class T> T *MainWindow::Control(const char *name) const {
    if (otherPagesPending_ && !controls_.contains(QLatin1String(name)))
        MakeOtherPagesNow();
    T *control = qobject_cast<T *>(controls_.value(QLatin1String(name)).data());
    if (control == nullptr)
        throw NilObjectException(QStringLiteral("The main window has no control ") + QLatin1String(name));
    return control;
}
