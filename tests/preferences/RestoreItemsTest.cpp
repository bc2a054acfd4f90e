/*
 * Tests the restore routines of preferences/Restore.h one case at a time on a small hand-made
 * tree. The tree is a ThrowAwayEnvironment with Preferences, shared documents and Documents
 * folders, plus a master backup folder holding one backup named kBackupName. RestoreFixture sets
 * this up and routes message boxes into a list; parameterised fixtures reuse it for the seven
 * single-item routines and for refused backup names. Failures are checked through the IOException
 * a routine throws, its error number and message. Each failure test also confirms that live files
 * the routine must not change still hold their old contents. The last group covers
 * BuildRestoreFolders, which reports failures as messages instead of throwing.
 */
#include "ThrowAwayEnvironment.h"
#include "app/MasterBackupFolder.h"
#include "platform/Notifier.h"
#include "preferences/Restore.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Every routine is given this name, not a path; the fixture creates it as a folder under Master().
const QString kBackupName = QStringLiteral("2026-12-13 Backup 0001");

// Removes every write bit but keeps the read and search bits, so a folder can still be listed, but
// nothing in it can be created, replaced or removed.
void ReadOnly(const fs::path &path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// A throw-away home and system root laid out as on the Mac (Preferences, shared documents,
// Documents), a master backup folder with one backup in it, and a record of the message boxes.
class RestoreFixture : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    // Texts that the code under test would show in message boxes, collected by the handler set in
    // SetUp.
    QStringList messages;

    // Backup() lies inside Master(), so making it also makes the master folder before
    // MasterBackupFolder is pointed there.
    void SetUp() override {
        fs::create_directories(Preferences());
        fs::create_directories(Shared());
        fs::create_directories(environment.Documents());
        fs::create_directories(Backup());
        Corvane::MasterBackupFolder = FolderItem(Master());
        // The handler captures this, which is why TearDown must clear it before the fixture is
        // destroyed.
        Notifier::SetHandler([this](const QString &text) { messages << text; });
    }
    void TearDown() override {
        Notifier::SetHandler({});
        // Leaves the global unset for later tests; LocationsTest relies on this.
        Corvane::MasterBackupFolder.reset();
    }

    // Every helper derives from the environment, so each test gets its own tree.
    fs::path Master() const { return environment.Documents() / "Corvane 2"; }
    fs::path Backup() const { return Master() / kBackupName.toStdString(); }
    fs::path BackupPrefs() const { return Backup() / "Library" / "Preferences"; }
    fs::path Preferences() const { return environment.UserPreferences(); }
    fs::path ProToolsPrefs() const { return Preferences() / "Avid" / "Pro Tools"; }
    fs::path Shared() const { return environment.SystemRoot() / "Users" / "Shared"; }
    fs::path DocumentsProTools() const { return environment.Documents() / "Pro Tools"; }
};

// ---- The seven single-item routines -------------------------------------------------------------

struct SingleItem {
    // Used only to name the parameterised tests and to print the parameter.
    const char *routineName;
    void (*routine)(const QString &);
    const char *inBackup; // below the backup folder
    const char *live;     // below the throw-away home ("~") or system root ("/")
};

// GoogleTest calls this to print a parameter; without it a failure would show the struct's raw
// bytes.
void PrintTo(const SingleItem &item, std::ostream *out) {
    *out << item.routineName;
}

