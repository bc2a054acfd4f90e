#include "Trash.h"

#include "Catalogue.h"
#include "Locations.h"
#include "Messages.h"
#include "app/App.h"
#include "platform/FolderItem.h"
#include "platform/IOException.h"
#include "platform/Trash.h"

#include <array>
#include <filesystem>

namespace {

using namespace Corvane;

// The item's place comes from the catalogue, so that backup, restore and trash agree on it.
bool TrashSingle(const char *itemName) {
    return TrashPrefItem(TrashLocation(CatalogueItemNamed(itemName)));
}

// Moves every item of the item's folder whose name passes its test, in listing order. A folder
// that is missing, or something else than a folder, holds nothing to move; one that cannot be
// looked at or listed is an error.
bool TrashMatches(const char *itemName) {
    const CatalogueItem &item = CatalogueItemNamed(itemName);
    const FolderItem folder = FollowLinks(FolderItem(TrashLocation(item)));
    std::error_code error;
    const auto status = std::filesystem::status(folder.Path(), error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        throw MakeIOException(QStringLiteral("Could not look at"), folder.Path(), error.value());
    if (!std::filesystem::is_directory(status))
        return false;
    bool moved = false;
    for (const FolderItem &child : folder.Children()) {
        if (!item.trashTest.Passes(child.Name()))
            continue;
        // A child gone since the listing is skipped like one that never was.
        if (Trash::MoveToTrash(child))
            moved = true;
    }
    return moved;
}

struct Step {
    bool TrashOptionsStruct::*option;
    const char *logLine;
    bool (*routine)();
    MessageText failureText;
};

// The order of the run: the routines' numbers, not the order of the options.
const std::array<Step, 16> kSteps = {{
    {&TrashOptionsStruct::ComAvidProTools, "Trashing Pro Tools Cache 1", Trash01ComAvidProToolsCache,
     kFailedTrashProToolsCache},
    {&TrashOptionsStruct::WavesCache, "Trashing Waves Cache", Trash02WavesCache, kFailedTrashWavesCache},
    {&TrashOptionsStruct::AudioMIDISetup, "Trashing Audio MIDI", Trash03AudioMIDISetup,
     kFailedTrashAudioMIDISetup},
    {&TrashOptionsStruct::CoreAudio, "Trashing Core Audio", Trash04CoreAudio, kFailedTrashCoreAudio},
    {&TrashOptionsStruct::ProToolsCache, "Trashing Pro Tools Cache 5", Trash05ProToolsCache,
     kFailedTrashProToolsCache},
    {&TrashOptionsStruct::ProToolsPrefs, "Trashing Pro Tools Prefs", Trash06ProToolsPrefs,
     kFailedTrashProToolsPrefs},
    {&TrashOptionsStruct::LastUsedPIO, "Trashing Last Used IO", Trash07LastUsedandCarbonPIO,
     kFailedTrashLastUsedPIO},
    {&TrashOptionsStruct::UpdaterProperties, "Trashing Updater", Trash08UpdaterProperties,
     kFailedTrashUpdaterProperties},
    {&TrashOptionsStruct::DSIPrefs, "Trashing DSI Prefs", Trash09DSIPrefs, kFailedTrashDSIPrefs},
    {&TrashOptionsStruct::ProToolsPlist, "Trashing PList", Trash10ProToolsPlist, kFailedTrashProToolsPlist},
    {&TrashOptionsStruct::WaveCache, "Trashing Wave Cache", Trash11WaveCache, kFailedTrashWaveCache},
    {&TrashOptionsStruct::MiscSettings, "Trashing Misc Settings", Trash12MiscSettings,
     kFailedTrashMiscSettings},
    {&TrashOptionsStruct::AAXPluginCacheOld, "Trashing Old Type AAX Cache", Trash13AAXPluginCacheOld,
     kFailedTrashAAXPluginCacheOld},
    {&TrashOptionsStruct::AAXPluginCacheNew, "Trashing New Type AAX Cache", Trash14AAXPluginCacheNew,
     kFailedTrashAAXPluginCacheNew},
    {&TrashOptionsStruct::ByHostMIDI, "Trashing ByHost MIDI", Trash15ByHostMIDI, kFailedTrashByHostMIDI},
    {&TrashOptionsStruct::Workspace, "Trashing Workspace", Trash16Workspace, kFailedTrashWorkspace},
}};

} // namespace

bool Corvane::TrashPrefItem(const QString &nativePath) {
    const FolderItem item(ExpandHomePath(nativePath));
    std::filesystem::path path = item.Path().lexically_normal();
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    // The platform refuses a path that is still relative.
    if (!path.is_absolute() || !path.has_filename())
        return Trash::MoveToTrash(item);
    // The folder that holds the item is reached as FollowLinks allows, so that a link planted in
    // the shared folder by another user cannot send the move elsewhere; the item itself is moved
    // as it stands, a link as the link.
    const FolderItem folder = FollowLinks(FolderItem(path.parent_path()));
    return Trash::MoveToTrash(FolderItem(folder.Path() / path.filename()));
}

bool Corvane::Trash01ComAvidProToolsCache() {
    return TrashSingle("ComAvidProTools");
}
bool Corvane::Trash02WavesCache() {
    return TrashSingle("WavesCache");
}
bool Corvane::Trash03AudioMIDISetup() {
    return TrashSingle("AudioMIDISetup");
}
bool Corvane::Trash04CoreAudio() {
    return TrashSingle("CoreAudio");
}
bool Corvane::Trash05ProToolsCache() {
    return TrashSingle("ProToolsCache");
}
bool Corvane::Trash06ProToolsPrefs() {
    return TrashSingle("ProToolsPrefs");
}

bool Corvane::Trash07LastUsedandCarbonPIO() {
    const CatalogueItem &item = CatalogueItemNamed("LastUsedPIO");
    for (std::size_t index = 0; index < item.trashPaths.size(); ++index) {
        if (TrashPrefItem(TrashLocation(item, index)))
            return true;
    }
    return false;
}

bool Corvane::Trash08UpdaterProperties() {
    return TrashSingle("UpdaterProperties");
}
bool Corvane::Trash09DSIPrefs() {
    return TrashSingle("DSIPrefs");
}
bool Corvane::Trash10ProToolsPlist() {
    return TrashSingle("ProToolsPlist");
}
bool Corvane::Trash11WaveCache() {
    return TrashSingle("WaveCache");
}
bool Corvane::Trash12MiscSettings() {
    return TrashSingle("MiscSettings");
}
bool Corvane::Trash13AAXPluginCacheOld() {
    return TrashSingle("AAXPluginCacheOld");
}
bool Corvane::Trash14AAXPluginCacheNew() {
    return TrashSingle("AAXPluginCacheNew");
}
bool Corvane::Trash15ByHostMIDI() {
    return TrashMatches("ByHostMIDI");
}
bool Corvane::Trash16Workspace() {
    return TrashMatches("Workspace");
}

QStringList Corvane::TrashPrefs(TrashOptionsStruct options) {
    QStringList entries;
    for (const Step &step : kSteps) {
        if (!(options.*step.option))
            continue;
        try {
            App::Log(QString::fromLatin1(step.logLine));
            step.routine();
        } catch (const IOException &failure) {
            App::Log(QStringLiteral("Failed"));
            entries << FailureEntry(step.failureText(), failure);
        } catch (const NilObjectException &unknownFolder) {
            // The system cannot name the step's base folder (no home folder): the step fails, and
            // the items elsewhere (the shared folder) are still moved.
            App::Log(QStringLiteral("Failed"));
            entries << FailureEntry(step.failureText(),
                                    IOException(QString::fromUtf8(unknownFolder.what()), -1));
        }
    }
    return entries;
}
