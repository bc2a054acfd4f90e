#pragma once

#include <QString>
#include <QStringList>

// Moves Pro Tools preference items and caches to the user's Trash, one at a time or by a set of
// options. Nothing is ever deleted: every item can be put back from the desktop's Trash.
//
// Each routine returns True when it moved its item (for the scans: at least one item), False
// when nothing stood at its place (for the scans: no folder there, or something else than a
// folder). A move the system refuses, a place that cannot be looked at and a scan folder that
// cannot be listed raise IOException naming the path, with the system's error number (-1 when
// none is known); it is never reported as a missing item. A base folder the system cannot name
// raises NilObjectException. The routines neither log nor catch; TrashPrefs logs and turns each
// failure into an entry.
namespace Corvane {

// One Boolean per trash routine, in this order; each guards the routine named beside it.
struct TrashOptionsStruct {
    bool ProToolsPrefs = false;     // Trash06ProToolsPrefs
    bool ProToolsPlist = false;     // Trash10ProToolsPlist
    bool MiscSettings = false;      // Trash12MiscSettings
    bool Workspace = false;         // Trash16Workspace
    bool DSIPrefs = false;          // Trash09DSIPrefs
    bool UpdaterProperties = false; // Trash08UpdaterProperties
    bool ProToolsCache = false;     // Trash05ProToolsCache
    bool AAXPluginCacheOld = false; // Trash13AAXPluginCacheOld
    bool AAXPluginCacheNew = false; // Trash14AAXPluginCacheNew
    bool WaveCache = false;         // Trash11WaveCache
    bool ComAvidProTools = false;   // Trash01ComAvidProToolsCache
    bool WavesCache = false;        // Trash02WavesCache
    bool LastUsedPIO = false;       // Trash07LastUsedandCarbonPIO
    bool AudioMIDISetup = false;    // Trash03AudioMIDISetup
    bool ByHostMIDI = false;        // Trash15ByHostMIDI
    bool CoreAudio = false;         // Trash04CoreAudio
};

// Moves the file or folder at `nativePath` to the Trash; a symbolic link is moved as the link,
// whether its target exists or not. The links on the way to it are followed as FollowLinks
// allows: in the shared folder, another user's link is refused (IOException, EACCES).
// A leading "~/" stands for the home folder; any other path must be absolute (IOException, -1).
bool TrashPrefItem(const QString &nativePath);

bool Trash01ComAvidProToolsCache(); // ~/Library/Caches/com.avid.ProTools
bool Trash02WavesCache();           // ~/Library/Caches/Waves
bool Trash03AudioMIDISetup();       // <Preferences>/com.apple.audio.AudioMIDISetup.plist
bool Trash04CoreAudio();            // <Preferences>/com.avid.CoreAudioManager.plist
bool Trash05ProToolsCache();        // <Preferences>/Avid/Pro Tools/Cache
bool Trash06ProToolsPrefs();        // <Preferences>/Avid/Pro Tools/Pro Tools Prefs
// The first of "Last Used.pio", "Pro Tools_Carbon.pio" and "Pro Tools_Carbon Expanded.pio" in
// <Preferences>/Avid/Pro Tools that is there: one file per call.
bool Trash07LastUsedandCarbonPIO();
bool Trash08UpdaterProperties(); // <Preferences>/Avid/Pro Tools/updater.properties
bool Trash09DSIPrefs();          // <Preferences>/Avid/Pro Tools/DSIPrefs
bool Trash10ProToolsPlist();     // <Preferences>/com.avid.ProTools.plist
bool Trash11WaveCache();         // <root>/Users/Shared/Pro Tools/WaveCache.wfm
bool Trash12MiscSettings();      // <root>/Users/Shared/Pro Tools/MiscSettings
bool Trash13AAXPluginCacheOld(); // <Preferences>/Avid/Pro Tools/InstalledAAXPlugIns
bool Trash14AAXPluginCacheNew(); // <shared documents>/Pro Tools/AAXPlugInCache
// Every item of <Preferences>/ByHost named "com.apple.MIDI.*.plist" (any case). The first refusal
// ends the walk; what was moved before it stays in the Trash.
bool Trash15ByHostMIDI();
// Every item of <root>/Users/Shared/Pro Tools whose name begins with "Workspace." (any case),
// walked like Trash15ByHostMIDI.
bool Trash16Workspace();

// Runs the chosen routines in their number order, each after its log line ("Trashing ..."). A
// routine's IOException is logged "Failed" and becomes an entry: its failure text, a line end,
// the message, kErrorLabel and the number; the next routine still runs. A base folder the system
// cannot name (NilObjectException) is such a failure too, with the number -1. Any other exception
// ends the run. Returns the entries, empty when nothing failed.
QStringList TrashPrefs(TrashOptionsStruct options);

} // namespace Corvane
