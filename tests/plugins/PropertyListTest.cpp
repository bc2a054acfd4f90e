// The Info.plist reader: what it reads, what it refuses, and that crafted lists cost time and
// memory in proportion to their size only.
#include "CraftedLists.h"
#include "PluginBundleBuilder.h"
#include "platform/BundleInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QVariantList>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pbb = PluginBundleBuilder;

namespace {

// Every test reads through kBundleInfoKeys, so the map holds only those keys; an empty optional
// means the list was refused.
std::optional<QVariantMap> Read(const std::string &bytes) {
    return ReadPropertyListValues(bytes.data(), bytes.size(), kBundleInfoKeys);
}

// Wraps dictionaryBody in an XML declaration and the plist and dict elements, so a case supplies
// only its key/value pairs.
std::string Xml(const std::string &dictionaryBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + dictionaryBody +
           "</dict>\n</plist>\n";
}

// Milliseconds taken by `work`.
qint64 Milliseconds(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.elapsed();
}

// Runs `work` in a child process whose address space may grow by at most `headroom` bytes beyond
// what it has at the start, and which may use `seconds` of processor time: an allocation past that
// fails and ends the child, and so does the time. True when `work` finished and returned true.
bool RunsWithinLimits(std::size_t headroom, rlim_t seconds, const std::function<bool()> &work) {
    // Flushes stdio buffers before fork, so text still buffered is not written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        std::size_t pages = 0;
        // The first field of /proc/self/statm is the process's total virtual size in pages.
        std::ifstream("/proc/self/statm") >> pages;
        // The cap is the current size plus headroom. For example, 5,000 pages of 4,096 bytes plus
        // 64 MiB gives 20,480,000 + 67,108,864 = 87,588,864 bytes.
        const rlim_t cap = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + headroom;
        // Soft and hard limits are equal, so the child cannot raise them. Past the CPU limit the
        // kernel sends SIGXCPU, whose default action ends the process.
        const struct rlimit memory = {cap, cap}, time = {seconds, seconds};
        ::setrlimit(RLIMIT_AS, &memory);
        ::setrlimit(RLIMIT_CPU, &time);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal counts as a failure, as does exit code 1 from work returning
    // false. Signals include SIGXCPU and the abort that follows an uncaught bad_alloc.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PropertyListReaderTest, ReadsOnlyTheKeysAskedForInXmlAndBinary) {
    pbb::Bundle bundle;
    bundle.name = "Reverb.vst3";
    bundle.identifier = "com.example.reverb";
    bundle.version = "2.1.0";
    for (const auto format : {pbb::PlistFormat::Xml, pbb::PlistFormat::Binary}) {
        SCOPED_TRACE(format == pbb::PlistFormat::Xml ? "xml" : "binary");
        const auto values = Read(pbb::InfoPlist(bundle, "Reverb"));
        ASSERT_TRUE(values.has_value());
        // Exact map equality checks that nothing beyond these three keys comes back.
        EXPECT_EQ(*values, (QVariantMap{{"CFBundleVersion", "2.1.0"},
                                        {"CFBundleIdentifier", "com.example.reverb"},
                                        {"CFBundleExecutable", "Reverb"}}));
    }
}

TEST(PropertyListReaderTest, XmlValuesKeepTheirTypes) {
    // Each case puts one value element under CFBundleVersion. The expected column shows that an
    // integer past the qint64 range comes back as quint64, hexadecimal and blanks around an
    // integer are accepted, and arrays and dictionaries come back empty whatever they hold.
    const struct {
        const char *value;
        QVariant expected;
    } cases[] = {
        {"<string>1.0 &amp; <![CDATA[<b>]]></string>", QString("1.0 & <b>")},
        {"<string/>", QString("")},
        {"<integer>42</integer>", qint64(42)},
        {"<integer> -7 </integer>", qint64(-7)},
        {"<integer>18446744073709551615</integer>", quint64(18446744073709551615ull)},
        {"<integer>0x2A</integer>", qint64(42)},
        {"<real>1.5</real>", 1.5},
        {"<true/>", true},
        {"<false/>", false},
        {"<date>2020-03-15T12:00:00Z</date>", QDateTime::fromSecsSinceEpoch(1584273600, Qt::UTC)},
        {"<data>aGVs\n  bG8=</data>", QByteArray("hello")},
        {"<array><string>1</string><dict/></array>", QVariantList()},
        {"<dict><key>CFBundleVersion</key><string>nested</string></dict>", QVariantMap()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const auto values = Read(Xml(std::string("<key>CFBundleVersion</key>") + c.value));
        ASSERT_TRUE(values.has_value());
        const QVariant value = values->value("CFBundleVersion");
        // typeId is compared first because QVariant equality can convert between types, e.g.
        // qint64 42 against quint64 42, which would hide a wrong type.
        EXPECT_EQ(value.typeId(), c.expected.typeId());
        EXPECT_EQ(value, c.expected);
    }
}

TEST(PropertyListReaderTest, BinaryValuesKeepTheirTypes) {
    const auto utc = [](qint64 seconds) { return QVariant(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)); };
    // Each case is one raw object stored under CFBundleVersion. The expected column shows that the
    // eight-byte integer is read as signed, the sixteen-byte one as quint64, and float and double
    // both as a double.
    const struct {
        const char *name;
        std::string object; // the raw object stored under CFBundleVersion
        QVariant expected;
    } cases[] = {
        {"one-byte integer", std::string("\x10\xff", 2), qint64(255)},
        {"two-byte integer", std::string("\x11\x01\x00", 3), qint64(256)},
        {"four-byte integer", std::string("\x12\xff\xff\xff\xff", 5), qint64(4294967295)},
        {"eight-byte integer", std::string("\x13\xff\xff\xff\xff\xff\xff\xff\xfe", 9), qint64(-2)},
        {"sixteen-byte integer", std::string("\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x07", 17), quint64(7)},
        {"float", std::string("\x22\x3f\xc0\x00\x00", 5), 1.5},
        {"double", std::string("\x23\x3f\xf8\0\0\0\0\0\0", 9), 1.5},
        {"true", std::string("\x09", 1), true},
        {"false", std::string("\x08", 1), false},
        {"date", std::string("\x33\x41\xc2\x0d\x1e\x20\0\0\0", 9), utc(978307200 + 605699136)},
        {"data", std::string("\x42hi", 3), QByteArray("hi")},
        {"ASCII string",
         std::string("\x53"
                     "1.0",
                     4),
         QString("1.0")},
        {"UTF-16 string", std::string("\x62\x00\xe9\x00x", 5), QString::fromUtf8("\xc3\xa9x")},
        {"array", std::string("\xa0", 1), QVariantList()},
        {"dictionary", std::string("\xd0", 1), QVariantMap()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pbb::BinaryPlist list;
        const auto key = list.String("CFBundleVersion");
        // Raw adds the bytes unchanged as one object and returns its index, so the reader sees
        // exactly c.object.
        const auto value = list.Raw(c.object);
        const auto values = Read(list.Bytes(list.Dictionary({{key, value}})));
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(values->value("CFBundleVersion").typeId(), c.expected.typeId());
        EXPECT_EQ(values->value("CFBundleVersion"), c.expected);
    }
}

TEST(PropertyListReaderTest, OnlyTheTopLevelDictionaryAndItsLastValueCount) {
    // XML: a nested dictionary holds the same keys; the top level gives one key twice.
    const auto xml = Read(Xml("<key>Nested</key><dict><key>CFBundleVersion</key><string>inner</string>"
                              "<key>CFBundleIdentifier</key><string>inner</string></dict>"
                              "<key>CFBundleVersion</key><string>first</string>"
                              "<key>CFBundleVersion</key><string>last</string>"));
    // Only CFBundleVersion comes back. The nested dictionary's identifier is not taken, and of the
    // three top-level versions the last one wins.
    ASSERT_TRUE(xml.has_value());
    EXPECT_EQ(*xml, (QVariantMap{{"CFBundleVersion", "last"}}));

    pbb::BinaryPlist list;
    const auto version = list.String("CFBundleVersion");
    const auto identifier = list.Utf16String(u"CFBundleIdentifier"); // keys may be UTF-16 too
    const auto inner = list.String("inner");
    // The nested dictionary reuses the same key objects as the top level, so the reader must tell
    // them apart by where they sit, not by which object they are.
    const auto nested = list.Dictionary({{version, inner}, {identifier, inner}});
    const auto binary = Read(list.Bytes(list.Dictionary({{list.String("Nested"), nested},
                                                         {version, list.String("first")},
                                                         {identifier, list.String("id")},
                                                         {version, list.String("last")}})));
    ASSERT_TRUE(binary.has_value());
    // Top-level duplicates keep the last value, and the UTF-16 identifier key matches like an
    // ASCII one.
    EXPECT_EQ(*binary, (QVariantMap{{"CFBundleVersion", "last"}, {"CFBundleIdentifier", "id"}}));
}

TEST(PropertyListReaderTest, ReadsEveryWellFormedXmlLayout) {
    const std::string body = "<key>CFBundleVersion</key><string>1.2</string>";
    const std::string utf8 = Xml(body);
    // Turns the ASCII document into UTF-16: each code unit becomes two bytes in the chosen order,
    // preceded by the matching byte-order mark unless withMark is false. For example, '<' becomes
    // 3C 00 little end first and 00 3C big end first.
    const auto utf16 = [&](bool littleEndian, bool withMark = true) {
        std::string bytes = !withMark ? "" : littleEndian ? "\xff\xfe" : "\xfe\xff";
        for (const QChar c : QString::fromStdString(utf8)) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xff);
            bytes += littleEndian ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    };
    // Every case holds CFBundleVersion 1.2 and must read the same. The comment case hides another
    // version and a dict tag inside comments and instructions, which the reader must skip. The
    // last case declares UTF-16 over UTF-8 bytes and is still read.
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"with the usual document type",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict>" +
             body + "</dict></plist>"},
        {"a dictionary without a plist element", "<dict>" + body + "</dict>"},
        {"comments and instructions around and inside",
         "<!-- <key>CFBundleVersion</key><string>in a comment</string> --><?note x?><plist><!-- a --><dict>"
         "<!-- <dict> --><key>CFBundleVersion</key><!-- b=\"1\" c=\"2\" --><string>1.2</string><?p <key>?>"
         "</dict></plist><!-- end -->"},
        {"a byte-order mark", "\xef\xbb\xbf" + utf8},
        {"UTF-16, little end first", utf16(true)},
        {"UTF-16, big end first", utf16(false)},
        // Without a byte-order mark the zero byte beside the opening "<" gives the order away.
        {"UTF-16 without a mark, little end first", utf16(true, false)},
        {"UTF-16 without a mark, big end first", utf16(false, false)},
        {"a declaration naming another encoding than the bytes have",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><dict>" + body + "</dict></plist>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto values = Read(c.bytes);
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(values->value("CFBundleVersion"), "1.2");
    }
}

