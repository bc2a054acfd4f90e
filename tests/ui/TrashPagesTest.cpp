/*
 * Tests the trash controls of the Advanced and Simple pages by driving the main window as a user
 * would. Each test writes a sample preference tree into `tree` with PreferenceTreeBuilder::Write
 * before it opens the window, and sometimes makes the master backup folder too. It then presses a
 * button with a confirmation answer queued. It checks what reached the Trash (TrashedPaths), the
 * texts Dialogs recorded, the run log and the contents of the new backup. kItems drives the
 * per-item suites, Trashed and TrashedAll turn the tree into the expected Trash list, and
 * LiveFiles proves that a cancelled or refused run moved nothing.
 */
#include "PreferencePages.h"

#include "app/App.h"
#include "platform/Notifier.h"
#include "preferences/ProToolsRunning.h"

#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace fs = std::filesystem;
using ControlTable::kAdvancedPage;
using ControlTable::kSimplePage;

namespace {

// One row per trashable item: its name (as in ButtonX and CheckBoxX), the texts of its button
// and the trash run's log line for it.
struct Item {
    // Joined after "Button" or "CheckBox" to find the item's widgets by object name, and used as
    // the key into tree.items.
    const char *name;
    // The only message expected after one confirmed press of the item's own button.
    const char *trashed;
    // The text that a refused move of this item starts with.
    const char *failed;
    // The run log line expected when the item goes through "Trash Selected", between the header
    // and "Completed".
    const char *logLine;
};

// gtest calls this to print a parameter, so a failing case is labelled with the item's name rather
// than the raw bytes of the struct.
void PrintTo(const Item &item, std::ostream *out) {
    *out << item.name;
}

// Sixteen rows, so each suite built on this table runs sixteen cases. Some rows share their
// `trashed` text (both AAX caches, ProToolsCache and ComAvidProTools), so only `logLine` tells
// those rows apart.
const Item kItems[] = {
    {"ProToolsPrefs", "Trashed Pro Tools Prefs", "Failed to trash Pro Tools Prefs",
     "Trashing Pro Tools Prefs"},
    {"ProToolsPlist", "Trashed Pro Tools Plist", "Failed to trash Pro Tools Plist", "Trashing PList"},
    {"MiscSettings", "Trashed Misc Settings", "Failed to trash Misc Settings", "Trashing Misc Settings"},
    {"Workspace", "Trashed Workspace", "Failed to trash Workspace", "Trashing Workspace"},
    {"DSIPrefs", "Trashed DSI Prefs", "Failed to trash DSI Prefs", "Trashing DSI Prefs"},
    {"UpdaterProperties", "Trashed Updater Properties", "Failed to trash Updater Properties",
     "Trashing Updater"},
    {"ProToolsCache", "Trashed Pro Tools Cache", "Failed to trash Pro Tools Cache",
     "Trashing Pro Tools Cache 5"},
    {"AAXPluginCacheOld", "Trashed AAX Plugin Cache", "Failed to trash old type AAX Plugin Cache",
     "Trashing Old Type AAX Cache"},
    {"AAXPluginCacheNew", "Trashed AAX Plugin Cache", "Failed to trash new type AAX Plugin Cache",
     "Trashing New Type AAX Cache"},
    {"WaveCache", "Trashed Wave Cache", "Failed to trash Wave Cache", "Trashing Wave Cache"},
    {"ComAvidProTools", "Trashed Pro Tools Cache", "Failed to trash Pro Tools Cache",
     "Trashing Pro Tools Cache 1"},
    {"WavesCache", "Trashed Waves Cache", "Failed to trash Waves Cache", "Trashing Waves Cache"},
    {"LastUsedPIO", "Trashed Last Used PIO", "Failed to trash Last Used PIO", "Trashing Last Used IO"},
    {"AudioMIDISetup", "Trashed Audio MIDI Cache", "Failed to trash Audio MIDI Cache", "Trashing Audio MIDI"},
    {"ByHostMIDI", "Trashed By Host MIDI", "Failed to trash By Host MIDI", "Trashing ByHost MIDI"},
    {"CoreAudio", "Trashed Core Audio Settings", "Failed to Trash Core Audio Settings",
     "Trashing Core Audio"},
};

// Asked before a single-item button acts; it is asked again on every press, including a press that
// is answered No.
const QString kConfirmOne = "Are you sure you want to Trash this item?\n"
                            "If you proceed, this preference will NOT be backed up first";
// Asked by "Trash Selected" when the backup box is ticked, and by the Simple page's button.
const QString kConfirmBackedUp = "Are you sure you want to Trash preferences?\n"
                                 "If you proceed, preferences will be backed up first";
const QString kConfirmNotBackedUp = "Are you sure you want to Trash preferences?\n"
                                    "If you proceed, the selected preferences will NOT be backed up first";
// Title of the result box and the last run log line when the backup that must come first could not
// be made.
const QString kNothingTrashed = "Nothing Trashed: the backup could not be made";

class TrashPagesTest : public PreferencePagesTest {
  protected:
    // Filled by each test before the window opens; Trashed, TrashedAll and LiveFiles read it, so
    // they only make sense after PreferenceTreeBuilder::Write.
    PreferenceTreeBuilder::Tree tree;

