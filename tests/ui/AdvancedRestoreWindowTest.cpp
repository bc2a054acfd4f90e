/*
 * Tests the window that puts back single preference items from a backup. A fixture builds a
 * throw-away home with a full preference tree, makes one backup of it, and finds that backup's
 * name in the master backup folder. Tests then overwrite the live files, press buttons or keys,
 * and compare file contents and recorded message boxes. A table ties each item button to its
 * success text, the catalogue items it restores and its handler, and drives both a click test and
 * a direct-call test. Other tests cover refused copies, a missing Library folder, a relative home,
 * no backup, error texts, keys, the modal call and the layout.
 */
#include "ui/AdvancedRestoreWindow.h"
#include "EngineSession.h"
#include "ModalAnswer.h"
#include "PreferenceTreeBuilder.h"
#include "ThrowAwayEnvironment.h"
#include "WindowChecks.h"
#include "app/MasterBackupFolder.h"
#include "platform/Dialogs.h"
#include "platform/IOException.h"
#include "preferences/Backup.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Listed row by row in the grid's order; the layout test expects exactly this focus order,
// followed by Close.
const char *const kItemButtonNames[] = {
    "ButtonProToolsPrefs", "ButtonProToolsPlist",  "ButtonMiscSettings",
    "ButtonWorkspace",     "ButtonDSIPrefs",       "ButtonInstalledAAXOld",
    "ButtonLastUsedPIO",   "ButtonAudioMIDISetup", "ButtonProToolsDocumentsFolder",
};

// A throw-away home with a full Pro Tools preference tree and one backup of it.
class AdvancedRestoreWindowTest : public ::testing::Test {
  protected:
    // Declared first, so it exists before session, which is built from it.
    ThrowAwayEnvironment environment;
    EngineSession session{environment};
    PreferenceTreeBuilder::Tree tree;
    QString backup;

    void SetUp() override {
        // The master folder must exist before the backup is made. The test requires BackupPrefs to
        // return an empty list and to leave exactly one entry there, whose name becomes the backup
        // used.
        fs::create_directories(Corvane::MasterBackupFolder->Path());
        PreferenceTreeBuilder::Options options;
        options.trashOnlyItems = false;
        tree = PreferenceTreeBuilder::Write(options);
        ASSERT_EQ(Corvane::BackupPrefs(), QStringList());
        const QStringList backups = NamesIn(Master());
        ASSERT_EQ(backups.size(), 1);
        backup = backups.first();
        // Cleared so that each test sees only the messages its own actions show.
        Dialogs::ClearShownMessages();
    }

    fs::path Master() const { return Corvane::MasterBackupFolder->Path(); }

    // Every live file of the tree rewritten, so that a restore shows in its contents.
    void ChangeEveryLiveFile() {
        // Every live file now reads "changed", so a restored file is told apart by having its
        // original contents back.
        for (const auto &[path, contents] : tree.files)
            WriteFile(path, "changed");
    }

