/*
 * Produces the files of fake plug-in bundles: a Mach-O header standing in for the executable, an
 * XML or binary property list, and a date on the bundle folder. Write is the entry point. It makes
 * Contents, asks InfoPlist (which picks XmlPlist or BinaryPlist::OfStrings) and MachOHeader for
 * bytes, stores them through WriteBytes, and dates the root last. BinaryPlist collects objects in
 * index order and only lays out the offset table and trailer in Bytes. WriteSamplePlugins drives
 * Write from a seeded generator over the folders PluginFolders lists.
 */
#include "PluginBundleBuilder.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace PluginBundleBuilder {

namespace {

// Writes one 32-bit word as four bytes, for example 0x01020304 as 01 02 03 04 in big-endian order
// and as 04 03 02 01 otherwise.
void PutWord(std::string &bytes, std::uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes.push_back(char((value >> shift) & 0xff));
    }
}

// Drops only the last extension, so "Reverb.vst3" gives "Reverb" and "a.b.c" gives "a.b". A name
// with no dot, or whose only dot leads (".hidden"), is kept whole.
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
        // An empty list gives CPU type 0 and so a 32-bit header.
        const std::int32_t cpu = cpuTypes.empty() ? 0 : cpuTypes.front();
        // Bit 0x01000000 is set in kCpuX86_64 and kCpuArm64 but not in kCpuI386, so only the
        // former get the 64-bit magic and the extra reserved word.
        const bool is64 = (cpu & 0x01000000) != 0;
        PutWord(bytes, is64 ? 0xfeedfacf : 0xfeedface, bigEndian);
        PutWord(bytes, std::uint32_t(cpu), bigEndian);
        // Word 1 of this run is the file type. The header is 7 words (28 bytes) for 32-bit and 8
        // words (32 bytes) for 64-bit.
        for (int i = 0; i < (is64 ? 6 : 5); ++i) // subtype, file type, commands, size, flags[, reserved]
            PutWord(bytes, i == 1 ? 8 /* bundle */ : 0, bigEndian);
        return bytes;
    }
    // Universal files are big-endian; reversed gives a little-endian one.
    const bool bigEndian = !reversedByteOrder;
    const bool fat64 = form == MachOForm::Fat64;
    PutWord(bytes, fat64 ? 0xcafebabf : 0xcafebabe, bigEndian);
    // The slice count comes from the list, so an empty list gives a universal header with no slice
    // records.
    PutWord(bytes, std::uint32_t(cpuTypes.size()), bigEndian);
    // Only the header is written, so these offsets (0x4000, 0x8000 and so on for successive
    // slices) and the 0x1000 sizes point past the end of the file.
    std::uint32_t offset = 0x4000;
    for (const std::int32_t cpu : cpuTypes) {
        PutWord(bytes, std::uint32_t(cpu), bigEndian);
        PutWord(bytes, 0, bigEndian); // subtype
        // A 64-bit record is 8 words: cpu, subtype, offset and size as high-then-low word pairs,
        // alignment and reserved. A 32-bit record is 5 words, so two Fat slices give 8 + 2 * 20 =
        // 48 bytes.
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

// Keys go in this fixed order. Identifier and version keys are left out when unset, and a set
// version fills both version keys.
std::string InfoPlist(const Bundle &bundle, const std::string &executable) {
    std::vector<std::pair<std::string, std::string>> strings = {{"CFBundleDevelopmentRegion", "English"},
                                                                {"CFBundleExecutable", executable}};
    if (bundle.identifier)
        strings.emplace_back("CFBundleIdentifier", *bundle.identifier);
    strings.emplace_back("CFBundleName", executable);
    strings.emplace_back("CFBundlePackageType", "BNDL");
    if (bundle.version) {
        strings.emplace_back("CFBundleShortVersionString", *bundle.version);
        strings.emplace_back("CFBundleVersion", *bundle.version);
    }
    strings.emplace_back("CFBundleSignature", "????");
    // Any format other than Binary, Missing included, yields XML. Write only calls this when the
    // plist is not Missing.
    return bundle.plist == PlistFormat::Binary ? BinaryPlist::OfStrings(strings) : XmlPlist(strings);
}

std::string XmlPlist(const std::vector<std::pair<std::string, std::string>> &strings) {
    // Only &, < and > are escaped. Quotes pass through unchanged, which is allowed in element
    // text.
    const auto escaped = [](const std::string &text) {
        std::string out;
        for (const char c : text) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        }
        return out;
    };
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n<dict>\n";
    // Entries keep the given order, one tab-indented key and string pair per entry.
    for (const auto &[key, value] : strings)
        text += "\t<key>" + escaped(key) + "</key>\n\t<string>" + escaped(value) + "</string>\n";
    return text + "</dict>\n</plist>\n";
}

