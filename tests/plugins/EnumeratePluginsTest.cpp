/*
 * Tests how EnumeratePlugins walks a folder tree and appends one row per plugin bundle of a given
 * extension to a PluginTable. The fixture writes bundles with the bundle builder into a VST3
 * folder under the environment's system root, and Scan runs one walk into a fresh table. The tests
 * check which items become rows and how each column is filled from the bundle's property list and
 * file. They also cover how symbolic links, loops and long chains of links are walked, that rows
 * keep the walk's order, and that unreadable items are skipped.
 */
#include "PluginBundleBuilder.h"
#include "ThrowAwayEnvironment.h"
#include "plugins/Inventory.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
namespace pbb = PluginBundleBuilder;
using Corvane::PluginTable;

namespace {

class EnumeratePluginsTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    fs::path vst3 = environment.SystemRoot() / "Library" / "Audio" / "Plug-Ins" / "VST3";

    // Runs one walk into a fresh table, with the VST3 extension and label unless others are given.
    PluginTable Scan(const fs::path &folder, const QString &extension = ".vst3",
                     const QString &label = "VST3") {
        PluginTable table;
        Corvane::EnumeratePlugins(FolderItem(folder), table, extension, label);
        return table;
    }

    static pbb::Bundle Named(const std::string &name) {
        pbb::Bundle bundle;
        bundle.name = name;
        return bundle;
    }
};

// Gathers one column from every row. Sorting by default makes a comparison independent of the
// walk's order; passing false keeps that order.
QStringList Column(const PluginTable &table, int column, bool sorted = true) {
    QStringList values;
    for (const auto &row : table)
        values << row[column];
    if (sorted)
        values.sort();
    return values;
}

TEST_F(EnumeratePluginsTest, ListsEachBundleOfTheFormatAndEntersEverythingElse) {
    pbb::Write(vst3, Named("Alpha.vst3"));
    pbb::Write(vst3 / "Maker" / "Suite" / "Deep", Named("Deep.vst3"));
    pbb::Write(vst3 / "Old.vst3", Named("InsidePlainFolder.vst3")); // Old.vst3 has no Contents: no package
    pbb::Bundle noPlist = Named("NoPlist.vst3");                    // a package without Info.plist: no row
    noPlist.plist = pbb::PlistFormat::Missing;
    pbb::Write(vst3, noPlist);
    pbb::Write(vst3, Named("Shouting.VST3"));
    pbb::Write(vst3, Named("Mixed.Vst3"));
    const fs::path component = pbb::Write(vst3, Named("Wrapper.component"));
    pbb::Write(component / "Contents" / "PlugIns", Named("InsideComponent.vst3"));
    const fs::path outer = pbb::Write(vst3, Named("Outer.vst3"));
    pbb::Write(outer / "Contents" / "PlugIns", Named("NestedSameFormat.vst3"));
    WriteFile(vst3 / "Loose.vst3", "a file, not a bundle");
    pbb::Write(vst3, Named("Reverb.vst")); // another format's ending
    pbb::Write(vst3, Named(".vst3"));      // the whole name is the extension

    const PluginTable table = Scan(vst3);

    // The extension matches in any letter case, and the name column drops it, so a bare ".vst3"
    // gives an empty name. Folders of other kinds, a .component bundle included, are entered. A
    // matching bundle is not entered, so NestedSameFormat gets no row. A loose file, a package
    // without Info.plist, and another format's ending give none.
    EXPECT_EQ(Column(table, Corvane::kPluginColumnName),
              (QStringList{"", "Alpha", "Deep", "InsideComponent", "InsidePlainFolder", "Mixed", "Outer",
                           "Shouting"}));
}

