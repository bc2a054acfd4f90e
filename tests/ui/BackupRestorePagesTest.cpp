/*
 * Checks the main window's Backup and Restore pages and its list of backups against real files in
 * a scratch environment. Each test writes a preference tree and often a master backup folder,
 * opens the window, then presses buttons with Press or PressConfirmed on a page index. It checks
 * the messages and confirmations Dialogs recorded, the session's run log and engine boxes, the
 * list's rows and selection, the enabled state of buttons, and the bytes of the files. The master
 * folder setting is global and is changed between steps, and recorded messages are cleared or
 * counted first so each check sees only its own step.
 */
#include "ModalAnswer.h"
#include "PreferencePages.h"
#include "WindowChecks.h"

#include "platform/IOException.h"
#include "ui/AdvancedRestoreWindow.h"

#include <QApplication>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;
using ControlTable::kBackupPage;
using ControlTable::kRestorePage;

namespace {

using BackupPageTest = PreferencePagesTest;
using RestorePageTest = PreferencePagesTest;
using SnapshotListTest = PreferencePagesTest;

// ---- Backup page -------------------------------------------------------------------------------

TEST_F(BackupPageTest, ABackupIsMadeListedAndSelectedBeforeItsResultIsShown) {
    // The file beside the backup-like folder must not show up as a row: only folders are listed.
    MakeMaster();
    fs::create_directories(Master() / "2020-01-01 Backup 0001");
    WriteFile(Master() / "notes.txt", "not a backup");
    const auto tree = PreferenceTreeBuilder::Write();
    MainWindow *window = Window();
    EXPECT_EQ(Rows(), QStringList{"2020-01-01 Backup 0001"}) << "listed when the window opened";

    // A backup run from the Backup page, with no confirmation asked.
    Press(window->ButtonBackupPreferences(), kBackupPage);

    // The title alone with one newline is the result with no errors; failed runs add
    // "\n\n\n(errors below)\n\n" and the reasons.
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{"Backed Up Items\n"});
    EXPECT_TRUE(window->ButtonBackupPreferences()->isEnabled());
    // The new backup joins the existing one, ordered by name, and the list is refilled right after
    // the run.
    EXPECT_EQ(Rows(), QStringList({"2020-01-01 Backup 0001", BackupName(1)}));
    EXPECT_EQ(SelectedRow(), BackupName(1));
    EXPECT_TRUE(window->ButtonRestorePreferences()->isEnabled());
    // Each item is copied byte for byte under the same relative path inside the new backup folder.
    const fs::path saved = Master() / BackupName(1).toStdString();
    EXPECT_EQ(ReadFile(saved / "Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"),
              ReadFile(tree.items.at("ProToolsPrefs")));
    // The run log names every item as it starts.
    EXPECT_TRUE(session.RunLog().contains("Backing up Pro Tools Prefs..."));
    EXPECT_TRUE(Dialogs::ShownConfirmations().isEmpty()) << "a backup asks nothing";

    // A folder whose name sorts after the backups' is the one selected.
    fs::create_directories(Master() / "Archive");
    Press(window->ButtonBackupPreferences(), kBackupPage);
    // Numbering goes on from the first run, and "Archive" ends the list because rows are sorted by
    // name.
    EXPECT_EQ(Rows(), QStringList({"2020-01-01 Backup 0001", BackupName(1), BackupName(2), "Archive"}));
    EXPECT_EQ(SelectedRow(), "Archive");
}

// A fresh home has no Documents folder, let alone a backup folder: the first backup makes the
// default one. So it does when the remembered folder is the default one, as the window stores
// the folder at every close.
class FreshHomeBackupTest : public PreferencePagesTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks whether the default folder was remembered (true) or nothing was (false);
// both cases must make the default folder.
TEST_P(FreshHomeBackupTest, TheFirstBackupMakesTheDefaultFolderAndListsTheBackup) {
    // Guards the premise: with no Documents folder, every level of the default path has to be
    // made.
    ASSERT_FALSE(fs::exists(environment.Documents()));
    if (GetParam())
        StartWithRememberedMaster(Master());
    MainWindow *window = Window();
    EXPECT_TRUE(Rows().isEmpty());

    Press(window->ButtonBackupPreferences(), kBackupPage);

    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{"Backed Up Items\n"});
    EXPECT_TRUE(session.EngineMessages().isEmpty());
    // Only the new backup is inside the master folder, and its inner path was made with all its
    // parents.
    EXPECT_EQ(NamesIn(Master()), QStringList{BackupName(1)});
    EXPECT_TRUE(
        fs::is_directory(Master() / BackupName(1).toStdString() / "Library/Preferences/Avid/Pro Tools"));
    EXPECT_EQ(Rows(), QStringList{BackupName(1)});
    EXPECT_EQ(SelectedRow(), BackupName(1));
    EXPECT_TRUE(window->ButtonRestorePreferences()->isEnabled());
    const QStringList log = session.RunLog();
    ASSERT_GE(log.size(), 2);
    // Making the folder is logged before the first item, which is the Audio MIDI item.
    EXPECT_EQ(log.mid(0, 2),
              QStringList({"Created the backup folder " + Q(Master()), "Backing up Audio MIDI..."}));
}

