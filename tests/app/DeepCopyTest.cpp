/*
 * Tests Utilities::DeepCopy, which merges an item from a backup folder into a live folder. A table
 * of cases each arranges files under fresh backup and live folders in a throw-away environment,
 * runs the copy, compares the IOException's error number with the expected one (0 when nothing is
 * thrown) and then checks what is on disk. Two more tests make a write fail part-way, once on a
 * small private disk and once under a file-size limit. They check that the error is the system's
 * own and that no truncated file is left under a real name.
 */
#include "PrivateMounts.h"
#include "ThrowAwayEnvironment.h"
#include "app/Utilities.h"

#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// One fixture: `source` is merged into `destination`; `check` looks at what is on disk afterwards.
struct DeepCopyCase {
    // Also names the generated test and is what PrintTo shows.
    const char *name;
    // Cases that depend on removed permissions; they are skipped as root, since root ignores those
    // permissions.
    bool needsPermissions;
    std::function<void(const fs::path &backup, const fs::path &live)> arrange;
    const char *source;      // relative to the backup folder
    const char *destination; // relative to the live folder; nullptr means no destination
    int expectedErrno;       // 0: no failure reaches the caller
    std::function<void(const fs::path &backup, const fs::path &live)> check;
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const DeepCopyCase &c, std::ostream *out) {
    *out << c.name;
}

// The names in a folder as the system stores them, byte for byte.
std::set<std::string> RawNamesIn(const fs::path &folder) {
    std::set<std::string> names;
    // native() gives the stored bytes without conversion, so names that are not valid UTF-8 stay
    // distinct.
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().native());
    return names;
}

