#include "PluginBundleBuilder.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <plist/plist.h>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace PluginBundleBuilder {

namespace {

void PutWord(std::string &bytes, std::uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes.push_back(char((value >> shift) & 0xff));
    }
}

std::string ExecutableName(const std::string &bundleName) {
    const auto dot = bundleName.rfind('.');
    return dot == std::string::npos || dot == 0 ? bundleName : bundleName.substr(0, dot);
}

} // namespace

std::string MachOHeader(const std::vector<std::int32_t> &cpuTypes, MachOForm form, bool reversedByteOrder) {
    std::string bytes;
    if (form == MachOForm::Thin) {
        // Intel and ARM executables are little-endian; reversed gives a big-endian (PowerPC-style) file.
        const bool bigEndian = reversedByteOrder;
        const std::int32_t cpu = cpuTypes.empty() ? 0 : cpuTypes.front();
        const bool is64 = (cpu & 0x01000000) != 0;
        PutWord(bytes, is64 ? 0xfeedfacf : 0xfeedface, bigEndian);
        PutWord(bytes, std::uint32_t(cpu), bigEndian);
        for (int i = 0; i < (is64 ? 6 : 5); ++i) // subtype, file type, commands, size, flags[, reserved]
            PutWord(bytes, i == 1 ? 8 /* bundle */ : 0, bigEndian);
        return bytes;
    }
    // Universal files are big-endian; reversed gives a little-endian one.
    const bool bigEndian = !reversedByteOrder;
    const bool fat64 = form == MachOForm::Fat64;
    PutWord(bytes, fat64 ? 0xcafebabf : 0xcafebabe, bigEndian);
    PutWord(bytes, std::uint32_t(cpuTypes.size()), bigEndian);
    std::uint32_t offset = 0x4000;
    for (const std::int32_t cpu : cpuTypes) {
        PutWord(bytes, std::uint32_t(cpu), bigEndian);
        PutWord(bytes, 0, bigEndian); // subtype
        if (fat64) {
            PutWord(bytes, 0, bigEndian);
            PutWord(bytes, offset, bigEndian);
            PutWord(bytes, 0, bigEndian);
            PutWord(bytes, 0x1000, bigEndian);
            PutWord(bytes, 14, bigEndian); // alignment
            PutWord(bytes, 0, bigEndian);  // reserved
        } else {
            PutWord(bytes, offset, bigEndian);
            PutWord(bytes, 0x1000, bigEndian);
            PutWord(bytes, 14, bigEndian);
        }
        offset += 0x4000;
    }
    return bytes;
}

std::string InfoPlist(const Bundle &bundle, const std::string &executable) {
    std::unique_ptr<void, decltype(&plist_free)> dict(plist_new_dict(), &plist_free);
    plist_dict_set_item(dict.get(), "CFBundleDevelopmentRegion", plist_new_string("English"));
    plist_dict_set_item(dict.get(), "CFBundleExecutable", plist_new_string(executable.c_str()));
    if (bundle.identifier)
        plist_dict_set_item(dict.get(), "CFBundleIdentifier", plist_new_string(bundle.identifier->c_str()));
    plist_dict_set_item(dict.get(), "CFBundleName", plist_new_string(executable.c_str()));
    plist_dict_set_item(dict.get(), "CFBundlePackageType", plist_new_string("BNDL"));
    if (bundle.version) {
        plist_dict_set_item(dict.get(), "CFBundleShortVersionString",
                            plist_new_string(bundle.version->c_str()));
        plist_dict_set_item(dict.get(), "CFBundleVersion", plist_new_string(bundle.version->c_str()));
    }
    plist_dict_set_item(dict.get(), "CFBundleSignature", plist_new_string("????"));
    char *bytes = nullptr;
    uint32_t length = 0;
    if (bundle.plist == PlistFormat::Binary)
        plist_to_bin(dict.get(), &bytes, &length);
    else
        plist_to_xml(dict.get(), &bytes, &length);
    std::string text(bytes ? bytes : "", length);
    std::free(bytes);
    return text;
}

void WriteBytes(const fs::path &path, const std::string &bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("could not write " + path.string());
}

void SetModified(const fs::path &path, std::time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("could not date " + path.string());
}