// The two shared-documents items sit directly under "Shared/" in the backup but live one folder
// deeper, in a subfolder of the shared documents folder.
const SingleItem kSingleItems[] = {
    {"Restore03MIDISetup", Corvane::Restore03MIDISetup,
     "Library/Preferences/com.apple.audio.AudioMIDISetup.plist",
     "~/Library/Preferences/com.apple.audio.AudioMIDISetup.plist"},
    {"Restore06ProToolsPrefs", Corvane::Restore06ProToolsPrefs,
     "Library/Preferences/Avid/Pro Tools/Pro Tools Prefs",
     "~/Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"},
    {"Restore09DSIPrefs", Corvane::Restore09DSIPrefs, "Library/Preferences/Avid/Pro Tools/DSIPrefs",
     "~/Library/Preferences/Avid/Pro Tools/DSIPrefs"},
    {"Restore10ProToolsPlist", Corvane::Restore10ProToolsPlist, "Library/Preferences/com.avid.ProTools.plist",
     "~/Library/Preferences/com.avid.ProTools.plist"},
    {"Restore12MiscSettings", Corvane::Restore12MiscSettings, "Shared/MiscSettings",
     "/Users/Shared/Pro Tools/MiscSettings"},
    {"Restore13InstalledAAXPluginsOld", Corvane::Restore13InstalledAAXPluginsOld,
     "Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns",
     "~/Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns"},
    {"Restore15Workspace", Corvane::Restore15Workspace, "Shared/Workspace.wksp",
     "/Users/Shared/Pro Tools/Workspace.wksp"},
};

class SingleItemRestore : public RestoreFixture, public ::testing::WithParamInterface<SingleItem> {
  protected:
    fs::path InBackup() const { return Backup() / GetParam().inBackup; }
    // Same expansion as in CatalogueTest: "~/Library/…" becomes Home()/"Library/…", and a path
    // starting with "/" loses its first character so it joins below SystemRoot().
    fs::path Live() const {
        const std::string live = GetParam().live;
        return live[0] == '~' ? environment.Home() / live.substr(2)
                              : environment.SystemRoot() / live.substr(1);
    }
    // Routines take the backup's name and find the backup under MasterBackupFolder themselves.
    void Run() const { GetParam().routine(kBackupName); }
};

// The neighbour file proves that the routine replaces only the item, not its folder. The last file
// check proves that the backup copy is neither moved nor altered.
TEST_P(SingleItemRestore, ReplacesTheLiveItemAndKeepsItsNeighbours) {
    WriteFile(InBackup(), "from the backup");
    WriteFile(Live(), "live");
    WriteFile(Live().parent_path() / "neighbour", "stays");

    ASSERT_NO_THROW(Run());

    EXPECT_EQ(ReadFile(Live()), "from the backup");
    EXPECT_EQ(ReadFile(Live().parent_path() / "neighbour"), "stays");
    EXPECT_EQ(ReadFile(InBackup()), "from the backup") << "the backup is only read";
    EXPECT_TRUE(messages.isEmpty());
}

// Nothing exists on the live side, not even the folders. The routine must make both live base
// folders, ProToolsPrefs() and the shared subfolder, whichever item it restores.
TEST_P(SingleItemRestore, PutsATrashedItemBackAndMakesItsLiveFolders) {
    WriteFile(InBackup(), "from the backup");

    ASSERT_NO_THROW(Run());

    EXPECT_EQ(ReadFile(Live()), "from the backup");
    EXPECT_TRUE(fs::is_directory(Shared() / "Pro Tools"));
    EXPECT_TRUE(fs::is_directory(ProToolsPrefs()));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(SingleItemRestore, AnItemTheBackupLacksIsSkippedQuietly) {
    // The backup folder stays, since it still holds an unrelated file, but no routine's item is in
    // it. The name is therefore accepted, and each routine finds nothing to copy.
    fs::remove_all(Backup() / "Library");
    WriteFile(Backup() / "Shared" / "Unrelated", "x");
    WriteFile(Live(), "live");

    ASSERT_NO_THROW(Run());

    EXPECT_EQ(ReadFile(Live()), "live");
    // The live folders are made even though nothing is copied.
    EXPECT_TRUE(fs::is_directory(ProToolsPrefs())) << "the live folders are made all the same";
}

// A folder item merges into the live folder of the same name; it is never put inside it.
TEST_P(SingleItemRestore, AFolderItemMergesIntoTheLiveFolder) {
    // WriteFile makes the parent folders, so here every item is a folder in both the backup and
    // the live tree, whatever its usual kind.
    WriteFile(InBackup() / "same", "new");
    WriteFile(InBackup() / "Sub" / "deep", "deep new");
    WriteFile(Live() / "same", "old");
    WriteFile(Live() / "extra", "mine");

    ASSERT_NO_THROW(Run());

    // The merge result: "same" from the backup replaces the live file, "extra" stays, and "Sub"
    // comes across with its contents.
    EXPECT_EQ(NamesIn(Live()), QStringList({"Sub", "extra", "same"}));
    EXPECT_EQ(ReadFile(Live() / "same"), "new");
    EXPECT_EQ(ReadFile(Live() / "extra"), "mine");
    EXPECT_EQ(ReadFile(Live() / "Sub" / "deep"), "deep new");
}

// A backed-up folder whose live place is taken by a file: the file stays and the failure is told.
TEST_P(SingleItemRestore, ALiveFileBlockingAFolderItemIsAFailure) {
    WriteFile(InBackup() / "inside", "new");
    WriteFile(Live(), "live file");

    // try/catch is used instead of EXPECT_THROW so the error number can be checked; reaching FAIL
    // means the routine returned normally.
    try {
        Run();
        FAIL() << "a blocked folder must not count as restored";
    } catch (const IOException &failure) {
        // ENOTDIR: the live path names a file where a folder is needed.
        EXPECT_EQ(failure.ErrorNumber(), ENOTDIR);
    }
    // The blocking file is neither deleted nor overwritten.
    EXPECT_EQ(ReadFile(Live()), "live file");
}

TEST_P(SingleItemRestore, AReadOnlyLiveFolderIsAFailure) {
    // Root ignores permission bits, so the expected failure cannot happen when the test runs as
    // root.
    SKIP_IF_ROOT();
    WriteFile(InBackup(), "from the backup");
    WriteFile(Live(), "live");
    // Write bits are removed from the folder holding the live item, so the item cannot be
    // replaced.
    ReadOnly(Live().parent_path());

    try {
        Run();
        FAIL() << "a refused copy must not count as restored";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), EACCES);
    }
    // The live file keeps its old contents, so a refused copy leaves the previous item in place.
    EXPECT_EQ(ReadFile(Live()), "live");
}

