/*
 * Holds the fixed table of 25 preference and cache items and turns an item's stored paths into
 * real locations. Two constexpr helpers fill the repeated rows: the nine documents folders and the
 * eight trash-only items. Callers reach rows through ItemCatalogue or CatalogueItemNamed.
 * LiveLocation and BackupPlace walk "/"-separated names one Child at a time through Descend.
 * TrashLocation builds a path text from the Locations base folders, the system root or the home
 * folder. A missing platform folder raises NilObjectException, and asking for a location a row
 * lacks raises std::logic_error or std::out_of_range.
 */
#include "Catalogue.h"

#include "Locations.h"
#include "platform/IOException.h"
#include "platform/StandardFolders.h"

#include <QDir>
#include <stdexcept>

namespace {

using namespace Corvane;

// Used only by the LastUsedPIO row, as the folder it scans: its .pio files are looked for directly
// inside <Preferences>/Avid/Pro Tools.
constexpr const char *kProToolsPrefsFolder = "Avid/Pro Tools";

// Backed-up item, never trashed (the nine folders of the Pro Tools documents folder).
constexpr CatalogueItem Documents(const char *name, int position, const char *folderName) {
    // Every documents row shares backupPlace "Pro Tools" and one restore routine, which finds the
    // rows by that routine name. For example, "Pro Tools/Grooves" is read from <backup>/Pro
    // Tools/Grooves and copied into <Documents>/Pro Tools. Trash number 0 makes IsTrashable false,
    // and the empty trash paths make TrashLocation throw.
    return {name,
            position,
            ItemKind::Folder,
            LiveBase::UserDocuments,
            folderName,
            {},
            "Pro Tools",
            "Restore101ProToolsDocuments",
            0,
            nullptr,
            ItemKind::None,
            TrashBase::None,
            {},
            {},
            kFailedRestoreProToolsDocuments,
            kRestoreProToolsDocuments,
            nullptr,
            nullptr};
}

// Trash-only item.
constexpr CatalogueItem TrashOnly(const char *name, int number, const char *routine, ItemKind kind,
                                  TrashBase base, const char *path, NameTest test, MessageText failure,
                                  MessageText success) {
    // Position 0 makes IsBackedUp false, and liveBase None makes LiveLocation throw. Only the
    // first trash path slot is filled, so TrashLocation accepts index 0 alone for these rows.
    return {
        name,    0,    ItemKind::None, LiveBase::None,           nullptr, {},      nullptr, nullptr, number,
        routine, kind, base,           {path, nullptr, nullptr}, test,    nullptr, nullptr, failure, success};
}

// One row per item, fields in the order of CatalogueItem: backed-up items by position, then the
// trash-only items by trash number.
const std::array<CatalogueItem, kCatalogueSize> kCatalogue = {{
    {"AudioMIDISetup",
     1,
     ItemKind::Single,
     LiveBase::UserPreferences,
     "com.apple.audio.AudioMIDISetup.plist",
     {},
     "Library/Preferences",
     "Restore03MIDISetup",
     3,
     "Trash03AudioMIDISetup",
     ItemKind::Single,
     TrashBase::UserPreferences,
     {"com.apple.audio.AudioMIDISetup.plist", nullptr, nullptr},
     {},
     kFailedRestoreAudioMIDISetup,
     kRestoreAudioMIDI,
     kFailedTrashAudioMIDISetup,
     kTrashAudioMIDISetup},
    {"ProToolsPlist",
     2,
     ItemKind::Single,
     LiveBase::UserPreferences,
     "com.avid.ProTools.plist",
     {},
     "Library/Preferences",
     "Restore10ProToolsPlist",
     10,
     "Trash10ProToolsPlist",
     ItemKind::Single,
     TrashBase::UserPreferences,
     {"com.avid.ProTools.plist", nullptr, nullptr},
     {},
     kFailedRestoreProToolsPlist,
     kRestoreProToolsPlist,
     kFailedTrashProToolsPlist,
     kTrashProToolsPlist},
    {"DSIPrefs",
     3,
     ItemKind::Single,
     LiveBase::UserPreferences,
     "Avid/Pro Tools/DSIPrefs",
     {},
     "Library/Preferences/Avid/Pro Tools",
     "Restore09DSIPrefs",
     9,
     "Trash09DSIPrefs",
     ItemKind::Single,
     TrashBase::UserPreferences,
     {"Avid/Pro Tools/DSIPrefs", nullptr, nullptr},
     {},
     kFailedRestoreDSIPrefs,
     kRestoreDSIPrefs,
     kFailedTrashDSIPrefs,
     kTrashDSIPrefs},
    {"AAXPluginCacheOld",
     4,
     ItemKind::Single,
     LiveBase::UserPreferences,
     "Avid/Pro Tools/InstalledAAXPlugIns",
     {},
     "Library/Preferences/Avid/Pro Tools",
     "Restore13InstalledAAXPluginsOld",
     13,
     "Trash13AAXPluginCacheOld",
     ItemKind::Single,
     TrashBase::UserPreferences,
     {"Avid/Pro Tools/InstalledAAXPlugIns", nullptr, nullptr},
     {},
     kFailedRestoreAAXPlugins,
     kRestoreAAXPlugins,
     kFailedTrashAAXPluginCacheOld,
     kTrashAAXPluginCache},
    {"ProToolsPrefs",
     5,
     ItemKind::Single,
     LiveBase::UserPreferences,
     "Avid/Pro Tools/Pro Tools Prefs",
     {},
     "Library/Preferences/Avid/Pro Tools",
     "Restore06ProToolsPrefs",
     6,
     "Trash06ProToolsPrefs",
     ItemKind::Single,
     TrashBase::UserPreferences,
     {"Avid/Pro Tools/Pro Tools Prefs", nullptr, nullptr},
     {},
     kFailedRestoreProToolsPrefs,
     kRestoreProToolsPrefs,
     kFailedTrashProToolsPrefs,
     kTrashProToolsPrefs},
    {"LastUsedPIO",
     6,
     ItemKind::Matches,
     LiveBase::UserPreferences,
     kProToolsPrefsFolder,
     {"", ".pio"},
     "Library/Preferences/Avid/Pro Tools",
     "Restore07LastUsedandCarbonPIO",
     7,
     "Trash07LastUsedandCarbonPIO",
     ItemKind::NameList,
     TrashBase::UserPreferences,
     {"Avid/Pro Tools/Last Used.pio", "Avid/Pro Tools/Pro Tools_Carbon.pio",
      "Avid/Pro Tools/Pro Tools_Carbon Expanded.pio"},
     {},
     kFailedRestoreLastUsedPIO,
     kRestoreLastUsedPIO,
     kFailedTrashLastUsedPIO,
     kTrashLastUsedPIO},
    {"Workspace",
     7,
     ItemKind::Single,
     LiveBase::SharedDocuments,
     "Pro Tools/Workspace.wksp",
     {},
     "Shared",
     "Restore15Workspace",
     16,
     "Trash16Workspace",
     ItemKind::Matches,
     TrashBase::SystemRoot,
     {"Users/Shared/Pro Tools", nullptr, nullptr},
     {"Workspace.", ""},
     kFailedRestoreWorkspace,
     kRestoreWorkspace,
     kFailedTrashWorkspace,
     kTrashWorkspace},
    {"MiscSettings",
     8,
     ItemKind::Single,
     LiveBase::SharedDocuments,
     "Pro Tools/MiscSettings",
     {},
     "Shared",
     "Restore12MiscSettings",
     12,
     "Trash12MiscSettings",
     ItemKind::Single,
     TrashBase::SystemRoot,
     {"Users/Shared/Pro Tools/MiscSettings", nullptr, nullptr},
     {},
     kFailedRestoreMiscSettings,
     kRestoreMiscSettings,
     kFailedTrashMiscSettings,
     kTrashMiscSettings},
    Documents("ClipEffectsPresets", 9, "Pro Tools/Clip Effects Presets"),
    Documents("FadePresets", 10, "Pro Tools/Fade Presets"),
    Documents("Grooves", 11, "Pro Tools/Grooves"),
    Documents("IOSettings", 12, "Pro Tools/IO Settings"),
    Documents("PlugInMaps", 13, "Pro Tools/Plug-In Maps"),
    Documents("PlugInSettings", 14, "Pro Tools/Plug-In Settings"),
    Documents("ProToolsPresets", 15, "Pro Tools/Pro Tools Presets"),
    Documents("SessionTemplates", 16, "Pro Tools/Session Templates"),
    Documents("TrackPresets", 17, "Pro Tools/Track Presets"),
    TrashOnly("ComAvidProTools", 1, "Trash01ComAvidProToolsCache", ItemKind::Single, TrashBase::Home,
              "Library/Caches/com.avid.ProTools", {}, kFailedTrashProToolsCache, kTrashProToolsCache),
    TrashOnly("WavesCache", 2, "Trash02WavesCache", ItemKind::Single, TrashBase::Home, "Library/Caches/Waves",
              {}, kFailedTrashWavesCache, kTrashWavesCache),
    TrashOnly("CoreAudio", 4, "Trash04CoreAudio", ItemKind::Single, TrashBase::UserPreferences,
              "com.avid.CoreAudioManager.plist", {}, kFailedTrashCoreAudio, kTrashCoreAudio),
    TrashOnly("ProToolsCache", 5, "Trash05ProToolsCache", ItemKind::Single, TrashBase::UserPreferences,
              "Avid/Pro Tools/Cache", {}, kFailedTrashProToolsCache, kTrashProToolsCache),
    TrashOnly("UpdaterProperties", 8, "Trash08UpdaterProperties", ItemKind::Single,
              TrashBase::UserPreferences, "Avid/Pro Tools/updater.properties", {},
              kFailedTrashUpdaterProperties, kTrashUpdaterProperties),
    TrashOnly("WaveCache", 11, "Trash11WaveCache", ItemKind::Single, TrashBase::SystemRoot,
              "Users/Shared/Pro Tools/WaveCache.wfm", {}, kFailedTrashWaveCache, kTrashWaveCache),
    TrashOnly("AAXPluginCacheNew", 14, "Trash14AAXPluginCacheNew", ItemKind::Single,
              TrashBase::SharedDocuments, "Pro Tools/AAXPlugInCache", {}, kFailedTrashAAXPluginCacheNew,
              kTrashAAXPluginCache),
    TrashOnly("ByHostMIDI", 15, "Trash15ByHostMIDI", ItemKind::Matches, TrashBase::UserPreferences, "ByHost",
              {"com.apple.MIDI.", ".plist"}, kFailedTrashByHostMIDI, kTrashByHostMIDI),
}};

// Turns an empty optional from SpecialFolder into NilObjectException. For example, what
// "Documents" gives "No Documents folder", so no caller dereferences a missing base.
FolderItem Required(const std::optional<FolderItem> &folder, const char *what) {
    if (!folder)
        throw NilObjectException(QStringLiteral("No %1 folder").arg(QLatin1String(what)));
    return *folder;
}

// Takes one Child step per name and checks or creates nothing on the way. SkipEmptyParts drops
// empty pieces, so "Avid//Pro Tools/" still gives two steps, and an empty path returns the folder
// itself.
FolderItem Descend(FolderItem folder, const char *path) {
    const QStringList names = QString::fromUtf8(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &name : names)
        folder = folder.Child(name);
    return folder;
}

} // namespace

