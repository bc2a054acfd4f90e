// Damaged, empty, hostile and huge Info.plist and executable files: the scan must neither crash,
// hang nor allocate without bound, and must still list the good bundle beside them.
#include "CraftedLists.h"
#include "PluginBundleBuilder.h"
#include "ThrowAwayEnvironment.h"
#include "plugins/Inventory.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
namespace pbb = PluginBundleBuilder;

namespace {

// A binary list whose version is array 0, where array i holds array i+1 twice. Stored once, it
// expands to 2^depth values.
std::string BinaryBomb(int depth) {
    pbb::BinaryPlist list;
    const auto key = list.String("CFBundleVersion");
    auto inner = list.Array({});
    // Each pass adds one array that names the previous array twice. The file therefore holds depth
    // + 3 objects: the key, the empty array, depth arrays and the dictionary. At depth 40 that is
    // 43 objects, while a full expansion doubles with every pass.
    for (int i = 0; i < depth; ++i)
        inner = list.Array({inner, inner});
    return list.Bytes(list.Dictionary({{key, inner}}));
}

// A binary list whose version is an array that holds itself.
std::string BinaryCycle() {
    pbb::BinaryPlist list;
    const auto key = list.String("CFBundleVersion");
    // key + 1 is the index the next object receives, since the array is added right after the key;
    // the array therefore lists itself as its only element.
    const auto array = list.Array({key + 1}); // its own index
    return list.Bytes(list.Dictionary({{key, array}}));
}

// A binary list whose version is an array of 150,000 integers.
std::string HugeArray() {
    pbb::BinaryPlist list;
    const auto key = list.String("CFBundleVersion");
    std::vector<std::uint64_t> items;
    // Each integer is its own object, so the file holds 150,003 objects: the key, 150,000
    // integers, the array and the dictionary.
    for (int i = 0; i < 150000; ++i)
        items.push_back(list.Integer(i));
    return list.Bytes(list.Dictionary({{key, list.Array(items)}}));
}

// A binary list whose version is an array of 1,500 references to one string of 1 MiB.
std::string SharedLargeString() {
    pbb::BinaryPlist list;
    const auto key = list.String("CFBundleVersion");
    // The string is stored once, and the array repeats only its index. The file stays near 1 MiB,
    // while copying the string at each reference would build 1,500 MiB.
    const auto large = list.String(std::string(1 << 20, 'x'));
    return list.Bytes(list.Dictionary({{key, list.Array(std::vector<std::uint64_t>(1500, large))}}));
}

// Deterministic noise from one linear congruential step per byte, wrapping modulo 2^32 in unsigned
// arithmetic. A given seed always yields the same bytes, so a failing case repeats exactly.
std::string Garbage(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (auto &byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        // Only the top 8 bits of the state are kept, since the low bits of such a generator repeat
        // with short periods.
        byte = char(seed >> 24);
    }
    return bytes;
}

// A well-formed Info.plist for an executable named Bad, in the given format. Several cases below
// cut or pad it, so that only the named flaw separates them from a readable file.
std::string ValidPlist(pbb::PlistFormat format) {
    pbb::Bundle bundle;
    bundle.name = "Bad.vst3";
    bundle.plist = format;
    return pbb::InfoPlist(bundle, "Bad");
}

// Well-formed XML that nests depth arrays under CFBundleVersion. At 250,000 levels the text is
// only about 3.75 MB (15 bytes per level opened and closed), so the nesting, not the size, is what
// the reader must survive.
std::string Deep(int depth) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleVersion</key>";
    for (int i = 0; i < depth; ++i)
        text += "<array>";
    for (int i = 0; i < depth; ++i)
        text += "</array>";
    return text + "</dict></plist>";
}

// One malformed-file scenario. name goes to SCOPED_TRACE so that a failure reports which case it
// was, and write creates whatever the case puts at the given path.
struct FileCase {
    const char *name;
    std::function<void(const fs::path &file)> write;
};

void Bytes(const fs::path &file, const std::string &bytes) {
    pbb::WriteBytes(file, bytes);
}
// Writes start, then extends the file to size with resize_file. The added range reads as zeros
// and, where the file system supports holes, takes no disk space, so a gigabyte-sized file costs
// almost nothing to create.
void Sparse(const fs::path &file, const std::string &start, std::uintmax_t size) {
    pbb::WriteBytes(file, start);
    fs::resize_file(file, size);
}
// A named pipe with no writer: opening and reading it would block, so a scan that treated it as an
// ordinary file would hang. On failure, ASSERT_EQ in this void helper returns only from the
// helper.
void Fifo(const fs::path &file) {
    fs::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
}