TEST_P(SingleItemRestore, AnUnreadableBackupFileIsAFailure) {
    SKIP_IF_ROOT();
    WriteFile(InBackup(), "from the backup");
    WriteFile(Live(), "live");
    // perms::none removes every permission, so the backup copy cannot be opened for reading.
    fs::permissions(InBackup(), fs::perms::none);

    try {
        Run();
        FAIL() << "an unread item must not count as restored";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), EACCES);
    }
    EXPECT_EQ(ReadFile(Live()), "live");
}

// The name generator titles each instance after its routine, so a failure shows which routine
// broke.
INSTANTIATE_TEST_SUITE_P(Items, SingleItemRestore, ::testing::ValuesIn(kSingleItems),
                         [](const auto &info) { return std::string(info.param.routineName); });

// A file where the live folder should be: the item is not written under the folder's name.
TEST_F(RestoreFixture, AFileInPlaceOfTheLiveFolderIsAFailureAndStays) {
    WriteFile(Backup() / "Shared" / "Workspace.wksp", "workspace");
    // The folder that should hold the live workspace is a plain file here.
    WriteFile(Shared() / "Pro Tools", "not a folder");

    try {
        Corvane::Restore15Workspace(kBackupName);
        FAIL() << "expected an IOException";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), ENOTDIR);
    }
    EXPECT_EQ(ReadFile(Shared() / "Pro Tools"), "not a folder");
    // The builder reports nothing for a plain file with the folder's name; only the routine's
    // exception tells of the failure.
    EXPECT_TRUE(messages.isEmpty()) << "an existing item of the folder's name is left alone";
}

// A live folder reached through a link is written through, the link stays a link.
TEST_F(RestoreFixture, ALinkedLiveFolderIsWrittenThrough) {
    WriteFile(BackupPrefs() / "Avid" / "Pro Tools" / "DSIPrefs", "dsi");
    fs::create_directories(environment.Home() / "elsewhere");
    fs::create_directories(Preferences() / "Avid");
    // ProToolsPrefs() is a link to a folder elsewhere in the home.
    fs::create_directory_symlink(environment.Home() / "elsewhere", ProToolsPrefs());

    ASSERT_NO_THROW(Corvane::Restore09DSIPrefs(kBackupName));

    // The link itself is not replaced by a real folder.
    EXPECT_TRUE(fs::is_symlink(ProToolsPrefs()));
    EXPECT_EQ(ReadFile(environment.Home() / "elsewhere" / "DSIPrefs"), "dsi");
}