namespace {

// Writes the low `width` bytes, most significant first, and drops any higher bits; 0x1234 at width
// 2 gives 12 34.
void PutBigEndian(std::string &bytes, std::uint64_t value, unsigned width) {
    for (unsigned i = width; i-- > 0;)
        bytes.push_back(char((value >> (8 * i)) & 0xff));
}

// A marker with its count: in the low four bits, or as an integer object after it.
std::string Marker(unsigned kind, std::uint64_t count) {
    std::string bytes;
    // Counts up to 14 fit in the low nibble, so the string "abc" gets marker 0x53. A count of 300
    // gives 0x5F, then 0x11 (integer of 2 bytes), then 01 2C.
    if (count < 15) {
        bytes.push_back(char(kind << 4 | count));
        return bytes;
    }
    bytes.push_back(char(kind << 4 | 0xf));
    const unsigned power = count <= 0xff ? 0 : count <= 0xffff ? 1 : count <= 0xffffffff ? 2 : 3;
    bytes.push_back(char(0x10 | power));
    PutBigEndian(bytes, count, 1u << power);
    return bytes;
}

// The bytes needed to hold the value, from 1 to 8: 0 and 255 give 1, and 256 gives 2.
unsigned WidthOf(std::uint64_t value) {
    unsigned width = 1;
    while (width < 8 && value >> (8 * width) != 0)
        ++width;
    return width;
}

} // namespace

// An object's index is its position in objects_, which is also its order in Bytes.
std::uint64_t BinaryPlist::Add(Object object) {
    objects_.push_back(std::move(object));
    return objects_.size() - 1;
}

// The marker count is the byte length of the text.
std::uint64_t BinaryPlist::String(const std::string &ascii) {
    return Add({Marker(0x5, ascii.size()) + ascii, {}});
}

// The count is in UTF-16 code units, and each unit is stored as two big-endian bytes.
std::uint64_t BinaryPlist::Utf16String(const std::u16string &text) {
    std::string head = Marker(0x6, text.size());
    for (const char16_t unit : text)
        PutBigEndian(head, unit, 2);
    return Add({head, {}});
}

// Always the 8-byte integer form (marker 0x13), with negative values stored as two's complement
// through the cast.
std::uint64_t BinaryPlist::Integer(std::int64_t value) {
    std::string head(1, char(0x13));
    PutBigEndian(head, std::uint64_t(value), 8);
    return Add({head, {}});
}

std::uint64_t BinaryPlist::Array(const std::vector<std::uint64_t> &items) {
    return Add({Marker(0xA, items.size()), items});
}

std::uint64_t BinaryPlist::Dictionary(const std::vector<std::pair<std::uint64_t, std::uint64_t>> &entries) {
    // Every key reference comes first, then every value reference, so (k1,v1),(k2,v2) are laid out
    // as k1 k2 v1 v2.
    Object object{Marker(0xD, entries.size()), {}};
    for (const auto &entry : entries)
        object.refs.push_back(entry.first);
    for (const auto &entry : entries)
        object.refs.push_back(entry.second);
    return Add(std::move(object));
}

// Stored with no references, so its bytes are laid out exactly as given.
std::uint64_t BinaryPlist::Raw(const std::string &bytes) {
    return Add({bytes, {}});
}

std::string BinaryPlist::Bytes(std::uint64_t top) const {
    // Reference width comes from the highest index: 300 objects (highest index 299) need 2-byte
    // references, and an empty list gets 1.
    const unsigned refSize = WidthOf(objects_.empty() ? 0 : objects_.size() - 1);
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const Object &object : objects_) {
        // Each offset is taken before the object's head; its references follow the head directly.
        offsets.push_back(bytes.size());
        bytes += object.head;
        for (const std::uint64_t ref : object.refs)
            PutBigEndian(bytes, ref, refSize);
    }
    // The offset table starts after the last object. Its start is larger than any object offset,
    // so sizing from it makes every offset fit.
    const std::uint64_t table = bytes.size();
    const unsigned offsetSize = WidthOf(table);
    for (const std::uint64_t offset : offsets)
        PutBigEndian(bytes, offset, offsetSize);
    // The trailer is 32 bytes: six zero bytes, the offset and reference widths, then the object
    // count, top index and table start as 8-byte values.
    bytes.append(6, '\0');
    bytes.push_back(char(offsetSize));
    bytes.push_back(char(refSize));
    PutBigEndian(bytes, offsets.size(), 8);
    PutBigEndian(bytes, top, 8);
    PutBigEndian(bytes, table, 8);
    return bytes;
}