fs::path Write(const fs::path &folder, const Bundle &bundle) {
    const fs::path root = folder / bundle.name;
    const fs::path contents = root / "Contents";
    fs::create_directories(contents);
    const std::string executable = ExecutableName(bundle.name);
    if (bundle.plist != PlistFormat::Missing)
        WriteBytes(contents / "Info.plist", InfoPlist(bundle, executable));
    if (!bundle.cpuTypes.empty())
        WriteBytes(contents / "MacOS" / executable,
                   MachOHeader(bundle.cpuTypes, bundle.form, bundle.reversedByteOrder));
    if (bundle.modified)
        SetModified(root, *bundle.modified);
    return root;
}

} // namespace PluginBundleBuilder

namespace PluginBundleBuilder {

std::vector<PluginFolder> PluginFolders(const fs::path &systemRoot, const fs::path &home) {
    const fs::path library = systemRoot / "Library";
    const fs::path userLibrary = home / "Library";
    return {
        {library / "Application Support" / "Avid" / "Audio" / "Plug-Ins", ".aaxplugin"},
        {library / "Audio" / "Plug-Ins" / "Components", ".component"},
        {userLibrary / "Audio" / "Plug-Ins" / "Components", ".component"},
        {library / "Audio" / "Plug-Ins" / "VST", ".vst"},
        {userLibrary / "Audio" / "Plug-Ins" / "VST", ".vst"},
        {library / "Audio" / "Plug-Ins" / "VST3", ".vst3"},
        {userLibrary / "Audio" / "Plug-Ins" / "VST3", ".vst3"},
    };
}

void WriteSamplePlugins(const fs::path &systemRoot, const fs::path &home, int count) {
    struct Maker {
        const char *folder;     // the maker's subfolder, or none
        const char *identifier; // the reversed-domain prefix of its bundles
    };
    static const Maker makers[] = {
        {nullptr, "com.wavesaudio"},
        {"Acon Digital", "com.acondigital"},
        {nullptr, "com.ddmf"},
        {"Lexicon", "com.lexicon"},
        {nullptr, "com.eastwest"},
        {"Source Elements", "com.sourceelements"},
        {"The Cargo Cult", "com.thecargocult"},
        {nullptr, "com.zplane"},
        {"Northwind Audio", "com.NorthwindAudio"},
        {nullptr, "de.tonwerk"},
        {"Quietroom", "com.quietroom"},
        {nullptr, "org.freesound-tools"},
    };
    static const char *words[] = {"Reverb",  "Delay",   "Comp",      "EQ",   "Limiter", "Chorus",
                                  "Flanger", "Gate",    "Saturator", "Tape", "Room",    "Plate",
                                  "Spring",  "Vocoder", "Pitch",     "Synth"};
    static const std::vector<std::vector<std::int32_t>> architectures = {
        {kCpuX86_64}, {kCpuX86_64, kCpuArm64}, {kCpuArm64}, {kCpuI386, kCpuX86_64},
        {kCpuI386},   {kCpuX86_64, kCpuArm64},
    };
    const auto folders = PluginFolders(systemRoot, home);
    std::uint32_t state = 2024;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < count; ++i) {
        const PluginFolder &target = folders[std::size_t(i) % folders.size()];
        const Maker &maker = makers[next() % std::size(makers)];
        const std::string word = words[next() % std::size(words)];
        const std::string product = word + std::to_string(i);
        Bundle bundle;
        bundle.name = product + target.extension;
        bundle.identifier = std::string(maker.identifier) + "." + product;
        bundle.version = std::to_string(1 + next() % 12) + "." + std::to_string(next() % 10) + "." +
                         std::to_string(next() % 30);
        bundle.cpuTypes = architectures[next() % architectures.size()];
        bundle.plist = next() % 4 == 0 ? PlistFormat::Binary : PlistFormat::Xml;
        bundle.form = bundle.cpuTypes.size() == 1 && next() % 2 == 0 ? MachOForm::Thin : MachOForm::Fat;
        bundle.modified = std::time_t(1420070400) + std::time_t(next() % (10u * 365 * 86400));
        Write(maker.folder ? target.path / maker.folder : target.path, bundle);
    }
}

} // namespace PluginBundleBuilder
