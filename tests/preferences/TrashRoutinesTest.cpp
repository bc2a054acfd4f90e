/*
 * Tests each single trash routine on its own, with no run or log around it. The kRoutines table
 * drives a parameterised suite: it creates the routine's one item, expects the item moved once
 * with its neighbour kept, and expects a second call to find nothing. The kScans table drives the
 * two scanning routines through names that must or must not match, and through folders that are
 * missing, not folders, unreachable or unreadable. The remaining tests fix the order of the .pio
 * names and show that a scan stops at a refusal. They also show how planted links, dangling links,
 * overlong names and non-UTF-8 names are moved, and which paths TrashPrefItem accepts. In these
 * tests a routine returns true when it moved something and false when it found nothing. When a
 * move or a listing fails, it raises IOException carrying an errno and the path.
 */
#include "ThrowAwayEnvironment.h"
#include "TrashContents.h"
#include "platform/IOException.h"
#include "preferences/Trash.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace Corvane;

namespace {

QString Q(const fs::path &path) {
    return QString::fromStdString(path.string());
}

// Which folder of the environment a row's place is relative to. Root is the environment's system
// root, which holds the shared folder.
enum class Base { Home, Preferences, Root };

// One row of kRoutines: a routine and where its single item lies.
struct Routine {
    const char *name;
    // The routine under test; true means it moved something.
    bool (*trash)();
    Base base;
    const char *place; // the item the routine moves, below its base
    // True when the item is a folder. The test then builds it with cache.db inside and checks that
    // file in the Trash.
    bool folder;
};

// GoogleTest calls this to print a parameter in failure output. Without it the struct would be
// printed as raw bytes.
void PrintTo(const Routine &routine, std::ostream *out) {
    *out << routine.name;
}

// One row per routine, in step order. For the scanning routines (steps 15 and 16) the place is one
// name the scan matches. For step 7 it is the first of the .pio names the routine looks for.
const Routine kRoutines[] = {
    {"Trash01ComAvidProToolsCache", Trash01ComAvidProToolsCache, Base::Home,
     "Library/Caches/com.avid.ProTools", true},
    {"Trash02WavesCache", Trash02WavesCache, Base::Home, "Library/Caches/Waves", true},
    {"Trash03AudioMIDISetup", Trash03AudioMIDISetup, Base::Preferences,
     "com.apple.audio.AudioMIDISetup.plist", false},
    {"Trash04CoreAudio", Trash04CoreAudio, Base::Preferences, "com.avid.CoreAudioManager.plist", false},
    {"Trash05ProToolsCache", Trash05ProToolsCache, Base::Preferences, "Avid/Pro Tools/Cache", true},
    {"Trash06ProToolsPrefs", Trash06ProToolsPrefs, Base::Preferences, "Avid/Pro Tools/Pro Tools Prefs",
     false},
    {"Trash07LastUsedandCarbonPIO", Trash07LastUsedandCarbonPIO, Base::Preferences,
     "Avid/Pro Tools/Last Used.pio", false},
    {"Trash08UpdaterProperties", Trash08UpdaterProperties, Base::Preferences,
     "Avid/Pro Tools/updater.properties", false},
    {"Trash09DSIPrefs", Trash09DSIPrefs, Base::Preferences, "Avid/Pro Tools/DSIPrefs", false},
    {"Trash10ProToolsPlist", Trash10ProToolsPlist, Base::Preferences, "com.avid.ProTools.plist", false},
    {"Trash11WaveCache", Trash11WaveCache, Base::Root, "Users/Shared/Pro Tools/WaveCache.wfm", false},
    {"Trash12MiscSettings", Trash12MiscSettings, Base::Root, "Users/Shared/Pro Tools/MiscSettings", false},
    {"Trash13AAXPluginCacheOld", Trash13AAXPluginCacheOld, Base::Preferences,
     "Avid/Pro Tools/InstalledAAXPlugIns", false},
    {"Trash14AAXPluginCacheNew", Trash14AAXPluginCacheNew, Base::Root,
     "Users/Shared/Pro Tools/AAXPlugInCache", true},
    {"Trash15ByHostMIDI", Trash15ByHostMIDI, Base::Preferences, "ByHost/com.apple.MIDI.0A1B-2C3D.plist",
     false},
    {"Trash16Workspace", Trash16Workspace, Base::Root, "Users/Shared/Pro Tools/Workspace.wksp", false},
};

class TrashRoutineTest : public ::testing::TestWithParam<Routine> {
  protected:
    ThrowAwayEnvironment environment;