// Names the two cases so a failure says which start was used.
INSTANTIATE_TEST_SUITE_P(BackupPage, FreshHomeBackupTest, ::testing::Bool(), [](const auto &info) {
    return info.param ? "DefaultRemembered" : "NothingRemembered";
});

// A folder the user chose is never made: it may be on a disk that is not mounted now.
TEST_F(BackupPageTest, AChosenMasterFolderThatIsMissingIsNeverMadeAndSaysSo) {
    PreferenceTreeBuilder::Write();
    StartWithRememberedMaster(UnpluggedMaster());
    MainWindow *window = Window();

    Press(window->ButtonBackupPreferences(), kBackupPage);

    // The run ends with the result box alone, and the box names the missing folder.
    EXPECT_EQ(Dialogs::ShownMessages(),
              QStringList{"Backed Up Items\n\n\n(errors below)\n\nBackup folder doesn't exist"});
    // A single log line and no "Backing up" lines: the run stops before it touches any item.
    EXPECT_EQ(session.RunLog(), QStringList{"Master backup folder doesn't exist"});
    // Not even the chosen folder's parent is made.
    EXPECT_FALSE(fs::exists(UnpluggedMaster().parent_path())) << "the chosen folder is never made";
    // The run does not fall back to making the default folder either.
    EXPECT_FALSE(fs::exists(Master()));
    EXPECT_TRUE(Rows().isEmpty());
    // With no rows, Restore stays off, but Backup stays on for another try.
    EXPECT_FALSE(window->ButtonRestorePreferences()->isEnabled());
    EXPECT_TRUE(window->ButtonBackupPreferences()->isEnabled());
}

// A master backup folder that is a link leading nowhere is a missing folder, the default one as
// much as a chosen one: told in the result alone, with no box about a backup folder that could not
// be made, and nothing made where the link leads.
TEST_F(BackupPageTest, AMasterFolderThatIsALinkToNothingIsMissing) {
    // Both the default and a chosen master path are made dangling links to the same target that
    // does not exist.
    const fs::path nowhere = environment.Top() / "nowhere";
    fs::create_directories(environment.Documents());
    fs::create_symlink(nowhere, Master());
    fs::create_directories(UnpluggedMaster().parent_path());
    fs::create_symlink(nowhere, UnpluggedMaster());
    MainWindow *window = Window();

    for (const fs::path &master : {Master(), UnpluggedMaster()}) {
        SCOPED_TRACE(master.string());
        // Each pass points the global master folder setting at one of the two links.
        Corvane::MasterBackupFolder = FolderItem(master);
        Dialogs::ClearShownMessages();
        // The log size is taken so only this pass's lines are compared below.
        const qsizetype logged = session.RunLog().size();

        Press(window->ButtonBackupPreferences(), kBackupPage);

        EXPECT_EQ(Dialogs::ShownMessages(),
                  QStringList{"Backed Up Items\n\n\n(errors below)\n\nBackup folder doesn't exist"});
        // No engine box: the missing folder is told in the result only.
        EXPECT_TRUE(session.EngineMessages().isEmpty()) << session.EngineMessages().join("\n").toStdString();
        EXPECT_EQ(session.RunLog().mid(logged), QStringList{"Master backup folder doesn't exist"});
        // The link itself is left in place, and nothing is created at its target.
        EXPECT_TRUE(fs::is_symlink(master));
        EXPECT_FALSE(fs::exists(nowhere));
    }
}