TEST(PropertyListReaderTest, RefusesXmlThatIsNotAWellFormedDictionary) {
    const std::string version = "<key>CFBundleVersion</key><string>1.2</string>";
    // Each case must yield no map at all. Several hold a readable CFBundleVersion, so returning a
    // partial result would also fail the test.
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"an array at the top", "<plist><array><string>1</string></array></plist>"},
        {"a string at the top", "<plist><string>1</string></plist>"},
        {"two values in plist", "<plist><dict/><dict/></plist>"},
        {"unclosed dictionary", "<plist><dict>" + version},
        {"mismatched end tag", "<plist><dict>" + version + "</array></plist>"},
        {"garbage after the end", Xml(version) + "<more/>"},
        {"a key without a value", Xml(version + "<key>CFBundleIdentifier</key>")},
        {"a value without a key", Xml("<string>stray</string>" + version)},
        {"an unknown value element", Xml(version + "<key>Other</key><thing/>")},
        {"an element inside a key", Xml("<key>CFBundle<b/>Version</key><string>1</string>")},
        {"an integer that is no number", Xml("<key>CFBundleVersion</key><integer>12a</integer>")},
        {"a date that is no date", Xml("<key>CFBundleVersion</key><date>yesterday</date>")},
        {"an element inside a string", Xml("<key>CFBundleVersion</key><string>1<b/></string>")},
        {"an unclosed comment", "<plist><dict>" + version + "</dict></plist><!-- "},
        {"an unclosed quote", "<plist version=\"1.0><dict>" + version + "</dict></plist>"},
        {"an undeclared entity", Xml("<key>CFBundleVersion</key><string>&version;</string>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Read(c.bytes).has_value());
    }
}

