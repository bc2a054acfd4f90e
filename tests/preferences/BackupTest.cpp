/*
 * These tests exercise the preference backup (BackupPrefs, MakeBackup, BuildBackupFolders) inside
 * a throw-away home, with the master backup folder made and set in SetUp. Each test lays out
 * source files, often through PreferenceTreeBuilder::Write, runs a backup, and then compares three
 * things: the item log against ExpectedLog, the returned error entries, and the copied tree as
 * seen through Listing. Items run in the order of kItemLines. A failing item adds one entry and
 * logs "Failed" while later items still run. A master folder that is unset or missing, or that
 * cannot take a new dated folder, ends the run before any item. The session's user messages stay
 * empty except when the folder structure cannot be built.
 */
#include "preferences/Backup.h"
#include "EngineSession.h"
#include "PreferenceTreeBuilder.h"
#include "PrivateMounts.h"
#include "ThrowAwayEnvironment.h"
#include "app/MasterBackupFolder.h"
#include "preferences/Catalogue.h"

#include <QDate>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// These are the seventeen lines the backup logs, one per item, in the order the items run.
// ExpectedLog and the entry-order checks depend on this order.
const QStringList kItemLines = {
    "Backing up Audio MIDI...",
    "Backing up Pro Tools PList...",
    "Backing up DSI Prefs...",
    "Backing up Installed AAX Plugins...",
    "Backing up Pro Tools Prefs...",
    "Backing up Pro Tools IO...",
    "Backing up Workspace...",
    "Backing up Misc Settings...",
    "Backing up Clip Effects Presets...",
    "Backing up Fade Presets...",
    "Backing up Grooves...",
    "Backing up IO Settings...",
    "Backing up Plug-in Maps...",
    "Backing up Plug-in Settings...",
    "Backing up Pro Tools Presets...",
    "Backing up Session Templates...",
    "Backing up Track Presets...",
};

// The log of a run: each item's line followed by "Done", or by "Failed" for the lines given.
QStringList ExpectedLog(const QStringList &failedLines = {}) {
    // A failed line that is not in kItemLines changes nothing, because contains() compares whole
    // lines only. Each item contributes exactly two lines.
    QStringList log;
    for (const QString &line : kItemLines)
        log << line << (failedLines.contains(line) ? "Failed" : "Done");
    return log;
}

QString Today() {
    // The date is read at each call, so names computed before and after a backup agree only when
    // both calls fall on the same local day.
    return QDate::currentDate().toString("yyyy-MM-dd");
}
std::string BackupName(int number) {
    // The number is padded to four digits in base 10 with leading zeros, so 7 gives "<today>
    // Backup 0007" and 9999 is the largest number that fits.
    return QStringLiteral("%1 Backup %2").arg(Today()).arg(number, 4, 10, QLatin1Char('0')).toStdString();
}

// Relative path -> what stands there: a file's bytes, "<folder>", or "-> target" for a link.
std::map<std::string, QByteArray> Listing(const fs::path &top) {
    std::map<std::string, QByteArray> listing;
    // symlink_status does not follow a link, so a link at the top whose target is missing still
    // counts as present instead of giving an empty listing.
    if (!fs::exists(fs::symlink_status(top)))
        return listing;
    if (!fs::is_directory(fs::symlink_status(top))) {
        // When the top is a file or link rather than a folder, it is recorded under the empty key.
        // This lets a single copied file be compared the same way as a folder.
        listing[""] = fs::is_symlink(top) ? QByteArray("-> ") + fs::read_symlink(top).c_str() : ReadFile(top);
        return listing;
    }
    // The default recursive_directory_iterator does not descend into linked folders, so a link
    // inside a copied folder is recorded as a link and its target is not listed.
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = it->path().lexically_relative(top).string();
        // The link test comes first because is_directory() follows links, which would turn a
        // linked folder into "<folder>" and hide that it is a link.
        if (it->is_symlink())
            listing[relative] = QByteArray("-> ") + fs::read_symlink(it->path()).c_str();
        else if (it->is_directory())
            listing[relative] = "<folder>";
        else
            listing[relative] = ReadFile(it->path());
    }
    return listing;
}