    // Every enumerator leads to a return. Root breaks out to the return after the switch, so no
    // path ends without one.
    fs::path Place(const Routine &routine) const {
        switch (routine.base) {
        case Base::Home:
            return environment.Home() / routine.place;
        case Base::Preferences:
            return environment.UserPreferences() / routine.place;
        case Base::Root:
            break;
        }
        return environment.SystemRoot() / routine.place;
    }
};

TEST_P(TrashRoutineTest, MovesItsItemToTheTrashOnceThenFindsNothing) {
    const Routine &routine = GetParam();
    const fs::path place = Place(routine);
    // A folder item is made by writing cache.db inside it, which also creates the folder.
    const fs::path file = routine.folder ? place / "cache.db" : place;
    WriteFile(file, "contents");
    // A sibling in the same folder must survive, showing the routine moves only its item and not
    // the folder around it. Its .pio name also checks that step 7 takes only its own names.
    const fs::path neighbour = place.parent_path() / "Neighbour.pio";
    WriteFile(neighbour, "stays");

    EXPECT_TRUE(routine.trash());

    EXPECT_FALSE(fs::exists(place));
    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), 1u);
    // The Trash records the original path, and the moved item keeps its contents.
    EXPECT_EQ(contents[0].originalPath, Q(place));
    EXPECT_EQ(ReadFile(routine.folder ? contents[0].inTrash / "cache.db" : contents[0].inTrash), "contents");
    EXPECT_EQ(ReadFile(neighbour), "stays");

    // On the second call the item is gone, so the routine returns false and adds no Trash entry.
    EXPECT_FALSE(routine.trash());
    EXPECT_EQ(TrashContents(environment).size(), 1u);
}

TEST_P(TrashRoutineTest, FindsNothingWhereNothingIs) {
    // In a fresh environment nothing exists, so each routine returns false instead of raising.
    EXPECT_FALSE(GetParam().trash());
    EXPECT_TRUE(TrashContents(environment).empty());
}

// Tests are named after each routine. These names contain only letters and digits, as GoogleTest
// requires of test names.
INSTANTIATE_TEST_SUITE_P(EveryRoutine, TrashRoutineTest, ::testing::ValuesIn(kRoutines),
                         [](const auto &info) { return std::string(info.param.name); });

class TrashTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    fs::path proTools = environment.UserPreferences() / "Avid" / "Pro Tools";
    fs::path byHost = environment.UserPreferences() / "ByHost";
    fs::path shared = environment.SystemRoot() / "Users" / "Shared" / "Pro Tools";
};

TEST_F(TrashTest, LastUsedIOMovesOneFilePerCallInItsOrder) {
    for (const char *name :
         {"Last Used.pio", "Pro Tools_Carbon.pio", "Pro Tools_Carbon Expanded.pio", "Mine.pio"})
        WriteFile(proTools / name, name);
    QStringList expected;
    // Each call moves exactly the next name in this order. The expected list is re-sorted each
    // time to match TrashedPaths.
    for (const char *name : {"Last Used.pio", "Pro Tools_Carbon.pio", "Pro Tools_Carbon Expanded.pio"}) {
        EXPECT_TRUE(Trash07LastUsedandCarbonPIO()) << name;
        expected << Q(proTools / name);
        expected.sort();
        EXPECT_EQ(TrashedPaths(environment), expected);
    }
    // Once all three names are gone, a fourth call finds nothing.
    EXPECT_FALSE(Trash07LastUsedandCarbonPIO());
    EXPECT_EQ(NamesIn(proTools), QStringList({"Mine.pio"}));
}

// The search does not stop at missing names: the last name is found even when it is alone.
TEST_F(TrashTest, LastUsedIOFindsTheLastNameAlone) {
    WriteFile(proTools / "Pro Tools_Carbon Expanded.pio", "x");
    EXPECT_TRUE(Trash07LastUsedandCarbonPIO());
    EXPECT_EQ(TrashedPaths(environment), QStringList({Q(proTools / "Pro Tools_Carbon Expanded.pio")}));
}

// A name to create in the scanned folder, and whether the scan must move it.
struct NameCase {
    const char *name;
    bool moved;
};

struct ScanCase {
    const char *routineName;
    bool (*trash)();
    bool underPreferences; // else under the system root
    const char *folder;
    // Each row gives exactly seven name cases.
    NameCase names[7];
};

void PrintTo(const ScanCase &scan, std::ostream *out) {
    *out << scan.routineName;
}

