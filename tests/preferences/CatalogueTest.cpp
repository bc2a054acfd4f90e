/*
 * Checks the item catalogue returned by ItemCatalogue() against fixed expectations: how many items
 * are backed up or only trashed, how both kinds are numbered, where each item lives, is backed up
 * and is trashed under a ThrowAwayEnvironment, how its name tests match, and which message texts
 * it carries. The kPlaces table is compared with the catalogue row by row, so its order must
 * follow the catalogue's order exactly. Table paths are written with "~/" for the test's home and
 * "/" for its system root and are expanded at run time, so no check reads the real machine's
 * folders.
 */
#include "preferences/Catalogue.h"

#include "preferences/Locations.h"
#include "support/ThrowAwayEnvironment.h"

#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using Corvane::CatalogueItem;
using Corvane::ItemCatalogue;

namespace {

// Turns a filesystem path into the QString form that the location functions return, so both sides
// compare as text.
QString Text(const fs::path &path) {
    return QString::fromStdString(path.string());
}

// Backed-up items must carry positions 1, 2, 3 … in catalogue order, and trash-only items take no
// position. The trash numbers must be exactly 1 to 16: sixteen distinct values whose smallest is 1
// and largest is 16 leave no room for a gap or a repeat.
TEST(CatalogueTest, HoldsSeventeenBackupItemsInOrderAndSixteenTrashRoutines) {
    int backedUp = 0, trashOnly = 0;
    std::set<int> trashNumbers;
    for (const CatalogueItem &item : ItemCatalogue()) {
        if (item.IsBackedUp()) {
            // Only backed-up items advance the counter, so a trash-only item between two backed-up
            // ones must not shift the numbering; the seventeenth backed-up item must have position
            // 17.
            EXPECT_EQ(item.position, ++backedUp) << item.name;
        } else {
            ++trashOnly;
        }
        // An item can be both backed up and trashable, so this check stands apart from the if/else
        // above. The eight backed-up items that have a trash path, plus the eight trash-only ones,
        // give the sixteen numbers.
        if (item.IsTrashable())
            trashNumbers.insert(item.trashNumber);
    }
    EXPECT_EQ(backedUp, 17);
    EXPECT_EQ(trashOnly, 8);
    // A set drops duplicates, so a repeated trash number would leave fewer than 16 entries.
    EXPECT_EQ(trashNumbers.size(), 16u);
    EXPECT_EQ(*trashNumbers.begin(), 1);
    EXPECT_EQ(*trashNumbers.rbegin(), 16);
}

struct Place {
    const char *item;
    const char *live;        // below home ("~/") or root ("/"); empty when not backed up
    const char *backupPlace; // subfolder of a backup folder
    const char *trash;       // first trash location, below home ("~/") or root ("/"); empty when not trashed
};

// Paths as a user would find them on disk under the test's home and system root.
const Place kPlaces[] = {
    {"AudioMIDISetup", "~/Library/Preferences/com.apple.audio.AudioMIDISetup.plist", "Library/Preferences",
     "~/Library/Preferences/com.apple.audio.AudioMIDISetup.plist"},
    {"ProToolsPlist", "~/Library/Preferences/com.avid.ProTools.plist", "Library/Preferences",
     "~/Library/Preferences/com.avid.ProTools.plist"},
    {"DSIPrefs", "~/Library/Preferences/Avid/Pro Tools/DSIPrefs", "Library/Preferences/Avid/Pro Tools",
     "~/Library/Preferences/Avid/Pro Tools/DSIPrefs"},
    {"AAXPluginCacheOld", "~/Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns",
     "Library/Preferences/Avid/Pro Tools", "~/Library/Preferences/Avid/Pro Tools/InstalledAAXPlugIns"},
    {"ProToolsPrefs", "~/Library/Preferences/Avid/Pro Tools/Pro Tools Prefs",
     "Library/Preferences/Avid/Pro Tools", "~/Library/Preferences/Avid/Pro Tools/Pro Tools Prefs"},
    {"LastUsedPIO", "~/Library/Preferences/Avid/Pro Tools", "Library/Preferences/Avid/Pro Tools",
     "~/Library/Preferences/Avid/Pro Tools/Last Used.pio"},
    {"Workspace", "/Users/Shared/Pro Tools/Workspace.wksp", "Shared", "/Users/Shared/Pro Tools"},
    {"MiscSettings", "/Users/Shared/Pro Tools/MiscSettings", "Shared",
     "/Users/Shared/Pro Tools/MiscSettings"},
    {"ClipEffectsPresets", "~/Documents/Pro Tools/Clip Effects Presets", "Pro Tools", ""},
    {"FadePresets", "~/Documents/Pro Tools/Fade Presets", "Pro Tools", ""},
    {"Grooves", "~/Documents/Pro Tools/Grooves", "Pro Tools", ""},
    {"IOSettings", "~/Documents/Pro Tools/IO Settings", "Pro Tools", ""},
    {"PlugInMaps", "~/Documents/Pro Tools/Plug-In Maps", "Pro Tools", ""},
    {"PlugInSettings", "~/Documents/Pro Tools/Plug-In Settings", "Pro Tools", ""},
    {"ProToolsPresets", "~/Documents/Pro Tools/Pro Tools Presets", "Pro Tools", ""},
    {"SessionTemplates", "~/Documents/Pro Tools/Session Templates", "Pro Tools", ""},
    {"TrackPresets", "~/Documents/Pro Tools/Track Presets", "Pro Tools", ""},
    {"ComAvidProTools", "", "", "~/Library/Caches/com.avid.ProTools"},
    {"WavesCache", "", "", "~/Library/Caches/Waves"},
    {"CoreAudio", "", "", "~/Library/Preferences/com.avid.CoreAudioManager.plist"},
    {"ProToolsCache", "", "", "~/Library/Preferences/Avid/Pro Tools/Cache"},
    {"UpdaterProperties", "", "", "~/Library/Preferences/Avid/Pro Tools/updater.properties"},
    {"WaveCache", "", "", "/Users/Shared/Pro Tools/WaveCache.wfm"},
    {"AAXPluginCacheNew", "", "", "/Users/Shared/Pro Tools/AAXPlugInCache"},
    {"ByHostMIDI", "", "", "~/Library/Preferences/ByHost"},
};

TEST(CatalogueTest, EveryItemLivesUnderTheTestsHomeAndRoot) {
    ThrowAwayEnvironment environment;
    auto expand = [&](const char *path) {
        const std::string text = path;
        // rfind at position 0 is a prefix test. "~/Library/Preferences/ByHost" becomes
        // Home()/"Library/Preferences/ByHost". Any other path loses only its leading "/", so it is
        // joined below SystemRoot(); appending an absolute path to a std::filesystem::path would
        // instead discard the base.
        if (text.rfind("~/", 0) == 0)
            return Text(environment.Home() / text.substr(2));
        return Text(environment.SystemRoot() / text.substr(1));
    };
    // Rows and items are paired by index, so a count mismatch would pair the wrong rows; ASSERT
    // stops the test before any out-of-range read.
    ASSERT_EQ(std::size(kPlaces), ItemCatalogue().size());
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        const Place &place = kPlaces[i];
        const CatalogueItem &item = ItemCatalogue()[i];
        // Confirms the pairing by name before any path is compared.
        ASSERT_STREQ(item.name, place.item);
        // An empty live string marks a trash-only item, so its live and backup places are not
        // checked.
        if (*place.live) {
            EXPECT_EQ(Corvane::LiveLocation(item).NativePath(), expand(place.live)) << place.item;
            // Backup places are checked against a made-up backup folder Top()/"b". The item's
            // place must be that folder plus the row's subfolder, e.g.
            // Top()/"b"/"Library/Preferences" for AudioMIDISetup.
            EXPECT_EQ(Corvane::BackupPlace(FolderItem(environment.Top() / "b"), item).NativePath(),
                      Text(environment.Top() / "b" / place.backupPlace))
                << place.item;
        }
        // The one-argument call must give the row's first trash location; rows with an empty trash
        // column are backup-only and skipped.
        if (*place.trash) {
            EXPECT_EQ(Corvane::TrashLocation(item), expand(place.trash)) << place.item;
        }
    }
    // The I/O settings item has further trash locations, asked for by index: 1 and 2 name two more
    // .pio files in the same folder as its index-less location.
    const CatalogueItem &pio = Corvane::CatalogueItemNamed("LastUsedPIO");
    EXPECT_EQ(Corvane::TrashLocation(pio, 1),
              expand("~/Library/Preferences/Avid/Pro Tools/Pro Tools_Carbon.pio"));
    EXPECT_EQ(Corvane::TrashLocation(pio, 2),
              expand("~/Library/Preferences/Avid/Pro Tools/Pro Tools_Carbon Expanded.pio"));
}