// Equal texts share one object through `stored`. In InfoPlist the executable name (used for the
// executable and name keys) and the version (used twice) are each stored once.
std::string BinaryPlist::OfStrings(const std::vector<std::pair<std::string, std::string>> &strings) {
    BinaryPlist list;
    std::map<std::string, std::uint64_t> stored;
    const auto string = [&](const std::string &text) {
        const auto [at, added] = stored.try_emplace(text, 0);
        if (added)
            at->second = list.String(text);
        return at->second;
    };
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
    for (const auto &[key, value] : strings) {
        // The key's reference is taken in its own statement because the order in which
        // emplace_back's arguments are evaluated is unspecified. This puts a new key's object
        // before its value's.
        const std::uint64_t keyRef = string(key);
        entries.emplace_back(keyRef, string(value));
    }
    // The dictionary is added last, so it holds the highest index and is the top object.
    return list.Bytes(list.Dictionary(entries));
}

// Creates the parent folders and overwrites any existing file. A failed open also leaves the
// stream failed, so the single check after the write covers both.
void WriteBytes(const fs::path &path, const std::string &bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("could not write " + path.string());
}

void SetModified(const fs::path &path, std::time_t when) {
    // Access and modification times are both set to `when`, in whole seconds.
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("could not date " + path.string());
}

// The bundle folder is folder/name, and the executable is named after the name without its
// extension.
fs::path Write(const fs::path &folder, const Bundle &bundle) {
    const fs::path root = folder / bundle.name;
    const fs::path contents = root / "Contents";
    fs::create_directories(contents);
    const std::string executable = ExecutableName(bundle.name);
    // Missing leaves Contents with no Info.plist.
    if (bundle.plist != PlistFormat::Missing)
        WriteBytes(contents / "Info.plist", InfoPlist(bundle, executable));
    // An empty CPU list writes no MacOS folder at all.
    if (!bundle.cpuTypes.empty())
        WriteBytes(contents / "MacOS" / executable,
                   MachOHeader(bundle.cpuTypes, bundle.form, bundle.reversedByteOrder));
    // Dated after everything below it exists, because creating Contents inside the root would
    // change the root's modification time.
    if (bundle.modified)
        SetModified(root, *bundle.modified);
    return root;
}

} // namespace PluginBundleBuilder

namespace PluginBundleBuilder {

// The order matters: WriteSamplePlugins assigns bundles to these seven folders in turn by index.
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
    // The seed is fixed, and each bundle calls next() in the same order. Adding, removing or
    // reordering a call changes every bundle after it.
    std::uint32_t state = 2024;
    auto next = [&state] {
        // A linear congruential step that wraps modulo 2^32. The result drops the low 8 bits,
        // which repeat with short periods in such a generator.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < count; ++i) {
        // Folders are used in turn, so 10 bundles go to folders 0 to 6, then 0 to 2. A count of
        // zero or less writes nothing.
        const PluginFolder &target = folders[std::size_t(i) % folders.size()];
        const Maker &maker = makers[next() % std::size(makers)];
        const std::string word = words[next() % std::size(words)];
        // The index in the name keeps bundles apart even when the same word is drawn twice for one
        // folder.
        const std::string product = word + std::to_string(i);
        Bundle bundle;
        bundle.name = product + target.extension;
        bundle.identifier = std::string(maker.identifier) + "." + product;
        bundle.version = std::to_string(1 + next() % 12) + "." + std::to_string(next() % 10) + "." +
                         std::to_string(next() % 30);
        bundle.cpuTypes = architectures[next() % architectures.size()];
        bundle.plist = next() % 4 == 0 ? PlistFormat::Binary : PlistFormat::Xml;
        // Because of short-circuiting, next() is only drawn for single-CPU bundles, so multi-CPU
        // bundles use one fewer number and are always Fat.
        bundle.form = bundle.cpuTypes.size() == 1 && next() % 2 == 0 ? MachOForm::Thin : MachOForm::Fat;
        // A fixed base plus up to ten 365-day years, in seconds.
        bundle.modified = std::time_t(1420070400) + std::time_t(next() % (10u * 365 * 86400));
        // A maker with no subfolder puts its bundle directly in the plug-in folder.
        Write(maker.folder ? target.path / maker.folder : target.path, bundle);
    }
}

} // namespace PluginBundleBuilder