    // What one press of the item's button moves: the item, or for the scans the one file that
    // matches, or for the I/O settings the first .pio.
    QString Trashed(const std::string &item) const {
        // An item name missing from the tree makes `at` throw std::out_of_range, which fails the
        // test.
        const fs::path place = tree.items.at(item);
        // This item is a folder holding several .pio files, and a press moves only "Last Used.pio"
        // first (see the I/O settings test below).
        if (item == "LastUsedPIO")
            return Q(place / "Last Used.pio");
        // Returns the first tree file whose parent is the item's folder; if no such file exists,
        // it falls through to the folder itself.
        if (item == "ByHostMIDI") {
            for (const auto &[file, contents] : tree.files)
                if (file.parent_path() == place)
                    return Q(file);
        }
        return Q(place);
    }
    // Expected Trash contents after a full run, less the items named in `leaveOut`. For example,
    // leaving out both AAX caches gives 14 paths.
    QStringList TrashedAll(const std::set<std::string> &leaveOut = {}) const {
        QStringList all;
        for (const Item &item : kItems)
            if (!leaveOut.count(item.name))
                all << Trashed(item.name);
        // Sorted so it can be compared whole with TrashedPaths, in the same way the .pio list
        // below is sorted before its comparison.
        all.sort();
        return all;
    }

    // Looks up, for example, "ButtonWorkspace". A missing widget records a failure and yields
    // nullptr.
    QPushButton *ItemButton(const char *item) {
        auto *button = Window()->findChild<QPushButton *>(QStringLiteral("Button") + item);
        EXPECT_NE(button, nullptr) << item;
        return button;
    }
    QCheckBox *ItemBox(const char *item) {
        auto *box = Window()->findChild<QCheckBox *>(QStringLiteral("CheckBox") + item);
        EXPECT_NE(box, nullptr) << item;
        return box;
    }
    // The files of the tree still in place.
    int LiveFiles() const {
        // symlink_status makes a symlink count as present even when its target is gone, so links
        // in the tree are counted by themselves.
        int count = 0;
        for (const auto &[file, contents] : tree.files)
            count += fs::exists(fs::symlink_status(file)) ? 1 : 0;
        return count;
    }
    // Today's first backup: BackupName pads the number to four digits, so this is "<today> Backup
    // 0001" inside the master folder.
    fs::path NewBackup() const { return Master() / BackupName(1).toStdString(); }
};

// ---- Single-item buttons ------------------------------------------------------------------------

class SingleItemButtonTest : public TrashPagesTest, public ::testing::WithParamInterface<Item> {};

TEST_P(SingleItemButtonTest, MovesItsOwnItemToTheTrashOnlyAfterConfirmation) {
    const Item &item = GetParam();
    tree = PreferenceTreeBuilder::Write();
    MakeMaster();
    // Opens the window only after the tree and the master folder exist.
    Window();
    // Baseline for proving that a cancelled press moves nothing.
    const int files = LiveFiles();

    // The queued answer is No: the press must leave every file in place and show no result box.
    PressConfirmed(ItemButton(item.name), kAdvancedPage, false);
    EXPECT_EQ(LiveFiles(), files) << "cancelled: nothing moves";
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());