// Both ends must pass. A test with an empty part accepts any name on that side, because startsWith
// and endsWith with "" are true. For example, {"com.apple.MIDI.", ".plist"} passes
// "com.apple.midi.x.plist" whatever the case.
bool Corvane::NameTest::Passes(const QString &name) const {
    return name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive) &&
           name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// Returns the one static table by reference, in written order: positions 1 to 17, then trash
// numbers 1, 2, 4, 5, 8, 11, 14 and 15.
const std::array<CatalogueItem, kCatalogueSize> &Corvane::ItemCatalogue() {
    return kCatalogue;
}

// Scans in table order with an exact, case-sensitive comparison. The names in the table are
// distinct, so the first hit is the only one.
const CatalogueItem &Corvane::CatalogueItemNamed(std::string_view name) {
    for (const CatalogueItem &item : kCatalogue) {
        if (name == item.name)
            return item;
    }
    throw std::out_of_range("No catalogue item " + std::string(name));
}

// Each backed-up base maps to its SpecialFolder, which is required and then descended by livePath.
// For example, DSIPrefs yields <Preferences>/Avid/Pro Tools/DSIPrefs. Trash-only rows have
// liveBase None, so they fall through to the logic_error.
FolderItem Corvane::LiveLocation(const CatalogueItem &item) {
    switch (item.liveBase) {
    case LiveBase::UserPreferences:
        return Descend(Required(SpecialFolder::Preferences(), "Preferences"), item.livePath);
    case LiveBase::SharedDocuments:
        return Descend(Required(SpecialFolder::SharedDocuments(), "shared documents"), item.livePath);
    case LiveBase::UserDocuments:
        return Descend(Required(SpecialFolder::Documents(), "Documents"), item.livePath);
    case LiveBase::None:
        break;
    }
    throw std::logic_error(std::string(item.name) + " is not backed up");
}