// Members are initialised in declaration order, so environment must exist before session, which
// takes it by reference. messages refers into session, which lets tests read what the user would
// have been shown.
class BackupTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    EngineSession session{environment};
    QStringList &messages = session.messages;

    // Every test therefore starts with an existing, empty master folder set as the global master.
    // Tests that change the global master rely on this reset for the next test.
    void SetUp() override {
        fs::create_directories(Master());
        Corvane::MasterBackupFolder = FolderItem(Master());
    }

    fs::path Master() const { return environment.Top() / "Backups"; }
    fs::path Backup(int number = 1) const { return Master() / BackupName(number); }
    fs::path ProToolsDocuments() const { return environment.Documents() / "Pro Tools"; }
    fs::path ProToolsPreferences() const { return environment.UserPreferences() / "Avid" / "Pro Tools"; }

    // AllLogMessages holds the whole log file, including lines from earlier cases in the same
    // test, which is why the looped tests slice it with mid(before).
    QStringList AllLogMessages() const { return environment.LogMessages(); }
    // The lines the backup wrote.
    QStringList Log() const { return session.RunLog(); }
};

// Both an unset master and one pointing at a missing path must give a single entry and a single
// log line, and must change nothing on disk apart from the log file.
TEST_F(BackupTest, AMasterFolderUnsetOrMissingEndsTheRunBeforeAnythingIsMade) {
    const struct {
        std::optional<FolderItem> master;
        QString entry;
        QString logLine;
    } cases[] = {
        {std::nullopt, "Backup folder is nil", "Master backup folder is nil"},
        {FolderItem(environment.Top() / "Missing"), "Backup folder doesn't exist",
         "Master backup folder doesn't exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logLine.toStdString());
        const int before = AllLogMessages().size();
        // Taking a snapshot of the whole throw-away tree before the run allows the check that the
        // early exit made no folder anywhere, not just under the master.
        const auto everythingBefore = Listing(environment.Top());
        Corvane::MasterBackupFolder = c.master;

        EXPECT_EQ(Corvane::BackupPrefs(), QStringList{c.entry});

        EXPECT_EQ(AllLogMessages().mid(before), QStringList{c.logLine});
        auto everythingAfter = Listing(environment.Top());
        // Only the log itself has grown.
        const std::string log =
            fs::relative(environment.ApplicationData() / "Corvane 2" / "Corvane 2.log", environment.Top())
                .string();
        // The log file is removed from both listings because its growth is expected; any other
        // difference means something was created or changed.
        everythingAfter.erase(log);
        auto expected = everythingBefore;
        expected.erase(log);
        EXPECT_EQ(everythingAfter, expected);
        EXPECT_TRUE(messages.isEmpty());
    }
}

// Without a usable home folder the system cannot name the Preferences or the Documents folder:
// each of their items fails on its own, and the shared items are still backed up.
TEST_F(BackupTest, WithoutAHomeFolderItsItemsFailAndTheSharedOnesAreBackedUp) {
    // The tree is written before HOME changes, so the source files exist at their usual places,
    // but the backup can no longer name the folders that hold them.
    PreferenceTreeBuilder::Write();
    ::setenv("HOME", "/", 1); // restored by the environment

    const QStringList results = Corvane::BackupPrefs();

    // Only the Workspace and Misc Settings items live outside the home folder. The other fifteen
    // are expected to fail, each with its own entry.
    QStringList failed = kItemLines;
    failed.removeAll("Backing up Workspace...");
    failed.removeAll("Backing up Misc Settings...");
    EXPECT_EQ(Log(), ExpectedLog(failed));
    ASSERT_EQ(results.size(), failed.size());
    // The first failing item sits under the preferences folder and the last under the documents
    // folder, so the first and last entries show the two different reasons.
    EXPECT_EQ(results[0], "Backup folder doesn't exist\nNo Preferences folder Error: -1");
    EXPECT_EQ(results.last(), "Backup folder doesn't exist\nNo Documents folder Error: -1");
    EXPECT_TRUE(fs::exists(Backup() / "Shared" / "Workspace.wksp"));
    EXPECT_TRUE(fs::exists(Backup() / "Shared" / "MiscSettings"));
}

TEST_F(BackupTest, WithNothingPresentEveryItemIsDoneAndTheEmptyTreeIsMade) {
    // With no source files present, no item fails, but the backup still creates the full empty
    // folder skeleton below.
    EXPECT_EQ(Corvane::BackupPrefs(), QStringList());

    EXPECT_EQ(Log(), ExpectedLog());
    EXPECT_EQ(NamesIn(Master()), QStringList{QString::fromStdString(BackupName(1))});
    const std::map<std::string, QByteArray> tree = {
        {"Library", "<folder>"},
        {"Library/Application Support", "<folder>"},
        {"Library/Application Support/Avid", "<folder>"},
        {"Library/Application Support/Avid/Pro Tools", "<folder>"},
        {"Library/Preferences", "<folder>"},
        {"Library/Preferences/Avid", "<folder>"},
        {"Library/Preferences/Avid/Pro Tools", "<folder>"},
        {"Pro Tools", "<folder>"},
        {"Shared", "<folder>"},
    };
    // The Application Support branch is created even though no item copies anything into it.
    EXPECT_EQ(Listing(Backup(1)), tree);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(BackupTest, AFullTreeIsCopiedByteForByteWhereEachItemBelongs) {
    // tree.items maps each catalogue item name to its source path, and the copies table below
    // pairs each of these with where the backup must put it.
    const auto tree = PreferenceTreeBuilder::Write();
    // Beside the three .pio files: a capitalised ending is copied, the others are not.
    WriteFile(ProToolsPreferences() / "Studio.PIO", "studio settings");
    WriteFile(ProToolsPreferences() / "old.pio.txt", "not a pio");
    WriteFile(ProToolsPreferences() / "notes.txt", "notes");

    EXPECT_EQ(Corvane::BackupPrefs(), QStringList());
    EXPECT_EQ(Log(), ExpectedLog());
    EXPECT_TRUE(messages.isEmpty());

    const fs::path b = Backup(1);
    const struct {
        const char *item;
        fs::path copy;
    } copies[] = {
        {"AudioMIDISetup", b / "Library/Preferences/com.apple.audio.AudioMIDISetup.plist"},
        {"ProToolsPlist", b / "Library/Preferences/com.avid.ProTools.plist"},
        {"DSIPrefs", b / "Library/Preferences/Avid/Pro Tools/DSIPrefs"},
        {"AAXPluginCacheOld", b / "Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns"},
        {"ProToolsPrefs", b / "Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"},
        {"Workspace", b / "Shared/Workspace.wksp"},
        {"MiscSettings", b / "Shared/MiscSettings"},
        {"ClipEffectsPresets", b / "Pro Tools/Clip Effects Presets"},
        {"FadePresets", b / "Pro Tools/Fade Presets"},
        {"Grooves", b / "Pro Tools/Grooves"},
        {"IOSettings", b / "Pro Tools/IO Settings"},
        {"PlugInMaps", b / "Pro Tools/Plug-In Maps"},
        {"PlugInSettings", b / "Pro Tools/Plug-In Settings"},
        {"ProToolsPresets", b / "Pro Tools/Pro Tools Presets"},
        {"SessionTemplates", b / "Pro Tools/Session Templates"},
        {"TrackPresets", b / "Pro Tools/Track Presets"},
    };
    for (const auto &copy : copies) {
        SCOPED_TRACE(copy.item);
        // Asserting that the source listing is not empty keeps the comparison from passing when
        // both sides are empty.
        const auto original = Listing(tree.items.at(copy.item));
        ASSERT_FALSE(original.empty());
        EXPECT_EQ(Listing(copy.copy), original);
    }
    for (const char *pio :
         {"Last Used.pio", "Pro Tools_Carbon.pio", "Pro Tools_Carbon Expanded.pio", "Studio.PIO"})
        EXPECT_EQ(ReadFile(b / "Library/Preferences/Avid/Pro Tools" / pio),
                  ReadFile(ProToolsPreferences() / pio))
            << pio;

    // Nothing else: no caches, no other files of the same folders.
    EXPECT_EQ(NamesIn(b / "Library/Preferences"),
              QStringList({"Avid", "com.apple.audio.AudioMIDISetup.plist", "com.avid.ProTools.plist"}));
    // The expected names list only the item files and the four .pio files, which proves that
    // "old.pio.txt" and "notes.txt" were left behind.
    EXPECT_EQ(NamesIn(b / "Library/Preferences/Avid/Pro Tools"),
              QStringList({"DSIPrefs", "InstalledAAXPlugIns", "Last Used.pio", "Pro Tools Prefs",
                           "Pro Tools_Carbon Expanded.pio", "Pro Tools_Carbon.pio", "Studio.PIO"}));
    EXPECT_EQ(NamesIn(b / "Shared"), QStringList({"MiscSettings", "Workspace.wksp"}));
    EXPECT_EQ(NamesIn(b / "Pro Tools"),
              QStringList({"Clip Effects Presets", "Fade Presets", "Grooves", "IO Settings", "Plug-In Maps",
                           "Plug-In Settings", "Pro Tools Presets", "Session Templates", "Track Presets"}));
    // Even with a full tree, nothing is copied into the Application Support branch; it stays an
    // empty folder.
    EXPECT_TRUE(NamesIn(b / "Library/Application Support/Avid/Pro Tools").isEmpty());
}

TEST_F(BackupTest, OnlySomeItemsPresentCopiesThoseAndCallsTheRestDone) {
    // An empty folder and a file standing where a folder usually is are both copied as they are.
    // Absent items still log "Done".
    fs::create_directories(ProToolsDocuments() / "Grooves"); // empty folder
    WriteFile(ProToolsDocuments() / "Track Presets", "a file, not a folder");

    EXPECT_EQ(Corvane::BackupPrefs(), QStringList());

    EXPECT_EQ(Log(), ExpectedLog());
    // Only the two present items appear in the backup's documents subfolder; absent items leave no
    // empty placeholder.
    EXPECT_EQ(NamesIn(Backup(1) / "Pro Tools"), QStringList({"Grooves", "Track Presets"}));
    EXPECT_TRUE(fs::is_directory(Backup(1) / "Pro Tools" / "Grooves"));
    EXPECT_EQ(ReadFile(Backup(1) / "Pro Tools" / "Track Presets"), "a file, not a folder");
}

TEST_F(BackupTest, TheNewBackupTakesTheLowestFreeNumberOfToday) {
    const struct {
        const char *what;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        int expected;
    } cases[] = {
        {"a second backup the same day", {BackupName(1)}, {}, 2},
        {"today's 0001 and 0002 taken", {BackupName(1), BackupName(2)}, {}, 3},
        {"only today's 0002 taken", {BackupName(2)}, {}, 1},
        {"a file under today's first name", {}, {BackupName(1)}, 2},
        {"backups of an earlier date", {"2001-01-01 Backup 0001", "2001-01-01 Backup 0002"}, {}, 1},
    };
    // The cases show that a folder or a file under today's name takes that number, that a gap at
    // 0001 is reused, and that backups from another date do not count.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The master folder is emptied for each case so that names taken in one case do not shift
        // the expected number in the next.
        fs::remove_all(Master());
        fs::create_directories(Master());
        for (const auto &folder : c.folders)
            fs::create_directories(Master() / folder);
        for (const auto &file : c.files)
            WriteFile(Master() / file, "taken");

        // BuildBackupFolders is called directly, so the folder choice is tested without copying
        // any items. The deepest preferences subfolder shows that the whole skeleton was made.
        const auto made = Corvane::BuildBackupFolders();

        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(made->Path(), Backup(c.expected));
        EXPECT_TRUE(fs::is_directory(Backup(c.expected) / "Library/Preferences/Avid/Pro Tools"));
        // When a file held the first name, its content "taken" must still be there. In the other
        // cases that name is a folder or absent, and it is expected to read as empty.
        EXPECT_EQ(ReadFile(Master() / BackupName(1)).isEmpty(), c.files.empty())
            << "a taken name is left alone";
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BackupTest, ADayWithEveryNumberTakenGivesNoBackupFolder) {
    // This takes every number from 0001 to 9999 for today, leaving no free name for a new backup.
    for (int number = 1; number <= 9999; ++number)
        fs::create_directory(Backup(number));

    // Running out of numbers gives the same single entry as an unset master. No message is shown,
    // and no extra folder is made, so the master still holds exactly 9999 names.
    EXPECT_EQ(Corvane::BackupPrefs(), QStringList{"Backup folder is nil"});

    EXPECT_EQ(Log(), QStringList{"Backup folder is nil"});
    EXPECT_EQ(NamesIn(Master()).size(), 9999);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BackupTest, UnreadableItemsFailAloneAndTheLaterItemsAreStillCopied) {
    // The test is skipped for root, which can read files regardless of their permission bits, so
    // nothing would fail.
    SKIP_IF_ROOT();
    const auto tree = PreferenceTreeBuilder::Write();
    // Item 4 is one of them: it logs "Failed" like every other item.
    for (const char *item : {"ProToolsPlist", "AAXPluginCacheOld"})
        fs::permissions(tree.items.at(item), fs::perms::none);

    const QStringList results = Corvane::BackupPrefs();

    // Two unreadable items give exactly two entries. Every other item, including the ones after
    // them, still copies.
    ASSERT_EQ(results.size(), 2);
    for (const QString &entry : results) {
        EXPECT_TRUE(entry.startsWith("Backup folder doesn't exist\n")) << entry.toStdString();
        EXPECT_TRUE(entry.endsWith(" Error: 13")) << entry.toStdString();
    }
    // The entries follow item order, so the plist item (second) comes before the plugin cache item
    // (fourth).
    EXPECT_TRUE(results[0].contains("com.avid.ProTools.plist")) << "entries in item order";
    EXPECT_TRUE(results[1].contains("InstalledAAXPlugIns"));
    EXPECT_EQ(Log(), ExpectedLog({"Backing up Pro Tools PList...", "Backing up Installed AAX Plugins..."}));
    EXPECT_EQ(ReadFile(Backup(1) / "Library/Preferences/Avid/Pro Tools/DSIPrefs"),
              ReadFile(tree.items.at("DSIPrefs")));
    EXPECT_EQ(ReadFile(Backup(1) / "Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"),
              ReadFile(tree.items.at("ProToolsPrefs")));
    EXPECT_EQ(Listing(Backup(1) / "Pro Tools/Track Presets"), Listing(tree.items.at("TrackPresets")));
}

// A named pipe cannot be backed up, even by root.
void MakePipe(const fs::path &path) {
    fs::create_directories(path.parent_path());
    // An ASSERT inside a void helper returns only from the helper. The calling test keeps running,
    // and gtest still records the failure.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
}

TEST_F(BackupTest, AFailingItemGivesItsEntryAndTheNextItemRuns) {
    // pathEntry marks the item whose entry is the prefix followed by the source path, instead of
    // ending with an error number.
    const struct {
        const char *item;
        fs::path pipe; // below the item's live folder
        const char *logLine;
        bool pathEntry;
    } cases[] = {
        // Item 4 logs "Failed" like every other item.
        {"AAXPluginCacheOld", "pipe", "Backing up Installed AAX Plugins...", false},
        {"IOSettings", "pipe", "Backing up IO Settings...", false},
        {"PlugInMaps", "pipe", "Backing up Plug-in Maps...", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        const int before = AllLogMessages().size();
        // Each case rebuilds the sources and the master from scratch, so that a pipe or backup
        // from the previous case does not leak into this one.
        fs::remove_all(environment.Home() / "Library");
        fs::remove_all(environment.Documents());
        fs::remove_all(Master());
        fs::create_directories(Master());
        // The tested item is left out of the written tree, so the pipe placed in its source folder
        // below is that item's only content.
        const auto tree = PreferenceTreeBuilder::Write({.leaveOut = {c.item}});
        // LiveLocation is where the backup reads the item from, so placing the pipe there
        // guarantees that the copy meets it.
        const fs::path live = Corvane::LiveLocation(Corvane::CatalogueItemNamed(c.item)).Path();
        MakePipe(live / c.pipe);

        const QStringList results = Corvane::BackupPrefs();

        ASSERT_EQ(results.size(), 1);
        if (c.pathEntry) {
            EXPECT_EQ(results[0], "Backup folder doesn't exist\n" + QString::fromStdString(live.string()));
        } else {
            EXPECT_TRUE(results[0].startsWith("Backup folder doesn't exist\n")) << results[0].toStdString();
            EXPECT_TRUE(results[0].endsWith(" Error: 22")) << results[0].toStdString();
        }
        EXPECT_EQ(AllLogMessages().mid(before), ExpectedLog({c.logLine}));
        // These two checks read items before and after the failing one, which shows that one
        // failing item leaves both earlier and later items copied.
        EXPECT_EQ(ReadFile(Backup(1) / "Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"),
                  ReadFile(tree.items.at("ProToolsPrefs")));
        EXPECT_TRUE(fs::exists(Backup(1) / "Pro Tools/Track Presets/Preset 1.preset"));
    }
}

TEST_F(BackupTest, TheFirstPioThatFailsEndsThePioScan) {
    WriteFile(ProToolsPreferences() / "a.pio", "a");
    // The pipe sits between two readable .pio files. The backup is expected to copy a.pio, stop at
    // the pipe, and never reach c.pio, and this item logs "Failed".
    MakePipe(ProToolsPreferences() / "b.pio");
    WriteFile(ProToolsPreferences() / "c.pio", "c");
    WriteFile(ProToolsPreferences() / "Pro Tools Prefs", "prefs");

    const QStringList results = Corvane::BackupPrefs();

    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].startsWith("Backup folder doesn't exist\n"));
    EXPECT_EQ(Log(), ExpectedLog({"Backing up Pro Tools IO..."}));
    // The preferences file is copied by a separate item, so it is present even though the .pio
    // scan ended early.
    EXPECT_EQ(NamesIn(Backup(1) / "Library/Preferences/Avid/Pro Tools"),
              QStringList({"Pro Tools Prefs", "a.pio"}));
}

TEST_F(BackupTest, AMasterFolderInsideASourceGivesThatItemAnEntryAndIsNotCopiedIntoItself) {
    PreferenceTreeBuilder::Write();
    // The master folder is placed inside the Grooves source, so copying that item would copy the
    // backup into itself.
    const fs::path master = ProToolsDocuments() / "Grooves" / "Backups";
    fs::create_directories(master);
    Corvane::MasterBackupFolder = FolderItem(master);

    const QStringList results = Corvane::BackupPrefs();

    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].startsWith("Backup folder doesn't exist\n")) << results[0].toStdString();
    EXPECT_EQ(Log(), ExpectedLog({"Backing up Grooves..."}));
    const fs::path b = master / BackupName(1);
    // Grooves is not copied at all, not even partly. The other eight documents subfolders still
    // are, which gives the count of 8 below.
    EXPECT_FALSE(fs::exists(b / "Pro Tools/Grooves"));
    EXPECT_EQ(NamesIn(b / "Pro Tools").size(), 8);
    EXPECT_EQ(NamesIn(master), QStringList{QString::fromStdString(BackupName(1))});
}