// Each writer puts its file at Contents/Info.plist of the Bad bundle. The test expects every case
// to leave that bundle out while Good still appears.
const FileCase kBadPlists[] = {
    {"empty", [](const fs::path &f) { Bytes(f, ""); }},
    {"text", [](const fs::path &f) { Bytes(f, "not a property list\n"); }},
    {"garbage", [](const fs::path &f) { Bytes(f, Garbage(4096, 1)); }},
    {"truncated xml",
     [](const fs::path &f) {
         const auto v = ValidPlist(pbb::PlistFormat::Xml);
         // Keeps half the bytes, so the document stops partway with elements still open.
         Bytes(f, v.substr(0, v.size() / 2));
     }},
    {"truncated binary",
     [](const fs::path &f) {
         const auto v = ValidPlist(pbb::PlistFormat::Binary);
         // Dropping the last 9 bytes cuts into the 32-byte trailer that a binary list keeps at its
         // end.
         Bytes(f, v.substr(0, v.size() - 9));
     }},
    {"binary header only", [](const fs::path &f) { Bytes(f, "bplist00"); }},
    {"binary garbage", [](const fs::path &f) { Bytes(f, "bplist00" + Garbage(200, 2)); }},
    {"array at the top",
     [](const fs::path &f) { Bytes(f, "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"); }},
    {"deep nesting", [](const fs::path &f) { Bytes(f, Deep(250000)); }},
    {"binary expansion bomb", [](const fs::path &f) { Bytes(f, BinaryBomb(40)); }},
    {"binary cycle", [](const fs::path &f) { Bytes(f, BinaryCycle()); }},
    {"comment of closing tags, then open arrays",
     [](const fs::path &f) { Bytes(f, CraftedLists::CommentThenOpenArrays()); }},
    {"binary array of 150,000 values", [](const fs::path &f) { Bytes(f, HugeArray()); }},
    {"binary references to one large string", [](const fs::path &f) { Bytes(f, SharedLargeString()); }},
    {"a tag with many attributes",
     [](const fs::path &f) {
         std::string v = ValidPlist(pbb::PlistFormat::Xml);
         std::string attributes;
         for (int i = 0; i < 100000; ++i)
             attributes += " a" + std::to_string(i) + "=\"\"";
         // find("<dict") + 5 points just past the five characters of "<dict". About a megabyte of
         // 100,000 attributes therefore lands on the first dict tag, and the document stays
         // well-formed.
         Bytes(f, v.insert(v.find("<dict") + 5, attributes));
     }},
    {"entities that expand", [](const fs::path &f) { Bytes(f, CraftedLists::ExpandingEntities()); }},
    {"valid but over the size limit",
     [](const fs::path &f) {
         std::string v = ValidPlist(pbb::PlistFormat::Xml);
         // Whitespace before the dict keeps the XML valid. It pushes the file past
         // kMaxPropertyListBytes by the length of the original list, so only the size rule can
         // refuse it.
         v.insert(v.find("<dict>"), std::string(kMaxPropertyListBytes, ' '));
         Bytes(f, v);
     }},
    {"sparse gigabyte", [](const fs::path &f) { Sparse(f, ValidPlist(pbb::PlistFormat::Xml), 1ull << 30); }},
    {"fifo", Fifo},
    {"folder", [](const fs::path &f) { fs::create_directories(f); }},
};

// Each writer replaces Contents/MacOS/Bad of a bundle written without CPU types. The test expects
// that bundle to be listed with architecture None.
const FileCase kBadExecutables[] = {
    {"empty", [](const fs::path &f) { Bytes(f, ""); }},
    {"three bytes", [](const fs::path &f) { Bytes(f, "\xcf\xfa\xed"); }},
    {"truncated thin header",
     [](const fs::path &f) {
         // The first 20 bytes of a one-architecture thin header: past its magic but short of a
         // whole header.
         Bytes(f, pbb::MachOHeader({pbb::kCpuX86_64}, pbb::MachOForm::Thin, false).substr(0, 20));
     }},
    {"garbage", [](const fs::path &f) { Bytes(f, Garbage(4096, 3)); }},
    {"fat claiming four billion slices",
     [](const fs::path &f) { Bytes(f, std::string("\xca\xfe\xba\xbe\xff\xff\xff\xff", 8)); }},
    {"fat claiming more slices than allowed",
     [](const fs::path &f) {
         // kMaxFatArchitectures + 1 slices, each an ordinary x86_64 entry, so only the count can
         // be refused.
         Bytes(f, pbb::MachOHeader(std::vector<std::int32_t>(kMaxFatArchitectures + 1, pbb::kCpuX86_64),
                                   pbb::MachOForm::Fat, false));
     }},
    {"fat cut inside its slice list",
     [](const fs::path &f) {
         const auto h =
             pbb::MachOHeader({pbb::kCpuX86_64, pbb::kCpuArm64, pbb::kCpuI386}, pbb::MachOForm::Fat64, true);
         // One byte short, so the last of the three slice entries is incomplete.
         Bytes(f, h.substr(0, h.size() - 1));
     }},
    {"java class file",
     [](const fs::path &f) { Bytes(f, std::string("\xca\xfe\xba\xbe\x00\x00\x00\x34", 8) + "java"); }},
    {"fifo", Fifo},
    {"folder", [](const fs::path &f) { fs::create_directories(f); }},
};