    PressConfirmed(ItemButton(item.name), kAdvancedPage);

    EXPECT_EQ(TrashedPaths(environment), QStringList{Trashed(item.name)});
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{item.trashed});
    // Both presses asked the same question, hence two copies.
    EXPECT_EQ(Dialogs::ShownConfirmations(), QStringList(2, kConfirmOne));
    // The single-item buttons write nothing to the run log, unlike "Trash Selected".
    EXPECT_TRUE(session.RunLog().isEmpty()) << session.RunLog().join('|').toStdString();
    EXPECT_TRUE(NamesIn(Master()).isEmpty()) << "nothing is backed up";
    // The button leaves its selection box unticked.
    EXPECT_FALSE(ItemBox(item.name)->isChecked());
    EXPECT_TRUE(ItemButton(item.name)->isEnabled());

    // A third press finds the item gone, reports that it does not exist and leaves the Trash at
    // one entry. LastUsedPIO is skipped because its folder still holds other .pio files.
    if (std::string(item.name) != "LastUsedPIO") {
        PressConfirmed(ItemButton(item.name), kAdvancedPage);
        EXPECT_EQ(Dialogs::ShownMessages().last(), "Preference file(s) does not exist");
        EXPECT_EQ(TrashedPaths(environment).size(), 1);
    }
}

// Sixteen cases, one per row of kItems.
INSTANTIATE_TEST_SUITE_P(AdvancedPage, SingleItemButtonTest, ::testing::ValuesIn(kItems));

TEST_F(TrashPagesTest, TheIOSettingsButtonMovesOnePioFilePerPress) {
    tree = PreferenceTreeBuilder::Write();
    Window();
    const fs::path proTools = tree.items.at("LastUsedPIO");

    // Three .pio files exist, so presses one to three each move one file and the fourth finds
    // none.
    for (int press = 0; press < 4; ++press)
        PressConfirmed(ItemButton("LastUsedPIO"), kAdvancedPage);

    EXPECT_EQ(Dialogs::ShownMessages(),
              QStringList({"Trashed Last Used PIO", "Trashed Last Used PIO", "Trashed Last Used PIO",
                           "Preference file(s) does not exist"}));
    QStringList pio = {Q(proTools / "Last Used.pio"), Q(proTools / "Pro Tools_Carbon.pio"),
                       Q(proTools / "Pro Tools_Carbon Expanded.pio")};
    pio.sort();
    EXPECT_EQ(TrashedPaths(environment), pio);
}

TEST_F(TrashPagesTest, ARefusedMoveShowsTheItemsFailureTextMessageAndNumber) {
    // Skipped as root, since root is not held back by the folder's permissions.
    SKIP_IF_ROOT();
    tree = PreferenceTreeBuilder::Write();
    const fs::path proTools = tree.items.at("ProToolsPrefs").parent_path();
    // The parent folder loses its write right, so nothing can be moved out of it.
    fs::permissions(proTools, fs::perms::owner_read | fs::perms::owner_exec);
    Window();

    PressConfirmed(ItemButton("ProToolsPrefs"), kAdvancedPage);
    // Rights are restored before the first ASSERT, so an early return cannot leave the folder
    // locked.
    fs::permissions(proTools, fs::perms::owner_all);

    ASSERT_EQ(Dialogs::ShownMessages().size(), 1);
    const QString shown = Dialogs::ShownMessages().first();
    EXPECT_TRUE(shown.startsWith("Failed to trash Pro Tools Prefs\n")) << shown.toStdString();
    // The message ends with the error number of the refused move.
    EXPECT_TRUE(shown.endsWith(" Error: 13")) << shown.toStdString();
    EXPECT_TRUE(fs::exists(tree.items.at("ProToolsPrefs")));
    EXPECT_TRUE(TrashedPaths(environment).isEmpty());
    // A failed move leaves the button usable for another try.
    EXPECT_TRUE(ItemButton("ProToolsPrefs")->isEnabled());
}