// Trash locations are the base getter's text directly followed by the relative path.
TEST(CatalogueTest, TrashLocationsStartWithTheBaseGettersText) {
    // The expected values are built by plain string concatenation with no separator. This gives a
    // proper path only because each base getter's text ends in "/", as LocationsTest checks.
    ThrowAwayEnvironment environment;
    EXPECT_EQ(Corvane::TrashLocation(Corvane::CatalogueItemNamed("ProToolsCache")),
              Corvane::GetUserPreferencesFolder() + "Avid/Pro Tools/Cache");
    EXPECT_EQ(Corvane::TrashLocation(Corvane::CatalogueItemNamed("AAXPluginCacheNew")),
              Corvane::GetSharedDocumentsFolder() + "Pro Tools/AAXPlugInCache");
}

// One name-test case: the item, whether its trash or live test is used, the candidate file name,
// and whether that name must pass.
struct NameCase {
    const char *item;
    bool trash; // the trash's name test, else the backup's
    const char *name;
    bool passes;
};

// The cases show that matching ignores letter case (".PIO", all-capital names) and that prefix and
// suffix are each checked on their own. LastUsedPIO's live test passes any name ending in .pio,
// even ".pio" alone, but fails when text follows the suffix. ByHostMIDI's trash test passes
// "com.apple.MIDI.plist" with nothing between prefix and suffix, yet fails "com.apple.MIDIplist".
TEST(CatalogueTest, NameTestsIgnoreCaseAndTestPrefixAndSuffixSeparately) {
    const NameCase cases[] = {
        {"LastUsedPIO", false, "Last Used.pio", true},
        {"LastUsedPIO", false, "Other.PIO", true},
        {"LastUsedPIO", false, ".pio", true},
        {"LastUsedPIO", false, "Last Used.pio.bak", false},
        {"Workspace", true, "Workspace.wksp", true},
        {"Workspace", true, "workspace.old", true},
        {"Workspace", true, "Workspace", false},
        {"Workspace", true, "My Workspace.wksp", false},
        {"ByHostMIDI", true, "com.apple.MIDI.0123.plist", true},
        {"ByHostMIDI", true, "COM.APPLE.MIDI.X.PLIST", true},
        {"ByHostMIDI", true, "com.apple.MIDI.plist", true},
        {"ByHostMIDI", true, "com.apple.MIDIplist", false},
        {"ByHostMIDI", true, "com.apple.MIDI.0123.plist.bak", false},
        {"ByHostMIDI", true, "com.apple.audio.plist", false},
    };
    for (const NameCase &c : cases) {
        const CatalogueItem &item = Corvane::CatalogueItemNamed(c.item);
        // Per the flag, the test takes either the trash test or the live test; both are members of
        // the same catalogue item.
        const Corvane::NameTest &test = c.trash ? item.trashTest : item.liveTest;
        EXPECT_EQ(test.Passes(c.name), c.passes) << c.item << " " << c.name;
    }
}

