/*
 * Tests Corvane::RestorePrefs, which copies a named backup under the master backup folder into the
 * live preferences, shared and documents folders. Each test gets a throwaway environment. The
 * fixture makes the folders and points MasterBackupFolder at the Documents "Corvane 2" folder, and
 * each test then writes backup and live files and calls RestorePrefs. It then checks the returned
 * failure entries, the run log, the session messages and which file contents ended up where. Each
 * step writes two log lines, its heading then "Done" or "Failed", and each failure entry begins
 * with the step's own name line.
 */
#include "EngineSession.h"
#include "ThrowAwayEnvironment.h"
#include "app/MasterBackupFolder.h"
#include "preferences/Restore.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Folder name of the backup under "Corvane 2"; Backup() joins the two, so RestorePrefs finds it
// through MasterBackupFolder.
const QString kBackupName = QStringLiteral("2026-12-13 Backup 0001");

// The nine step headings in the order the restore writes them; the step numbers given to
// DoneExcept count from 1 in this list.
const QStringList kStepLines = {
    "Restoring Audio MIDI...",           "Restoring Pro Tools Prefs...",
    "Restoring Pro Tools IO...",         "Restoring DSI Prefs...",
    "Restoring Pro Tools Plist...",      "Restoring Misc Settings...",
    "Restoring AAX Plugin Cache OLD...", "Restoring Workspace...",
    "Restoring Pro Tools Documents...",
};

// The log lines of a run whose steps ended as given ("Done" or "Failed"), in step order.
QStringList ExpectedLog(const QStringList &outcomes) {
    // Interleaves each heading with its outcome, so outcomes must hold at least nine entries;
    // AllDone() gives eighteen lines.
    QStringList lines;
    for (int i = 0; i < kStepLines.size(); ++i)
        lines << kStepLines[i] << outcomes[i];
    return lines;
}

QStringList AllDone() {
    // Nine entries, one per heading in kStepLines.
    return QStringList(9, QStringLiteral("Done"));
}

QStringList DoneExcept(std::initializer_list<int> failedSteps) {
    // Step numbers count from 1, so DoneExcept({4, 9}) marks "Restoring DSI Prefs..." and
    // "Restoring Pro Tools Documents..." as "Failed".
    QStringList outcomes = AllDone();
    for (int step : failedSteps)
        outcomes[step - 1] = QStringLiteral("Failed");
    return outcomes;
}

class RestorePrefsTest : public ::testing::Test {
  protected:
    // Declared before session so it is constructed first; the session is built from it.
    ThrowAwayEnvironment environment;
    EngineSession session{environment};
    // Refers to the session's own list, so clearing it here clears what the restore reports.
    QStringList &messages = session.messages;

    void SetUp() override {
        fs::create_directories(Preferences());
        fs::create_directories(Shared());
        fs::create_directories(Backup());
        // Set before every test so that RestorePrefs(kBackupName) resolves to Backup().
        Corvane::MasterBackupFolder = FolderItem(environment.Documents() / "Corvane 2");
    }

    fs::path Backup() const { return environment.Documents() / "Corvane 2" / kBackupName.toStdString(); }
    // Mirrors ProToolsPrefs() inside the backup's Library/Preferences tree.
    fs::path BackupProTools() const { return Backup() / "Library" / "Preferences" / "Avid" / "Pro Tools"; }
    fs::path Preferences() const { return environment.UserPreferences(); }
    fs::path ProToolsPrefs() const { return Preferences() / "Avid" / "Pro Tools"; }
    fs::path Shared() const { return environment.SystemRoot() / "Users" / "Shared"; }
    fs::path DocumentsProTools() const { return environment.Documents() / "Pro Tools"; }

    // The lines written since the fixture opened the log.
    QStringList RunLog() const { return session.RunLog(); }

    // One item of every step in the backup, each with a live namesake.
    void WriteCompleteBackup() {
        // Each item holds distinct text so a test can tell which backup file reached which live
        // path.
        WriteFile(Backup() / "Library" / "Preferences" / "com.apple.audio.AudioMIDISetup.plist", "midi");
        WriteFile(Backup() / "Library" / "Preferences" / "com.avid.ProTools.plist", "plist");
        WriteFile(BackupProTools() / "Pro Tools Prefs", "prefs");
        WriteFile(BackupProTools() / "Last Used.pio", "pio");
        WriteFile(BackupProTools() / "DSIPrefs", "dsi");
        WriteFile(BackupProTools() / "InstalledAAXPlugIns", "aax");
        WriteFile(Backup() / "Shared" / "MiscSettings", "misc");
        WriteFile(Backup() / "Shared" / "Workspace.wksp", "workspace");
        WriteFile(Backup() / "Pro Tools" / "Grooves" / "Swing", "swing");
    }
};