// ---- Trash of the selected items ---------------------------------------------------------------

class SelectionBoxTest : public TrashPagesTest, public ::testing::WithParamInterface<Item> {};

// Each box selects its own item and nothing else.
TEST_P(SelectionBoxTest, EachBoxSelectsExactlyItsOwnItem) {
    const Item &item = GetParam();
    tree = PreferenceTreeBuilder::Write();
    MainWindow *window = Window();
    // The Advanced page is shown first so the click reaches a visible box.
    window->Pages()->setCurrentIndex(kAdvancedPage);
    ItemBox(item.name)->click();
    // The backup box is off as the window opens, so no backup comes before the trash here.
    ASSERT_FALSE(window->CheckBoxBackupPrefs()->isChecked());

    PressConfirmed(window->ButtonTrashSelectedPreferences(), kAdvancedPage);

    EXPECT_EQ(TrashedPaths(environment), QStringList{Trashed(item.name)});
    // Header line, the item's own line, then "Completed", with nothing from any other item.
    EXPECT_EQ(session.RunLog(), QStringList({"Trashing selected items", item.logLine, "Completed"}));
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{"Trashed Selected Items\n"});
    // Trashing does not untick the boxes.
    EXPECT_TRUE(ItemBox(item.name)->isChecked()) << "the boxes keep their states";
}

INSTANTIATE_TEST_SUITE_P(AdvancedPage, SelectionBoxTest, ::testing::ValuesIn(kItems));

TEST_F(TrashPagesTest, TheConfirmationSaysWhetherABackupComesFirstAndCancelDoesNothing) {
    tree = PreferenceTreeBuilder::Write();
    MakeMaster();
    MainWindow *window = Window();
    window->CheckBoxProToolsPrefs()->setChecked(true);
    const int files = LiveFiles();

    // Two presses, both answered No: first with the backup box on, then with it off.
    for (const bool backupFirst : {true, false}) {
        window->CheckBoxBackupPrefs()->setChecked(backupFirst);
        PressConfirmed(window->ButtonTrashSelectedPreferences(), kAdvancedPage, false);
    }

    // The box's state picks the confirmation text, in the order of the two presses.
    EXPECT_EQ(Dialogs::ShownConfirmations(), QStringList({kConfirmBackedUp, kConfirmNotBackedUp}));
    EXPECT_EQ(LiveFiles(), files);
    EXPECT_TRUE(NamesIn(Master()).isEmpty());
    EXPECT_TRUE(session.RunLog().isEmpty());
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
    EXPECT_TRUE(window->ButtonTrashSelectedPreferences()->isEnabled());
}

TEST_F(TrashPagesTest, WithTheBackupBoxOnEverythingTickedIsBackedUpListedThenTrashed) {
    tree = PreferenceTreeBuilder::Write();
    MakeMaster();
    MainWindow *window = Window();
    window->CheckBoxBackupPrefs()->setChecked(true);
    for (const Item &item : kItems)
        ItemBox(item.name)->setChecked(true);
    // Read before the run so the backup copy can be compared with the original after it is
    // trashed.
    const QByteArray prefs = ReadFile(tree.items.at("ProToolsPrefs"));

    PressConfirmed(window->ButtonTrashSelectedPreferences(), kAdvancedPage);

    // All sixteen items are trashed.
    EXPECT_EQ(TrashedPaths(environment), TrashedAll());
    EXPECT_EQ(ReadFile(NewBackup() / "Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"), prefs);
    // The backup list now shows the one new backup, and Restore becomes usable.
    EXPECT_EQ(Rows(), QStringList{BackupName(1)});
    EXPECT_TRUE(window->ButtonRestorePreferences()->isEnabled());
    const QStringList log = session.RunLog();
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log.mid(0, 3),
              QStringList({"Trashing selected items", "Backing up first", "Backing up Audio MIDI..."}));
    // Workspace is trashed last, and the run ends with "Completed".
    EXPECT_EQ(log.mid(log.size() - 2), QStringList({"Trashing Workspace", "Completed"}));
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{"Trashed Selected Items\n"});
}