// Names tested without regard to case; prefix and suffix each on the whole name.
const ScanCase kScans[] = {
    {"ByHostMIDI",
     Trash15ByHostMIDI,
     true,
     "ByHost",
     {{"com.apple.midi.Studio-Mac.PLIST", true},
      {"COM.APPLE.MIDI.0A1B.plist", true},
      {"com.apple.MIDI.plist", true},
      {"com.apple.MIDIServer.plist", false},
      {"com.apple.MIDI.X.plist.bak", false},
      {"com.apple.audio.plist", false},
      {"MIDI.plist", false}}},
    {"Workspace",
     Trash16Workspace,
     false,
     "Users/Shared/Pro Tools",
     {{"workspace.wksp", true},
      {"WORKSPACE.WKSP", true},
      {"Workspace.wksp.bak", true},
      {"Workspaces.wksp", false},
      {"MyWorkspace.wksp", false},
      {"Workspace", false},
      {"WaveCache.wfm", false}}},
};

class TrashScanTest : public ::testing::TestWithParam<ScanCase> {
  protected:
    ThrowAwayEnvironment environment;
    // The scanned folder, below the user preferences or below the system root as the row says.
    fs::path Folder() const {
        const ScanCase &scan = GetParam();
        return (scan.underPreferences ? environment.UserPreferences() : environment.SystemRoot()) /
               scan.folder;
    }
};

TEST_P(TrashScanTest, MovesEveryMatchingNameAndNothingElse) {
    const fs::path folder = Folder();
    QStringList moved, kept;
    for (const NameCase &entry : GetParam().names) {
        // Each file holds its own name as contents, and the name is filed as moved or kept
        // according to the table.
        WriteFile(folder / entry.name, entry.name);
        (entry.moved ? moved : kept) << QString::fromLatin1(entry.name);
    }
    EXPECT_TRUE(GetParam().trash());

    QStringList trashed;
    for (const QString &name : moved)
        trashed << Q(folder / name.toStdString());
    trashed.sort();
    kept.sort();
    // The Trash holds exactly the matches, and the folder keeps exactly the rest; both lists are
    // compared sorted.
    EXPECT_EQ(TrashedPaths(environment), trashed);
    EXPECT_EQ(NamesIn(folder), kept);
}

TEST_P(TrashScanTest, NoMatchOrNoFolderFindsNothing) {
    // First there is no folder at all, then a folder holding only a non-matching name; both calls
    // return false.
    EXPECT_FALSE(GetParam().trash());
    WriteFile(Folder() / "unrelated.plist", "x");
    EXPECT_FALSE(GetParam().trash());
    EXPECT_TRUE(TrashContents(environment).empty());
}

TEST_P(TrashScanTest, AMatchingFolderGoesWhole) {
    // A name the scan matches, made into a folder by the file written inside it.
    const fs::path folder =
        GetParam().underPreferences ? Folder() / "com.apple.MIDI.old.plist" : Folder() / "Workspace.old";
    WriteFile(folder / "inside", "x");
    EXPECT_TRUE(GetParam().trash());
    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0].originalPath, Q(folder));
    // The folder goes to the Trash whole, contents included.
    EXPECT_EQ(ReadFile(contents[0].inTrash / "inside"), "x");
}

// What stands where the folder should be is no folder: nothing to scan, like no folder at all.
TEST_P(TrashScanTest, SomethingElseWhereTheFolderShouldBeHoldsNothing) {
    // A plain file at the folder's path is left exactly as it was.
    WriteFile(Folder(), "a file, not a folder");
    EXPECT_FALSE(GetParam().trash());
    EXPECT_EQ(ReadFile(Folder()), "a file, not a folder");

    fs::remove(Folder());
    // A link that leads nowhere, at the folder's path, is not followed and stays a link.
    fs::create_symlink(environment.Top() / "nowhere", Folder());
    EXPECT_FALSE(GetParam().trash());
    EXPECT_TRUE(fs::is_symlink(Folder()));
    EXPECT_TRUE(TrashContents(environment).empty());
}

// A folder that cannot be looked at might hold items: an error, not "nothing there".
TEST_P(TrashScanTest, AFolderThatCannotBeLookedAtRaises) {
    SKIP_IF_ROOT();
    WriteFile(Folder() / "Workspace.wksp", "x");
    // Removing search permission from the parent makes the folder unreachable, so the routine
    // cannot even tell whether the folder exists.
    fs::permissions(Folder().parent_path(), fs::perms::owner_exec, fs::perm_options::remove);
    try {
        GetParam().trash();
        ADD_FAILURE() << "reported as a result";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), EACCES);
        // The message must name the folder that could not be reached.
        EXPECT_TRUE(failure.Message().contains(Q(Folder()))) << failure.Message().toStdString();
    }
}