// Only the write bits go, so the folder can still be listed and read, but nothing can be created,
// renamed or removed in it.
void ReadOnly(const fs::path &path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

const DeepCopyCase kCases[] = {
    {"file_replaces_live_file", false,
     [](auto &b, auto &l) {
         WriteFile(b / "Prefs", "backed up");
         WriteFile(l / "Prefs", "live");
     },
     "Prefs", ".", 0,
     [](auto &, auto &l) {
         EXPECT_EQ(ReadFile(l / "Prefs"), "backed up");
         EXPECT_EQ(NamesIn(l), QStringList{"Prefs"}) << "no temporary file is left behind";
     }},
    {"file_to_a_path_that_is_not_a_folder", false, [](auto &b, auto &) { WriteFile(b / "a.pio", "io"); },
     "a.pio", "Last Used.pio", 0, [](auto &, auto &l) { EXPECT_EQ(ReadFile(l / "Last Used.pio"), "io"); }},
    {"folder_merges_level_by_level", false,
     [](auto &b, auto &l) {
         // Checks the merge at every depth: shared names take the backup's content, names only on
         // the live side stay, and names only in the backup are added.
         WriteFile(b / "Maps" / "same.txt", "new");
         WriteFile(b / "Maps" / "Sub" / "deep.txt", "deep new");
         WriteFile(b / "Maps" / "Fresh" / "f.txt", "fresh");
         WriteFile(l / "Maps" / "same.txt", "old");
         WriteFile(l / "Maps" / "extra.txt", "mine");
         WriteFile(l / "Maps" / "Sub" / "deep.txt", "deep old");
         WriteFile(l / "Maps" / "Sub" / "keep.txt", "keep");
     },
     "Maps", ".", 0,
     [](auto &, auto &l) {
         EXPECT_EQ(ReadFile(l / "Maps" / "same.txt"), "new");
         EXPECT_EQ(ReadFile(l / "Maps" / "extra.txt"), "mine");
         EXPECT_EQ(ReadFile(l / "Maps" / "Sub" / "deep.txt"), "deep new");
         EXPECT_EQ(ReadFile(l / "Maps" / "Sub" / "keep.txt"), "keep");
         EXPECT_EQ(ReadFile(l / "Maps" / "Fresh" / "f.txt"), "fresh");
     }},
    {"missing_folder_is_copied_whole", false,
     [](auto &b, auto &) { WriteFile(b / "T" / "x" / "y.txt", "y"); }, "T", ".", 0,
     [](auto &, auto &l) { EXPECT_EQ(ReadFile(l / "T" / "x" / "y.txt"), "y"); }},
    {"missing_source_is_a_quiet_no_op", false, [](auto &, auto &l) { WriteFile(l / "keep", "k"); }, "absent",
     ".", 0, [](auto &, auto &l) { EXPECT_EQ(NamesIn(l), QStringList{"keep"}); }},
    {"no_destination_does_nothing", false, [](auto &b, auto &) { WriteFile(b / "f", "f"); }, "f", nullptr, 0,
     [](auto &, auto &l) { EXPECT_TRUE(NamesIn(l).isEmpty()); }},
    {"file_blocking_a_folder_is_reported_and_kept", false,
     [](auto &b, auto &l) {
         // The live side has a file where the backup has a folder; the copy must fail with ENOTDIR
         // and leave that file as it is.
         WriteFile(b / "Maps" / "m.txt", "m");
         WriteFile(l / "Maps", "a file where the folder should be");
     },
     "Maps", ".", ENOTDIR,
     [](auto &, auto &l) { EXPECT_EQ(ReadFile(l / "Maps"), "a file where the folder should be"); }},
    {"links_are_copied_as_links_and_never_followed", false,
     [](auto &b, auto &l) {
         WriteFile(b / "Set" / "real.txt", "r");
         // The loop link points back at its own folder, so a copy that followed links would
         // recurse without end.
         fs::create_directory_symlink(b / "Set", b / "Set" / "loop");
         // An absolute link pointing outside both folders; it must arrive as a link, not as a copy
         // of its target.
         fs::create_symlink("/etc/hostname", b / "Set" / "outside");
         fs::create_directories(l / "Set");
     },
     "Set", ".", 0,
     [](auto &b, auto &l) {
         EXPECT_TRUE(fs::is_symlink(l / "Set" / "loop"));
         // The copied link keeps its target text unchanged, still pointing into the backup folder.
         EXPECT_EQ(fs::read_symlink(l / "Set" / "loop"), b / "Set");
         EXPECT_TRUE(fs::is_symlink(l / "Set" / "outside"));
         EXPECT_EQ(ReadFile(l / "Set" / "real.txt"), "r");
     }},
    {"folder_into_its_own_subfolder_is_refused", false,
     [](auto &b, auto &) { WriteFile(b / "Maps" / "Inner" / "x", "x"); }, "Maps", "../backup/Maps/Inner",
     EINVAL, [](auto &b, auto &) { EXPECT_EQ(NamesIn(b / "Maps" / "Inner"), QStringList{"x"}); }},
    {"unreadable_source_is_a_failure_and_the_live_file_stays", true,
     [](auto &b, auto &l) {
         WriteFile(b / "Prefs", "secret");
         // Mode none makes the backup file unreadable even to its owner, so the copy fails with
         // EACCES before it replaces the live Prefs.
         fs::permissions(b / "Prefs", fs::perms::none);
         WriteFile(l / "Prefs", "live");
     },
     "Prefs", ".", EACCES, [](auto &, auto &l) { EXPECT_EQ(ReadFile(l / "Prefs"), "live"); }},
    {"read_only_live_folder_fails_but_the_walk_goes_on", true,
     [](auto &b, auto &l) {
         WriteFile(b / "Docs" / "A" / "a.txt", "new a");
         WriteFile(b / "Docs" / "B" / "b.txt", "new b");
         WriteFile(l / "Docs" / "A" / "a.txt", "old a");
         WriteFile(l / "Docs" / "B" / "b.txt", "old b");
         // Only A is read-only, so a.txt cannot be replaced; B's file is still restored, and the
         // copy still reports EACCES.
         ReadOnly(l / "Docs" / "A");
     },
     "Docs", ".", EACCES,
     [](auto &, auto &l) {
         EXPECT_EQ(ReadFile(l / "Docs" / "A" / "a.txt"), "old a") << "the live file is untouched";
         EXPECT_EQ(ReadFile(l / "Docs" / "B" / "b.txt"), "new b") << "later folders are still restored";
     }},
    {"unreadable_child_file_fails_and_siblings_are_copied", true,
     [](auto &b, auto &l) {
         WriteFile(b / "Docs" / "1.txt", "one");
         WriteFile(b / "Docs" / "2.txt", "two");
         WriteFile(b / "Docs" / "3.txt", "three");
         // Only the middle file is unreadable; its live copy stays, and both of its siblings are
         // copied.
         fs::permissions(b / "Docs" / "2.txt", fs::perms::none);
         WriteFile(l / "Docs" / "2.txt", "live two");
     },
     "Docs", ".", EACCES,
     [](auto &, auto &l) {
         EXPECT_EQ(ReadFile(l / "Docs" / "1.txt"), "one");
         EXPECT_EQ(ReadFile(l / "Docs" / "2.txt"), "live two");
         EXPECT_EQ(ReadFile(l / "Docs" / "3.txt"), "three");
     }},
    {"a_users_file_is_never_taken_for_a_temporary_one", false,
     [](auto &b, auto &l) {
         WriteFile(b / "Prefs", "backed up");
         WriteFile(l / "Prefs", "live");
         // Live files whose names resemble temporary names; the copy must neither reuse nor remove
         // them, so exactly three names remain.
         WriteFile(l / ".Prefs.corvane-partial", "the user's own file");
         WriteFile(l / ".corvane-partial-Ab12Cd", "another of the user's files");
     },
     "Prefs", ".", 0,
     [](auto &, auto &l) {
         EXPECT_EQ(ReadFile(l / "Prefs"), "backed up");
         EXPECT_EQ(ReadFile(l / ".Prefs.corvane-partial"), "the user's own file");
         EXPECT_EQ(ReadFile(l / ".corvane-partial-Ab12Cd"), "another of the user's files");
         EXPECT_EQ(NamesIn(l).size(), 3) << NamesIn(l).join(", ").toStdString();
     }},
    {"names_that_are_not_utf8_keep_their_bytes", false,
     [](auto &b, auto &l) {
         // Two names that are not valid UTF-8, in IO, which already exists on the live side and is
         // merged, and in New, which does not and is copied whole.
         WriteFile(b / "Both" / "IO" / "\xe8t\xe8.pio", "first");
         WriteFile(b / "Both" / "IO" / "\xe9t\xe9.pio", "second");
         WriteFile(b / "Both" / "New" / "\xe8t\xe8.pio", "third");
         WriteFile(b / "Both" / "New" / "\xe9t\xe9.pio", "fourth");
         fs::create_directories(l / "Both" / "IO");
     },
     "Both", ".", 0,
     [](auto &, auto &l) {
         // One folder merged into a live one, one copied whole into a missing one.
         for (const char *folder : {"IO", "New"})
             EXPECT_EQ(RawNamesIn(l / "Both" / folder),
                       (std::set<std::string>{"\xe8t\xe8.pio", "\xe9t\xe9.pio"}));
         EXPECT_EQ(ReadFile(l / "Both" / "IO" / "\xe8t\xe8.pio"), "first");
         EXPECT_EQ(ReadFile(l / "Both" / "IO" / "\xe9t\xe9.pio"), "second");
         EXPECT_EQ(ReadFile(l / "Both" / "New" / "\xe9t\xe9.pio"), "fourth");
     }},
};

class DeepCopyTest : public ::testing::TestWithParam<DeepCopyCase> {
  protected:
    // Each test gets its own environment; Top() is the root under which backup and live are made.
    ThrowAwayEnvironment environment;
};

TEST_P(DeepCopyTest, MergesWithoutLosingTheLiveItem) {
    const DeepCopyCase &c = GetParam();
    // Root ignores the removed permissions these cases depend on, so their failures would not
    // happen.
    if (c.needsPermissions)
        SKIP_IF_ROOT();
    const fs::path backup = environment.Top() / "backup";
    const fs::path live = environment.Top() / "live";
    fs::create_directories(backup);
    fs::create_directories(live);
    c.arrange(backup, live);

    const FolderItem source(backup / c.source);
    // lexically_normal folds "." and "..": "." is the live folder itself, and
    // "live/../backup/Maps/Inner" becomes backup/Maps/Inner, inside the source folder.
    const std::optional<FolderItem> destination =
        c.destination ? std::optional<FolderItem>(FolderItem((live / c.destination).lexically_normal()))
                      : std::nullopt;
    int errorNumber = 0;
    QString message;
    try {
        // Only IOException is caught; any other exception fails the test.
        Utilities::DeepCopy(source, destination);
    } catch (const IOException &failure) {
        errorNumber = failure.ErrorNumber();
        message = failure.Message();
    }
    EXPECT_EQ(errorNumber, c.expectedErrno) << message.toStdString();
    if (c.expectedErrno != 0) {
        // Every expected failure must name a path under the environment's root, so the user can
        // see which item failed.
        EXPECT_TRUE(message.contains(QString::fromStdString(environment.Top().string())))
            << "the failure names the path: " << message.toStdString();
    }
    c.check(backup, live);
}

// The test names come from the case names, so each case name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Fixtures, DeepCopyTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Failures half-way through a file -------------------------------------------------------------

// What a copy left in a folder: each name with its size, and the failure it raised.
struct CopyOutcome {
    // Stays 0 when DeepCopy throws nothing.
    int errorNumber = 0;
    QString message;
};

CopyOutcome CopyAndCatch(const FolderItem &source, const FolderItem &destination) {
    CopyOutcome outcome;
    try {
        Utilities::DeepCopy(source, destination);
    } catch (const IOException &failure) {
        outcome.errorNumber = failure.ErrorNumber();
        outcome.message = failure.Message();
    }
    return outcome;
}

// Gives a text such as "1 small=1000;3 small=1000;", sorted by raw name because RawNamesIn returns
// a std::set.
std::string Describe(const fs::path &folder) {
    std::string text;
    for (const std::string &name : RawNamesIn(folder)) {
        const fs::path item = folder / name;
        text += name + "=" + (fs::is_directory(item) ? "folder" : std::to_string(fs::file_size(item))) + ";";
    }
    return text;
}

class DeepCopyFailureTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    // These paths are set up after environment because members are built in declaration order, so
    // Top() is ready here.
    fs::path backup = environment.Top() / "backup";
    fs::path live = environment.Top() / "live";

    void SetUp() override {
        fs::create_directories(backup);
        fs::create_directories(live);
    }
};