    static QPushButton *Button(const QWidget &window, const char *name) {
        auto *button = window.findChild<QPushButton *>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
};

// ---- The nine item buttons ---------------------------------------------------------------------

struct ItemButton {
    const char *button;
    const char *successText;
    std::vector<const char *> items; // catalogue items it puts back
    // Called directly through the window by ItsNamedHandlerPutsBackItsItem, without a click.
    void (AdvancedRestoreWindow::*handler)(QPushButton *);
};

// Lets GoogleTest print a row by its button name in failure output.
void PrintTo(const ItemButton &row, std::ostream *out) {
    *out << row.button;
}

using Window = AdvancedRestoreWindow;
// The no-backup test clicks the buttons in this order and expects the failure messages in the same
// order.
const ItemButton kItemButtons[] = {
    {"ButtonAudioMIDISetup",
     "Restored Audio MIDI",
     {"AudioMIDISetup"},
     &Window::ButtonAudioMIDISetup_Pressed},
    {"ButtonProToolsDocumentsFolder",
     "Restored Pro Tools Documents Folder",
     {"ClipEffectsPresets", "FadePresets", "Grooves", "IOSettings", "PlugInMaps", "PlugInSettings",
      "ProToolsPresets", "SessionTemplates", "TrackPresets"},
     &Window::ButtonProToolsDocumentsFolder_Pressed},
    {"ButtonProToolsPrefs",
     "Restored Pro Tools Prefs",
     {"ProToolsPrefs"},
     &Window::ButtonProToolsPrefs_Pressed},
    {"ButtonLastUsedPIO", "Restored Last Used PIO", {"LastUsedPIO"}, &Window::ButtonLastUsedPIO_Pressed},
    {"ButtonDSIPrefs", "Restored DSI Prefs", {"DSIPrefs"}, &Window::ButtonDSIPrefs_Pressed},
    {"ButtonProToolsPlist",
     "Restored Pro Tools Plist",
     {"ProToolsPlist"},
     &Window::ButtonProToolsPlist_Pressed},
    {"ButtonMiscSettings", "Restored Misc Settings", {"MiscSettings"}, &Window::ButtonMiscSettings_Pressed},
    {"ButtonInstalledAAXOld",
     "Restored AAX Plugin List",
     {"AAXPluginCacheOld"},
     &Window::ButtonInstalledAAXOld_Pressed},
    {"ButtonWorkspace", "Restored Workspace", {"Workspace"}, &Window::ButtonWorkspace_Pressed},
};

class ItemButtonTest : public AdvancedRestoreWindowTest, public ::testing::WithParamInterface<ItemButton> {
  protected:
    // A file belongs to the row when it is one of its items or lies inside one; for the I/O
    // settings item when it is a .pio file of its folder.
    bool BelongsToRow(const fs::path &file) const {
        for (const char *item : GetParam().items) {
            const fs::path place = tree.items.at(item);
            // This item claims only .pio files that lie directly in its folder, not other files
            // there and not deeper ones.
            if (std::string(item) == "LastUsedPIO") {
                if (file.parent_path() == place && file.extension() == ".pio")
                    return true;
            } else if (file == place || file.string().rfind(place.string() + "/", 0) == 0) {
                return true;
            }
        }
        return false;
    }
    void ExpectOnlyItsItemsRestored() const {
        // Each file of the tree must hold either its original contents or "changed", depending on
        // its row.
        for (const auto &[path, contents] : tree.files) {
            if (BelongsToRow(path))
                EXPECT_EQ(ReadFile(path), contents) << path;
            else
                EXPECT_EQ(ReadFile(path), "changed") << path << " is not this button's item";
        }
    }
};

TEST_P(ItemButtonTest, PutsBackItsOwnItemAndSaysSo) {
    ChangeEveryLiveFile();
    AdvancedRestoreWindow window(backup);
    window.show();

    QTest::mouseClick(Button(window, GetParam().button), Qt::LeftButton);

    // Exactly one message box, with the row's success text.
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList({GetParam().successText}));
    ExpectOnlyItsItemsRestored();
    EXPECT_TRUE(window.isVisible()) << "the window stays open for the next item";
    // The session must have recorded nothing.
    EXPECT_TRUE(session.messages.isEmpty()) << session.messages.join('\n').toStdString();
}

// Each button has a handler of its own, named after it: the one its press runs.
TEST_P(ItemButtonTest, ItsNamedHandlerPutsBackItsItem) {
    ChangeEveryLiveFile();
    AdvancedRestoreWindow window(backup);
    QPushButton *button = Button(window, GetParam().button);

    (window.*GetParam().handler)(button);

    EXPECT_EQ(Dialogs::ShownMessages(), QStringList({GetParam().successText}));
    ExpectOnlyItsItemsRestored();
}

// One instance of each test per row of kItemButtons.
INSTANTIATE_TEST_SUITE_P(AdvancedRestoreWindow, ItemButtonTest, ::testing::ValuesIn(kItemButtons));

// A copy the system refuses is told with the item's failure text, the message and the number.
TEST_F(AdvancedRestoreWindowTest, ARefusedCopyShowsTheFailureTextMessageAndNumber) {
    // Root ignores file permissions, so the refusal could not be provoked.
    SKIP_IF_ROOT();
    const fs::path live = tree.items.at("ProToolsPrefs");
    WriteFile(live, "changed");
    // The folder keeps read and search rights but loses write, and the file loses write, so the
    // live file can be neither replaced nor removed.
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    fs::permissions(live, fs::perms::owner_read);
    fs::permissions(live.parent_path(), readOnly);
    AdvancedRestoreWindow window(backup);
    window.show();

    QTest::mouseClick(Button(window, "ButtonProToolsPrefs"), Qt::LeftButton);

    // Rights are given back before the checks, so the ReadFile below can read the file.
    fs::permissions(live.parent_path(), fs::perms::owner_all);
    fs::permissions(live, fs::perms::owner_read | fs::perms::owner_write);
    const QStringList shown = Dialogs::ShownMessages();
    ASSERT_EQ(shown.size(), 1);
    const QStringList lines = shown.first().split('\n');
    // Two lines: the item's failure text, then a message ending in " Error: " and the EACCES
    // number.
    ASSERT_EQ(lines.size(), 2) << shown.first().toStdString();
    EXPECT_EQ(lines[0], "Failed to restore Pro Tools Prefs");
    EXPECT_TRUE(lines[1].endsWith(" Error: " + QString::number(EACCES))) << lines[1].toStdString();
    EXPECT_EQ(ReadFile(live), "changed");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Button(window, "ButtonProToolsPrefs")->isEnabled());
}