TEST_F(EnumeratePluginsTest, EachFormatFindsOnlyItsOwnBundles) {
    const fs::path folder = environment.SystemRoot() / "Plugins";
    // All four formats share one folder, so each scan must pick out only its own ending.
    for (const char *name : {"A.aaxplugin", "B.component", "C.vst", "D.vst3"})
        pbb::Write(folder, Named(name));
    const struct {
        const char *extension;
        const char *label;
        const char *name;
    } formats[] = {
        {".aaxplugin", "AAX", "A"}, {".component", "AU", "B"}, {".vst", "VST", "C"}, {".vst3", "VST3", "D"}};
    for (const auto &format : formats) {
        SCOPED_TRACE(format.extension);
        const PluginTable table = Scan(folder, format.extension, format.label);
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table[0][Corvane::kPluginColumnName], format.name);
        EXPECT_EQ(table[0][Corvane::kPluginColumnType], format.label);
    }
}

TEST_F(EnumeratePluginsTest, FillsEveryColumn) {
    pbb::Bundle bundle = Named("Reverb.vst3");
    bundle.identifier = "com.Example.Reverb";
    bundle.version = "2.1.0";
    bundle.cpuTypes = {pbb::kCpuX86_64, pbb::kCpuArm64};
    bundle.modified = 1584273600; // 2020-03-15 12:00 UTC
    const fs::path path = pbb::Write(vst3 / "Example", bundle);

    const PluginTable table = Scan(vst3);

    ASSERT_EQ(table.size(), 1u);
    const Corvane::PluginRow &row = table[0];
    EXPECT_EQ(row[0], "Reverb");
    EXPECT_EQ(row[1], "2.1.0");
    EXPECT_EQ(row[2], "VST3");
    EXPECT_EQ(row[3], "Universal");
    // The manufacturer is the identifier's second dot-separated field in lower case:
    // com.Example.Reverb gives example.
    EXPECT_EQ(row[4], "example");
    // The day as the user's clock sees it: 15 or 16 March, or 14 March west of UTC-12.
    const QDate localDay = QDateTime::fromSecsSinceEpoch(1584273600, Qt::LocalTime).date();
    EXPECT_EQ(row[5], QLocale::system().toString(localDay, QLocale::ShortFormat));
    EXPECT_EQ(row[6], "com.Example.Reverb");
    EXPECT_EQ(row[7], QString::fromStdString(path.string()));
    // The last column holds the modification time as whole seconds in decimal text.
    EXPECT_EQ(row[8], "1584273600");
    EXPECT_EQ(row[8].toLongLong(), 1584273600); // the date sort reads it back as whole seconds
}

TEST_F(EnumeratePluginsTest, MissingOrOddKeysGiveEmptyColumns) {
    // No identifier, no dot, or an empty field between two dots gives an empty manufacturer. The
    // identifier column keeps the text as written, and a missing version leaves its column empty.
    const struct {
        const char *name;
        std::optional<std::string> identifier;
        std::optional<std::string> version;
        const char *manufacturer;
        const char *identifierColumn;
        const char *versionColumn;
    } cases[] = {
        {"NoVersion.vst3", "com.maker.a", std::nullopt, "maker", "com.maker.a", ""},
        {"NoIdentifier.vst3", std::nullopt, "1.0", "", "", "1.0"},
        {"NoDot.vst3", "standalone", "1.0", "", "standalone", "1.0"},
        {"EmptyField.vst3", "com..x", "1.0", "", "com..x", "1.0"},
    };
    for (const auto &c : cases) {
        pbb::Bundle bundle = Named(c.name);
        bundle.identifier = c.identifier;
        bundle.version = c.version;
        // Binary property lists, so the reader's binary form is exercised as well.
        bundle.plist = pbb::PlistFormat::Binary;
        pbb::Write(vst3, bundle);
    }
    const PluginTable table = Scan(vst3);
    ASSERT_EQ(table.size(), std::size(cases));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // chopped(5) drops ".vst3" to match the name column; rows are looked up by name because no
        // walk order is assumed.
        const QString name = QString(c.name).chopped(5);
        const auto row =
            std::find_if(table.begin(), table.end(), [&](const auto &r) { return r[0] == name; });
        ASSERT_NE(row, table.end());
        EXPECT_EQ((*row)[Corvane::kPluginColumnManufacturer], c.manufacturer);
        EXPECT_EQ((*row)[Corvane::kPluginColumnIdentifier], c.identifierColumn);
        EXPECT_EQ((*row)[Corvane::kPluginColumnVersion], c.versionColumn);
    }
}

