/*
 * Tests that a Workbook saved to a chosen path puts the whole workbook in place of that file, and
 * that a failed save leaves the file and its folder as they were. Each test builds a sheet through
 * WriteSheet, which turns a thrown WorkbookError into its text. The test then checks the result on
 * disk: the zip signature at the start, the permission bits, where symbolic links lead, and that
 * no leftover name remains in the folder. The fixture writes an earlier file at the chosen path
 * before every test, so a success must overwrite it and a failure must keep its text. Each failure
 * is checked for the system's reason and the quoted path in the error.
 */
#include "platform/Workbook.h"

#include "PrivateMounts.h"
#include "ThrowAwayEnvironment.h"

#include <QRandomGenerator>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QString Text(const fs::path &path) {
    return QString::fromStdString(path.string());
}

// Writes a small sheet of `rows` rows to `path` and closes it; the error's text when that fails.
std::optional<QString> WriteSheet(const fs::path &path, int rows = 3, const QString &longCell = {}) {
    // Close runs inside the try as well, so an error thrown while building the sheet and one
    // thrown while saving both come back as text.
    try {
        Workbook book(Text(path));
        Worksheet sheet = book.AddWorksheet();
        sheet.SetColumnWidth(0, 80);
        sheet.SetCellText(0, 0, "title");
        for (int row = 0; row < rows; ++row) {
            // Seven columns per row, starting at row 3. Each cell joins two random 64-bit numbers
            // written in base 36, so the content differs on every call.
            for (std::uint32_t column = 0; column < 7; ++column)
                sheet.SetCellText(column, std::uint32_t(row + 3),
                                  QString::number(QRandomGenerator::global()->generate64(), 36) +
                                      QString::number(QRandomGenerator::global()->generate64(), 36));
        }
        // The long cell goes to column 1, row 1, away from the title and the random rows; an empty
        // text writes nothing there.
        if (!longCell.isEmpty())
            sheet.SetCellText(1, 1, longCell);
        book.Close();
        return std::nullopt;
    } catch (const WorkbookError &error) {
        return QString::fromStdString(error.what());
    }
}

// Every test starts with an exports folder that holds one earlier file at the chosen path, written
// by SetUp.
class WorkbookTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    fs::path folder = environment.Top() / "exports";
    fs::path chosen = folder / "pluginlist.xlsx";
    void SetUp() override { WriteFile(chosen, "the user's earlier list"); }
};

