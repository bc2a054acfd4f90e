/*
 * Tests TrashPrefs, which takes a TrashOptionsStruct of flags and performs the chosen steps in
 * step-number order. It logs "Trashing ..." before each step and "Failed" after each step that
 * raises, and it returns one entry per failure. PreferenceTreeBuilder::Write lays out sample items
 * inside the throw-away environment, EngineSession captures the run log, and TrashContents and
 * TrashedPaths read back what reached the home Trash. The tests cover full, empty and partial
 * selections, then refusals from a broken Trash, a read-only folder, a missing home and an
 * overlong name. They check each entry's text and which items moved or stayed.
 */
#include "EngineSession.h"
#include "PreferenceTreeBuilder.h"
#include "ThrowAwayEnvironment.h"
#include "TrashContents.h"
#include "platform/IOException.h"
#include "preferences/Messages.h"
#include "preferences/Trash.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace Corvane;

namespace {

QString Q(const fs::path &path) {
    return QString::fromStdString(path.string());
}

// Expected log of a run with every flag set, one line per step in step-number order. This differs
// from the field order in AllOptions, so a match shows that the run orders by step, not by flag.
const QStringList kAllLines = {
    "Trashing Pro Tools Cache 1",  "Trashing Waves Cache",
    "Trashing Audio MIDI",         "Trashing Core Audio",
    "Trashing Pro Tools Cache 5",  "Trashing Pro Tools Prefs",
    "Trashing Last Used IO",       "Trashing Updater",
    "Trashing DSI Prefs",          "Trashing PList",
    "Trashing Wave Cache",         "Trashing Misc Settings",
    "Trashing Old Type AAX Cache", "Trashing New Type AAX Cache",
    "Trashing ByHost MIDI",        "Trashing Workspace",
};

// Sets every flag through its address. A flag left out of this list would drop its step, and the
// sixteen-line log check would then fail.
TrashOptionsStruct AllOptions() {
    TrashOptionsStruct options;
    for (bool *field :
         {&options.ProToolsPrefs, &options.ProToolsPlist, &options.MiscSettings, &options.Workspace,
          &options.DSIPrefs, &options.UpdaterProperties, &options.ProToolsCache, &options.AAXPluginCacheOld,
          &options.AAXPluginCacheNew, &options.WaveCache, &options.ComAvidProTools, &options.WavesCache,
          &options.LastUsedPIO, &options.AudioMIDISetup, &options.ByHostMIDI, &options.CoreAudio})
        *field = true;
    return options;
}

class TrashPrefsTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    // These paths depend on environment, which is declared first and so is initialised first.
    fs::path prefs = environment.UserPreferences();
    fs::path proTools = prefs / "Avid" / "Pro Tools";
    fs::path shared = environment.SystemRoot() / "Users" / "Shared" / "Pro Tools";
    EngineSession session{environment};

    // What the trash run wrote, after the log's opening lines.
    QStringList RunLog() const { return session.RunLog(); }
};