// A home without its Library folder: one press makes the whole way down to the live folder and
// puts the item back, without a word about folders.
TEST_F(AdvancedRestoreWindowTest, APressMakesTheWholeWayToItsFolderInTheHome) {
    // The press must recreate the whole chain of folders from the home down to the item's folder.
    fs::remove_all(environment.Home() / "Library");
    AdvancedRestoreWindow window(backup);
    window.show();

    QTest::mouseClick(Button(window, "ButtonProToolsPrefs"), Qt::LeftButton);

    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{"Restored Pro Tools Prefs"});
    EXPECT_TRUE(session.messages.isEmpty()) << session.messages.join('\n').toStdString();
    const fs::path live = tree.items.at("ProToolsPrefs");
    EXPECT_EQ(ReadFile(live), tree.files.at(live));
}

// A home folder that is only a relative name is no home: the documents folders have nowhere to
// go, the press says so, and nothing is written below the current folder.
TEST_F(AdvancedRestoreWindowTest, WithoutAUsableHomeTheDocumentsFoldersAreNotRestored) {
    // The current folder is moved to an empty temporary folder, so that anything written relative
    // to it shows up in NamesIn at the end.
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    ::setenv("HOME", "relative-home", 1); // restored by the environment
    AdvancedRestoreWindow window(backup);
    window.show();

    QTest::mouseClick(Button(window, "ButtonProToolsDocumentsFolder"), Qt::LeftButton);

    // Switched back before the temporary folder is removed at the end of scope.
    QDir::setCurrent(previous);
    EXPECT_EQ(Dialogs::ShownMessages(),
              QStringList{"Failed to restore Pro Tools Documents Folder\nRestore file is nil Error: -1"});
    EXPECT_TRUE(NamesIn(current.path().toStdString()).isEmpty());
}

// With no backup chosen every button refuses plainly, and nothing is taken from the master
// backup folder itself, even when it holds what looks like a backup's items.
TEST_F(AdvancedRestoreWindowTest, WithNoBackupChosenEveryButtonFailsAndNothingIsRead) {
    // Decoys placed directly in the master folder at paths like a backup's items; with no backup
    // chosen, they must not be used.
    WriteFile(Master() / "Library" / "Preferences" / "com.avid.ProTools.plist", "not a backup");
    WriteFile(Master() / "Shared" / "Workspace.wksp", "not a backup");
    ChangeEveryLiveFile();
    // An empty name means no backup is chosen.
    AdvancedRestoreWindow window(QString{});
    window.show();

    for (const ItemButton &row : kItemButtons)
        QTest::mouseClick(Button(window, row.button), Qt::LeftButton);

    // In kItemButtons order. The AAX text reads "AAX plugin cache" here, unlike its success text.
    const QStringList failures = {
        "Failed to restore Audio MIDI",      "Failed to restore Pro Tools Documents Folder",
        "Failed to restore Pro Tools Prefs", "Failed to restore Last Used PIO",
        "Failed to restore DSI Prefs",       "Failed to restore Pro Tools Plist",
        "Failed to restore Misc Settings",   "Failed to restore AAX plugin cache",
        "Failed to restore Workspace",
    };
    QStringList shown;
    for (const QString &failure : failures)
        shown << failure + "\nBackup folder doesn't exist Error: -1";
    EXPECT_EQ(Dialogs::ShownMessages(), shown);
    for (const auto &[path, contents] : tree.files)
        EXPECT_EQ(ReadFile(path), "changed") << path;
    for (const char *name : kItemButtonNames)
        EXPECT_TRUE(Button(window, name)->isEnabled()) << name;
    EXPECT_TRUE(window.isVisible());
}

// Errors that are not file errors still end in the item's failure text, never in a crash.
TEST(AdvancedRestoreOutcomeTest, EveryKindOfErrorEndsInTheFailureText) {
    // A restore is a callable that is given the backup name; each case pairs one of them with the
    // text expected back.
    struct Case {
        const char *what;
        AdvancedRestoreWindow::ItemRestore restore;
        QString shown;
    };
    // The last case throws an int, which is not an exception class, to reach the catch-all path.
    const Case cases[] = {
        {"success", [](const QString &) {}, "Restored X"},
        {"file error", [](const QString &) { throw IOException("Disk full", 28); },
         "Failed to restore X\nDisk full Error: 28"},
        {"missing object", [](const QString &) { throw NilObjectException("No special folder"); },
         "Failed to restore X\nNo special folder"},
        {"anything else", [](const QString &) { throw 42; }, "Failed to restore X"},
    };
    // Called with backup "b" and the texts "Restored X" and "Failed to restore X".
    for (const Case &c : cases)
        EXPECT_EQ(AdvancedRestoreWindow::RestoreOutcome(c.restore, "b", "Restored X", "Failed to restore X"),
                  c.shown)
            << c.what;
}