TEST_F(TrashPagesTest, WithTheBackupBoxOnAndNoBackupFolderNothingIsTrashed) {
    tree = PreferenceTreeBuilder::Write();
    // The remembered folder points at a disk that is absent; this is set before the window opens.
    StartWithRememberedMaster(UnpluggedMaster());
    MainWindow *window = Window();
    window->CheckBoxBackupPrefs()->setChecked(true);
    window->CheckBoxCoreAudio()->setChecked(true);
    const int files = LiveFiles();

    PressConfirmed(window->ButtonTrashSelectedPreferences(), kAdvancedPage);

    // The missing backup folder stops the run before anything is trashed.
    EXPECT_EQ(LiveFiles(), files);
    EXPECT_TRUE(TrashedPaths(environment).isEmpty());
    EXPECT_EQ(Dialogs::ShownMessages(),
              QStringList{kNothingTrashed + "\n\n\n(errors below)\n\nBackup folder doesn't exist"});
    EXPECT_EQ(session.RunLog(), QStringList({"Trashing selected items", "Backing up first",
                                             "Master backup folder doesn't exist", kNothingTrashed}));
    EXPECT_TRUE(window->ButtonTrashSelectedPreferences()->isEnabled());
}

// ---- Simple page --------------------------------------------------------------------------------

// An application named "Pro Tools" running for the length of a test: a copy of sleep.
class RunningProTools {
  public:
    // Copies /bin/sleep into a temporary folder under the name "Pro Tools" and runs it for 60
    // seconds, so a process with that name exists.
    RunningProTools() {
        const fs::path program = fs::path(folder_.path().toStdString()) / "Pro Tools";
        fs::copy_file("/bin/sleep", program);
        fs::permissions(program, fs::perms::owner_all);
        process_.start(QString::fromStdString(program.string()), {"60"});
        // Waits up to five seconds; the test asserts `started` before relying on the process.
        started = process_.waitForStarted(5000);
    }
    // Kills the process and waits, so it does not outlive the test.
    ~RunningProTools() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool started = false;

  private:
    // Declared before process_, so the folder holding the program is destroyed after the process
    // object.
    QTemporaryDir folder_;
    QProcess process_;
};

TEST_F(TrashPagesTest, SimpleWhileProToolsRunsAsksOnlyTheConfirmationAndHonoursIt) {
    RunningProTools proTools;
    ASSERT_TRUE(proTools.started);
    // Checks that the copy is seen as a running Pro Tools before anything else depends on it.
    ASSERT_TRUE(Corvane::IsProToolsRunning());
    tree = PreferenceTreeBuilder::Write();
    MakeMaster();
    MainWindow *window = Window();
    const int files = LiveFiles();

    // Answered No: no backup, no log, no box and no moved files.
    PressConfirmed(window->ButtonTrashPreferences(), kSimplePage, false);
    EXPECT_EQ(LiveFiles(), files);
    EXPECT_TRUE(NamesIn(Master()).isEmpty());
    EXPECT_TRUE(session.RunLog().isEmpty());
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());

    PressConfirmed(window->ButtonTrashPreferences(), kSimplePage);
    // Both presses asked only the backed-up confirmation; the running Pro Tools added no further
    // question.
    EXPECT_EQ(Dialogs::ShownConfirmations(), QStringList(2, kConfirmBackedUp));
    // All sixteen items, the AAX caches included, with the AAX box left as the window opens it.
    EXPECT_EQ(TrashedPaths(environment), TrashedAll());
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{"Trashed Items\n"});
}