// Expected texts for one item; nullptr means the item must have no text of that kind.
struct Texts {
    const char *item;
    const char *restoreFailure, *restoreSuccess, *trashFailure, *trashSuccess;
};

// The rows show that items may share texts: ComAvidProTools and ProToolsCache report with the same
// two strings. They also show that one item's restore and trash texts need not name it the same
// way, as for AAXPluginCacheOld.
TEST(CatalogueTest, EachItemCarriesItsOwnTexts) {
    const Texts rows[] = {
        {"AudioMIDISetup", "Failed to restore Audio MIDI", "Restored Audio MIDI",
         "Failed to trash Audio MIDI Cache", "Trashed Audio MIDI Cache"},
        {"AAXPluginCacheOld", "Failed to restore AAX plugin cache", "Restored AAX Plugin List",
         "Failed to trash old type AAX Plugin Cache", "Trashed AAX Plugin Cache"},
        {"Workspace", "Failed to restore Workspace", "Restored Workspace", "Failed to trash Workspace",
         "Trashed Workspace"},
        {"Grooves", "Failed to restore Pro Tools Documents Folder", "Restored Pro Tools Documents Folder",
         nullptr, nullptr},
        {"ComAvidProTools", nullptr, nullptr, "Failed to trash Pro Tools Cache", "Trashed Pro Tools Cache"},
        {"ProToolsCache", nullptr, nullptr, "Failed to trash Pro Tools Cache", "Trashed Pro Tools Cache"},
        {"CoreAudio", nullptr, nullptr, "Failed to Trash Core Audio Settings", "Trashed Core Audio Settings"},
        {"AAXPluginCacheNew", nullptr, nullptr, "Failed to trash new type AAX Plugin Cache",
         "Trashed AAX Plugin Cache"},
    };
    // A MessageText is compared with nullptr and then called. A missing text must be caught by the
    // nullptr branch before text() runs, and ADD_FAILURE records the gap without crashing the run.
    auto check = [](Corvane::MessageText text, const char *expected, const char *what) {
        if (expected == nullptr) {
            EXPECT_EQ(text, nullptr) << what;
        } else if (text == nullptr) {
            ADD_FAILURE() << what << " has no text";
        } else {
            EXPECT_EQ(text().toStdString(), expected) << what;
        }
    };
    for (const Texts &row : rows) {
        const CatalogueItem &item = Corvane::CatalogueItemNamed(row.item);
        check(item.restoreFailureText, row.restoreFailure, row.item);
        check(item.restoreSuccessText, row.restoreSuccess, row.item);
        check(item.trashFailureText, row.trashFailure, row.item);
        check(item.trashSuccessText, row.trashSuccess, row.item);
    }
    // Every backed-up item can be restored and every trashable one reports in both ways.
    for (const CatalogueItem &item : ItemCatalogue()) {
        // Having both restore texts must coincide with IsBackedUp(), and having both trash texts
        // with IsTrashable(); half a pair fails the check either way.
        EXPECT_EQ(item.IsBackedUp(), item.restoreFailureText != nullptr && item.restoreSuccessText != nullptr)
            << item.name;
        EXPECT_EQ(item.IsTrashable(), item.trashFailureText != nullptr && item.trashSuccessText != nullptr)
            << item.name;
    }
}

} // namespace