// New folders without even a search right for their owner (umask 0177): nothing can be copied
// into the backup. Every item fails on its own, is logged and named, and the run still reaches
// the last item.
TEST_F(BackupPageTest, WhenNothingCanBeCopiedEveryItemFailsOnItsOwnAndTheRunGoesOn) {
    // Root ignores permission bits, so the copies would succeed and the test would mean nothing.
    SKIP_IF_ROOT();
    PreferenceTreeBuilder::Write();
    MakeMaster();
    MainWindow *window = Window();

    // A umask of 0177 leaves new folders with at most owner read and write, so nothing can be
    // created inside them. It is put back right after the press so the fixture's later files are
    // made normally.
    const mode_t previous = ::umask(0177);
    Press(window->ButtonBackupPreferences(), kBackupPage);
    ::umask(previous);

    const QStringList log = session.RunLog();
    QStringList itemLines;
    // Every "Backing up" line must be followed at once by "Failed", which shows each item failed
    // on its own.
    for (int i = 0; i < log.size(); ++i) {
        if (!log[i].startsWith("Backing up "))
            continue;
        itemLines << log[i];
        EXPECT_EQ(log.value(i + 1), "Failed") << log[i].toStdString();
    }
    // All 17 items are tried; the last one logged proves the run did not stop early.
    ASSERT_EQ(itemLines.size(), 17) << log.join("\n").toStdString();
    EXPECT_EQ(itemLines.last(), "Backing up Track Presets...");
    const QStringList entries = ShownEntries("Backed Up Items");
    // The result box has one entry per item.
    EXPECT_EQ(entries.size(), 17) << entries.join("\n--\n").toStdString();
    for (const QString &entry : entries)
        EXPECT_TRUE(entry.startsWith("Backup folder doesn't exist\n")) << entry.toStdString();
    // The only engine box is the one from building the folder, not one per item.
    EXPECT_EQ(session.EngineMessages().size(), 1) << "the folder builder's own box";
    EXPECT_TRUE(window->ButtonBackupPreferences()->isEnabled());
}

TEST_F(BackupPageTest, TheFolderChooserReplacesTheMasterFolderOnlyWithAnExistingFolder) {
    MakeMaster();
    fs::create_directories(Master() / "Old Backup");
    MainWindow *window = Window();
    // The caption before any change, to prove the three failed choices leave it alone.
    const QString caption = window->ButtonBackupPath()->text();
    const fs::path chosen = environment.Top() / "Backups & More";
    // Two folders made out of order and a plain file: the list must show them sorted and leave the
    // file out.
    fs::create_directories(chosen / "b");
    fs::create_directories(chosen / "a");
    WriteFile(chosen / "c.txt", "a file");

    // Cancelled, then a folder that is not there, then a relative path: nothing changes.
    Dialogs::QueueFolderAnswer(std::nullopt);
    Press(window->ButtonBackupPath(), kBackupPage);
    Dialogs::QueueFolderAnswer(Q(environment.Top() / "Nowhere"));
    Press(window->ButtonBackupPath(), kBackupPage);
    Dialogs::QueueFolderAnswer("Backups & More");
    Press(window->ButtonBackupPath(), kBackupPage);
    // The chooser is opened three times, each time starting at the current master folder.
    EXPECT_EQ(Dialogs::ShownFolderChoosers(), QStringList(3, Q(Master())));
    EXPECT_EQ(window->ButtonBackupPath()->text(), caption);
    EXPECT_EQ(Corvane::MasterBackupFolder->Path(), Master());
    EXPECT_EQ(Rows(), QStringList{"Old Backup"});

    Dialogs::QueueFolderAnswer(Q(chosen));
    Press(window->ButtonBackupPath(), kBackupPage);

    // An accepted choice updates the caption, the global setting and the list together.
    EXPECT_EQ(window->ButtonBackupPath()->text(), CaptionText(Q(chosen)));
    EXPECT_EQ(Corvane::MasterBackupFolder->Path(), chosen);
    EXPECT_EQ(Rows(), QStringList({"a", "b"}));
    // The last row by name is selected, and a nonempty list turns Restore on.
    EXPECT_EQ(SelectedRow(), "b");
    EXPECT_TRUE(window->ButtonRestorePreferences()->isEnabled());
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());

    // The next backup goes there at once.
    Press(window->ButtonBackupPreferences(), kBackupPage);
    // The backup is made in the new folder, not in the old one.
    EXPECT_TRUE(fs::is_directory(chosen / BackupName(1).toStdString()));
    EXPECT_FALSE(fs::exists(Master() / BackupName(1).toStdString()));
}