// A live item that is itself a link (a preference file kept with the user's other settings, a
// presets folder on another disk) is restored where it leads; the link stays a link.
TEST_F(RestoreFixture, ALiveItemThatIsALinkIsRestoredWhereItLeads) {
    const fs::path elsewhere = environment.Home() / "dotfiles";
    WriteFile(BackupPrefs() / "com.avid.ProTools.plist", "backed up plist");
    WriteFile(elsewhere / "pt.plist", "live plist");
    // A file link for the plist item and, below, a folder link for the Grooves item, both pointing
    // into the same outside folder.
    fs::create_symlink(elsewhere / "pt.plist", Preferences() / "com.avid.ProTools.plist");
    WriteFile(Backup() / "Pro Tools" / "Grooves" / "Swing", "backed up swing");
    WriteFile(elsewhere / "My Grooves" / "Swing", "live swing");
    WriteFile(elsewhere / "My Grooves" / "Shuffle", "live shuffle");
    fs::create_directories(DocumentsProTools());
    fs::create_directory_symlink(elsewhere / "My Grooves", DocumentsProTools() / "Grooves");

    ASSERT_NO_THROW(Corvane::Restore10ProToolsPlist(kBackupName));
    ASSERT_NO_THROW(Corvane::Restore101ProToolsDocuments(kBackupName));

    EXPECT_TRUE(fs::is_symlink(Preferences() / "com.avid.ProTools.plist"));
    EXPECT_EQ(ReadFile(elsewhere / "pt.plist"), "backed up plist");
    EXPECT_TRUE(fs::is_symlink(DocumentsProTools() / "Grooves"));
    EXPECT_EQ(ReadFile(elsewhere / "My Grooves" / "Swing"), "backed up swing");
    // A file that only the live side of the linked folder has stays, as in a normal merge.
    EXPECT_EQ(ReadFile(elsewhere / "My Grooves" / "Shuffle"), "live shuffle");
}

// A backup folder that cannot be searched: its items are not absent, the restore fails.
TEST_F(RestoreFixture, AnItemBehindABackupFolderThatCannotBeSearchedIsAFailure) {
    SKIP_IF_ROOT();
    WriteFile(BackupPrefs() / "Avid" / "Pro Tools" / "DSIPrefs", "dsi");
    WriteFile(BackupPrefs() / "Avid" / "Pro Tools" / "Last Used.pio", "pio");
    WriteFile(ProToolsPrefs() / "DSIPrefs", "live dsi");
    // Read and write without execute: the folder can be listed, but its entries cannot be reached,
    // so an item's presence cannot be decided.
    fs::permissions(BackupPrefs() / "Avid", fs::perms::owner_read | fs::perms::owner_write);

    for (auto routine : {Corvane::Restore09DSIPrefs, Corvane::Restore07LastUsedandCarbonPIO}) {
        try {
            routine(kBackupName);
            // Treating the unreachable item as absent would return quietly, as
            // AnItemTheBackupLacksIsSkippedQuietly expects for items that are truly missing; this
            // case must throw instead.
            ADD_FAILURE() << "counted as restored";
        } catch (const IOException &failure) {
            EXPECT_EQ(failure.ErrorNumber(), EACCES) << failure.Message().toStdString();
        }
    }
    // The live DSIPrefs file keeps its contents after both failures.
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "DSIPrefs"), "live dsi");
}

// ---- I/O settings files ---------------------------------------------------------------------------