// Bytes of a small valid binary list {CFBundleVersion: "1.0"}, laid out so that a test can damage
// one field: objects at 8 (dictionary), 11 (key), 29 (value), offset table at 33, one-byte offsets
// and references.
std::string SmallBinary() {
    pbb::BinaryPlist list;
    // Added first, so the dictionary lands at offset 8, right after the 8-byte header; its three
    // raw bytes put the key at 11.
    const auto dictionary = list.Raw(std::string("\xd1\x01\x02", 3));
    // The key and then the value take the next two indexes and offsets 11 and 29. The raw
    // dictionary's references and the damage offsets below rely on this order.
    list.String("CFBundleVersion");
    list.String("1.0");
    // Passing the dictionary's index makes it the top object.
    return list.Bytes(dictionary);
}

TEST(PropertyListReaderTest, RefusesDamagedBinaryLists) {
    const std::string valid = SmallBinary();
    // Checks that the undamaged bytes read, so each refusal below comes from its one change.
    ASSERT_EQ(Read(valid), (QVariantMap{{"CFBundleVersion", "1.0"}}));
    // The trailer is the last 32 bytes. The cases write the offset width at +6, the reference
    // width at +7, and the eight-byte object count, top object and table offset at +8, +16 and
    // +24.
    const std::size_t trailer = valid.size() - 32;
    // Overwrites bytes.size() bytes of a copy at position at, leaving valid intact for the next
    // case.
    const auto damaged = [&](std::size_t at, const std::string &bytes) {
        std::string copy = valid;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    // Eight bytes, most significant first: number(3) gives seven zero bytes, then 03.
    const auto number = [](std::uint64_t value) {
        std::string bytes(8, '\0');
        for (int i = 0; i < 8; ++i)
            bytes[7 - i] = char(value >> (8 * i));
        return bytes;
    };
    // The list holds three objects, indexes 0 to 2, with one-byte offsets at 33, 34 and 35. So 3
    // and 7 as indexes and 4 as a count are out of range, an offset of 02 points into the header,
    // and 21 (33) points at the table itself.
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"another format version", damaged(6, "01")},
        {"header only", "bplist00"},
        {"trailer cut", valid.substr(0, valid.size() - 1)},
        {"offsets zero bytes wide", damaged(trailer + 6, std::string(1, '\0'))},
        {"references nine bytes wide", damaged(trailer + 7, "\x09")},
        {"no objects", damaged(trailer + 8, number(0))},
        {"more objects than the table holds", damaged(trailer + 8, number(4))},
        {"a count beyond any file", damaged(trailer + 8, number(~0ull))},
        {"top object out of range", damaged(trailer + 16, number(3))},
        {"table inside the header", damaged(trailer + 24, number(4))},
        {"table beyond the file", damaged(trailer + 24, number(1ull << 40))},
        {"an offset into the header", damaged(33, "\x02")},
        {"an offset into the table", damaged(34, "\x21")},
        {"a key reference out of range", damaged(9, "\x07")},
        {"a value reference out of range", damaged(10, "\x03")},
        {"a key that is no string", damaged(11, "\x10")},
        {"the top object is no dictionary", damaged(8, "\xa1")},
        {"more entries than fit before the table", damaged(8, "\xde")},
        {"an extended count that is no integer", damaged(8, "\xdf\x51")},
        {"a string that runs into the table", damaged(29, "\x5f\x10\x40")},
        {"an unknown marker under a key", damaged(29, "\x73")},
        {"an integer of 32 bytes", damaged(29, "\x15")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Read(c.bytes).has_value());
    }
}