TEST_F(WorkbookTest, ClosingPutsTheWholeWorkbookInPlaceOfTheChosenFile) {
    EXPECT_EQ(WriteSheet(chosen), std::nullopt);
    EXPECT_TRUE(ReadFile(chosen).startsWith("PK\x03\x04")) << "an Office Open XML package is a zip file";
    EXPECT_EQ(NamesIn(folder), QStringList{"pluginlist.xlsx"}) << "no temporary file is left";
    // A new file gets the permissions any new file of the user gets.
    struct stat status {};
    ASSERT_EQ(::stat(chosen.c_str(), &status), 0);
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // mask of 022 the expected bits are 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

// Keeps the setuid, setgid and sticky bits as well (07777), so a stray special bit also fails the
// comparison.
mode_t ModeOf(const fs::path &path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A replaced file keeps its permission bits; a new one gets those of any new file under the umask.
TEST_F(WorkbookTest, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    // Each case gives an earlier file's bits (or none), the umask during the save, and the bits
    // expected afterwards. An earlier file's bits win over the umask: 0666 under umask 077 stays
    // 0666.
    const struct {
        std::optional<mode_t> before; // nothing: no file there yet
        mode_t umask;
        mode_t after;
    } cases[] = {
        {.before = 0600, .umask = 022, .after = 0600},
        {.before = 0640, .umask = 022, .after = 0640},
        {.before = 0444, .umask = 022, .after = 0444},
        {.before = 0666, .umask = 077, .after = 0666},
        {.before = std::nullopt, .umask = 022, .after = 0644},
        {.before = std::nullopt, .umask = 077, .after = 0600},
        {.before = std::nullopt, .umask = 002, .after = 0664},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::oct << "before " << item.before.value_or(0) << ", umask " << item.umask);
        // Removing the file first means a case without an earlier file really starts with nothing
        // at the path, whatever the previous case left.
        fs::remove(chosen);
        if (item.before) {
            WriteFile(chosen, "the user's earlier list");
            fs::permissions(chosen, fs::perms(*item.before));
        }
        // The umask is restored right after the save, before any ASSERT can end the test with the
        // case's mask still set.
        const mode_t saved = ::umask(item.umask);
        const std::optional<QString> error = WriteSheet(chosen);
        ::umask(saved);
        ASSERT_EQ(error, std::nullopt) << error->toStdString();
        EXPECT_TRUE(ReadFile(chosen).startsWith("PK\x03\x04"));
        EXPECT_EQ(ModeOf(chosen), item.after);
        EXPECT_EQ(NamesIn(folder), QStringList{"pluginlist.xlsx"});
    }
}

// A link is kept and the workbook written where it leads, through a chain of links, also when
// nothing stands there yet.
TEST_F(WorkbookTest, AWorkbookSavedOverALinkIsWrittenWhereTheLinkLeads) {
    const fs::path lists = environment.Top() / "lists";
    WriteFile(lists / "kept.xlsx", "the user's earlier list");
    fs::permissions(lists / "kept.xlsx", fs::perms(0600));
    fs::remove(chosen);
    // The link's text is relative, so it resolves from the folder that holds it:
    // exports/../lists/kept.xlsx.
    fs::create_symlink("../lists/kept.xlsx", chosen);
    // chain.xlsx leads to pluginlist.xlsx, which leads on to kept.xlsx, two links deep.
    fs::create_symlink("pluginlist.xlsx", folder / "chain.xlsx");
    fs::create_symlink(lists / "new.xlsx", folder / "dangling.xlsx");

    const struct {
        fs::path saved;
        fs::path written;
    } cases[] = {
        {chosen, lists / "kept.xlsx"},
        {folder / "chain.xlsx", lists / "kept.xlsx"},
        {folder / "dangling.xlsx", lists / "new.xlsx"},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.saved.string());
        // Each target first gets the earlier text, so the zip check proves that this save rewrote
        // it.
        WriteFile(item.written, "the user's earlier list");
        ASSERT_EQ(WriteSheet(item.saved), std::nullopt);
        EXPECT_TRUE(ReadFile(item.written).startsWith("PK\x03\x04"));
        EXPECT_TRUE(fs::is_symlink(item.saved)) << "the link was replaced";
    }
    EXPECT_EQ(fs::read_symlink(chosen), "../lists/kept.xlsx");
    EXPECT_EQ(fs::read_symlink(folder / "chain.xlsx"), "pluginlist.xlsx");
    EXPECT_EQ(fs::read_symlink(folder / "dangling.xlsx"), lists / "new.xlsx");
    // kept.xlsx was saved twice through links and still has its 0600 bits.
    EXPECT_EQ(ModeOf(lists / "kept.xlsx"), 0600);
    EXPECT_EQ(NamesIn(folder), QStringList({"chain.xlsx", "dangling.xlsx", "pluginlist.xlsx"}));
    EXPECT_EQ(NamesIn(lists), QStringList({"kept.xlsx", "new.xlsx"}));

    // A loop of links leads nowhere.
    fs::create_symlink("loop-b", folder / "loop-a");
    // loop-a and loop-b lead to each other; the expected text is the system's message for too many
    // links.
    fs::create_symlink("loop-a", folder / "loop-b");
    const std::optional<QString> error = WriteSheet(folder / "loop-a");
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains("Too many levels of symbolic links")) << error->toStdString();
}

// The temporary name does not grow with the chosen one: the longest name the system accepts works.
TEST_F(WorkbookTest, TheLongestNameTheFileSystemAcceptsCanBeChosen) {
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // Checked so that subtracting 5 cannot wrap the unsigned size. With a limit of 255, the name
    // is 250 'n' characters plus ".xlsx", exactly 255.
    ASSERT_GT(longest, 5);
    const std::string name = std::string(std::size_t(longest) - 5, 'n') + ".xlsx";
    ASSERT_EQ(WriteSheet(folder / name), std::nullopt);
    EXPECT_TRUE(ReadFile(folder / name).startsWith("PK\x03\x04"));
    EXPECT_EQ(NamesIn(folder), QStringList({QString::fromStdString(name), "pluginlist.xlsx"}));
}