TEST_F(TrashPagesTest, SimpleWithoutAMasterFolderTrashesNothing) {
    tree = PreferenceTreeBuilder::Write();
    StartWithRememberedMaster(UnpluggedMaster());
    MainWindow *window = Window();
    const int files = LiveFiles();

    PressConfirmed(window->ButtonTrashPreferences(), kSimplePage);

    EXPECT_EQ(LiveFiles(), files);
    EXPECT_TRUE(TrashedPaths(environment).isEmpty());
    // A remembered folder that is missing is not created, unlike the default folder in the
    // fresh-home test.
    EXPECT_FALSE(fs::exists(UnpluggedMaster()));
    EXPECT_EQ(Dialogs::ShownMessages(),
              QStringList{kNothingTrashed + "\n\n\n(errors below)\n\nBackup folder doesn't exist"});
    EXPECT_EQ(session.RunLog(), QStringList({"Trashing default items - simple mode", "Backing up first",
                                             "Master backup folder doesn't exist", kNothingTrashed}));
    EXPECT_TRUE(window->ButtonTrashPreferences()->isEnabled());
    // No backup was made, so the backup list stays empty.
    EXPECT_TRUE(Rows().isEmpty());
}

// The program's main button on a fresh home: the default backup folder is made, the backup goes
// into it, and the items are trashed.
TEST_F(TrashPagesTest, SimpleOnAFreshHomeMakesTheBackupFolderBacksUpAndTrashes) {
    tree = PreferenceTreeBuilder::Write();
    // Guards the premise: the default master folder does not exist before the run.
    ASSERT_FALSE(fs::exists(Master()));
    const QByteArray prefs = ReadFile(tree.items.at("ProToolsPrefs"));
    MainWindow *window = Window();

    PressConfirmed(window->ButtonTrashPreferences(), kSimplePage);

    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{"Trashed Items\n"});
    EXPECT_EQ(TrashedPaths(environment), TrashedAll());
    EXPECT_EQ(ReadFile(NewBackup() / "Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"), prefs);
    EXPECT_EQ(Rows(), QStringList{BackupName(1)});
    const QStringList log = session.RunLog();
    ASSERT_GE(log.size(), 4);
    // The third log line reports that the default folder was created.
    EXPECT_EQ(log.mid(0, 4),
              QStringList({"Trashing default items - simple mode", "Backing up first",
                           "Created the backup folder " + Q(Master()), "Backing up Audio MIDI..."}));
}

// A refused move names the item once in the box the user sees.
TEST_F(TrashPagesTest, ARefusedMoveNamesTheItemOnce) {
    tree = PreferenceTreeBuilder::Write();
    MakeMaster();
    // A plain file stands where the Trash keeps its items, so moving anything there fails with
    // ENOTDIR.
    WriteFile(HomeTrash(environment) / "files", "a file where the Trash keeps its items");
    Window();

    PressConfirmed(ItemButton("MiscSettings"), kAdvancedPage);

    ASSERT_EQ(Dialogs::ShownMessages().size(), 1);
    const QString shown = Dialogs::ShownMessages().first();
    const QString item = Trashed("MiscSettings");
    EXPECT_TRUE(
        shown.startsWith("Failed to trash Misc Settings\nCould not move \"" + item + "\" to the Trash: "))
        << shown.toStdString();
    // The item's path appears exactly once in the message.
    EXPECT_EQ(shown.count(item), 1) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(": Not a directory Error: " + QString::number(ENOTDIR)))
        << shown.toStdString();
    // The refused item stays where it was.
    EXPECT_TRUE(fs::exists(tree.items.at("MiscSettings")));
}

class SimpleRunTest : public TrashPagesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SimpleRunTest, BacksUpThenTrashesTheDefaultSetWithTheAAXCachesOnlyWhenAsked) {
    // True ticks the AAX cache box, false clears it.
    const bool aax = GetParam();
    tree = PreferenceTreeBuilder::Write();
    MakeMaster();
    MainWindow *window = Window();
    window->CheckBoxTrashAAXCache()->setChecked(aax);
    std::map<std::string, QByteArray> before;
    for (const char *item : {"ProToolsPrefs", "ProToolsPlist", "Workspace", "MiscSettings"})
        before[item] = ReadFile(tree.items.at(item));
    // The .pio file is read separately because the tree maps LastUsedPIO to its folder.
    const QByteArray pio = ReadFile(tree.items.at("LastUsedPIO") / "Last Used.pio");