TEST_F(BackupPageTest, AMasterFolderPathTooLongForTheButtonIsShortenedInTheMiddleNotClipped) {
    // Sixty wide letters twice over make the path far wider than the button.
    const std::string wide(60, 'W');
    const fs::path chosen = environment.Home() / wide / (wide + " & Backups");
    fs::create_directories(chosen);
    MainWindow *window = Window();
    Dialogs::QueueFolderAnswer(Q(chosen));
    Press(window->ButtonBackupPath(), kBackupPage);
    QPushButton *button = window->ButtonBackupPath();

    // The button's text stays the full path; only the drawing is shortened.
    EXPECT_EQ(button->text(), CaptionText(Q(chosen))) << "the caption is still the whole path";
    EXPECT_FALSE(CaptionReachesAnEdge(button)) << "the path is cut off at the button's edges";

    // A path that fits is drawn whole, as before.
    Dialogs::QueueFolderAnswer(Q(environment.Home()));
    // Going back to a short path must not leave the button drawing a shortened caption.
    Press(window->ButtonBackupPath(), kBackupPage);
    EXPECT_EQ(button->text(), CaptionText(Q(environment.Home())));
    EXPECT_FALSE(CaptionReachesAnEdge(button));
}

// ---- List of backups ---------------------------------------------------------------------------

TEST_F(SnapshotListTest, EveryFolderOnceSortedTheLastSelectedFilesAndDeadLinksLeftOut) {
    // The backups are made out of name order so the check below proves the list sorts them.
    MakeMaster();
    for (const char *name : {"2024-03-01 Backup 0002", "2024-02-28 Backup 0001", "2024-03-01 Backup 0001"})
        fs::create_directories(Master() / name / "Library");
    // A file whose name looks like a backup must be left out.
    WriteFile(Master() / "2024-03-02 Backup 0001", "a file named like a backup");
    const fs::path elsewhere = environment.Top() / "Elsewhere";
    fs::create_directories(elsewhere);
    // A link to a folder counts as a folder and is listed.
    fs::create_directory_symlink(elsewhere, Master() / "2023 Linked");
    // A link to a file and a dead link are both left out.
    fs::create_symlink(Master() / "2024-03-02 Backup 0001", Master() / "2024-09 Link to a file");
    fs::create_symlink(environment.Top() / "missing", Master() / "2024-10 Dead link");
    MainWindow *window = Window();

    // Sorted by name, so "2023 Linked" comes first, and each name appears once.
    const QStringList expected = {"2023 Linked", "2024-02-28 Backup 0001", "2024-03-01 Backup 0001",
                                  "2024-03-01 Backup 0002"};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(SelectedRow(), "2024-03-01 Backup 0002");
    EXPECT_TRUE(window->ButtonRestorePreferences()->isEnabled());

    // A second fill gives the same rows once, and the last is selected again.
    window->PopupSnapshot()->setCurrentIndex(0);
    window->GetSnapshotList();
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(SelectedRow(), "2024-03-01 Backup 0002");
}

// Every folder is listed, also one named by hand at any length: the list shows it shortened in
// the middle, with the end of its name in sight, never cut off at the edge of the text.
TEST_F(SnapshotListTest, AFolderNameTooLongForTheListIsShortenedNotClipped) {
    MakeMaster();
    const QString name = "Before the upgrade to Pro Tools 2024 with all the old plug-ins WWWWWWWWWWWW";
    fs::create_directories(Master() / name.toStdString());
    MainWindow *window = Window();
    // The Restore page is shown so the list is laid out and drawn at its real width.
    window->Pages()->setCurrentIndex(kRestorePage);
    QComboBox *list = window->PopupSnapshot();
    ASSERT_EQ(SelectedRow(), name);

    // The edit field's rect from the style is where the current row's text is painted.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = false;
    const QRect text =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    // The pixel check below scans the last four columns of that rect, leaving out two rows at the
    // top and bottom; any pixel with lightness below 100 is taken as text reaching the end.
    const QImage image = list->grab().toImage();
    bool darkAtTheEnd = false;
    for (int x = text.right() - 3; x <= text.right(); ++x)
        for (int y = text.top() + 2; y < text.bottom() - 2; ++y)
            darkAtTheEnd = darkAtTheEnd || QColor(image.pixel(x, y)).lightness() < 100;
    EXPECT_FALSE(darkAtTheEnd) << "the name runs into the end of the text";
    // Only the painting is shortened; the row's text is still the full name.
    EXPECT_EQ(list->currentText(), name) << "the row is still the whole name";
}