TEST_F(TrashPrefsTest, AllOptionsMoveEveryItemAndLogEachStepInNumberOrder) {
    const PreferenceTreeBuilder::Tree tree = PreferenceTreeBuilder::Write();

    // An empty list means no step failed.
    EXPECT_TRUE(TrashPrefs(AllOptions()).isEmpty());

    EXPECT_EQ(RunLog(), kAllLines);
    QStringList expected;
    // One item per step, at the paths the builder writes. For step 7 only "Last Used.pio" is
    // listed, because that step moves a single .pio per run.
    for (const fs::path &path :
         {environment.Home() / "Library/Caches/com.avid.ProTools",
          environment.Home() / "Library/Caches/Waves", prefs / "com.apple.audio.AudioMIDISetup.plist",
          prefs / "com.avid.CoreAudioManager.plist", proTools / "Cache", proTools / "Pro Tools Prefs",
          proTools / "Last Used.pio", proTools / "updater.properties", proTools / "DSIPrefs",
          prefs / "com.avid.ProTools.plist", shared / "WaveCache.wfm", shared / "MiscSettings",
          proTools / "InstalledAAXPlugIns", shared / "AAXPlugInCache",
          prefs / "ByHost" / "com.apple.MIDI.0A1B2C3D-0000-1111-2222-333344445555.plist",
          shared / "Workspace.wksp"})
        expected << Q(path);
    // TrashedPaths comes back sorted, so the expected list is sorted before the comparison.
    expected.sort();
    EXPECT_EQ(TrashedPaths(environment), expected);
    // One .pio per run; the documents folders are never trashed.
    EXPECT_EQ(NamesIn(proTools), QStringList({"Pro Tools_Carbon Expanded.pio", "Pro Tools_Carbon.pio"}));
    // Every entry the builder put under Documents must survive, because no step targets anything
    // there.
    EXPECT_EQ(NamesIn(environment.Documents() / "Pro Tools").size(), 9);
}

TEST_F(TrashPrefsTest, AllOptionsWithNothingThereLogEverySixteenStepsAndReportNothing) {
    // With nothing present each step still writes its log line. An absent item raises nothing, so
    // the result stays empty.
    EXPECT_TRUE(TrashPrefs(AllOptions()).isEmpty());
    EXPECT_EQ(RunLog(), kAllLines);
    EXPECT_TRUE(TrashContents(environment).empty());
}

TEST_F(TrashPrefsTest, NoOptionsDoNothing) {
    PreferenceTreeBuilder::Write();
    // A value-initialised struct has every flag false, so not even one log line is written.
    EXPECT_TRUE(TrashPrefs(TrashOptionsStruct{}).isEmpty());
    EXPECT_TRUE(RunLog().isEmpty());
    EXPECT_TRUE(TrashContents(environment).empty());
}

TEST_F(TrashPrefsTest, ASelectionRunsOnlyItsSteps) {
    PreferenceTreeBuilder::Write();
    TrashOptionsStruct options;
    options.CoreAudio = true; // last field, fourth step
    options.Workspace = true;
    options.ProToolsPrefs = true;

    EXPECT_TRUE(TrashPrefs(options).isEmpty());

    // The flags were set in a different order, but the log follows steps 4, 6 and 16.
    EXPECT_EQ(RunLog(),
              QStringList({"Trashing Core Audio", "Trashing Pro Tools Prefs", "Trashing Workspace"}));
    QStringList expected = {Q(prefs / "com.avid.CoreAudioManager.plist"), Q(proTools / "Pro Tools Prefs"),
                            Q(shared / "Workspace.wksp")};
    expected.sort();
    EXPECT_EQ(TrashedPaths(environment), expected);
}

// The Simple page's options with its AAX check box cleared.
TEST_F(TrashPrefsTest, WithoutTheAAXCachesFourteenStepsRun) {
    PreferenceTreeBuilder::Write();
    TrashOptionsStruct options = AllOptions();
    options.AAXPluginCacheOld = false;
    options.AAXPluginCacheNew = false;

    EXPECT_TRUE(TrashPrefs(options).isEmpty());

    QStringList lines = kAllLines;
    lines.removeAll("Trashing Old Type AAX Cache");
    lines.removeAll("Trashing New Type AAX Cache");
    EXPECT_EQ(RunLog(), lines);
    // Both AAX items survive because their flags were cleared.
    EXPECT_TRUE(fs::exists(proTools / "InstalledAAXPlugIns"));
    EXPECT_TRUE(fs::exists(shared / "AAXPlugInCache"));
}