// An item that is itself a link is saved with its data (a backup of a link alone would hold
// nothing); links inside a saved folder stay links and are never followed.
TEST_F(BackupTest, AnItemThatIsALinkIsSavedWithItsDataAndLinksInsideStayLinks) {
    // Data placed outside the home folder is reached only through links, which shows whether the
    // backup follows them.
    const fs::path elsewhere = environment.Top() / "Elsewhere";
    WriteFile(elsewhere / "Big Library" / "huge.wav", "audio");
    WriteFile(elsewhere / "Presets" / "Vocal.tfx", "vocal");
    WriteFile(elsewhere / "Presets" / "Drums" / "Kick.tfx", "kick");
    // This link sits inside the linked Presets folder. In the copy it must stay a link to Big
    // Library and must not bring in huge.wav.
    fs::create_directory_symlink(elsewhere / "Big Library", elsewhere / "Presets" / "Library Link");
    WriteFile(elsewhere / "dotfiles" / "pt.plist", "the Pro Tools plist");
    WriteFile(elsewhere / "dotfiles" / "Studio.pio", "studio io");
    WriteFile(ProToolsDocuments() / "Grooves" / "Swing.groove", "swing");
    fs::create_directory_symlink(elsewhere / "Big Library", ProToolsDocuments() / "Grooves" / "Library Link");
    // Track Presets is itself a link. The copy must be a real folder holding Presets' contents,
    // not a link.
    fs::create_directory_symlink(elsewhere / "Presets", ProToolsDocuments() / "Track Presets");
    fs::create_directories(ProToolsPreferences());
    // The plist and Studio.pio are links to files, so their data must be copied into ordinary
    // files.
    fs::create_symlink(elsewhere / "dotfiles" / "pt.plist",
                       environment.UserPreferences() / "com.avid.ProTools.plist");
    fs::create_symlink(elsewhere / "dotfiles" / "Studio.pio", ProToolsPreferences() / "Studio.pio");
    // Linked.pio points at a file that does not exist, so there is no data to save and it is kept
    // as a link.
    fs::create_symlink(elsewhere / "missing.pio", ProToolsPreferences() / "Linked.pio");

    EXPECT_EQ(Corvane::BackupPrefs(), QStringList());
    EXPECT_EQ(Log(), ExpectedLog());

    const fs::path b = Backup(1);
    const std::map<std::string, QByteArray> grooves = {
        {"Library Link", QByteArray("-> ") + (elsewhere / "Big Library").c_str()},
        {"Swing.groove", "swing"},
    };
    EXPECT_EQ(Listing(b / "Pro Tools/Grooves"), grooves);
    const std::map<std::string, QByteArray> trackPresets = {
        {"Drums", "<folder>"},
        {"Drums/Kick.tfx", "kick"},
        {"Library Link", QByteArray("-> ") + (elsewhere / "Big Library").c_str()},
        {"Vocal.tfx", "vocal"},
    };
    EXPECT_FALSE(fs::is_symlink(b / "Pro Tools/Track Presets"));
    EXPECT_EQ(Listing(b / "Pro Tools/Track Presets"), trackPresets);
    EXPECT_FALSE(fs::is_symlink(b / "Library/Preferences/com.avid.ProTools.plist"));
    EXPECT_EQ(ReadFile(b / "Library/Preferences/com.avid.ProTools.plist"), "the Pro Tools plist");
    EXPECT_EQ(ReadFile(b / "Library/Preferences/Avid/Pro Tools/Studio.pio"), "studio io");
    // A link that leads nowhere has no data: it is kept as the link.
    EXPECT_EQ(fs::read_symlink(b / "Library/Preferences/Avid/Pro Tools/Linked.pio"),
              elsewhere / "missing.pio");
}