TEST_F(EnumeratePluginsTest, ValuesThatAreNotTextAreConvertedOrLeaveTheBundleOut) {
    auto plist = [](const std::string &version) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
               "<string>com.maker.x</string><key>CFBundleVersion</key>" +
               version + "</dict></plist>";
    };
    // An integer version is turned into its decimal text, while an array in its place leaves the
    // bundle out, so only Number gets a row.
    pbb::Write(vst3, Named("Number.vst3"));
    pbb::WriteBytes(vst3 / "Number.vst3" / "Contents" / "Info.plist", plist("<integer>42</integer>"));
    pbb::Write(vst3, Named("List.vst3"));
    pbb::WriteBytes(vst3 / "List.vst3" / "Contents" / "Info.plist",
                    plist("<array><string>1</string></array>"));

    const PluginTable table = Scan(vst3);

    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0][Corvane::kPluginColumnName], "Number");
    EXPECT_EQ(table[0][Corvane::kPluginColumnVersion], "42");
}

TEST_F(EnumeratePluginsTest, AppendsAfterTheRowsAlreadyInTheTable) {
    const fs::path user = environment.Home() / "Library" / "Audio" / "Plug-Ins" / "VST3";
    pbb::Write(vst3, Named("Global.vst3"));
    pbb::Write(user, Named("User.vst3"));
    // Three rows with every cell marked by its row number, to show that scans append and overwrite
    // nothing.
    PluginTable table(3);
    for (int r = 0; r < 3; ++r)
        table[r].fill(QString("kept %1").arg(r));

    Corvane::EnumeratePlugins(FolderItem(vst3), table, ".vst3", "VST3");
    Corvane::EnumeratePlugins(FolderItem(user), table, ".vst3", "VST3");

    // The 3 kept rows plus one per scan, with the new rows in call order: Global, then User.
    ASSERT_EQ(table.size(), 5u);
    for (int r = 0; r < 3; ++r)
        for (const QString &cell : table[r])
            EXPECT_EQ(cell, QString("kept %1").arg(r));
    EXPECT_EQ(table[3][0], "Global");
    EXPECT_EQ(table[4][0], "User");
}

TEST_F(EnumeratePluginsTest, AMissingOrEmptyFolderAddsNothing) {
    PluginTable table(1);
    // A default FolderItem and a path that does not exist must both leave the one existing row
    // alone.
    Corvane::EnumeratePlugins(FolderItem(), table, ".vst3", "VST3");
    Corvane::EnumeratePlugins(FolderItem(vst3 / "absent"), table, ".vst3", "VST3");
    EXPECT_EQ(table.size(), 1u);
}

TEST_F(EnumeratePluginsTest, LinkLoopsEndAndLinkedBundlesGetARowEach) {
    const fs::path bundle = pbb::Write(vst3 / "Maker", Named("Linked.vst3"));
    // Up and Self lead back into folders already on the way. MakerAlias is a second way into
    // Maker, Renamed.vst3 links to the bundle itself, and Broken.vst3 leads nowhere.
    fs::create_directory_symlink("..", vst3 / "Maker" / "Up");         // back to the scanned folder
    fs::create_directory_symlink(".", vst3 / "Maker" / "Self");        // to itself
    fs::create_directory_symlink(vst3 / "Maker", vst3 / "MakerAlias"); // a second way into Maker
    fs::create_directories(vst3 / "Shortcuts");
    fs::create_directory_symlink(bundle, vst3 / "Shortcuts" / "Renamed.vst3");
    fs::create_symlink(vst3 / "nowhere", vst3 / "Broken.vst3");

    const PluginTable table = Scan(vst3);

    // Reached directly, through the folder alias and through the bundle link; a link stands for its
    // target, so every row names the real bundle.
    ASSERT_EQ(table.size(), 3u);
    for (const auto &row : table) {
        // Each row names the target, Linked, and its real path, never Renamed or the alias.
        EXPECT_EQ(row[Corvane::kPluginColumnName], "Linked");
        EXPECT_EQ(row[Corvane::kPluginColumnPath], QString::fromStdString(bundle.string()));
    }
}