TEST_F(WorkbookTest, AFailedWorkbookLeavesTheChosenFileAsItWas) {
    // A 40,000-character cell makes the save fail. The error must name the chosen path and the
    // figure 32,767, which 40,000 exceeds.
    const std::optional<QString> error = WriteSheet(chosen, 3, QString(40000, QLatin1Char('x')));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(Text(chosen))) << error->toStdString();
    EXPECT_TRUE(error->contains("32,767")) << error->toStdString();
    EXPECT_EQ(ReadFile(chosen), "the user's earlier list");
    EXPECT_EQ(NamesIn(folder), QStringList{"pluginlist.xlsx"});
}

TEST_F(WorkbookTest, ADestinationThatCannotBeWrittenIsToldWithTheSystemsReason) {
    WriteFile(folder / "notes.txt", "a file, not a folder");
    fs::create_directories(folder / "a folder.xlsx");
    // The parent is a regular file, the parent does not exist, or the destination is itself a
    // directory; each needs its matching system message and the path in double quotes.
    const struct {
        fs::path destination;
        const char *reason;
    } cases[] = {
        {folder / "notes.txt" / "pluginlist.xlsx", "Not a directory"},
        {folder / "missing" / "pluginlist.xlsx", "No such file or directory"},
        {folder / "a folder.xlsx", "Is a directory"},
    };
    for (const auto &item : cases) {
        const std::optional<QString> error = WriteSheet(item.destination);
        ASSERT_TRUE(error.has_value()) << item.destination;
        EXPECT_TRUE(error->contains('"' + Text(item.destination) + '"')) << error->toStdString();
        EXPECT_TRUE(error->contains(item.reason)) << error->toStdString();
    }
    EXPECT_EQ(NamesIn(folder), QStringList({"a folder.xlsx", "notes.txt", "pluginlist.xlsx"}));
}

TEST_F(WorkbookTest, AFolderWithoutWriteRightsIsTold) {
    // Root is not held back by permission bits, so the save could not be made to fail there.
    SKIP_IF_ROOT();
    // Read and search rights only: the existing file stays readable, but nothing can be created in
    // the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const std::optional<QString> error = WriteSheet(chosen);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains("Permission denied")) << error->toStdString();
    // Write rights come back before the last check, so the folder is writable again whatever that
    // check finds.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(ReadFile(chosen), "the user's earlier list");
}

TEST_F(WorkbookTest, AFullDiskLeavesTheChosenFileAsItWas) {
    const fs::path disk = environment.Top() / "small";
    fs::create_directories(disk);
    std::string why;
    // When no small disk can be had, RunWithSmallDisk returns no report and says why in why, and
    // the test is skipped rather than failed.
    const auto report = RunWithSmallDisk(
        disk, 64 * 1024,
        [&] {
            WriteFile(disk / "pluginlist.xlsx", "the user's earlier list");
            // 3,000 rows of seven random cells give the save more than the 65,536-byte disk can
            // take.
            const std::optional<QString> error = WriteSheet(disk / "pluginlist.xlsx", 3000);
            // The error text, the file's contents and the folder's names (joined by '|') come back
            // as one string separated by '#'. With no error, the first part reads "no error",
            // which fails both checks on it.
            return (error.value_or("no error") + "#" + ReadFile(disk / "pluginlist.xlsx") + "#" +
                    NamesIn(disk).join("|"))
                .toStdString();
        },
        why);
    if (!report)
        GTEST_SKIP() << "no private small disk on this system: " << why;
    const QStringList parts = QString::fromStdString(*report).split('#');
    // A '#' inside any part would give more than three pieces; the whole string is printed to show
    // it.
    ASSERT_EQ(parts.size(), 3) << *report;
    EXPECT_TRUE(parts[0].contains(Text(disk / "pluginlist.xlsx"))) << parts[0].toStdString();
    EXPECT_TRUE(parts[0].contains("No space left on device")) << parts[0].toStdString();
    EXPECT_EQ(parts[1], "the user's earlier list");
    EXPECT_EQ(parts[2], "pluginlist.xlsx") << "no temporary file is left";
}

} // namespace