TEST_P(TrashScanTest, AnUnreadableFolderRaises) {
    SKIP_IF_ROOT();
    WriteFile(Folder() / "Workspace.wksp", "x");
    // Here the folder can be reached but not listed.
    fs::permissions(Folder(), fs::perms::owner_read, fs::perm_options::remove);
    try {
        GetParam().trash();
        ADD_FAILURE() << "reported as a result";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), EACCES);
        EXPECT_TRUE(failure.Message().contains(Q(Folder()))) << failure.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothScans, TrashScanTest, ::testing::ValuesIn(kScans),
                         [](const auto &info) { return std::string(info.param.routineName); });

// Two matches, the second refused: the first stays in the Trash, the walk stops there.
TEST_F(TrashTest, AScanStopsAtTheFirstRefusal) {
    SKIP_IF_ROOT();
    WriteFile(shared / "Workspace.a", "a");
    // Workspace.b is a folder with content, and the names sort a, b, c.
    WriteFile(shared / "Workspace.b" / "locked" / "inside", "b");
    WriteFile(shared / "Workspace.c", "c");
    // Moving a folder renames its ".." entry, which needs write access to the folder itself.
    fs::permissions(shared / "Workspace.b", fs::perms::owner_write, fs::perm_options::remove);

    // The walk raises at Workspace.b.
    EXPECT_THROW(Trash16Workspace(), IOException);

    // Workspace.a stays in the Trash, because moves already made are not undone. Workspace.c is
    // never tried.
    EXPECT_EQ(TrashedPaths(environment), QStringList({Q(shared / "Workspace.a")}));
    EXPECT_TRUE(fs::exists(shared / "Workspace.b"));
    EXPECT_TRUE(fs::exists(shared / "Workspace.c"));
}

// Anyone may write into the shared folder: a link planted there goes to the Trash as the link.
TEST_F(TrashTest, ALinkPlantedInTheSharedFolderIsTrashedAndItsTargetIsUntouched) {
    const fs::path secrets = environment.Home() / "Documents" / "Secrets";
    WriteFile(secrets / "letter.txt", "private");
    const fs::path session = environment.Home() / "Documents" / "session.ptx";
    WriteFile(session, "session");
    fs::create_directories(shared);
    // A directory link named MiscSettings leads into the home's Documents.
    fs::create_directory_symlink(secrets, shared / "MiscSettings");
    fs::create_symlink(session, shared / "Workspace.wksp");

    EXPECT_TRUE(Trash12MiscSettings());
    EXPECT_TRUE(Trash16Workspace());

    EXPECT_EQ(TrashedPaths(environment),
              QStringList({Q(shared / "MiscSettings"), Q(shared / "Workspace.wksp")}));
    for (const TrashedItem &item : TrashContents(environment))
        EXPECT_TRUE(fs::is_symlink(item.inTrash)) << item.inTrash;
    EXPECT_EQ(ReadFile(secrets / "letter.txt"), "private");
    EXPECT_EQ(ReadFile(session), "session");
    // The shared folder ends empty, since both links were moved.
    EXPECT_TRUE(NamesIn(shared).isEmpty());
}

// A dangling link named "Workspace.0" comes before "Workspace.wksp": it goes to the Trash as
// the link, and the scan goes on.
TEST_F(TrashTest, ADanglingLinkIsTrashedAndTheScanGoesOn) {
    fs::create_directories(shared);
    // This name sorts before Workspace.wksp, so the scan meets the dangling link first.
    fs::create_symlink(environment.Top() / "nowhere", shared / "Workspace.0");
    WriteFile(shared / "Workspace.wksp", "workspace");

    EXPECT_TRUE(Trash16Workspace());

    EXPECT_EQ(TrashedPaths(environment),
              QStringList({Q(shared / "Workspace.0"), Q(shared / "Workspace.wksp")}));
    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), 2u);
    // contents[0] is the dangling link, and it keeps its original target.
    EXPECT_TRUE(fs::is_symlink(contents[0].inTrash));
    EXPECT_EQ(fs::read_symlink(contents[0].inTrash), environment.Top() / "nowhere");
    EXPECT_TRUE(NamesIn(shared).isEmpty());
}