TEST_F(BackupTest, AMasterFolderThatTakesNoNewFolderShowsOneMessageAndCopiesNothing) {
    SKIP_IF_ROOT();
    PreferenceTreeBuilder::Write();
    // With read and search rights but no write right, the master can be listed but cannot take the
    // new dated folder.
    fs::permissions(Master(), fs::perms::owner_read | fs::perms::owner_exec);

    // The failure to build the folder is shown once to the user and returns one bare entry. The
    // run stops before any item, so the log has only that line.
    EXPECT_EQ(Corvane::BackupPrefs(), QStringList{"Backup folder doesn't exist"});

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Failed to build the backup folder structure\n"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(" Error: 13")) << messages[0].toStdString();
    EXPECT_EQ(Log(), QStringList{"Backup folder doesn't exist"});
    EXPECT_TRUE(NamesIn(Master()).isEmpty());
}

// Avid cannot be searched: the items below it are not absent, they could not be backed up.
TEST_F(BackupTest, ItemsBehindAFolderThatCannotBeSearchedFail) {
    SKIP_IF_ROOT();
    const auto tree = PreferenceTreeBuilder::Write();
    // Removing the search right on the vendor folder makes every path below it unreachable. The
    // four items under it must fail rather than count as absent.
    fs::permissions(environment.UserPreferences() / "Avid", fs::perms::owner_read | fs::perms::owner_write);

    const QStringList results = Corvane::BackupPrefs();

    // The plist item lives one level up, outside the folder that cannot be searched, so it still
    // copies and logs "Done".
    EXPECT_EQ(Log(), ExpectedLog({"Backing up DSI Prefs...", "Backing up Installed AAX Plugins...",
                                  "Backing up Pro Tools Prefs...", "Backing up Pro Tools IO..."}));
    ASSERT_EQ(results.size(), 4);
    for (const QString &entry : results) {
        EXPECT_TRUE(entry.startsWith("Backup folder doesn't exist\n")) << entry.toStdString();
        EXPECT_TRUE(entry.endsWith(" Error: 13")) << entry.toStdString();
    }
    EXPECT_EQ(ReadFile(Backup(1) / "Library/Preferences/com.avid.ProTools.plist"),
              ReadFile(tree.items.at("ProToolsPlist")));
}