    PressConfirmed(window->ButtonTrashPreferences(), kSimplePage);

    // With the box clear, both AAX caches must stay in place and be left out of the expected Trash
    // list.
    const std::set<std::string> kept =
        aax ? std::set<std::string>{} : std::set<std::string>{"AAXPluginCacheOld", "AAXPluginCacheNew"};
    EXPECT_EQ(TrashedPaths(environment), TrashedAll(kept));
    for (const std::string &item : kept)
        EXPECT_TRUE(fs::exists(tree.items.at(item))) << item;
    // The backup holds what was trashed.
    const fs::path saved = NewBackup();
    // The backup mirrors each item's place under "Library/Preferences" or "Shared" inside the
    // dated folder.
    EXPECT_EQ(ReadFile(saved / "Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"),
              before["ProToolsPrefs"]);
    EXPECT_EQ(ReadFile(saved / "Library/Preferences/com.avid.ProTools.plist"), before["ProToolsPlist"]);
    EXPECT_EQ(ReadFile(saved / "Shared/Workspace.wksp"), before["Workspace"]);
    EXPECT_EQ(ReadFile(saved / "Shared/MiscSettings"), before["MiscSettings"]);
    EXPECT_EQ(ReadFile(saved / "Library/Preferences/Avid/Pro Tools/Last Used.pio"), pio);

    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{"Trashed Items\n"});
    EXPECT_EQ(Rows(), QStringList{BackupName(1)});
    // The new backup is also the selected row.
    EXPECT_EQ(SelectedRow(), BackupName(1));
    EXPECT_TRUE(window->ButtonTrashPreferences()->isEnabled());
    const QStringList log = session.RunLog();
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log.mid(0, 3), QStringList({"Trashing default items - simple mode", "Backing up first",
                                          "Backing up Audio MIDI..."}));
    // The backup reaches Track Presets before the trash touches the first cache, so backing up
    // comes before trashing.
    EXPECT_LT(log.indexOf("Backing up Track Presets..."), log.indexOf("Trashing Pro Tools Cache 1"));
    EXPECT_EQ(log.contains("Trashing Old Type AAX Cache"), aax);
    // A Simple run ends its log with the Workspace line, with no "Completed" after it.
    EXPECT_EQ(log.last(), "Trashing Workspace");
}

// Two cases, AAX box clear and AAX box ticked.
INSTANTIATE_TEST_SUITE_P(SimplePage, SimpleRunTest, ::testing::Bool());

// A backup item that cannot be copied: the trash still runs, and the box names the backup's
// failure before the trash's.
TEST_F(TrashPagesTest, SimpleShowsTheBackupsFailuresBeforeTheTrashsAndStillTrashes) {
    SKIP_IF_ROOT();
    tree = PreferenceTreeBuilder::Write();
    MakeMaster();
    const fs::path plist = tree.items.at("ProToolsPlist");
    // The plist loses every right, so the backup cannot copy it, yet it can still be moved, since
    // moving depends on its folder's rights.
    fs::permissions(plist, fs::perms::none);
    const fs::path byHost = tree.items.at("ByHostMIDI");
    // The ByHost folder becomes read-only, so the trash cannot move its file.
    fs::permissions(byHost, fs::perms::owner_read | fs::perms::owner_exec);
    MainWindow *window = Window();

    PressConfirmed(window->ButtonTrashPreferences(), kSimplePage);
    // Only the folder needs its rights back before the checks; the plist itself has gone to the
    // Trash.
    fs::permissions(byHost, fs::perms::owner_all);

    ASSERT_EQ(Dialogs::ShownMessages().size(), 1);
    const QString shown = Dialogs::ShownMessages().first();
    const QString head = "Trashed Items\n\n\n(errors below)\n\n";
    ASSERT_TRUE(shown.startsWith(head)) << shown.toStdString();
    const QStringList entries = shown.mid(head.size()).split("\n\n");
    ASSERT_EQ(entries.size(), 2) << shown.toStdString();
    // The backup's failure comes first, under the text "Backup folder doesn't exist", and it
    // carries an error number.
    EXPECT_TRUE(entries[0].startsWith("Backup folder doesn't exist\n")) << entries[0].toStdString();
    EXPECT_TRUE(entries[0].endsWith(" Error: 13")) << entries[0].toStdString();
    EXPECT_TRUE(entries[1].startsWith("Failed to trash By Host MIDI\n")) << entries[1].toStdString();
    EXPECT_TRUE(TrashedPaths(environment).contains(Q(plist))) << "the trash ran";
}