// ---- Keys ----------------------------------------------------------------------------------------

struct KeyCase {
    const char *name;
    Qt::Key key;
    bool closes;
};

void PrintTo(const KeyCase &row, std::ostream *out) {
    *out << row.name;
}

class KeyTest : public AdvancedRestoreWindowTest, public ::testing::WithParamInterface<KeyCase> {};

// Return and Enter press Close, never the focused item button; Escape closes; other keys don't.
TEST_P(KeyTest, KeysWithFocusOnAnItemButton) {
    ChangeEveryLiveFile();
    AdvancedRestoreWindow window(backup);
    window.show();
    window.activateWindow();
    QPushButton *item = Button(window, "ButtonProToolsPrefs");
    item->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(item->hasFocus());

    // Sent to the focused item button; the window is then checked as closed or still open
    // according to the row.
    QTest::keyClick(item, GetParam().key);

    EXPECT_EQ(window.isVisible(), !GetParam().closes);
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty()) << Dialogs::ShownMessages().join('\n').toStdString();
    // Whatever the key, the live item still reads "changed".
    EXPECT_EQ(ReadFile(tree.items.at("ProToolsPrefs")), "changed") << "no item may be restored";
}

INSTANTIATE_TEST_SUITE_P(AdvancedRestoreWindow, KeyTest,
                         ::testing::Values(KeyCase{"Return", Qt::Key_Return, true},
                                           KeyCase{"Enter", Qt::Key_Enter, true},
                                           KeyCase{"Escape", Qt::Key_Escape, true},
                                           KeyCase{"Letter", Qt::Key_A, false},
                                           KeyCase{"Digit", Qt::Key_1, false}));

// The modal call returns once the window is closed, here by Escape.
TEST_F(AdvancedRestoreWindowTest, ShowForReturnsWhenTheWindowCloses) {
    ModalAnswer<AdvancedRestoreWindow> answer(
        [](AdvancedRestoreWindow *window) { QTest::keyClick(window, Qt::Key_Escape); });

    // Blocks until the window is closed by the Escape pressed in the callback.
    AdvancedRestoreWindow::ShowFor(backup);

    EXPECT_TRUE(answer.Answered());
    EXPECT_FALSE(answer.WatchdogFired()) << "Escape did not close the window";
}

// ---- Layout --------------------------------------------------------------------------------------

TEST_F(AdvancedRestoreWindowTest, StandsAsDesignedWithEveryCaptionWhole) {
    AdvancedRestoreWindow window(backup);
    window.show();

    EXPECT_EQ(window.windowTitle(), "Advanced Trashing");
    EXPECT_EQ(window.size(), QSize(660, 286));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window cannot be resized";
    // No close button in the title bar; the window is closed from inside it.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.isModal());
    auto *label = window.findChild<QLabel *>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Restore individual or selected preference items");
    // The caption doubles the "&" so it is not a mnemonic; undoubling it gives the readable text.
    EXPECT_EQ(Button(window, "ButtonLastUsedPIO")->text().replace("&&", "&"), "Last Used & Carbon PIO");
    EXPECT_TRUE(Button(window, "ButtonClose")->isDefault());
    for (const char *name : kItemButtonNames) {
        EXPECT_FALSE(Button(window, name)->autoDefault()) << name;
        EXPECT_TRUE(Button(window, name)->isEnabled()) << name;
    }

    // The keyboard goes through the grid row by row, then to Close.
    QStringList order;
    QWidget *widget = Button(window, "ButtonProToolsPrefs");
    // Ten stops: the nine item buttons, then Close. Widgets that take no focus, such as labels,
    // are passed over.
    for (int i = 0; i < 10; ++i, widget = widget->nextInFocusChain()) {
        while (widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
        order << widget->objectName();
    }
    QStringList expected;
    for (const char *name : kItemButtonNames)
        expected << name;
    expected << "ButtonClose";
    EXPECT_EQ(order, expected);

    ExpectCaptionsFit(window);
    SaveScreenshotIfAsked(window, "advanced-restore-window");
}

} // namespace