TEST_F(RestoreFixture, EveryPioFileOfTheBackupIsRestoredAndNothingElse) {
    // Only files whose extension is .pio, in either letter case, are restored. "old.pio.bak" and
    // the prefs file are not, and "Own.pio", which only the live folder has, is kept.
    const fs::path from = BackupPrefs() / "Avid" / "Pro Tools";
    WriteFile(from / "Last Used.pio", "last used");
    WriteFile(from / "Studio B.PIO", "studio");
    WriteFile(from / "old.pio.bak", "not an io file");
    WriteFile(from / "Pro Tools Prefs", "prefs");
    WriteFile(ProToolsPrefs() / "Last Used.pio", "live last used");
    WriteFile(ProToolsPrefs() / "Own.pio", "only live");
    WriteFile(ProToolsPrefs() / "Pro Tools Prefs", "live prefs");

    ASSERT_NO_THROW(Corvane::Restore07LastUsedandCarbonPIO(kBackupName));

    // Four names: the backup's two .pio files plus the two files that were already live;
    // old.pio.bak was not copied.
    EXPECT_EQ(NamesIn(ProToolsPrefs()),
              QStringList({"Last Used.pio", "Own.pio", "Pro Tools Prefs", "Studio B.PIO"}));
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "Last Used.pio"), "last used");
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "Studio B.PIO"), "studio");
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "Own.pio"), "only live");
    // The same name exists in backup and live, but it is not a .pio file, so the live contents
    // stay.
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "Pro Tools Prefs"), "live prefs");
}

// With no backup Preferences folder at all, the routine returns normally and leaves the live file
// alone.
TEST_F(RestoreFixture, NoPioFolderInTheBackupRestoresNothing) {
    WriteFile(ProToolsPrefs() / "Last Used.pio", "live");
    ASSERT_NO_THROW(Corvane::Restore07LastUsedandCarbonPIO(kBackupName));
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "Last Used.pio"), "live");
}

TEST_F(RestoreFixture, PioNamesThatAreNotUtf8AreRestoredByteForByte) {
    const fs::path from = BackupPrefs() / "Avid" / "Pro Tools";
    // The two names differ in one byte and are not valid UTF-8; each must be copied under its
    // exact byte name.
    WriteFile(from / "\xe8t\xe8.pio", "summer");
    WriteFile(from / "\xe9t\xe9.pio", "other summer");
    WriteFile(ProToolsPrefs() / "\xe8t\xe8.pio", "live summer");

    ASSERT_NO_THROW(Corvane::Restore07LastUsedandCarbonPIO(kBackupName));

    EXPECT_EQ(ReadFile(ProToolsPrefs() / "\xe8t\xe8.pio"), "summer");
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "\xe9t\xe9.pio"), "other summer");
    // Exactly two entries: each file sits under its own name, with no extra copy under a converted
    // name.
    EXPECT_EQ(std::distance(fs::directory_iterator(ProToolsPrefs()), fs::directory_iterator()), 2);
}

TEST_F(RestoreFixture, AnUnreadablePioFileFailsButTheOthersAreRestored) {
    SKIP_IF_ROOT();
    const fs::path from = BackupPrefs() / "Avid" / "Pro Tools";
    WriteFile(from / "A.pio", "a");
    WriteFile(from / "B.pio", "b");
    WriteFile(from / "C.pio", "c");
    // Only B is unreadable; A sorts before it and C after it.
    fs::permissions(from / "B.pio", fs::perms::none);
    WriteFile(ProToolsPrefs() / "B.pio", "live b");

    // The routine throws for B but has still copied C, and live B keeps its contents.
    EXPECT_THROW(Corvane::Restore07LastUsedandCarbonPIO(kBackupName), IOException);

    EXPECT_EQ(ReadFile(ProToolsPrefs() / "A.pio"), "a");
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "B.pio"), "live b");
    EXPECT_EQ(ReadFile(ProToolsPrefs() / "C.pio"), "c");
}

// ---- Pro Tools documents folders ------------------------------------------------------------------