// New folders made without write rights: the backup folder is made, its subfolders are not, so
// there is no backup to rely on and nothing is trashed.
TEST_F(TrashPagesTest, SimpleTrashesNothingWhenTheBackupFolderTreeCannotBeMade) {
    // Skipped as root, since root ignores the missing rights.
    SKIP_IF_ROOT();
    tree = PreferenceTreeBuilder::Write();
    MakeMaster();
    MainWindow *window = Window();
    const int files = LiveFiles();

    // The backup's own message box comes up during the run: the program refuses to quit then.
    QStringList engineMessages;
    bool quitRefusedDuringRun = false;
    // SetHandler returns the handler it replaces, which is put back after the run.
    const Notifier::Handler recorder = Notifier::SetHandler([&](const QString &text) {
        engineMessages << text;
        // Records, while the backup's message is up, whether a quit request would be cancelled.
        quitRefusedDuringRun = App::Event_CancelClosing();
    });
    // With this mask a new folder gets owner read only, so the backup's dated folder can be made
    // but nothing can be made inside it. The old mask comes back right after the press.
    const mode_t previous = ::umask(0277);
    PressConfirmed(window->ButtonTrashPreferences(), kSimplePage);
    ::umask(previous);
    Notifier::SetHandler(recorder);

    EXPECT_EQ(LiveFiles(), files);
    EXPECT_TRUE(TrashedPaths(environment).isEmpty());
    ASSERT_EQ(engineMessages.size(), 1);
    EXPECT_TRUE(engineMessages[0].startsWith("Failed to build the backup folder structure\n"));
    EXPECT_TRUE(quitRefusedDuringRun);
    // After the run, closing is no longer cancelled.
    EXPECT_FALSE(App::Event_CancelClosing()) << "quitting works again after the run";
    ASSERT_EQ(Dialogs::ShownMessages().size(), 1);
    EXPECT_TRUE(Dialogs::ShownMessages()[0].startsWith(kNothingTrashed + "\n\n\n(errors below)\n\n"))
        << Dialogs::ShownMessages()[0].toStdString();
    // No backup exists, so the run trashes nothing and ends on kNothingTrashed.
    EXPECT_EQ(session.RunLog().last(), kNothingTrashed);
    EXPECT_TRUE(window->ButtonTrashPreferences()->isEnabled());
}

TEST_F(TrashPagesTest, TheLinkLabelOpensTheSupportArticle) {
    // Collects the https addresses the program asks to open in `opened`.
    OpenedAddresses desktop{"https"};
    MainWindow *window = Window();
    window->Pages()->setCurrentIndex(kSimplePage);

    // A press alone, with no release, opens the link.
    QTest::mousePress(window->LabelAvidPT206888(), Qt::LeftButton);

    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().scheme(), "https");
    // Only the scheme and path of the address are checked.
    EXPECT_EQ(
        desktop.opened.first().path(),
        "/pkb/articles/en_US/Troubleshooting/Pro-Tools-quits-unexpectedly-while-loading-plug-ins-on-launch");
    // Opening the link shows no message box.
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
}

} // namespace
