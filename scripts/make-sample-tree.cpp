// Writes a sample home and system root into a folder, so that the program can be tried on a
// machine without Pro Tools:
//   make-sample-tree /tmp/sample
//   HOME=/tmp/sample/home CORVANE_SYSTEM_ROOT=/tmp/sample/root corvane
#include "PluginBundleBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using PluginBundleBuilder::WriteBytes;

namespace {

constexpr int kSamplePlugins = 300;

// A minimal XML property list: one dict whose SampleOf key holds name, inserted as-is, so it must
// hold no < or &; the names passed here hold none.
std::string PreferenceList(const std::string &name) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>SampleOf</key>\n\t<string>" +
           name + "</string>\n</dict>\n</plist>\n";
}

// Writes preference files, caches and logs under home/Library, plus the documents folders; each
// file holds a short placeholder line.
void WriteHome(const fs::path &home) {
    const fs::path preferences = home / "Library" / "Preferences";
    const fs::path proTools = preferences / "Avid" / "Pro Tools";
    WriteBytes(preferences / "com.apple.audio.AudioMIDISetup.plist", PreferenceList("Audio MIDI Setup"));
    WriteBytes(preferences / "com.avid.ProTools.plist", PreferenceList("Pro Tools"));
    WriteBytes(preferences / "com.avid.CoreAudioManager.plist", PreferenceList("Core Audio Manager"));
    WriteBytes(preferences / "ByHost" / "com.apple.MIDI.0123456789AB.plist", PreferenceList("MIDI"));
    WriteBytes(proTools / "DSIPrefs", "DSI preferences\n");
    WriteBytes(proTools / "InstalledAAXPlugIns", "installed AAX plug-ins\n");
    WriteBytes(proTools / "Pro Tools Prefs", "Pro Tools preferences\n");
    WriteBytes(proTools / "Last Used.pio", "last used I/O\n");
    WriteBytes(proTools / "Pro Tools_Carbon.pio", "Carbon I/O\n");
    WriteBytes(proTools / "updater.properties", "channel=release\n");
    WriteBytes(proTools / "Cache" / "cache.db", "cache\n");
    WriteBytes(home / "Library" / "Caches" / "com.avid.ProTools" / "Cache.db", "cache\n");
    WriteBytes(home / "Library" / "Caches" / "Waves" / "WavesCache.dat", "cache\n");
    WriteBytes(home / "Library" / "Logs" / "Avid" / "Pro Tools.log", "started\n");

    const fs::path documents = home / "Documents" / "Pro Tools";
    // Each of the nine folders gets one Sample.txt whose line names its folder, e.g. "sample item
    // of Grooves".
    for (const char *folder :
         {"Clip Effects Presets", "Fade Presets", "Grooves", "IO Settings", "Plug-In Maps",
          "Plug-In Settings", "Pro Tools Presets", "Session Templates", "Track Presets"})
        WriteBytes(documents / folder / "Sample.txt", std::string("sample item of ") + folder + "\n");
}

// Writes the shared items under root/Users/Shared, beside the system root's Library.
void WriteSharedDocuments(const fs::path &root) {
    const fs::path shared = root / "Users" / "Shared" / "Pro Tools";
    WriteBytes(shared / "Workspace.wksp", "workspace\n");
    WriteBytes(shared / "MiscSettings", "misc settings\n");
    WriteBytes(shared / "WaveCache.wfm", "wave cache\n");
    WriteBytes(shared / "AAXPlugInCache" / "cache.db", "AAX cache\n");
    // Made directly because no file is written into this folder, so it stays empty.
    fs::create_directories(root / "Library" / "Application Support" / "Avid" / "Audio" / "Plug-Ins (Unused)");
}

} // namespace

int main(int argc, char **argv) {
    // Exactly one argument; status 2 marks a usage error and 1 a failure while writing.
    if (argc != 2) {
        std::cerr << "usage: make-sample-tree FOLDER\n"
                     "Writes FOLDER/home and FOLDER/root; start the program with\n"
                     "HOME=FOLDER/home CORVANE_SYSTEM_ROOT=FOLDER/root\n";
        return 2;
    }
    // Made absolute so the printed HOME and root paths work from any working folder.
    const fs::path top = fs::absolute(argv[1]);
    const fs::path home = top / "home";
    const fs::path root = top / "root";
    try {
        // Either folder already present stops the run, so an earlier sample is never mixed with or
        // overwritten; the check sits inside the try since fs::exists can throw.
        if (fs::exists(home) || fs::exists(root)) {
            std::cerr << "make-sample-tree: " << top << " already holds a sample; remove it first\n";
            return 1;
        }
        WriteHome(home);
        WriteSharedDocuments(root);
        // The plug-in bundles go into the same root and home as the items above.
        PluginBundleBuilder::WriteSamplePlugins(root, home, kSamplePlugins);
    } catch (const std::exception &error) {
        std::cerr << "make-sample-tree: " << error.what() << "\n";
        return 1;
    }
    std::cout << "Wrote " << kSamplePlugins << " plug-ins and the Pro Tools items into " << top.string()
              << "\n"
              << "Start the program with:\n  HOME=" << home.string()
              << " CORVANE_SYSTEM_ROOT=" << root.string() << " <build>/src/corvane\n";
    return 0;
}