TEST_F(RestoreFixture, DocumentsFoldersMergeIntoTheLiveOnes) {
    // Only known document folders are restored; "Not Restored" and the loose file stay in the
    // backup only.
    const fs::path from = Backup() / "Pro Tools";
    WriteFile(from / "Grooves" / "A", "a");
    WriteFile(from / "Grooves" / "B", "backup b");
    WriteFile(from / "Track Presets" / "Vocal", "vocal");
    WriteFile(from / "Not Restored" / "x", "x");
    WriteFile(from / "loose file", "x");
    WriteFile(DocumentsProTools() / "Grooves" / "B", "live b");
    WriteFile(DocumentsProTools() / "Grooves" / "C", "live c");

    ASSERT_NO_THROW(Corvane::Restore101ProToolsDocuments(kBackupName));

    // Grooves is merged: A comes from the backup, B is replaced by the backup's copy, and C, which
    // only the live side had, stays.
    EXPECT_EQ(NamesIn(DocumentsProTools()), QStringList({"Grooves", "Track Presets"}));
    EXPECT_EQ(NamesIn(DocumentsProTools() / "Grooves"), QStringList({"A", "B", "C"}));
    EXPECT_EQ(ReadFile(DocumentsProTools() / "Grooves" / "B"), "backup b");
    EXPECT_EQ(ReadFile(DocumentsProTools() / "Grooves" / "C"), "live c");
    EXPECT_EQ(ReadFile(DocumentsProTools() / "Track Presets" / "Vocal"), "vocal");
}

TEST_F(RestoreFixture, AMissingDocumentsProToolsFolderIsMade) {
    WriteFile(Backup() / "Pro Tools" / "Fade Presets" / "Fast", "fast");
    // Confirms the precondition: Documents exists, but its DocumentsProTools() subfolder does not.
    ASSERT_FALSE(fs::exists(DocumentsProTools()));

    ASSERT_NO_THROW(Corvane::Restore101ProToolsDocuments(kBackupName));

    EXPECT_EQ(ReadFile(DocumentsProTools() / "Fade Presets" / "Fast"), "fast");
}

TEST_F(RestoreFixture, AMissingDocumentsFolderIsMadeWithItsProToolsFolder) {
    WriteFile(Backup() / "Pro Tools" / "Fade Presets" / "Fast", "fast");
    // Documents itself is moved away, so the routine must recreate it. MasterBackupFolder is
    // pointed at the moved backup so the backup still resolves.
    fs::rename(environment.Documents(), environment.Home() / "Old Documents");
    Corvane::MasterBackupFolder = FolderItem(environment.Home() / "Old Documents" / "Corvane 2");

    ASSERT_NO_THROW(Corvane::Restore101ProToolsDocuments(kBackupName));

    EXPECT_EQ(ReadFile(DocumentsProTools() / "Fade Presets" / "Fast"), "fast");
}

TEST_F(RestoreFixture, ABackupWithoutDocumentsFoldersLeavesDocumentsAlone) {
    ASSERT_NO_THROW(Corvane::Restore101ProToolsDocuments(kBackupName));
    // With nothing to copy, the live folder is not made either.
    EXPECT_FALSE(fs::exists(DocumentsProTools()));
}

// The fifth folder is blocked by a file: the first four stay restored, the last four are not tried.
TEST_F(RestoreFixture, TheFirstFailingDocumentsFolderEndsTheRestore) {
    const fs::path from = Backup() / "Pro Tools";
    WriteFile(from / "Grooves" / "g", "g");
    WriteFile(from / "Plug-In Maps" / "m", "m");
    WriteFile(from / "Track Presets" / "t", "t");
    // A file named like the fifth document folder, Plug-In Maps, blocks it.
    WriteFile(DocumentsProTools() / "Plug-In Maps", "a file");

    EXPECT_THROW(Corvane::Restore101ProToolsDocuments(kBackupName), IOException);

    // Grooves, third in order, was restored before the failure.
    EXPECT_EQ(ReadFile(DocumentsProTools() / "Grooves" / "g"), "g");
    EXPECT_EQ(ReadFile(DocumentsProTools() / "Plug-In Maps"), "a file");
    // Track Presets, the last folder, is never reached.
    EXPECT_FALSE(fs::exists(DocumentsProTools() / "Track Presets"));
}

// ---- Refused backup names --------------------------------------------------------------------------

struct RefusedName {
    // label names the test instance; name is the string passed to the routines.
    const char *label;
    QString name;
};

// Prints by label, so failures show a readable instance name rather than the QString's raw bytes.
void PrintTo(const RefusedName &refused, std::ostream *out) {
    *out << refused.label;
}