TEST_F(SnapshotListTest, NoMasterFolderAnEmptyOneOrAFileAllGiveAnEmptyListAndNoRestore) {
    MainWindow *window = Window();
    // Each case sets the master folder to a state that must give no rows.
    const struct {
        const char *what;
        std::function<void()> prepare;
    } cases[] = {
        {"unset", [] { Corvane::MasterBackupFolder.reset(); }},
        {"missing", [this] { Corvane::MasterBackupFolder = FolderItem(Master()); }},
        {"empty",
         [this] {
             MakeMaster();
             Corvane::MasterBackupFolder = FolderItem(Master());
         }},
        {"a file",
         [this] {
             WriteFile(environment.Top() / "master.txt", "x");
             Corvane::MasterBackupFolder = FolderItem(environment.Top() / "master.txt");
         }},
    };
    // Before each case the list is filled from a folder holding one backup, so the check shows
    // that the refill clears rows left from earlier.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(environment.Top() / "Filled" / "Backup");
        Corvane::MasterBackupFolder = FolderItem(environment.Top() / "Filled");
        window->GetSnapshotList();
        // The filled list must turn Restore on first, or turning it off would prove nothing.
        ASSERT_TRUE(window->ButtonRestorePreferences()->isEnabled());
        c.prepare();
        window->GetSnapshotList();
        EXPECT_TRUE(Rows().isEmpty());
        // No selection is left, not even a stale index.
        EXPECT_EQ(window->PopupSnapshot()->currentIndex(), -1);
        EXPECT_FALSE(window->ButtonRestorePreferences()->isEnabled());
    }
    // None of these cases shows a message.
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
}

// A master folder that cannot be listed: the list ends empty with the restore button off, and a
// window opening over it still opens and says why.
TEST_F(SnapshotListTest, AMasterFolderThatCannotBeListedLeavesNoRowsAndNoRestore) {
    // Root could still read the folder, so the listing would not fail.
    SKIP_IF_ROOT();
    MakeMaster();
    fs::create_directories(Master() / "Backup");
    MainWindow *window = Window();
    ASSERT_TRUE(window->ButtonRestorePreferences()->isEnabled());
    // Write and search but no read: the folder can be entered but not listed.
    fs::permissions(Master(), fs::perms::owner_write | fs::perms::owner_exec);

    // A refill throws, yet the rows are already cleared and Restore turned off before the throw
    // reaches here.
    EXPECT_THROW(window->GetSnapshotList(), IOException);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(window->ButtonRestorePreferences()->isEnabled());

    // A new window over the same folder must catch that error itself and still open.
    delete window;
    Dialogs::ClearShownMessages();
    window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Dialogs::ShownMessages().size(), 1);
    // The message names the step that failed and ends with the error number.
    EXPECT_TRUE(Dialogs::ShownMessages()[0].startsWith("\"Listing the backups\" could not be completed:\n"))
        << Dialogs::ShownMessages()[0].toStdString();
    EXPECT_TRUE(Dialogs::ShownMessages()[0].endsWith(" Error: 13"))
        << Dialogs::ShownMessages()[0].toStdString();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(window->ButtonRestorePreferences()->isEnabled());
    // Read access is given back so the scratch folder can be removed.
    fs::permissions(Master(), fs::perms::owner_all);
}

// ---- Restore page ------------------------------------------------------------------------------

TEST_F(RestorePageTest, ARestoreAfterConfirmationPutsTheSelectedBackupBack) {
    MakeMaster();
    const auto tree = PreferenceTreeBuilder::Write();
    MainWindow *window = Window();
    // A backup first, then the live prefs are changed, so a restore can be seen in the file's
    // bytes.
    Press(window->ButtonBackupPreferences(), kBackupPage);
    const fs::path prefs = tree.items.at("ProToolsPrefs");
    const QByteArray original = ReadFile(prefs);
    WriteFile(prefs, "changed");
    Dialogs::ClearShownMessages();
    const qsizetype logBefore = session.RunLog().size();

    // Declined: nothing is restored, logged or shown.
    PressConfirmed(window->ButtonRestorePreferences(), kRestorePage, false);
    EXPECT_EQ(ReadFile(prefs), "changed");
    EXPECT_EQ(session.RunLog().size(), logBefore);
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
    EXPECT_TRUE(window->ButtonRestorePreferences()->isEnabled());

    // Confirmed this time, by PressConfirmed's default answer.
    PressConfirmed(window->ButtonRestorePreferences(), kRestorePage);

    EXPECT_EQ(ReadFile(prefs), original);
    // Two confirmations, one per press, both with the same text.
    EXPECT_EQ(Dialogs::ShownConfirmations(),
              QStringList(2, "Are you sure you want to Restore preferences?\n"
                             "If you proceed any existing preferences will be overwritten"));
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{"Restored Items\n"});
    EXPECT_TRUE(window->ButtonRestorePreferences()->isEnabled());
    EXPECT_EQ(Rows(), QStringList{BackupName(1)}) << "a restore leaves the list as it was";
}

