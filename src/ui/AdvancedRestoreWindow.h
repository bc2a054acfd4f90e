#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

class QKeyEvent;

// The modal window that puts back single preference items of one backup: nine item buttons,
// each running its item's restore routine and answering with one message box, and a Close
// button. Return, Enter, Escape and Close close it; nothing else does.
class AdvancedRestoreWindow : public QDialog {
    Q_OBJECT
  public:
    // `backupFolder` is the name of the backup to restore from, a folder directly inside the
    // master backup folder; empty when no backup is chosen. It is passed on to the restore
    // routines unchanged.
    explicit AdvancedRestoreWindow(const QString &backupFolder, QWidget *parent = nullptr);

    // Makes a window for that backup, shows it modally and returns once it has closed.
    static void ShowFor(const QString &backupName, QWidget *parent = nullptr);

    using ItemRestore = void (*)(const QString &backupName);
    // Runs one item restore and gives the text its message box shows: `successText`, or
    // `failureText`, a line end and what went wrong. Never throws.
    static QString RestoreOutcome(ItemRestore restore, const QString &backupName, const QString &successText,
                                  const QString &failureText);

    static QString kAdvancedRestoreWindowInfoLabel(const QString &language = {});
    static QString kAdvancedTrashWindowInfoLabel(const QString &language = {});

    QPushButton *ButtonClose = nullptr;
    QPushButton *ButtonAudioMIDISetup = nullptr;
    QPushButton *ButtonProToolsDocumentsFolder = nullptr;
    QPushButton *ButtonProToolsPrefs = nullptr;
    QPushButton *ButtonLastUsedPIO = nullptr;
    QPushButton *ButtonDSIPrefs = nullptr;
    QPushButton *ButtonProToolsPlist = nullptr;
    QPushButton *ButtonMiscSettings = nullptr;
    QPushButton *ButtonInstalledAAXOld = nullptr;
    QPushButton *ButtonWorkspace = nullptr;
    QLabel *Label1 = nullptr;

    // The nine item buttons' handlers: each restores its button's item and tells the outcome.
    void ButtonAudioMIDISetup_Pressed(QPushButton *button);
    void ButtonProToolsDocumentsFolder_Pressed(QPushButton *button);
    void ButtonProToolsPrefs_Pressed(QPushButton *button);
    void ButtonLastUsedPIO_Pressed(QPushButton *button);
    void ButtonDSIPrefs_Pressed(QPushButton *button);
    void ButtonProToolsPlist_Pressed(QPushButton *button);
    void ButtonMiscSettings_Pressed(QPushButton *button);
    void ButtonInstalledAAXOld_Pressed(QPushButton *button);
    void ButtonWorkspace_Pressed(QPushButton *button);

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    struct ItemButton;
    static const ItemButton kItemButtons[];

    void CreateControls();
    void ButtonClose_Pressed();
    // One item button: the restore routine, then one box with its outcome.
    void RestoreOneItem(ItemRestore restore, QString (*successText)(), QString (*failureText)());

    const QString BackupFolder;
};