// Crafted lists made to crash, stall or exhaust memory, and their neighbours.
TEST(HostilePropertyListTest, ACommentOfClosingTagsBeforeThousandsOfOpenArraysIsRefusedQuickly) {
    const std::string bytes = CraftedLists::CommentThenOpenArrays();
    // Over 4,000,000 bytes but under kMaxPropertyListBytes, so the refusal cannot come from the
    // size limit.
    ASSERT_GT(bytes.size(), 4000000u);
    ASSERT_LT(bytes.size(), kMaxPropertyListBytes);
    std::optional<QVariantMap> values;
    // The read must finish within 5 s of wall-clock time, and the list must still be refused.
    EXPECT_LT(Milliseconds([&] { values = Read(bytes); }), 5000);
    EXPECT_FALSE(values.has_value());
}

TEST(HostilePropertyListTest, DeepValuesUnderOtherKeysAreSkippedWithoutBeingBuilt) {
    // 250,000 arrays nested under Other, ahead of the wanted key; the reader must pass over them
    // and still find CFBundleVersion after them.
    const std::string bytes =
        Xml("<key>Other</key>" + CraftedLists::Repeated("<array>", 250000) +
            CraftedLists::Repeated("</array>", 250000) + "<key>CFBundleVersion</key><string>1.2</string>");
    std::optional<QVariantMap> values;
    EXPECT_LT(Milliseconds([&] { values = Read(bytes); }), 5000);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->value("CFBundleVersion"), "1.2");
}