// A Trash that cannot take anything: every present item fails, each with its own failure text,
// and the run goes on; an absent item is no failure.
TEST_F(TrashPrefsTest, EachRefusalBecomesAnEntryAndTheRunGoesOn) {
    // The tree lacks the Core Audio plist, since that step logs no "Failed" while the Trash is
    // broken. This shows that an absent item is not a failure even then.
    PreferenceTreeBuilder::Write({{"CoreAudio"}});
    // A plain file where the Trash's info folder belongs makes each move fail with ENOTDIR, so
    // nothing is moved.
    WriteFile(HomeTrash(environment) / "info", "not a folder");
    TrashOptionsStruct options;
    options.ComAvidProTools = true;
    options.CoreAudio = true;
    options.ProToolsCache = true;
    options.Workspace = true;

    const QStringList entries = TrashPrefs(options);

    EXPECT_EQ(RunLog(),
              QStringList({"Trashing Pro Tools Cache 1", "Failed", "Trashing Core Audio",
                           "Trashing Pro Tools Cache 5", "Failed", "Trashing Workspace", "Failed"}));
    // Steps 1 and 5 share one failure text, so the item paths tell their entries apart. Entries
    // come in step order.
    const struct {
        QString text;
        fs::path item;
    } expected[] = {{kFailedTrashProToolsCache(), environment.Home() / "Library/Caches/com.avid.ProTools"},
                    {kFailedTrashProToolsCache(), proTools / "Cache"},
                    {kFailedTrashWorkspace(), shared / "Workspace.wksp"}};
    ASSERT_EQ(entries.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(entries[i].toStdString());
        EXPECT_TRUE(
            entries[i].startsWith(expected[i].text + "\nCould not move \"" + Q(expected[i].item) + "\""));
        // Each entry ends with the system error text, " Error: " and the errno.
        EXPECT_TRUE(entries[i].endsWith(": Not a directory Error: " + QString::number(ENOTDIR)));
        // A failed move leaves its item where it was.
        EXPECT_TRUE(fs::exists(expected[i].item));
    }
}