// Each name is refused for a different reason: empty, a dot path that stays in or leaves the
// master folder, a name containing a separator, a backup that does not exist, and an existing
// entry that is a file rather than a folder.
const RefusedName kRefusedNames[] = {
    {"empty", QString()},
    {"dot", QStringLiteral(".")},
    {"dot_dot", QStringLiteral("..")},
    {"with_a_slash", QStringLiteral("../Decoy")},
    {"missing", QStringLiteral("2026-01-01 Backup 0009")},
    {"a_file", QStringLiteral("notes.txt")},
};

// Each name, if it were followed, would lead to a decoy tree full of items: Documents itself
// (through ".."), a "Decoy" folder beside the master backup folder, or the master folder (".").
class RefusedBackupName : public RestoreFixture, public ::testing::WithParamInterface<RefusedName> {
  protected:
    // Decoys hold items where a followed name would lead: Documents for "..", Documents/"Decoy"
    // for "../Decoy", and the master folder itself for ".".
    void SetUp() override {
        RestoreFixture::SetUp();
        for (const fs::path &decoy : {environment.Documents(), environment.Documents() / "Decoy", Master()}) {
            WriteFile(decoy / "Library" / "Preferences" / "com.avid.ProTools.plist", "decoy");
            WriteFile(decoy / "Shared" / "Workspace.wksp", "decoy");
        }
        WriteFile(Master() / "notes.txt", "not a backup");
        WriteFile(Preferences() / "com.avid.ProTools.plist", "live");
    }
    // Nothing is copied, no live folder is made and no message is shown, so the name must be
    // refused before any folder building.
    void ExpectNothingTouched() const {
        EXPECT_EQ(ReadFile(Preferences() / "com.avid.ProTools.plist"), "live");
        EXPECT_FALSE(fs::exists(Shared() / "Pro Tools")) << "no live folder is made";
        EXPECT_FALSE(fs::exists(Preferences() / "Avid"));
        EXPECT_TRUE(messages.isEmpty());
    }
};

TEST_P(RefusedBackupName, EverySingleItemRoutineRaisesBackupFolderDoesntExist) {
    for (auto routine :
         {Corvane::Restore03MIDISetup, Corvane::Restore06ProToolsPrefs,
          Corvane::Restore07LastUsedandCarbonPIO, Corvane::Restore09DSIPrefs, Corvane::Restore10ProToolsPlist,
          Corvane::Restore12MiscSettings, Corvane::Restore13InstalledAAXPluginsOld,
          Corvane::Restore15Workspace, Corvane::Restore101ProToolsDocuments}) {
        try {
            routine(GetParam().name);
            ADD_FAILURE() << "a refused name was accepted";
        } catch (const IOException &failure) {
            EXPECT_EQ(failure.Message(), "Backup folder doesn't exist");
            // -1 marks a failure that carries no system error number.
            EXPECT_EQ(failure.ErrorNumber(), -1);
        }
    }
    ExpectNothingTouched();
}

