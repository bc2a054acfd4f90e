/*
 * Drives Trash::MoveToTrash against the home Trash of a throw-away environment, then reads the
 * files and info folders back through TrashContents, TrashedPaths and NamesIn. Cases include
 * files, folders and links, dangling ones too, and name clashes with entries already there. They
 * also include names that need escaping or are too long, blocked, read-only or unsearchable
 * folders, and a full disk made by a helper program. A refusal must be an IOException carrying the
 * errno, whose message names the item, and it must leave the item where it was.
 */
#include "ThrowAwayEnvironment.h"
#include "TrashContents.h"
#include "platform/Trash.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cctype>
#include <cerrno>
#include <gtest/gtest.h>
#include <iterator>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// QString::fromStdString reads UTF-8, so bytes that are not UTF-8 do not survive; Bytes below
// keeps them.
QString Q(const fs::path &path) {
    return QString::fromStdString(path.string());
}

// Keeps a path's bytes exactly, for comparing with the decoded Path= line.
QByteArray Bytes(const fs::path &path) {
    return QByteArray::fromStdString(path.string());
}

class TrashServiceTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    // Declared after environment, so it is built from an environment that already exists.
    fs::path shared = environment.SystemRoot() / "Users" / "Shared" / "Pro Tools";
    fs::path files = HomeTrash(environment) / "files";
    fs::path info = HomeTrash(environment) / "info";

    // Runs the move and returns the refusal it raised; fails the test when the move was done.
    IOException Refusal(const fs::path &item) {
        try {
            Trash::MoveToTrash(FolderItem(item));
        } catch (const IOException &failure) {
            return failure;
        }
        ADD_FAILURE() << "the move of " << item << " was reported done";
        return IOException({}, 0);
    }
};

TEST_F(TrashServiceTest, AFileGoesToTheTrashWithItsOriginalPath) {
    const fs::path file = shared / "WaveCache.wfm";
    WriteFile(file, "wave data");

    EXPECT_TRUE(Trash::MoveToTrash(FolderItem(file)));

    EXPECT_FALSE(fs::exists(file));
    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), 1u);
    // The info entry records the full original path, and the file keeps its name in files.
    EXPECT_EQ(contents[0].originalPath, Q(file));
    EXPECT_EQ(contents[0].inTrash, files / "WaveCache.wfm");
    EXPECT_EQ(ReadFile(contents[0].inTrash), "wave data");
}

// The move must use this process's home, as the tests set it, never the account's real Trash.
TEST_F(TrashServiceTest, AnItemLandsInThisHomesTrashNeverInTheAccountsOwn) {
    // The name is made unique per run, so a same-named entry in the account's real Trash can only
    // come from this move.
    const std::string name = "Corvane test " + environment.Top().filename().string();
    const fs::path file = shared / name;
    WriteFile(file, "x");

    ASSERT_TRUE(Trash::MoveToTrash(FolderItem(file)));

    EXPECT_TRUE(fs::exists(files / name));
    const passwd *account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const fs::path accountTrash = fs::path(account->pw_dir) / ".local" / "share" / "Trash";
    // symlink_status also finds a dangling link there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(accountTrash / "files" / name)));
    EXPECT_FALSE(fs::exists(accountTrash / "info" / (name + ".trashinfo")));
}

TEST_F(TrashServiceTest, AFolderGoesWholeInOneMove) {
    const fs::path folder = environment.Home() / "Library" / "Caches" / "Waves";
    WriteFile(folder / "a.db", "a");
    WriteFile(folder / "sub" / "b.db", "b");

    ASSERT_TRUE(Trash::MoveToTrash(FolderItem(folder)));

    EXPECT_FALSE(fs::exists(folder));
    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0].originalPath, Q(folder));
    EXPECT_EQ(ReadFile(contents[0].inTrash / "sub" / "b.db"), "b");
}