TEST_F(RestorePrefsTest, ACompleteBackupIsRestoredWithTwoLinesPerStep) {
    WriteCompleteBackup();
    // A live namesake with other text shows that a restored file overwrites the existing one.
    WriteFile(ProToolsPrefs() / "DSIPrefs", "live dsi");

    // An empty list means no step reported a failure.
    EXPECT_EQ(Corvane::RestorePrefs(kBackupName), QStringList());

    EXPECT_EQ(RunLog(), ExpectedLog(AllDone()));
    EXPECT_EQ(ReadFile(Preferences() / "com.apple.audio.AudioMIDISetup.plist"), "midi");
    EXPECT_EQ(ReadFile(Preferences() / "com.avid.ProTools.plist"), "plist");
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "Pro Tools Prefs"), "prefs");
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "Last Used.pio"), "pio");
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "DSIPrefs"), "dsi");
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "InstalledAAXPlugIns"), "aax");
    EXPECT_EQ(ReadFile(Shared() / "Pro Tools" / "MiscSettings"), "misc");
    EXPECT_EQ(ReadFile(Shared() / "Pro Tools" / "Workspace.wksp"), "workspace");
    EXPECT_EQ(ReadFile(DocumentsProTools() / "Grooves" / "Swing"), "swing");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RestorePrefsTest, AnEmptyBackupRestoresNothingAndEveryStepIsDone) {
    // With nothing in the backup the live file must survive untouched.
    WriteFile(ProToolsPrefs() / "Pro Tools Prefs", "live");
    EXPECT_EQ(Corvane::RestorePrefs(kBackupName), QStringList());
    EXPECT_EQ(RunLog(), ExpectedLog(AllDone()));
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "Pro Tools Prefs"), "live");
}

// A folder in the backup where the live item is a file, and a documents folder blocked by a file:
// those two steps fail, with their own entries in step order, and every other step still runs.
TEST_F(RestorePrefsTest, BlockedItemsFailWithTheirEntriesAndTheOthersAreRestored) {
    WriteCompleteBackup();
    // The backup DSIPrefs becomes a folder while the live DSIPrefs stays a file, so copying it
    // over fails with ENOTDIR.
    fs::remove(BackupProTools() / "DSIPrefs");
    WriteFile(BackupProTools() / "DSIPrefs" / "inside", "dsi folder");
    WriteFile(ProToolsPrefs() / "DSIPrefs", "live dsi");
    // A file where the Grooves folder must go blocks the documents step with ENOTDIR too.
    WriteFile(DocumentsProTools() / "Grooves", "live file named Grooves");

    const QStringList failures = Corvane::RestorePrefs(kBackupName);

    // Failures come back in step order: step 4 before step 9.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0].startsWith("Failed to restore DSI Prefs\n")) << failures[0].toStdString();
    EXPECT_TRUE(failures[1].startsWith("Failed to restore Pro Tools Documents Folder\n"))
        << failures[1].toStdString();
    for (const QString &entry : failures) {
        EXPECT_TRUE(entry.endsWith(" Error: " + QString::number(ENOTDIR))) << entry.toStdString();
        // Exactly one newline: the step's name line, then one line of detail ending in the error
        // number.
        EXPECT_EQ(entry.count('\n'), 1);
    }
    EXPECT_EQ(RunLog(), ExpectedLog(DoneExcept({4, 9})));
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "DSIPrefs"), "live dsi");
    EXPECT_EQ(ReadFile(DocumentsProTools() / "Grooves"), "live file named Grooves");
    EXPECT_EQ(ReadFile(Preferences() / "com.avid.ProTools.plist"), "plist");
    EXPECT_EQ(ReadFile(Shared() / "Pro Tools" / "Workspace.wksp"), "workspace");
}

TEST_F(RestorePrefsTest, AReadOnlyLiveFolderFailsItsStepsInsteadOfCountingThemRestored) {
    // Root ignores permission bits, so the write refusal below would not happen.
    SKIP_IF_ROOT();
    WriteCompleteBackup();
    WriteFile(ProToolsPrefs() / "Pro Tools Prefs", "live prefs");
    // Read and search only: steps 2, 3, 4 and 7 write into this folder and fail with EACCES, while
    // the other steps write elsewhere and succeed.
    fs::permissions(ProToolsPrefs(), fs::perms::owner_read | fs::perms::owner_exec);

    const QStringList failures = Corvane::RestorePrefs(kBackupName);

    EXPECT_EQ(RunLog(), ExpectedLog(DoneExcept({2, 3, 4, 7})));
    ASSERT_EQ(failures.size(), 4);
    const QStringList texts = {"Failed to restore Pro Tools Prefs", "Failed to restore Last Used PIO",
                               "Failed to restore DSI Prefs", "Failed to restore AAX plugin cache"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(failures[i].startsWith(texts[i] + "\n")) << failures[i].toStdString();
        EXPECT_TRUE(failures[i].endsWith(" Error: " + QString::number(EACCES))) << failures[i].toStdString();
    }
    // The refused step leaves the live file as it was.
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "Pro Tools Prefs"), "live prefs");
    EXPECT_EQ(ReadFile(Preferences() / "com.avid.ProTools.plist"), "plist");
}