// A live folder that cannot be made is told once per restore, however often the restore needs
// it; the result still names every item that failed. Folders missing inside the home folder are
// made, parents and all.
TEST_F(RestorePageTest, AFolderThatCannotBeMadeIsToldOnceAndEveryFailedItemIsListed) {
    MakeMaster();
    const auto tree = PreferenceTreeBuilder::Write();
    MainWindow *window = Window();
    Press(window->ButtonBackupPreferences(), kBackupPage);
    // The bytes each item had at backup time, to compare after each restore.
    std::map<std::string, QByteArray> backedUp;
    for (const char *item : {"ProToolsPrefs", "ProToolsPlist"})
        backedUp[item] = ReadFile(tree.items.at(item));
    // The shared folder is outside the home folder, so a restore does not make it.
    const fs::path shared = environment.SystemRoot() / "Users" / "Shared";
    const fs::path avid = environment.UserPreferences() / "Avid";
    const QString failedEntry = "Failed to build the restore folder structure\nCould not create folder \"";
    struct Case {
        const char *label;
        std::function<void()> damage;
        QString box;
        QStringList failedItems;
        const char *restored; // an item put back all the same
    };
    const Case cases[] = {
        {"no Library in the home, no shared folder",
         [&] {
             fs::remove_all(environment.Home() / "Library");
             fs::remove_all(shared);
         },
         failedEntry + Q(shared / "Pro Tools") +
             "\": No such file or directory Error: " + QString::number(ENOENT),
         {"Failed to restore Misc Settings", "Failed to restore Workspace"},
         "ProToolsPrefs"},
        {"a file where the Avid folder belongs",
         [&] {
             fs::create_directories(shared);
             fs::remove_all(avid);
             WriteFile(avid, "not a folder");
         },
         failedEntry + Q(avid / "Pro Tools") + "\": Not a directory Error: " + QString::number(ENOTDIR),
         {"Failed to restore Pro Tools Prefs", "Failed to restore Last Used PIO",
          "Failed to restore DSI Prefs", "Failed to restore AAX plugin cache"},
         "ProToolsPlist"},
    };
    // The cases run in order on the same tree, each restore following the damage before it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        c.damage();
        Dialogs::ClearShownMessages();
        // The engine box count is taken so exactly one new box per restore can be checked.
        const qsizetype boxes = session.EngineMessages().size();

        PressConfirmed(window->ButtonRestorePreferences(), kRestorePage);

        // One box for the folder, although several items needed it.
        EXPECT_EQ(session.EngineMessages().mid(boxes), QStringList{c.box});
        QStringList failedItems;
        // The first line of each entry is the item's failure title; the order matches the restore
        // order.
        for (const QString &entry : ShownEntries("Restored Items"))
            failedItems << entry.section('\n', 0, 0);
        EXPECT_EQ(failedItems, c.failedItems);
        // An item outside the broken folder is still put back.
        EXPECT_EQ(ReadFile(tree.items.at(c.restored)), backedUp[c.restored]);
    }
}