// A folder the live side lacks is copied whole; the disk fills up at its second file. The error is
// the disk's own, and no file stands under its real name with only part of its bytes.
TEST_F(DeepCopyFailureTest, AFullDiskIsToldAsSuchAndLeavesNoTruncatedFile) {
    // With a 128 KiB disk, both 1000-byte files fit, but the 512 KiB "2 large" and the 512 KiB
    // Prefs cannot.
    WriteFile(backup / "Docs" / "1 small", QByteArray(1000, 'a'));
    WriteFile(backup / "Docs" / "2 large", QByteArray(512 * 1024, 'b'));
    WriteFile(backup / "Docs" / "3 small", QByteArray(1000, 'c'));
    WriteFile(backup / "Prefs", QByteArray(512 * 1024, 'p'));

    std::string why;
    // The lambda packs its results into one string of six '|'-separated fields, which are split
    // again below. An empty result means there is no small disk, and why then says so.
    const auto report = RunWithSmallDisk(
        live, 128 * 1024,
        [&] {
            // Written inside the lambda so the live Prefs lies on the small disk.
            WriteFile(live / "Prefs", "live prefs");
            const CopyOutcome intoMissingFolder = CopyAndCatch(FolderItem(backup / "Docs"), FolderItem(live));
            const CopyOutcome overLiveFile = CopyAndCatch(FolderItem(backup / "Prefs"), FolderItem(live));
            return std::to_string(intoMissingFolder.errorNumber) + "|" +
                   intoMissingFolder.message.toStdString() + "|" + Describe(live / "Docs") + "|" +
                   std::to_string(overLiveFile.errorNumber) + "|" + Describe(live) + "|" +
                   ReadFile(live / "Prefs").toStdString();
        },
        why);
    if (!report)
        GTEST_SKIP() << "no private small disk on this system: " << why;

    // ASSERT stops the test before parts is indexed if the count is not six.
    const QStringList fields = QString::fromStdString(*report).split('|');
    ASSERT_EQ(fields.size(), 6) << *report;
    std::vector<std::string> parts;
    for (const QString &field : fields)
        parts.push_back(field.toStdString());
    EXPECT_EQ(parts[0], std::to_string(ENOSPC));
    EXPECT_NE(parts[1].find("No space left on device"), std::string::npos) << parts[1];
    EXPECT_NE(parts[1].find("2 large"), std::string::npos) << "the message names the file";
    // "2 large" is absent: it left neither a partial file nor a temporary one, while "3 small",
    // which comes after it, was still copied.
    EXPECT_EQ(parts[2], "1 small=1000;3 small=1000;") << "the files that fitted are whole, nothing else";
    EXPECT_EQ(parts[3], std::to_string(ENOSPC));
    // Prefs=10 is the ten bytes of "live prefs", so the failed copy did not replace it.
    EXPECT_EQ(parts[4], "Docs=folder;Prefs=10;") << "the live file is kept and no temporary file is left";
    EXPECT_EQ(parts[5], "live prefs");
}