TEST_F(RestorePrefsTest, AnUnreadableBackupFileFailsItsStep) {
    SKIP_IF_ROOT();
    WriteCompleteBackup();
    WriteFile(Preferences() / "com.avid.ProTools.plist", "live plist");
    // No permission bits at all: reading the backup copy fails with EACCES, so only step 5 fails
    // and the live plist is kept.
    fs::permissions(Backup() / "Library" / "Preferences" / "com.avid.ProTools.plist", fs::perms::none);

    const QStringList failures = Corvane::RestorePrefs(kBackupName);

    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith("Failed to restore Pro Tools Plist\n")) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].endsWith(" Error: " + QString::number(EACCES))) << failures[0].toStdString();
    EXPECT_EQ(RunLog(), ExpectedLog(DoneExcept({5})));
    EXPECT_EQ(ReadFile(Preferences() / "com.avid.ProTools.plist"), "live plist");
}

// A restore folder that cannot be made is told once per full restore, although the restore builds
// the folders once itself and once in each of its nine steps; the restore goes on and its result
// still names every item that failed. The next restore tells it again.
TEST_F(RestorePrefsTest, ALastingFolderFailureIsToldOncePerRestoreAndTheRestoreGoesOn) {
    WriteCompleteBackup();
    fs::remove_all(Shared());
    // A file in place of the Shared folder makes Shared()/"Pro Tools" impossible to create; steps
    // 6 and 8 write there.
    WriteFile(Shared(), "blocks the shared documents folder");

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        messages.clear();
        // Noting the log length lets the second run check only its own eighteen lines through
        // mid(logged).
        const int logged = RunLog().size();

        const QStringList failures = Corvane::RestorePrefs(kBackupName);

        // One message per run, although the folders are built once up front and once in each of
        // the nine steps.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], "Failed to build the restore folder structure\nCould not create folder \"" +
                                   QString::fromStdString((Shared() / "Pro Tools").string()) +
                                   "\": Not a directory Error: " + QString::number(ENOTDIR));
        EXPECT_EQ(RunLog().mid(logged), ExpectedLog(DoneExcept({6, 8})));
        ASSERT_EQ(failures.size(), 2);
        EXPECT_TRUE(failures[0].startsWith("Failed to restore Misc Settings\n"));
        EXPECT_TRUE(failures[1].startsWith("Failed to restore Workspace\n"));
        // Steps outside the shared folder still restore despite the folder failure.
        EXPECT_EQ(ReadFile(ProToolsPrefs() / "Pro Tools Prefs"), "prefs");
    }
    // Outside a full restore the builder tells each call's failure.
    messages.clear();
    // Two separate builds outside a restore give two messages, not one.
    Corvane::BuildRestoreFolders();
    Corvane::BuildRestoreFolders();
    EXPECT_EQ(messages.size(), 2);
}

// A home without a Library folder (every new Linux account): the builder makes the whole way
// down to the Pro Tools preferences folder, and the items restore there without a word.
TEST_F(RestorePrefsTest, TheWholeWayToThePreferencesFolderIsMadeInTheHome) {
    WriteCompleteBackup();
    // Removing Library leaves the builder to create every folder from the home down to the Pro
    // Tools preferences.
    fs::remove_all(environment.Home() / "Library");

    EXPECT_EQ(Corvane::RestorePrefs(kBackupName), QStringList());

    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "Pro Tools Prefs"), "prefs");
    EXPECT_EQ(ReadFile(Preferences() / "com.avid.ProTools.plist"), "plist");
    EXPECT_EQ(RunLog(), ExpectedLog(AllDone()));
}

TEST_F(RestorePrefsTest, AMissingHomeFolderIsNeverMade) {
    WriteCompleteBackup();
    const fs::path gone = environment.Top() / "gone";
    ::setenv("HOME", gone.c_str(), 1); // restored by the environment

    const QStringList failures = Corvane::RestorePrefs(kBackupName);

    // The builder does not create the home itself; the single message names the Library path
    // inside it.
    EXPECT_FALSE(fs::exists(gone));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromStdString((gone / "Library").string())))
        << messages[0].toStdString();
    EXPECT_EQ(failures.size(), 7) << "the items in the home folder; the shared ones are restored";
}

TEST_F(RestorePrefsTest, ARefusedNameIsNotLogged) {
    // ".." is refused before any step runs, so the result is one entry and the run log stays
    // empty.
    EXPECT_EQ(Corvane::RestorePrefs(QStringLiteral("..")), QStringList{"Backup folder doesn't exist"});
    EXPECT_EQ(RunLog(), QStringList());
}

} // namespace