// Two .pio names that are not UTF-8 and read alike as text are two files in the backup.
TEST_F(BackupTest, PioNamesThatAreNotUtf8AreSavedByteForByte) {
    // The two names differ only in bytes that are not valid UTF-8. The backup must keep both files
    // as separate, byte-exact names.
    WriteFile(ProToolsPreferences() / "\xe8t\xe8.pio", "summer");
    WriteFile(ProToolsPreferences() / "\xe9t\xe9.pio", "other summer");

    EXPECT_EQ(Corvane::BackupPrefs(), QStringList());

    const fs::path saved = Backup(1) / "Library/Preferences/Avid/Pro Tools";
    EXPECT_EQ(ReadFile(saved / "\xe8t\xe8.pio"), "summer");
    EXPECT_EQ(ReadFile(saved / "\xe9t\xe9.pio"), "other summer");
    // Exactly two entries in the saved folder prove that neither name was merged into the other or
    // replaced.
    EXPECT_EQ(std::distance(fs::directory_iterator(saved), fs::directory_iterator()), 2);
}

// The master backup folder on a disk that fills up: the item that does not fit fails with the
// disk's own error (28), the others are saved, and the backup holds no truncated copy.
TEST_F(BackupTest, AFullDiskFailsTheItemThatDoesNotFitWithItsOwnError) {
    WriteFile(environment.UserPreferences() / "com.avid.ProTools.plist", "small plist");
    // This file is 512 KiB, twice the 256 KiB disk below, so it cannot fit. The small plist and
    // the groove can.
    WriteFile(ProToolsPreferences() / "Pro Tools Prefs", QByteArray(512 * 1024, 'p'));
    WriteFile(ProToolsDocuments() / "Grooves" / "Swing.groove", "swing");

    std::string why;
    // The results are turned into one '#'-joined string inside the callback, because the callback
    // returns a std::string and only this text comes back. The function fills why when no small
    // disk can be made.
    const auto report = RunWithSmallDisk(
        Master(), 256 * 1024,
        [&] {
            const QStringList results = Corvane::BackupPrefs();
            const fs::path b = Backup(1);
            return (results.join("|") + "#" + Log().join("|") + "#" +
                    NamesIn(b / "Library/Preferences/Avid/Pro Tools").join("|") + "#" +
                    ReadFile(b / "Library/Preferences/com.avid.ProTools.plist") + "#" +
                    ReadFile(b / "Pro Tools/Grooves/Swing.groove"))
                .toStdString();
        },
        why);
    // Without a private small disk the test cannot run, so it is skipped with the reason instead
    // of failing.
    if (!report)
        GTEST_SKIP() << "no private small disk on this system: " << why;

    const QStringList parts = QString::fromStdString(*report).split('#');
    // Exactly five parts also guards against a '#' inside any piece, which would shift the fields.
    ASSERT_EQ(parts.size(), 5) << *report;
    EXPECT_TRUE(parts[0].startsWith("Backup folder doesn't exist\n")) << parts[0].toStdString();
    EXPECT_TRUE(parts[0].contains("No space left on device")) << parts[0].toStdString();
    EXPECT_TRUE(parts[0].endsWith(" Error: 28")) << parts[0].toStdString();
    EXPECT_EQ(parts[1], ExpectedLog({"Backing up Pro Tools Prefs..."}).join("|"));
    // An empty listing of the preferences subfolder means that neither a partial copy nor a
    // leftover temporary file remains after the failed write.
    EXPECT_EQ(parts[2], "") << "no truncated Pro Tools Prefs and no temporary file";
    EXPECT_EQ(parts[3], "small plist");
    EXPECT_EQ(parts[4], "swing");
}