// A planted name too long for the Trash to record: the scan returns with a refusal that names
// it, after moving what came before it.
TEST_F(TrashTest, ANameTooLongForTheTrashEndsTheScanWithARefusal) {
    // A 250-character name that sorts after Workspace.wksp.
    const std::string name = "Workspace." + std::string(240, 'x');
    WriteFile(shared / "Workspace.wksp", "workspace");
    WriteFile(shared / name, "long");

    try {
        Trash16Workspace();
        ADD_FAILURE() << "reported as a result";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), ENAMETOOLONG);
        EXPECT_TRUE(failure.Message().contains(Q(shared / name))) << failure.Message().toStdString();
    }

    // Workspace.wksp, moved before the refusal, stays in the Trash, and the long-named file stays
    // in place.
    EXPECT_EQ(TrashedPaths(environment), QStringList({Q(shared / "Workspace.wksp")}));
    EXPECT_EQ(ReadFile(shared / name), "long");
}

// Names from a folder listing are moved by their bytes, and the Trash records those bytes.
TEST_F(TrashTest, ANameThatIsNotUTF8IsTrashedByItsExactBytes) {
    // Names whose bytes are not valid UTF-8, one for each scanning routine.
    const fs::path items[] = {shared / "Workspace.\xe8t\xe8", byHost / "com.apple.MIDI.\xff\xfe.plist"};
    for (const fs::path &item : items)
        WriteFile(item, "contents");

    EXPECT_TRUE(Trash16Workspace());
    EXPECT_TRUE(Trash15ByHostMIDI());

    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), 2u);
    for (const TrashedItem &item : contents) {
        // originalBytes holds the recorded path as bytes. Rebuilding the path from them must give
        // one of the two names exactly.
        const fs::path original(item.originalBytes.toStdString());
        EXPECT_TRUE(original == items[0] || original == items[1]) << item.pathLine.toStdString();
        // The name inside the Trash keeps the same bytes as the original.
        EXPECT_EQ(item.inTrash.filename(), original.filename());
        EXPECT_FALSE(fs::exists(original));
    }
}

TEST_F(TrashTest, ALeadingTildeIsTheHomeFolder) {
    WriteFile(environment.Home() / "Library" / "Caches" / "Waves" / "w.db", "w");
    // "~/" at the start is expanded to the environment's home.
    EXPECT_TRUE(TrashPrefItem("~/Library/Caches/Waves"));
    EXPECT_EQ(TrashedPaths(environment),
              QStringList({Q(environment.Home() / "Library" / "Caches" / "Waves")}));
}

TEST_F(TrashTest, APathThatIsNotAbsoluteIsRefused) {
    // A relative path, a tilde with no slash after it, and an empty path. Each must raise with -1
    // as its number and the path in its message.
    for (const char *path : {"Library/Caches/Waves", "~Library/Caches/Waves", ""}) {
        try {
            TrashPrefItem(path);
            ADD_FAILURE() << "accepted " << path;
        } catch (const IOException &failure) {
            EXPECT_EQ(failure.ErrorNumber(), -1);
            EXPECT_TRUE(failure.Message().contains(QString::fromLatin1(path)));
        }
    }
}

TEST_F(TrashTest, ARefusedMoveRaisesWithThePathAndTheNumber) {
    SKIP_IF_ROOT();
    WriteFile(proTools / "Pro Tools Prefs", "prefs");
    WriteFile(proTools / "Pro Tools_Carbon.pio", "carbon");
    WriteFile(proTools / "Last Used.pio", "last");
    // Without write permission no entry can leave the folder, so both routines find their items
    // but raise instead of returning.
    fs::permissions(proTools, fs::perms::owner_write, fs::perm_options::remove);

    for (bool (*trash)() : {Trash06ProToolsPrefs, Trash07LastUsedandCarbonPIO}) {
        try {
            trash();
            ADD_FAILURE() << "reported as a result";
        } catch (const IOException &failure) {
            EXPECT_EQ(failure.ErrorNumber(), EACCES);
            EXPECT_TRUE(failure.Message().contains(Q(proTools))) << failure.Message().toStdString();
            // The message ends with the system error text.
            EXPECT_TRUE(failure.Message().endsWith(": Permission denied")) << failure.Message().toStdString();
        }
    }
    // All three files remain, and nothing reached the Trash.
    EXPECT_EQ(NamesIn(proTools), QStringList({"Last Used.pio", "Pro Tools Prefs", "Pro Tools_Carbon.pio"}));
    EXPECT_TRUE(TrashContents(environment).empty());
}

} // namespace