TEST_P(RefusedBackupName, TheFullRestoreReturnsTheOneEntryAndTouchesNothing) {
    // The full restore turns the refusal into its one list entry instead of throwing.
    EXPECT_EQ(Corvane::RestorePrefs(GetParam().name), QStringList{"Backup folder doesn't exist"});
    ExpectNothingTouched();
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedBackupName, ::testing::ValuesIn(kRefusedNames),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(RestoreFixture, AMissingOrUnsetMasterBackupFolderRefusesEveryName) {
    WriteFile(BackupPrefs() / "com.avid.ProTools.plist", "backup");
    // With the master folder moved, even the valid backup name is refused.
    fs::rename(Master(), environment.Documents() / "Moved");
    EXPECT_EQ(Corvane::RestorePrefs(kBackupName), QStringList{"Backup folder doesn't exist"});
    // With the global unset, the single routine throws an IOException.
    Corvane::MasterBackupFolder.reset();
    EXPECT_THROW(Corvane::Restore10ProToolsPlist(kBackupName), IOException);
    // The live plist did not exist beforehand, and neither call creates it.
    EXPECT_FALSE(fs::exists(Preferences() / "com.avid.ProTools.plist"));
}

// ---- Live base folders the system cannot name -----------------------------------------------------

TEST_F(RestoreFixture, AnUnknownPreferencesFolderIsAFailureNotACrash) {
    WriteFile(BackupPrefs() / "Avid" / "Pro Tools" / "Pro Tools Prefs", "prefs");
    WriteFile(BackupPrefs() / "Avid" / "Pro Tools" / "Last Used.pio", "pio");
    WriteFile(Backup() / "Shared" / "MiscSettings", "misc");
    // With no home folder the system has no user Preferences folder. The environment puts HOME back.
    ::setenv("HOME", "/", 1);

    // Both routines work below the user Preferences folder, whose getter fails without a home.
    // Each must turn that into an IOException with kRestoreItemNil's text and number -1.
    for (auto routine : {Corvane::Restore06ProToolsPrefs, Corvane::Restore07LastUsedandCarbonPIO}) {
        try {
            routine(kBackupName);
            ADD_FAILURE() << "expected an IOException";
        } catch (const IOException &failure) {
            EXPECT_EQ(failure.Message(), "Restore file is nil");
            EXPECT_EQ(failure.ErrorNumber(), -1);
        }
    }
    // The shared documents folder does not depend on HOME, so this routine still restores.
    ASSERT_NO_THROW(Corvane::Restore12MiscSettings(kBackupName));
    EXPECT_EQ(ReadFile(Shared() / "Pro Tools" / "MiscSettings"), "misc");
    // No message box is shown either.
    EXPECT_TRUE(messages.isEmpty());
}

// ---- Restore folder builder ---------------------------------------------------------------------------

TEST_F(RestoreFixture, BuildRestoreFoldersMakesTheMissingFoldersOnce) {
    fs::create_directories(Preferences() / "Avid");
    // The second call finds everything already made and must show no message.
    Corvane::BuildRestoreFolders();
    Corvane::BuildRestoreFolders();
    EXPECT_TRUE(fs::is_directory(Shared() / "Pro Tools"));
    EXPECT_TRUE(fs::is_directory(ProToolsPrefs()));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RestoreFixture, BuildRestoreFoldersShowsOneMessagePerFailedStepAndGoesOn) {
    // Both parent folders are replaced by files, so both folder steps fail with ENOTDIR.
    fs::remove_all(Shared());
    WriteFile(Shared(), "a file where the shared documents folder should be");
    fs::remove_all(Preferences());
    WriteFile(Preferences(), "a file where the Preferences folder should be");

    // The builder does not throw; each failure becomes a message box, and the next step still
    // runs.
    ASSERT_NO_THROW(Corvane::BuildRestoreFolders());

    // The shared folder step comes first and the Preferences step second, with one message each.
    ASSERT_EQ(messages.size(), 2);
    // Paths appear in double quotes inside the message.
    const QString first = QString::fromStdString("\"" + (Shared() / "Pro Tools").string() + "\"");
    const QString second = QString::fromStdString("\"" + (Preferences() / "Avid").string() + "\"");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(messages[i].startsWith("Failed to build the restore folder structure\n"))
            << messages[i].toStdString();
        // Each message starts with kFailedBuildRestoreFolders and a newline, contains the quoted
        // path, and ends with kErrorLabel followed by the decimal value of ENOTDIR.
        EXPECT_TRUE(messages[i].endsWith(" Error: " + QString::number(ENOTDIR))) << messages[i].toStdString();
    }
    EXPECT_TRUE(messages[0].contains(first)) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains(second)) << messages[1].toStdString();
}

// A failed folder step does not stop the restore that called the builder.
TEST_F(RestoreFixture, ARestoreGoesOnAfterTheBuilderFailed) {
    WriteFile(Backup() / "Shared" / "Workspace.wksp", "workspace");
    fs::remove_all(Preferences());
    // Only the Preferences side is blocked.
    WriteFile(Preferences(), "blocks");

    ASSERT_NO_THROW(Corvane::Restore15Workspace(kBackupName));

    // The builder shows exactly one message, and the workspace is still restored into the shared
    // folder.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(ReadFile(Shared() / "Pro Tools" / "Workspace.wksp"), "workspace");
}

} // namespace