TEST_F(RestorePageTest, ABackupThatVanishedIsReportedAndTheListRefreshed) {
    MakeMaster();
    const auto tree = PreferenceTreeBuilder::Write();
    MainWindow *window = Window();
    Press(window->ButtonBackupPreferences(), kBackupPage);
    Press(window->ButtonBackupPreferences(), kBackupPage);
    // The newer of the two backups is selected, and it is the one removed below.
    ASSERT_EQ(SelectedRow(), BackupName(2));
    const fs::path prefs = tree.items.at("ProToolsPrefs");
    WriteFile(prefs, "changed");
    // The selected backup goes; a file of its name stands in its place.
    fs::remove_all(Master() / BackupName(2).toStdString());
    // The file with the backup's name makes the restore find something there that is not a folder.
    WriteFile(Master() / BackupName(2).toStdString(), "not a backup");
    Dialogs::ClearShownMessages();

    PressConfirmed(window->ButtonRestorePreferences(), kRestorePage);

    // The result says the backup folder is missing, and nothing is restored.
    EXPECT_EQ(Dialogs::ShownMessages(),
              QStringList{"Restored Items\n\n\n(errors below)\n\nBackup folder doesn't exist"});
    EXPECT_EQ(ReadFile(prefs), "changed");
    // The list is refilled after the failure: the file is left out and the remaining backup is
    // selected.
    EXPECT_EQ(Rows(), QStringList{BackupName(1)});
    EXPECT_EQ(SelectedRow(), BackupName(1));
    EXPECT_TRUE(window->ButtonRestorePreferences()->isEnabled());

    // The last one goes too: the list empties and the restore button goes off.
    fs::remove_all(Master() / BackupName(1).toStdString());
    PressConfirmed(window->ButtonRestorePreferences(), kRestorePage);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(window->ButtonRestorePreferences()->isEnabled());
    EXPECT_EQ(ReadFile(prefs), "changed");
}

// The answer to the advanced restore window: restore Pro Tools Plist, then close it.
void RestorePlistAndClose(AdvancedRestoreWindow *advanced) {
    // Restores the plist item, then closes the window so the modal wait ends.
    QTest::mouseClick(advanced->ButtonProToolsPlist, Qt::LeftButton);
    QTest::mouseClick(advanced->ButtonClose, Qt::LeftButton);
}

TEST_F(RestorePageTest, AdvancedOpensTheWindowOnTheSelectedBackupAndRestoresFromIt) {
    MakeMaster();
    const auto tree = PreferenceTreeBuilder::Write();
    const fs::path plist = tree.items.at("ProToolsPlist");
    // The two backups hold "first" and "second", and the live file then holds "changed", so the
    // restored bytes show which backup was used.
    WriteFile(plist, "first");
    MainWindow *window = Window();
    Press(window->ButtonBackupPreferences(), kBackupPage);
    WriteFile(plist, "second");
    Press(window->ButtonBackupPreferences(), kBackupPage);
    WriteFile(plist, "changed");
    // Row 0 is the older backup, which holds "first".
    window->PopupSnapshot()->setCurrentIndex(0);
    Dialogs::ClearShownMessages();

    // Set up before the press so the answer is ready for the window the press opens.
    ModalAnswer<AdvancedRestoreWindow> answer(RestorePlistAndClose);
    Press(window->ButtonAdvancedRestore(), kRestorePage);

    EXPECT_TRUE(answer.Answered());
    EXPECT_FALSE(answer.WatchdogFired());
    // The selected backup is used, not the newest one.
    EXPECT_EQ(ReadFile(plist), "first") << "restored from the backup selected, not the newest";
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{"Restored Pro Tools Plist"});
    // The advanced window restores without asking for confirmation.
    EXPECT_TRUE(Dialogs::ShownConfirmations().isEmpty());
    EXPECT_EQ(SelectedRow(), BackupName(1)) << "the Restore page is left as it was";
    // No modal window is left open afterwards.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// No master folder is made, so the list is empty, yet Advanced must still open its window.
TEST_F(RestorePageTest, AdvancedOpensAlsoWithNoBackupListed) {
    const auto tree = PreferenceTreeBuilder::Write();
    WriteFile(tree.items.at("ProToolsPlist"), "changed");
    MainWindow *window = Window();
    ASSERT_TRUE(Rows().isEmpty());

    ModalAnswer<AdvancedRestoreWindow> answer(RestorePlistAndClose);
    Press(window->ButtonAdvancedRestore(), kRestorePage);

    EXPECT_TRUE(answer.Answered());
    EXPECT_FALSE(answer.WatchdogFired());
    // With no backup selected, the single restore fails with the missing-folder reason and leaves
    // the live file unchanged.
    EXPECT_EQ(Dialogs::ShownMessages(),
              QStringList{"Failed to restore Pro Tools Plist\nBackup folder doesn't exist Error: -1"});
    EXPECT_EQ(ReadFile(tree.items.at("ProToolsPlist")), "changed");
}

} // namespace