TEST_F(TrashPrefsTest, AReadOnlyFolderGivesTheItemsFailureText) {
    // Root ignores permission bits, so the denial would not happen.
    SKIP_IF_ROOT();
    PreferenceTreeBuilder::Write();
    // Without write permission on the folder, no entry can be renamed out of it. The Core Audio
    // plist lies directly in prefs and is still moved.
    fs::permissions(proTools, fs::perms::owner_write, fs::perm_options::remove);
    TrashOptionsStruct options;
    options.ProToolsPrefs = true;
    options.LastUsedPIO = true;
    options.CoreAudio = true;

    const QStringList entries = TrashPrefs(options);

    // Core Audio (step 4) succeeds; steps 6 and 7 each fail, are logged as "Failed", and the run
    // goes on.
    EXPECT_EQ(RunLog(), QStringList({"Trashing Core Audio", "Trashing Pro Tools Prefs", "Failed",
                                     "Trashing Last Used IO", "Failed"}));
    ASSERT_EQ(entries.size(), 2);
    const struct {
        QString text;
        fs::path item;
    } expected[] = {{kFailedTrashProToolsPrefs(), proTools / "Pro Tools Prefs"},
                    {kFailedTrashLastUsedPIO(), proTools / "Last Used.pio"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(entries[i].toStdString());
        EXPECT_TRUE(entries[i].startsWith(expected[i].text + "\nCould not move \"" + Q(expected[i].item) +
                                          "\" to the Trash: "));
        // kErrorLabel() is the separator between the error text and the number.
        EXPECT_TRUE(entries[i].endsWith(": Permission denied" + kErrorLabel() + QString::number(EACCES)));
    }
    EXPECT_EQ(TrashedPaths(environment), QStringList({Q(prefs / "com.avid.CoreAudioManager.plist")}));
    EXPECT_TRUE(fs::exists(proTools / "Pro Tools Prefs"));
}

// No home folder: the steps whose items lie in it fail, each with an entry, and the run goes on
// with the items of the shared folder.
TEST_F(TrashPrefsTest, WithoutAHomeFolderItsStepsFailAndTheSharedItemsAreStillMoved) {
    PreferenceTreeBuilder::Write();
    // GLib reads the home folder once, at the first move: make that move while the home is there,
    // so that the moves below go to this home's Trash.
    WriteFile(shared / "first.txt", "x");
    ASSERT_TRUE(TrashPrefItem(Q(shared / "first.txt")));
    ::setenv("HOME", "", 1);
    TrashOptionsStruct options;
    options.ComAvidProTools = true;
    options.ProToolsPrefs = true;
    options.WaveCache = true;
    options.AAXPluginCacheNew = true;
    options.ByHostMIDI = true;
    options.Workspace = true;

    const QStringList entries = TrashPrefs(options);

    // Steps 1, 6 and 15 fail. Steps 11, 14 and 16, whose items are in the shared folder, succeed
    // and log no "Failed".
    EXPECT_EQ(RunLog(), QStringList({"Trashing Pro Tools Cache 1", "Failed", "Trashing Pro Tools Prefs",
                                     "Failed", "Trashing Wave Cache", "Trashing New Type AAX Cache",
                                     "Trashing ByHost MIDI", "Failed", "Trashing Workspace"}));
    ASSERT_EQ(entries.size(), 3);
    const QString texts[] = {kFailedTrashProToolsCache(), kFailedTrashProToolsPrefs(),
                             kFailedTrashByHostMIDI()};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(entries[i].toStdString());
        EXPECT_TRUE(entries[i].startsWith(texts[i] + "\n"));
        EXPECT_TRUE(entries[i].contains("folder"));
        // These failures mention a folder and end in -1 in place of an errno.
        EXPECT_TRUE(entries[i].endsWith(kErrorLabel() + "-1"));
    }
    // first.txt is included because it went to this home's Trash before HOME was cleared.
    QStringList moved = {Q(shared / "first.txt"), Q(shared / "WaveCache.wfm"), Q(shared / "AAXPlugInCache"),
                         Q(shared / "Workspace.wksp")};
    moved.sort();
    EXPECT_EQ(TrashedPaths(environment), moved);
    // Items under the home stay where they were.
    EXPECT_TRUE(fs::exists(environment.Home() / "Library/Caches/com.avid.ProTools"));
    EXPECT_TRUE(fs::exists(proTools / "Pro Tools Prefs"));
}

// A planted workspace name too long for the Trash to record: its step fails and the run ends.
TEST_F(TrashPrefsTest, ANameTooLongForTheTrashFailsItsStepAndTheRunReturns) {
    PreferenceTreeBuilder::Write();
    // "Workspace." plus 240 characters makes a 250-character name. The file system accepts it, but
    // the expected ENAMETOOLONG shows the Trash cannot record it.
    WriteFile(shared / ("Workspace." + std::string(240, 'x')), "planted");
    TrashOptionsStruct options;
    options.Workspace = true;
    options.WaveCache = true;

    const QStringList entries = TrashPrefs(options);

    // Wave Cache (step 11) runs before Workspace (step 16). The Workspace step fails only after
    // moving Workspace.wksp, which sorts before the long name.
    EXPECT_EQ(RunLog(), QStringList({"Trashing Wave Cache", "Trashing Workspace", "Failed"}));
    ASSERT_EQ(entries.size(), 1);
    // The quoted path is checked only up to "Workspace.x", the start of the long name.
    EXPECT_TRUE(
        entries[0].startsWith(kFailedTrashWorkspace() + "\nCould not move \"" + Q(shared / "Workspace.x")))
        << entries[0].toStdString();
    // The entry ends with the system error text, the label and the ENAMETOOLONG number.
    EXPECT_TRUE(entries[0].endsWith(": File name too long" + kErrorLabel() + QString::number(ENAMETOOLONG)));
    QStringList moved = {Q(shared / "WaveCache.wfm"), Q(shared / "Workspace.wksp")};
    moved.sort();
    EXPECT_EQ(TrashedPaths(environment), moved);
}

} // namespace
