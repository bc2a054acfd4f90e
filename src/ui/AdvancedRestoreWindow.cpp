/*
 * Shows a fixed modal window of nine buttons, each restoring one preference item from the backup
 * named at construction, plus Close. The buttons come from the kItemButtons table: CreateControls
 * makes each one, stores it in the member the table points to, and binds its click to the table's
 * handler. Each handler passes its restore routine and its two message functions to
 * RestoreOneItem. RestoreOneItem runs the routine through RestoreOutcome and shows the resulting
 * text in a message box. Errors never leave a handler; they become the message instead.
 */
#include "AdvancedRestoreWindow.h"

#include "app/App.h"
#include "platform/Dialogs.h"
#include "platform/IOException.h"
#include "platform/LocalizedText.h"
#include "preferences/Messages.h"
#include "preferences/Restore.h"
#include "ui/Controls.h"

#include <QKeyEvent>
#include <algorithm>
#include <vector>

namespace {

// Point sizes of the design, drawn as pixels so that every caption fits its fixed rectangle.
constexpr int kButtonFontPixels = 13;
constexpr int kLabelFontPixels = 18;

// Copies the base font and overrides only its size, so family and style follow the window's font.
QFont FontOfPixels(int pixels, const QFont &base) {
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// One row of the button table: the object name and caption, the fixed rectangle, the keyboard
// order, the member that receives the new button and the handler that a click calls.
struct AdvancedRestoreWindow::ItemButton {
    const char *name;
    const char *caption;
    QRect rect;
    int tab;
    QPushButton *AdvancedRestoreWindow::*member;
    void (AdvancedRestoreWindow::*pressed)(QPushButton *);
};

// In the order they are made; `tab` gives the keyboard order (0 is the label, 11 ButtonClose).
const AdvancedRestoreWindow::ItemButton AdvancedRestoreWindow::kItemButtons[] = {
    {.name = "ButtonAudioMIDISetup",
     .caption = "Audio MIDI Setup",
     .rect = {228, 195, 200, 20},
     .tab = 9,
     .member = &AdvancedRestoreWindow::ButtonAudioMIDISetup,
     .pressed = &AdvancedRestoreWindow::ButtonAudioMIDISetup_Pressed},
    {.name = "ButtonProToolsDocumentsFolder",
     .caption = "Pro Tools Documents Folder",
     .rect = {436, 195, 200, 20},
     .tab = 10,
     .member = &AdvancedRestoreWindow::ButtonProToolsDocumentsFolder,
     .pressed = &AdvancedRestoreWindow::ButtonProToolsDocumentsFolder_Pressed},
    {.name = "ButtonProToolsPrefs",
     .caption = "Pro Tools Prefs",
     .rect = {20, 67, 200, 20},
     .tab = 1,
     .member = &AdvancedRestoreWindow::ButtonProToolsPrefs,
     .pressed = &AdvancedRestoreWindow::ButtonProToolsPrefs_Pressed},
    {.name = "ButtonLastUsedPIO",
     .caption = "Last Used && Carbon PIO", // "&&" shows one ampersand
     .rect = {20, 195, 200, 20},
     .tab = 8,
     .member = &AdvancedRestoreWindow::ButtonLastUsedPIO,
     .pressed = &AdvancedRestoreWindow::ButtonLastUsedPIO_Pressed},
    {.name = "ButtonDSIPrefs",
     .caption = "DSI Prefs",
     .rect = {228, 99, 200, 20},
     .tab = 5,
     .member = &AdvancedRestoreWindow::ButtonDSIPrefs,
     .pressed = &AdvancedRestoreWindow::ButtonDSIPrefs_Pressed},
    {.name = "ButtonProToolsPlist",
     .caption = "Pro Tools Plist",
     .rect = {228, 67, 200, 20},
     .tab = 2,
     .member = &AdvancedRestoreWindow::ButtonProToolsPlist,
     .pressed = &AdvancedRestoreWindow::ButtonProToolsPlist_Pressed},
    {.name = "ButtonMiscSettings",
     .caption = "Misc Settings",
     .rect = {436, 67, 200, 20},
     .tab = 3,
     .member = &AdvancedRestoreWindow::ButtonMiscSettings,
     .pressed = &AdvancedRestoreWindow::ButtonMiscSettings_Pressed},
    {.name = "ButtonInstalledAAXOld",
     .caption = "AAX Plugin Cache (old)",
     .rect = {228, 131, 200, 20},
     .tab = 6,
     .member = &AdvancedRestoreWindow::ButtonInstalledAAXOld,
     .pressed = &AdvancedRestoreWindow::ButtonInstalledAAXOld_Pressed},
    {.name = "ButtonWorkspace",
     .caption = "Workspace",
     .rect = {20, 99, 200, 20},
     .tab = 4,
     .member = &AdvancedRestoreWindow::ButtonWorkspace,
     .pressed = &AdvancedRestoreWindow::ButtonWorkspace_Pressed},
};

// BackupFolder keeps the backup name for every later restore, so each button press uses the same
// name.
AdvancedRestoreWindow::AdvancedRestoreWindow(const QString &backupFolder, QWidget *parent)
    : QDialog(parent), BackupFolder(backupFolder) {
    setObjectName("AdvancedRestoreWindow");
    setWindowTitle("Advanced Trashing");
    // A fixed-size modal window without title-bar buttons: Close, Return, Enter or Escape close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(660, 286);
    CreateControls();
}

void AdvancedRestoreWindow::CreateControls() {
    const QFont buttonFont = FontOfPixels(kButtonFontPixels, font());

    ButtonClose = new QPushButton("Close", this);
    ButtonClose->setObjectName("ButtonClose");
    ButtonClose->setGeometry(517, 246, 123, 20);
    ButtonClose->setFont(buttonFont);
    ButtonClose->setDefault(true);
    connect(ButtonClose, &QPushButton::clicked, this, &AdvancedRestoreWindow::ButtonClose_Pressed);

    // Pairs of keyboard position and widget, seeded with ButtonClose at 11 so that it comes after
    // every position in the table.
    std::vector<std::pair<int, QWidget *>> tabOrder{{11, ButtonClose}};
    for (const ItemButton &item : kItemButtons) {
        auto *button = new QPushButton(QString::fromUtf8(item.caption), this);
        button->setObjectName(QString::fromUtf8(item.name));
        button->setGeometry(item.rect);
        button->setFont(buttonFont);
        // Return and Enter belong to ButtonClose: a focused item button must never take them.
        button->setAutoDefault(false);
        // The lambda captures the handler pointer and the new button, so each click reaches its
        // own handler with its own button.
        connect(button, &QPushButton::clicked, this,
                [this, button, pressed = item.pressed] { (this->*pressed)(button); });
        // The button is stored in the member named by the table row, so it can later be reached
        // through that member.
        this->*item.member = button;
        tabOrder.emplace_back(item.tab, button);
    }

    // Label1 is made after the buttons; its text comes from kAdvancedRestoreWindowInfoLabel,
    // called with no language argument.
    Label1 = new FittingLabel(kAdvancedRestoreWindowInfoLabel(), this);
    Label1->setObjectName("Label1");
    // Four pixels taller than one line of 18 points, on the same centre line, so descenders show.
    Label1->setGeometry(20, 18, 620, 24);
    Label1->setFont(FontOfPixels(kLabelFontPixels, font()));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(false);
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette green = Label1->palette();
    green.setColor(QPalette::WindowText, QColor(0x00, 0xB3, 0x00));
    Label1->setPalette(green);

    // Sorting by number and then linking neighbours gives the chain ProToolsPrefs (1),
    // ProToolsPlist (2), MiscSettings (3), Workspace (4) and so on up to ButtonClose (11); Label1
    // is not in the chain.
    std::sort(tabOrder.begin(), tabOrder.end());
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

// The window is made on the stack and is destroyed when exec returns after the user closes it.
void AdvancedRestoreWindow::ShowFor(const QString &backupName, QWidget *parent) {
    AdvancedRestoreWindow window(backupName, parent);
    window.exec();
}

// Runs the restore and turns every outcome into text: the success text when it returns; for an
// IOException, the entry that FailureEntry builds; for another standard exception, a log line plus
// the failure text, a line end and its message; for anything else, a log line and the bare failure
// text. Nothing propagates to the caller.
QString AdvancedRestoreWindow::RestoreOutcome(ItemRestore restore, const QString &backupName,
                                              const QString &successText, const QString &failureText) {
    try {
        restore(backupName);
        return successText;
    } catch (const IOException &failure) {
        return Corvane::FailureEntry(failureText, failure);
    } catch (const std::exception &failure) {
        // Not a file error, yet the user still learns that this item was not restored.
        const QString what = QString::fromUtf8(failure.what());
        App::Log("Unexpected error: " + what);
        return failureText + QLatin1Char('\n') + what;
    } catch (...) {
        App::Log("Unexpected error");
        return failureText;
    }
}

void AdvancedRestoreWindow::RestoreOneItem(ItemRestore restore, QString (*successText)(),
                                           QString (*failureText)()) {
    // Both message functions are called before the restore runs, because the arguments are
    // evaluated before RestoreOutcome is entered; the box is parented to this window.
    Dialogs::MessageBox(RestoreOutcome(restore, BackupFolder, successText(), failureText()), this);
}

// Each handler ignores the button it is given and differs only in its restore routine and its pair
// of messages.
void AdvancedRestoreWindow::ButtonAudioMIDISetup_Pressed(QPushButton *) {
    RestoreOneItem(Corvane::Restore03MIDISetup, Corvane::kRestoreAudioMIDI,
                   Corvane::kFailedRestoreAudioMIDISetup);
}
void AdvancedRestoreWindow::ButtonProToolsDocumentsFolder_Pressed(QPushButton *) {
    RestoreOneItem(Corvane::Restore101ProToolsDocuments, Corvane::kRestoreProToolsDocuments,
                   Corvane::kFailedRestoreProToolsDocuments);
}
void AdvancedRestoreWindow::ButtonProToolsPrefs_Pressed(QPushButton *) {
    RestoreOneItem(Corvane::Restore06ProToolsPrefs, Corvane::kRestoreProToolsPrefs,
                   Corvane::kFailedRestoreProToolsPrefs);
}
void AdvancedRestoreWindow::ButtonLastUsedPIO_Pressed(QPushButton *) {
    RestoreOneItem(Corvane::Restore07LastUsedandCarbonPIO, Corvane::kRestoreLastUsedPIO,
                   Corvane::kFailedRestoreLastUsedPIO);
}
void AdvancedRestoreWindow::ButtonDSIPrefs_Pressed(QPushButton *) {
    RestoreOneItem(Corvane::Restore09DSIPrefs, Corvane::kRestoreDSIPrefs, Corvane::kFailedRestoreDSIPrefs);
}
void AdvancedRestoreWindow::ButtonProToolsPlist_Pressed(QPushButton *) {
    RestoreOneItem(Corvane::Restore10ProToolsPlist, Corvane::kRestoreProToolsPlist,
                   Corvane::kFailedRestoreProToolsPlist);
}
void AdvancedRestoreWindow::ButtonMiscSettings_Pressed(QPushButton *) {
    RestoreOneItem(Corvane::Restore12MiscSettings, Corvane::kRestoreMiscSettings,
                   Corvane::kFailedRestoreMiscSettings);
}
void AdvancedRestoreWindow::ButtonInstalledAAXOld_Pressed(QPushButton *) {
    RestoreOneItem(Corvane::Restore13InstalledAAXPluginsOld, Corvane::kRestoreAAXPlugins,
                   Corvane::kFailedRestoreAAXPlugins);
}
void AdvancedRestoreWindow::ButtonWorkspace_Pressed(QPushButton *) {
    RestoreOneItem(Corvane::Restore15Workspace, Corvane::kRestoreWorkspace, Corvane::kFailedRestoreWorkspace);
}

// Closing the dialog ends exec, so ShowFor returns to its caller.
void AdvancedRestoreWindow::ButtonClose_Pressed() {
    close();
}

void AdvancedRestoreWindow::keyPressEvent(QKeyEvent *event) {
    // Escape closes the window directly instead of going through QDialog.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Return and Enter go on to the dialog, which presses the default button ButtonClose.
    QDialog::keyPressEvent(event);
}

// Both label functions look up their text by a key made of the class name and the constant's name.
QString AdvancedRestoreWindow::kAdvancedRestoreWindowInfoLabel(const QString &language) {
    return LocalizedText("AdvancedRestoreWindow.kAdvancedRestoreWindowInfoLabel",
                         "Restore individual or selected preference items", language);
}

QString AdvancedRestoreWindow::kAdvancedTrashWindowInfoLabel(const QString &language) {
    return LocalizedText("AdvancedRestoreWindow.kAdvancedTrashWindowInfoLabel",
                         "Delete individual or selected preference items. No backup is performed", language);
}