TEST_F(EnumeratePluginsTest, FoldersLinkedToOneAnotherAreWalkedTwiceAtMost) {
    // Eight folders, each with a bundle and a link to each of the other seven. Each folder is
    // entered once by its own path and once through a link, so each bundle gets two rows.
    constexpr int kFolders = 8;
    for (int i = 0; i < kFolders; ++i)
        pbb::Write(vst3 / ("F" + std::to_string(i)), Named("B" + std::to_string(i) + ".vst3"));
    // 8 × 7 = 56 links, with every folder linking to every other.
    for (int i = 0; i < kFolders; ++i)
        for (int j = 0; j < kFolders; ++j)
            if (i != j)
                fs::create_directory_symlink(vst3 / ("F" + std::to_string(j)),
                                             vst3 / ("F" + std::to_string(i)) / ("L" + std::to_string(j)));

    QElapsedTimer timer;
    timer.start();
    const PluginTable table = Scan(vst3);
    // Five seconds bounds the time the walk may spend among these links.
    EXPECT_LT(timer.elapsed(), 5000);

    // Sixteen names, each of B0 to B7 twice, already in the order the sorted column will have.
    QStringList expected;
    for (int i = 0; i < kFolders; ++i)
        expected << QString("B%1").arg(i) << QString("B%1").arg(i);
    EXPECT_EQ(Column(table, Corvane::kPluginColumnName), expected);
    for (const auto &row : table) {
        const std::string bundle = row[Corvane::kPluginColumnName].toStdString(); // "B3"
        // For "B3" this gives vst3/F3/B3.vst3, the bundle's place without any link.
        const fs::path path = vst3 / ("F" + bundle.substr(1)) / (bundle + ".vst3");
        EXPECT_EQ(row[Corvane::kPluginColumnPath], QString::fromStdString(path.string())); // the real path
    }
}

TEST_F(EnumeratePluginsTest, ALongChainOfLinkedFoldersIsWalkedToItsEndOnASmallStack) {
    // Each folder links to the next: followed through the links, the walk goes 3,000 folders deep.
    // It runs on a thread with a small stack, which a walk that recursed per folder would overrun.
    constexpr int kFolders = 3000;
    // Names run from F100000 to F102999, each six digits after the F.
    const auto name = [](int i) { return "F" + std::to_string(100000 + i); };
    for (int i = 0; i < kFolders; ++i)
        fs::create_directory(environment.Top() / name(i));
    for (int i = 0; i + 1 < kFolders; ++i)
        fs::create_directory_symlink(environment.Top() / name(i + 1), environment.Top() / name(i) / "next");
    pbb::Write(environment.Top() / name(kFolders - 1), Named("End.vst3"));
    fs::create_directories(vst3);
    // The only way in from the scanned folder is this link to the first folder; End.vst3 sits in
    // the last one, 2,999 links further on.
    fs::create_directory_symlink(environment.Top() / name(0), vst3 / "start");

    PluginTable table;
    std::unique_ptr<QThread> thread(QThread::create([&] { table = Scan(vst3); }));
    // 256 KiB is 262,144 bytes, under 88 bytes for each level of a 3,000-level walk.
    thread->setStackSize(256 * 1024);
    thread->start();
    // Waits up to 60 seconds; a walk still running then fails the test.
    ASSERT_TRUE(thread->wait(QDeadlineTimer(60000)));
    EXPECT_EQ(Column(table, Corvane::kPluginColumnName), QStringList{"End"});
}