// There is no Required check, because the caller supplies the backup folder. The documents rows
// give <backup>/Pro Tools, and DSIPrefs gives <backup>/Library/Preferences/Avid/Pro Tools.
FolderItem Corvane::BackupPlace(const FolderItem &backupFolder, const CatalogueItem &item) {
    return Descend(backupFolder, item.backupPlace);
}

QString Corvane::TrashLocation(const CatalogueItem &item, std::size_t index) {
    // The slot is checked before any base folder is asked for. LastUsedPIO accepts index 0 to 2,
    // and every other trashed row accepts index 0 only.
    const char *path = index < item.trashPaths.size() ? item.trashPaths[index] : nullptr;
    // The nine documents rows have every slot empty, so they throw here for any index.
    if (path == nullptr)
        throw std::out_of_range(std::string(item.name) + " has no such trash location");
    const QString relative = QString::fromUtf8(path);
    switch (item.trashBase) {
    case TrashBase::UserPreferences:
        // The base text already ends with "/", so ProToolsCache gives <Preferences>/Avid/Pro
        // Tools/Cache.
        return GetUserPreferencesFolder() + relative;
    case TrashBase::SharedDocuments:
        return GetSharedDocumentsFolder() + relative;
    case TrashBase::SystemRoot:
        // Joined with std::filesystem's / operator rather than as text, so the root needs no
        // trailing slash. For example, WaveCache gives <root>/Users/Shared/Pro
        // Tools/WaveCache.wfm.
        return QString::fromStdString((SpecialFolder::SystemRoot() / path).string());
    case TrashBase::Home: {
        // Read "~/" as the user's home folder: left as it stands it would name a folder "~"
        // below whatever the current folder happens to be.
        const QString expanded = ExpandHomePath(QStringLiteral("~/") + relative);
        // ExpandHomePath returns the text unchanged when no home folder is known, so a result that
        // still starts with "~" means that lookup failed.
        if (expanded.startsWith(QLatin1Char('~')))
            throw NilObjectException(QStringLiteral("No home folder"));
        return expanded;
    }
    case TrashBase::None:
        break;
    }
    throw std::out_of_range(std::string(item.name) + " is not trashed");
}