TEST_F(TrashServiceTest, NothingAtThePathGivesNothingAndTouchesNothing) {
    // Nothing at the path means false with no exception, and nothing is written to the Trash.
    EXPECT_FALSE(Trash::MoveToTrash(FolderItem(shared / "MiscSettings")));
    WriteFile(shared / "WaveCache.wfm", "x");
    // A path below a regular file is also absent, not an error.
    EXPECT_FALSE(Trash::MoveToTrash(FolderItem(shared / "WaveCache.wfm" / "below a file")));
    EXPECT_TRUE(TrashContents(environment).empty());
}

TEST_F(TrashServiceTest, ARelativePathIsRefused) {
    // A relative path is refused with -1, not a system errno, and the message names the path.
    const IOException failure = Refusal("Library/Caches/Waves");
    EXPECT_EQ(failure.ErrorNumber(), -1);
    EXPECT_TRUE(failure.Message().contains("Library/Caches/Waves")) << failure.Message().toStdString();
}

TEST_F(TrashServiceTest, AnItemTrashedTwiceUnderOneNameKeepsBothCopies) {
    const fs::path file = shared / "MiscSettings";
    WriteFile(file, "first");
    Trash::MoveToTrash(FolderItem(file));
    WriteFile(file, "second");
    Trash::MoveToTrash(FolderItem(file));

    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), 2u);
    QStringList texts;
    for (const TrashedItem &item : contents) {
        EXPECT_EQ(item.originalPath, Q(file));
        texts << QString::fromUtf8(ReadFile(item.inTrash));
    }
    // Sorted because TrashContents gives the two entries in no stated order.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"first", "second"}));
}

// A fresh account has no data folder yet; the Trash must still be the home Trash, never
// "files" below whatever the current folder is.
TEST_F(TrashServiceTest, AMissingDataFolderIsMadeRatherThanTrashingIntoTheCurrentFolder) {
    ASSERT_FALSE(fs::exists(environment.ApplicationData()));
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    // Moves the current folder elsewhere, so a Trash built on a relative path would show up as
    // names there.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const fs::path file = shared / "WaveCache.wfm";
    WriteFile(file, "wave data");

    const bool moved = Trash::MoveToTrash(FolderItem(file));
    // The current folder is restored before any check, so a failed check cannot leave it changed
    // for later tests.
    QDir::setCurrent(previous);

    EXPECT_TRUE(moved);
    EXPECT_EQ(ReadFile(files / "WaveCache.wfm"), "wave data");
    EXPECT_TRUE(NamesIn(elsewhere.path().toStdString()).isEmpty());
    EXPECT_EQ(TrashedPaths(environment), QStringList({Q(file)}));
}

// A Trash whose "info" or "files" is not a folder cannot take the item: refused with the
// number, the item stays.
TEST_F(TrashServiceTest, ABlockedTrashRefusesAndLeavesTheItem) {
    for (const char *blocked : {"info", "files"}) {
        SCOPED_TRACE(blocked);
        // Each round starts from no Trash, so only the one blocked folder is in the way.
        fs::remove_all(HomeTrash(environment));
        WriteFile(HomeTrash(environment) / blocked, "not a folder");
        const fs::path file = shared / "MiscSettings";
        WriteFile(file, "settings");

        const IOException failure = Refusal(file);

        EXPECT_EQ(failure.ErrorNumber(), ENOTDIR);
        EXPECT_TRUE(failure.Message().startsWith("Could not move \"" + Q(file) + "\" to the Trash: "))
            << failure.Message().toStdString();
        EXPECT_TRUE(failure.Message().endsWith(": Not a directory")) << failure.Message().toStdString();
        // The message names the item once, then ends with the system's text for ENOTDIR.
        EXPECT_EQ(failure.Message().count(Q(file)), 1) << "named once: " << failure.Message().toStdString();
        EXPECT_EQ(ReadFile(file), "settings");
    }
}