// Each test gets its own ThrowAwayEnvironment; folder is the VST3 directory under its top, which
// the tests fill and then scan.
class MalformedFilesTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    fs::path folder = environment.Top() / "VST3";

    // Writes a bundle named Good with only an arm64 executable into folder, beside whatever the
    // test put there, then enumerates .vst3 bundles into a fresh table. The Good row proves the
    // scan went on past the bad file.
    Corvane::PluginTable ScanBesideGoodBundle() {
        pbb::Bundle good;
        good.name = "Good.vst3";
        good.cpuTypes = {pbb::kCpuArm64};
        pbb::Write(folder, good);
        Corvane::PluginTable table;
        Corvane::EnumeratePlugins(FolderItem(folder), table, ".vst3", "VST3");
        return table;
    }
};

TEST_F(MalformedFilesTest, ABadInfoPlistLeavesOnlyThatBundleOut) {
    for (const auto &c : kBadPlists) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's files so that each case is scanned alone.
        fs::remove_all(folder);
        c.write(folder / "Bad.vst3" / "Contents" / "Info.plist");
        const auto table = ScanBesideGoodBundle();
        // ASSERT stops at the first failing case instead of indexing a table with the wrong number
        // of rows.
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table[0][Corvane::kPluginColumnName], "Good");
        EXPECT_EQ(table[0][Corvane::kPluginColumnArchitecture], "ARM64");
    }
}

TEST_F(MalformedFilesTest, ABadExecutableGivesNone) {
    for (const auto &c : kBadExecutables) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        pbb::Bundle bad;
        bad.name = "Bad.vst3";
        bad.cpuTypes = {};
        // Written with empty cpuTypes; the case writer then puts its own file at the executable
        // path.
        pbb::Write(folder, bad);
        c.write(folder / "Bad.vst3" / "Contents" / "MacOS" / "Bad");
        const auto table = ScanBesideGoodBundle();
        // A bad executable does not drop its bundle; it only yields None as the architecture. The
        // indexes assume the Bad row comes first and Good second.
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table[0][Corvane::kPluginColumnName], "Bad");
        EXPECT_EQ(table[0][Corvane::kPluginColumnArchitecture], "None");
        EXPECT_EQ(table[1][Corvane::kPluginColumnArchitecture], "ARM64");
    }
}

TEST_F(MalformedFilesTest, AHugeExecutableIsReadOnlyAsFarAsItsHeader) {
    pbb::Bundle bundle;
    bundle.name = "Huge.vst3";
    bundle.cpuTypes = {};
    pbb::Write(folder, bundle);
    // The file reports 4 GiB, but only the fat header is written and the rest is a hole. The scan
    // must get Intel 32/x64 from the header alone.
    Sparse(folder / "Huge.vst3" / "Contents" / "MacOS" / "Huge",
           pbb::MachOHeader({pbb::kCpuI386, pbb::kCpuX86_64}, pbb::MachOForm::Fat, false), 4ull << 30);
    Corvane::PluginTable table;
    Corvane::EnumeratePlugins(FolderItem(folder), table, ".vst3", "VST3");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0][Corvane::kPluginColumnArchitecture], "Intel 32/x64");
}

TEST(PropertyListTest, ReadsXmlAndBinaryAlike) {
    for (const auto format : {pbb::PlistFormat::Xml, pbb::PlistFormat::Binary}) {
        const std::string bytes = ValidPlist(format);
        // kBundleInfoKeys limits which keys come back.
        const auto dictionary = ReadPropertyListValues(bytes.data(), bytes.size(), kBundleInfoKeys);
        ASSERT_TRUE(dictionary.has_value());
        EXPECT_EQ(dictionary->value("CFBundleIdentifier").toString(), "com.example.reverb");
        EXPECT_EQ(dictionary->value("CFBundleVersion").toString(), "1.0.0");
    }
}

// Every prefix of a valid header is either refused or read in full; none is misread.
TEST(MachOTest, PrefixesOfAHeaderAreRefusedOrReadWhole) {
    const std::vector<std::int64_t> types = {pbb::kCpuI386, pbb::kCpuX86_64, pbb::kCpuArm64};
    for (const auto form : {pbb::MachOForm::Fat, pbb::MachOForm::Fat64}) {
        // The int64 CPU types are copied, through the iterator-range constructor, into the vector
        // the builder takes.
        const std::string header = pbb::MachOHeader({types.begin(), types.end()}, form, false);
        // size runs up to and including the full length, so every strict prefix, the empty one
        // among them, is tried before the whole header.
        for (std::size_t size = 0; size <= header.size(); ++size) {
            const auto read =
                ParseMachOCpuTypes(reinterpret_cast<const unsigned char *>(header.data()), size);
            // A prefix must be refused outright; streaming size into the message makes a failure
            // name the length that was misread.
            if (size < header.size())
                EXPECT_FALSE(read.has_value()) << size;
            else
                EXPECT_EQ(read, types);
        }
    }
}

} // namespace