TEST(HostilePropertyListTest, AHugeArrayIsNeverWalked) {
    // 150,000 values: one dictionary, a key, 150,000 small integers and the array of them.
    pbb::BinaryPlist list;
    const auto version = list.String("CFBundleVersion");
    const auto other = list.String("Other");
    std::vector<std::uint64_t> items;
    for (int i = 0; i < 150000; ++i)
        items.push_back(list.Integer(i));
    const auto array = list.Array(items);
    const std::string bytes = list.Bytes(list.Dictionary({{other, array}, {version, list.String("3.0")}}));
    // Confirms the list really is large: 150,000 integer objects plus their offsets and references
    // pass 1.3 MB.
    ASSERT_GT(bytes.size(), 1300000u);
    std::optional<QVariantMap> values;
    // Under 1 s, because the array sits under a key that is not asked for; Other is absent from
    // the result.
    EXPECT_LT(Milliseconds([&] { values = Read(bytes); }), 1000);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(*values, (QVariantMap{{"CFBundleVersion", "3.0"}}));
}

TEST(HostilePropertyListTest, ManyReferencesToOneLargeStringCostNoMemory) {
    // One string of 1 MiB, an array of 1,500 references to it, and the identifier given a million
    // times, each time that same string. Whole, the list would expand to a terabyte; converting
    // the identifier at each mention would take minutes.
    pbb::BinaryPlist list;
    const auto large = list.String(std::string(1 << 20, 'x'));
    const auto identifier = list.String("CFBundleIdentifier");
    // A Refs entry first, then 1,000,000 duplicate CFBundleIdentifier entries, all naming the
    // large string. Since the last duplicate counts, the identifier read is that string.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries = {
        {list.String("Refs"), list.Array(std::vector<std::uint64_t>(1500, large))}};
    for (int i = 0; i < 1000000; ++i)
        entries.emplace_back(identifier, large);
    const std::string bytes = list.Bytes(list.Dictionary(entries));
    // Under the size limit, so the reader cannot refuse on size and must read the list.
    ASSERT_LT(bytes.size(), kMaxPropertyListBytes);
    // 64 MiB of headroom and 5 s of CPU in a forked child. Expanding the 1,500 references would
    // need about 1,500 MiB, and a failed allocation or the time limit ends only the child.
    EXPECT_TRUE(RunsWithinLimits(64u << 20, 5, [&] {
        const auto values = Read(bytes);
        // 1 << 20 is 1,048,576 characters: the identifier must come back whole.
        return values && values->value("CFBundleIdentifier").toString().size() == (1 << 20);
    }));
}

TEST(HostilePropertyListTest, ATagWithVeryManyAttributesIsRefusedQuickly) {
    std::string attributes;
    for (int i = 0; i < 200000; ++i)
        attributes += " a" + std::to_string(i) + "=\"\"";
    // 200,000 attributes on an empty dict under a key not asked for. Unlike the deep arrays above,
    // this list is refused as a whole, even though CFBundleVersion follows.
    const std::string bytes =
        Xml("<key>Other</key><dict" + attributes + "/><key>CFBundleVersion</key><string>1</string>");
    std::optional<QVariantMap> values;
    EXPECT_LT(Milliseconds([&] { values = Read(bytes); }), 2000);
    EXPECT_FALSE(values.has_value());
}

TEST(HostilePropertyListTest, ADocumentTypeWithDeclarationsOfItsOwnIsRefusedQuickly) {
    std::string attributeList;
    // Roughly 3.5 MB of attribute declarations for one element.
    for (int i = 0; i < 200000; ++i)
        attributeList += " a" + std::to_string(i) + " CDATA \"x\"";
    // Each document carries an internal subset of its own, and each must be refused within 2 s.
    // The last one puts "]>" inside an entity value after a SYSTEM identifier, so the subset does
    // not end where those characters first appear.
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"entities that expand", CraftedLists::ExpandingEntities()},
        {"a long attribute list",
         "<!DOCTYPE plist [<!ATTLIST dict" + attributeList + ">]><plist><dict/></plist>"},
        {"declarations after an external identifier",
         "<!DOCTYPE plist SYSTEM \"x.dtd\" [<!ENTITY e \"]>\">]><plist><dict/></plist>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QVariantMap> values;
        EXPECT_LT(Milliseconds([&] { values = Read(c.bytes); }), 2000);
        EXPECT_FALSE(values.has_value());
    }
}

} // namespace