TEST_F(TrashServiceTest, AReadOnlyTrashRefusesAndLeavesTheItem) {
    SKIP_IF_ROOT();
    fs::create_directories(files);
    fs::create_directories(info);
    // info loses write permission, so no information file can be made there.
    fs::permissions(info, fs::perms::owner_write, fs::perm_options::remove);
    const fs::path file = shared / "MiscSettings";
    WriteFile(file, "settings");

    const IOException failure = Refusal(file);

    EXPECT_EQ(failure.ErrorNumber(), EACCES);
    EXPECT_TRUE(failure.Message().contains(Q(file))) << failure.Message().toStdString();
    EXPECT_EQ(ReadFile(file), "settings");
    // files stays empty: nothing is moved when its information cannot be written.
    EXPECT_TRUE(NamesIn(files).isEmpty());
}

TEST_F(TrashServiceTest, ALinkIsMovedAsTheLinkAndItsTargetStays) {
    const fs::path target = environment.Home() / "Documents" / "Sessions";
    WriteFile(target / "song.ptx", "session");
    const fs::path link = shared / "Workspace.wksp";
    fs::create_directories(shared);
    fs::create_directory_symlink(target, link);

    ASSERT_TRUE(Trash::MoveToTrash(FolderItem(link)));

    EXPECT_TRUE(fs::is_symlink(files / "Workspace.wksp"));
    // The link moves with its target text unchanged, and the target folder and its contents stay.
    EXPECT_EQ(fs::read_symlink(files / "Workspace.wksp"), target);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_EQ(ReadFile(target / "song.ptx"), "session");
    EXPECT_EQ(NamesIn(target), QStringList({"song.ptx"}));
    EXPECT_EQ(TrashedPaths(environment), QStringList({Q(link)}));
}

TEST_F(TrashServiceTest, ADanglingLinkIsMovedAsTheLink) {
    const fs::path link = shared / "Workspace.0";
    fs::create_directories(shared);
    fs::create_symlink(environment.Top() / "gone", link);

    ASSERT_TRUE(Trash::MoveToTrash(FolderItem(link)));

    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_symlink(files / "Workspace.0"));
    EXPECT_EQ(fs::read_symlink(files / "Workspace.0"), environment.Top() / "gone");
    // The missing target is not created by the move.
    EXPECT_FALSE(fs::exists(fs::symlink_status(environment.Top() / "gone")));
    EXPECT_EQ(TrashedPaths(environment), QStringList({Q(link)}));
}

TEST_F(TrashServiceTest, ARefusedMoveNamesThePathAndTheNumberAndLeavesNoTrace) {
    SKIP_IF_ROOT();
    const fs::path file = shared / "MiscSettings";
    WriteFile(file, "settings");
    // Without write permission on shared, the item cannot be taken out of it, so the move fails
    // with EACCES.
    fs::permissions(shared, fs::perms::owner_write, fs::perm_options::remove);

    const IOException failure = Refusal(file);

    EXPECT_EQ(failure.ErrorNumber(), EACCES);
    EXPECT_TRUE(failure.Message().contains(Q(file))) << failure.Message().toStdString();
    EXPECT_TRUE(failure.Message().endsWith(": Permission denied")) << failure.Message().toStdString();
    EXPECT_EQ(failure.Message().count(Q(file)), 1) << "named once: " << failure.Message().toStdString();
    fs::permissions(shared, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadFile(file), "settings");
    EXPECT_TRUE(NamesIn(files).isEmpty());
    EXPECT_TRUE(NamesIn(info).isEmpty());
}