// Callers that trash after a backup need to know whether a backup folder stood ready for the
// copies; an item that fails alone does not change that, a missing master folder or a backup
// folder whose subfolders could not be made does.
TEST_F(BackupTest, TheResultSaysWhetherABackupFolderWithItsTreeWasMade) {
    WriteFile(environment.UserPreferences() / "com.avid.ProTools.plist", "plist");
    // MakeBackup reports whether a backup folder with its subfolders stood ready, separately from
    // the per-item entries.
    Corvane::BackupResult made = Corvane::MakeBackup();
    EXPECT_TRUE(made.madeBackupFolder);
    EXPECT_EQ(made.entries, QStringList());

    Corvane::MasterBackupFolder = FolderItem(environment.Top() / "Missing");
    const Corvane::BackupResult missing = Corvane::MakeBackup();
    EXPECT_FALSE(missing.madeBackupFolder);
    EXPECT_EQ(missing.entries, QStringList{"Backup folder doesn't exist"});
    // Resetting the global master to unset covers the second early exit. It also gives no backup
    // folder.
    Corvane::MasterBackupFolder.reset();
    EXPECT_FALSE(Corvane::MakeBackup().madeBackupFolder);
}

TEST_F(BackupTest, AnItemThatFailsAloneLeavesTheBackupFolderMade) {
    SKIP_IF_ROOT();
    const fs::path plist = environment.UserPreferences() / "com.avid.ProTools.plist";
    WriteFile(plist, "plist");
    // With all permission bits removed, only this one item fails. The backup folder and its tree
    // were still made, so madeBackupFolder stays true.
    fs::permissions(plist, fs::perms::none);

    const Corvane::BackupResult result = Corvane::MakeBackup();

    EXPECT_TRUE(result.madeBackupFolder);
    ASSERT_EQ(result.entries.size(), 1);
    EXPECT_TRUE(result.entries[0].endsWith(" Error: 13")) << result.entries[0].toStdString();
}

// New folders made without write rights for their owner: the backup folder itself is made, the
// subfolders inside it cannot be.
TEST_F(BackupTest, ABackupFolderWhoseSubfoldersCannotBeMadeCountsAsNotMade) {
    SKIP_IF_ROOT();
    WriteFile(environment.UserPreferences() / "com.avid.ProTools.plist", "plist");
    // A umask of 0277 turns a new folder's 0777 into 0500, which gives the owner read and search
    // rights only. The backup folder is created, but nothing can be made inside it. The old umask
    // is restored right after the call so later file creation is not affected.
    const mode_t previous = ::umask(0277);
    const Corvane::BackupResult result = Corvane::MakeBackup();
    ::umask(previous);

    // The dated folder exists on disk, yet the result counts it as not made because its subfolders
    // are missing.
    EXPECT_TRUE(fs::is_directory(Backup(1)));
    EXPECT_FALSE(result.madeBackupFolder);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Failed to build the backup folder structure\n"))
        << messages[0].toStdString();
    ASSERT_EQ(result.entries.size(), 1) << result.entries.join('|').toStdString();
    EXPECT_TRUE(result.entries[0].startsWith("Backup folder doesn't exist\n"))
        << result.entries[0].toStdString();
}

} // namespace