// Where no private disk can be had, a file-size limit makes the system refuse a write half-way
// just the same (EFBIG): the failure carries that number and no truncated file is left.
TEST_F(DeepCopyFailureTest, AWriteRefusedHalfWayLeavesNoTruncatedFile) {
    WriteFile(backup / "Docs" / "large", QByteArray(512 * 1024, 'b'));
    WriteFile(backup / "Prefs", QByteArray(512 * 1024, 'p'));
    WriteFile(live / "Prefs", "live prefs");

    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Past RLIMIT_FSIZE the system raises SIGXFSZ, whose default action ends the process; ignoring
    // it makes the write fail with EFBIG. This must happen before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = previous;
    // 64 KiB is below each 512 KiB source, so each copy is refused part-way.
    limit.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const CopyOutcome intoMissingFolder = CopyAndCatch(FolderItem(backup / "Docs"), FolderItem(live));
    const CopyOutcome overLiveFile = CopyAndCatch(FolderItem(backup / "Prefs"), FolderItem(live));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The old limit and handler are put back before the EXPECTs, so a failure does not leave them
    // in place for later tests.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(intoMissingFolder.errorNumber, EFBIG) << intoMissingFolder.message.toStdString();
    EXPECT_EQ(overLiveFile.errorNumber, EFBIG) << overLiveFile.message.toStdString();
    // Docs exists but is empty: its only file was refused, and no partial file stays.
    EXPECT_EQ(Describe(live / "Docs"), "");
    EXPECT_EQ(Describe(live), "Docs=folder;Prefs=10;");
    EXPECT_EQ(ReadFile(live / "Prefs"), "live prefs");
}

} // namespace