TEST_F(TrashServiceTest, AFolderThatCannotBeSearchedIsAnErrorNotAMissingItem) {
    SKIP_IF_ROOT();
    const fs::path file = shared / "MiscSettings";
    WriteFile(file, "settings");
    // Without search permission the item's lookup fails, so the move must report EACCES rather
    // than nothing at the path.
    fs::permissions(shared, fs::perms::owner_exec, fs::perm_options::remove);

    const IOException failure = Refusal(file);

    EXPECT_EQ(failure.ErrorNumber(), EACCES);
    EXPECT_TRUE(failure.Message().contains(Q(file))) << failure.Message().toStdString();
    // Search permission is given back so the item can be read for the check.
    fs::permissions(shared, fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_EQ(ReadFile(file), "settings");
}

// The .trashinfo of a name is 10 bytes longer than the name, and it is written under a temporary
// name 7 bytes longer still: a name of up to 238 bytes fits the system's 255, a longer one cannot
// be recorded and is refused. Either way the call returns.
TEST_F(TrashServiceTest, ANameTooLongForItsInformationIsRefusedAndTheCallReturns) {
    const struct {
        int length;
        bool moved;
    } cases[] = {{238, true}, {239, false}, {245, false}, {246, false}, {250, false}, {255, false}};
    for (const auto &tried : cases) {
        SCOPED_TRACE(tried.length);
        // "Workspace." is 10 bytes, so the whole name is exactly tried.length bytes.
        const std::string name = "Workspace." + std::string(tried.length - 10, 'x');
        const fs::path file = shared / name;
        WriteFile(file, "workspace");

        if (tried.moved) {
            EXPECT_TRUE(Trash::MoveToTrash(FolderItem(file)));
            EXPECT_EQ(ReadFile(files / name), "workspace");
            continue;
        }
        const IOException failure = Refusal(file);
        EXPECT_EQ(failure.ErrorNumber(), ENAMETOOLONG);
        EXPECT_TRUE(failure.Message().startsWith("Could not move \"" + Q(file) + "\""))
            << failure.Message().toStdString();
        EXPECT_TRUE(failure.Message().endsWith(": File name too long")) << failure.Message().toStdString();
        EXPECT_EQ(ReadFile(file), "workspace");
    }
    // Nothing half done: one item, one information file.
    EXPECT_EQ(NamesIn(files).size(), 1);
    // Only the 238-byte case left an item and an information file.
    EXPECT_EQ(NamesIn(info).size(), 1);
}

// An entry in "files" without its .trashinfo (left by a crash, or put there by hand) is neither
// replaced nor in the way: the item takes the next free name and the entry stays as it was.
TEST_F(TrashServiceTest, AnEntryLeftInTheTrashWithoutItsInformationIsPassedBy) {
    // Left without information files: a file at Workspace.wksp, a folder at Workspace.2.wksp and a
    // folder at Cache.
    WriteFile(files / "Workspace.wksp", "left behind");
    WriteFile(files / "Workspace.2.wksp" / "inside", "a folder left behind");
    WriteFile(files / "Cache" / "inside", "another folder left behind");
    const fs::path workspace = shared / "Workspace.wksp";
    const fs::path cache = shared / "Cache";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        WriteFile(workspace, "workspace");
        WriteFile(cache / "c.db", "cache");
        EXPECT_TRUE(Trash::MoveToTrash(FolderItem(workspace)));
        EXPECT_TRUE(Trash::MoveToTrash(FolderItem(cache)));
    }

    EXPECT_EQ(ReadFile(files / "Workspace.wksp"), "left behind");
    EXPECT_EQ(ReadFile(files / "Workspace.2.wksp" / "inside"), "a folder left behind");
    EXPECT_EQ(ReadFile(files / "Cache" / "inside"), "another folder left behind");
    // Trace: Workspace.wksp and Workspace.2.wksp are taken, so the rounds get .3 and .4 before the
    // extension; Cache is taken, so it gets Cache.2 and Cache.3 at the end.
    EXPECT_EQ(NamesIn(files), QStringList({"Cache", "Cache.2", "Cache.3", "Workspace.2.wksp",
                                           "Workspace.3.wksp", "Workspace.4.wksp", "Workspace.wksp"}));
    // Only the moved items have information; the names held during the moves are let go.
    EXPECT_EQ(NamesIn(info), QStringList({"Cache.2.trashinfo", "Cache.3.trashinfo",
                                          "Workspace.3.wksp.trashinfo", "Workspace.4.wksp.trashinfo"}));
    for (const TrashedItem &item : TrashContents(environment)) {
        // Entries left behind have no information, so their original path is empty and they are
        // skipped.
        if (!item.originalPath.isEmpty()) {
            EXPECT_TRUE(item.originalPath == Q(workspace) || item.originalPath == Q(cache)) << item.inTrash;
        }
    }
    EXPECT_EQ(ReadFile(files / "Workspace.3.wksp"), "workspace");
    EXPECT_EQ(ReadFile(files / "Cache.3" / "c.db"), "cache");
}