TEST_F(EnumeratePluginsTest, RowsFollowTheWalkOrderHoweverManyBundlesThereAre) {
    // More bundles than one reading batch, in the folder and in a subfolder whose name sorts
    // among them ("B1349.vst3" < "B1349x" < "B1350.vst3"): depth first, in name order.
    QStringList expected;
    // Expected order: B1000 to B1349 at rows 0 to 349, C1000 to C1299 from B1349x at rows 350 to
    // 649, then B1350 to B1699 at rows 650 to 999.
    for (int i = 0; i < 700; ++i) {
        const std::string name = "B" + std::to_string(1000 + i);
        pbb::Write(vst3, Named(name + ".vst3"));
        expected << QString::fromStdString(name);
        if (name == "B1349")
            for (int j = 0; j < 300; ++j) {
                const std::string inner = "C" + std::to_string(1000 + j);
                pbb::Write(vst3 / "B1349x", Named(inner + ".vst3"));
                expected << QString::fromStdString(inner);
            }
    }

    EXPECT_EQ(Column(Scan(vst3), Corvane::kPluginColumnName, false), expected);
}

TEST_F(EnumeratePluginsTest, BundlesDeepInsideNestedFoldersAreFound) {
    // Deeper than the walk keeps folders open for; the bottom bundle is linked back from the top.
    fs::path folder = vst3;
    // 45 nested folders, Level0 to Level44, with bundles at levels 0, 15 and 30 and Bottom in the
    // deepest one.
    for (int level = 0; level < 45; ++level) {
        folder /= "Level" + std::to_string(level);
        if (level % 15 == 0)
            pbb::Write(folder, Named("At" + std::to_string(level) + ".vst3"));
    }
    const fs::path bottom = pbb::Write(folder, Named("Bottom.vst3"));
    fs::create_directory_symlink(vst3, folder / "BackToTop");

    QStringList names;
    for (const Corvane::PluginRow &row : Scan(vst3))
        names << row[Corvane::kPluginColumnName];
    names.sort();
    // Each name once: the link from the deepest folder back to the scanned one adds no rows.
    EXPECT_EQ(names, QStringList({"At0", "At15", "At30", "Bottom"}));
    // The walk leaves the deepest bundle in place.
    EXPECT_TRUE(fs::exists(bottom));
}

TEST_F(EnumeratePluginsTest, TheScannedFolderMayItselfBeALink) {
    pbb::Write(vst3, Named("Alpha.vst3"));
    const fs::path link = environment.Top() / "VST3 link";
    fs::create_directory_symlink(vst3, link);
    // The link itself is scanned, and the bundle behind it gets its row.
    EXPECT_EQ(Column(Scan(link), 0), QStringList{"Alpha"});
}

TEST_F(EnumeratePluginsTest, UnreadableFoldersAndFilesAreSkippedAndTheScanGoesOn) {
    // Root ignores the mode bits, so nothing here would be locked.
    SKIP_IF_ROOT();
    pbb::Write(vst3, Named("Before.vst3"));
    pbb::Write(vst3 / "Locked", Named("Hidden.vst3"));
    const fs::path lockedBundle = pbb::Write(vst3, Named("LockedBundle.vst3"));
    const fs::path lockedPlist = pbb::Write(vst3, Named("LockedPlist.vst3")) / "Contents" / "Info.plist";
    // Zed sorts after Locked, LockedBundle.vst3 and LockedPlist.vst3, so After gets a row only if
    // the walk goes on past all three.
    pbb::Write(vst3 / "Zed", Named("After.vst3"));
    ::chmod((vst3 / "Locked").c_str(), 0);
    ::chmod(lockedBundle.c_str(), 0);
    ::chmod(lockedPlist.c_str(), 0);

    PluginTable table;
    // Each unreadable folder, bundle or property list must be passed over without an exception.
    EXPECT_NO_THROW(Corvane::EnumeratePlugins(FolderItem(vst3), table, ".vst3", "VST3"));

    ::chmod((vst3 / "Locked").c_str(), 0755);
    ::chmod(lockedBundle.c_str(), 0755);
    ::chmod(lockedPlist.c_str(), 0644);
    // Permissions are given back before the check. Hidden, LockedBundle and LockedPlist have no
    // row.
    EXPECT_EQ(Column(table, 0), (QStringList{"After", "Before"}));
}

} // namespace