// "Path=" is a URI path: a desktop decodes it to put the item back, so every byte that is not
// plain must be escaped, a "%" and a line end among them, and a name that is not UTF-8 must
// come back byte for byte.
TEST_F(TrashServiceTest, TheRecordedPathDecodesToTheExactOriginalPath) {
    const std::string names[] = {
        "Workspace.100%25",
        "50% off",
        "Workspace.a b#c?d&e=f",
        "two\nlines",
        "\xe8t\xe8.pio",
        "Workspace.\xff\xfe",
        "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\xb9",
    };
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        WriteFile(shared / name, QByteArray::fromStdString("contents of " + name));
        EXPECT_TRUE(Trash::MoveToTrash(FolderItem(shared / name)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(shared / name)));
    }

    const auto contents = TrashContents(environment);
    ASSERT_EQ(contents.size(), std::size(names));
    for (const TrashedItem &item : contents) {
        SCOPED_TRACE(item.pathLine.toStdString());
        const std::string name = item.inTrash.filename().string();
        // The decoded Path= line must equal the original path byte for byte.
        EXPECT_EQ(item.originalBytes, Bytes(shared / name));
        EXPECT_EQ(ReadFile(item.inTrash), QByteArray::fromStdString("contents of " + name));
        // Each byte of the Path= line must be unreserved, '/' or part of a '%' escape.
        for (const char byte : item.pathLine)
            EXPECT_TRUE(QByteArray("/-._~%").contains(byte) || std::isalnum(static_cast<unsigned char>(byte)))
                << "unescaped " << int(static_cast<unsigned char>(byte));
    }
}

// A full disk or one without free inodes, made for real: a small file system of this test's
// own (a tmpfs in a user namespace, by a helper program). The move is refused, it returns, and
// the item stays where it was.
TEST_F(TrashServiceTest, AFullDiskRefusesTheMoveAndTheCallReturns) {
    for (const char *full : {"inodes", "blocks"}) {
        SCOPED_TRACE(full);
        const fs::path mountPoint = environment.Top() / (std::string("disk-") + full);
        fs::create_directories(mountPoint);
        QProcess helper;
        // The helper mounts a small tmpfs on mountPoint, fills its inodes or blocks, tries the
        // move and prints what happened.
        helper.start(QStringLiteral(CORVANE_SMALL_DISK_TRASH), {QString::fromLatin1(full), Q(mountPoint)});
        ASSERT_TRUE(helper.waitForStarted());
        // Sixty seconds: a helper still running then counts as a move that never returned.
        if (!helper.waitForFinished(60000)) {
            helper.kill();
            helper.waitForFinished();
            FAIL() << "the move did not return";
        }
        const QString output = QString::fromUtf8(helper.readAllStandardOutput());
        // 77 is the helper's code for a system that allows no such namespace.
        if (helper.exitCode() == 77)
            GTEST_SKIP() << "no user namespace for a small file system: " << output.toStdString();
        ASSERT_EQ(helper.exitCode(), 0)
            << output.toStdString() << helper.readAllStandardError().toStdString();
        // The helper prints four lines: the refusal and its errno, the message, whether the item
        // stays, and the entry counts in files and info.
        const QStringList lines = output.split('\n');
        ASSERT_GE(lines.size(), 4) << output.toStdString();
        EXPECT_EQ(lines[0], "refused " + QString::number(ENOSPC)) << output.toStdString();
        EXPECT_TRUE(lines[1].contains("Workspace.wksp")) << output.toStdString();
        EXPECT_TRUE(lines[1].endsWith("No space left on device")) << output.toStdString();
        EXPECT_EQ(lines[2], "item stays");
        // Neither files nor info may keep anything from the refused move.
        EXPECT_EQ(lines[3], "trash holds 0 0");
    }
}

} // namespace
