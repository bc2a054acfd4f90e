/*
 * Exercises FolderItem against a real file system inside a throw-away environment, one fresh
 * environment per test. The areas covered are copying trees and single files, queries on links,
 * link resolution, folder creation and listings. Each test builds its own files, calls one
 * FolderItem operation, then checks the result and what is left on disk, including that a refused
 * operation changed nothing. Failures are expected as IOException carrying an errno value, which
 * many tests compare exactly. Tests that rely on permissions skip or branch when running as root,
 * since permissions do not bind root.
 */
#include "platform/FolderItem.h"
#include "PrivateMounts.h"
#include "ThrowAwayEnvironment.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

class FolderItemTest : public ::testing::Test {
  protected:
    ThrowAwayEnvironment environment;
    // Must stay declared after environment: members are initialized in declaration order, so
    // moving it up would call Top() on an environment not yet built.
    fs::path top = environment.Top();
};

// The copy is expected at dst/src, so CopyTo puts the source inside the target folder under its
// own name, with links kept as links and dates kept.
TEST_F(FolderItemTest, CopyToCopiesAWholeTreeKeepingLinksAndDates) {
    WriteFile(top / "src" / "a.txt", "a");
    WriteFile(top / "src" / "sub" / "b.txt", "b");
    fs::create_symlink("a.txt", top / "src" / "link");
    // Back-dating by 48 hours makes a copy stamped with the current time differ from the source,
    // so the date comparison below can fail.
    fs::last_write_time(top / "src" / "a.txt", fs::file_time_type::clock::now() - std::chrono::hours(48));
    fs::create_directories(top / "dst");

    FolderItem(top / "src").CopyTo(FolderItem(top / "dst"));

    EXPECT_EQ(ReadFile(top / "dst" / "src" / "sub" / "b.txt"), "b");
    EXPECT_TRUE(fs::is_symlink(top / "dst" / "src" / "link"));
    EXPECT_EQ(fs::read_symlink(top / "dst" / "src" / "link"), "a.txt");
    EXPECT_EQ(FolderItem(top / "dst" / "src" / "a.txt").ModificationDate(),
              FolderItem(top / "src" / "a.txt").ModificationDate());
}

TEST_F(FolderItemTest, CopyToRefusesToOverwriteOrToCopyIntoItself) {
    WriteFile(top / "src" / "a.txt", "a");
    // A plain file already holds dst/src, the exact name the copy would take, so the copy must
    // stop with EEXIST and leave that file as it was.
    WriteFile(top / "dst" / "src", "occupied");
    // Runs a step and returns the errno of the IOException it throws, or 0 when nothing is thrown,
    // so a missing refusal shows up as 0 instead of passing.
    const auto errnoOf = [](auto step) {
        try {
            step();
        } catch (const IOException &failure) {
            return failure.ErrorNumber();
        }
        return 0;
    };
    EXPECT_EQ(errnoOf([&] { FolderItem(top / "src").CopyTo(FolderItem(top / "dst")); }), EEXIST);
    EXPECT_EQ(ReadFile(top / "dst" / "src"), "occupied");
    // Copying src into its own src/inner would copy into itself; EINVAL is expected and no inner
    // folder may be created.
    EXPECT_EQ(errnoOf([&] { FolderItem(top / "src").CopyTo(FolderItem(top / "src" / "inner")); }), EINVAL);
    EXPECT_FALSE(fs::exists(top / "src" / "inner"));
}

TEST_F(FolderItemTest, CopyFileOverReplacesTheTargetAndLeavesNothingElse) {
    WriteFile(top / "new", "new");
    WriteFile(top / "live" / "target", "old");
    // A user's file whose name looks like a partial-copy name must keep its contents, so
    // CopyFileOver may neither reuse nor remove that name.
    WriteFile(top / "live" / ".target.corvane-partial", "a file of the user's");
    fs::create_symlink("elsewhere", top / "link");

    FolderItem(top / "new").CopyFileOver(FolderItem(top / "live" / "target"));
    // A source that is a link is copied as the link itself, keeping its text even though the
    // target does not exist.
    FolderItem(top / "link").CopyFileOver(FolderItem(top / "live" / "link"));

    EXPECT_EQ(ReadFile(top / "live" / "target"), "new");
    EXPECT_EQ(fs::read_symlink(top / "live" / "link"), "elsewhere");
    EXPECT_EQ(ReadFile(top / "live" / ".target.corvane-partial"), "a file of the user's");
    // Exactly three names: no temporary file from either copy may remain.
    EXPECT_EQ(NamesIn(top / "live"), QStringList({".target.corvane-partial", "link", "target"}));
}

TEST_F(FolderItemTest, CopyFileOverKeepsTheTargetWhenTheCopyFails) {
    SKIP_IF_ROOT();
    WriteFile(top / "new", "new");
    WriteFile(top / "live" / "target", "old");
    // Read and search but no write on live, so no new entry can be made beside the target; the
    // copy must throw and the target must still read "old".
    fs::permissions(top / "live", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(FolderItem(top / "new").CopyFileOver(FolderItem(top / "live" / "target")), IOException);
    EXPECT_EQ(ReadFile(top / "live" / "target"), "old");
}

// In a folder every user can write into, someone may swap a file for a pipe between the moment
// a copy looks at it and the moment it opens it; opening a pipe to read waits for a writer. The
// swap is made again and again while the copies run, in a child process that must finish.
TEST_F(FolderItemTest, AFileSwappedForAPipeWhileItIsCopiedNeverStopsTheCopy) {
    const fs::path item = top / "MiscSettings";
    fs::create_directories(top / "dst");
    WriteFile(top / "live", "live");
    // Flushes stdio buffers before fork so text buffered in the parent is not written a second
    // time by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The copies run in the child so that the parent can kill it if one of them blocks for ever on
    // a pipe.
    if (child == 0) {
        std::atomic<bool> stop = false;
        // Keeps replacing item by rename, alternating a fresh regular file and a fresh pipe, so
        // each copy may look at one kind and open the other.
        std::thread swapper([&] {
            const fs::path file = top / "file.swap", pipe = top / "pipe.swap";
            while (!stop) {
                const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::close(made);
                ::rename(file.c_str(), item.c_str());
                ::mkfifo(pipe.c_str(), 0644);
                ::rename(pipe.c_str(), item.c_str());
            }
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
            try {
                // Even rounds remove the previous copy first so CopyTo does not stop at EEXIST;
                // odd rounds copy the item over live.
                if (round % 2 == 0) {
                    ::unlink((top / "dst" / "MiscSettings").c_str());
                    FolderItem(item).CopyTo(FolderItem(top / "dst"));
                } else {
                    FolderItem(item).CopyFileOver(FolderItem(top / "live"));
                }
            } catch (const IOException &) {
                // A pipe, or nothing there for a moment: refused, which is all that may happen.
            }
        }
        stop = true;
        // Joining before leaving stops the swapper from touching item after the test; _exit then
        // skips the exit handlers the child inherited from the test process.
        swapper.join();
        ::_exit(0);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 20 ms for up to 30 s. A child still running after that is taken as a copy stuck
    // on a pipe, and is killed and reaped.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "a copy waited for ever on a pipe";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A crash, or an exception other than IOException escaping in the child, ends it without a
    // clean zero exit and fails here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A target whose way cannot be looked up (here a loop of links; for an ordinary user also a
// folder that cannot be searched) is a file error, never an exception of another kind.
TEST_F(FolderItemTest, CopyToATargetThatCannotBeLookedUpIsAFileError) {
    WriteFile(top / "src" / "a.txt", "a");
    // loop points at itself, so any lookup through top/loop fails with ELOOP.
    fs::create_symlink("loop", top / "loop");
    const struct {
        const char *label;
        fs::path source;
    } cases[] = {{"a folder", top / "src"}, {"a file", top / "src" / "a.txt"}};
    // Both a folder source and a file source must report ELOOP as an IOException; any other
    // std::exception, such as a std::filesystem error, counts as a failure.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        try {
            FolderItem(c.source).CopyTo(FolderItem(top / "loop" / "copy"));
            ADD_FAILURE() << "copied through a loop of links";
        } catch (const IOException &failure) {
            EXPECT_EQ(failure.ErrorNumber(), ELOOP) << failure.Message().toStdString();
        } catch (const std::exception &other) {
            ADD_FAILURE() << "not a file error: " << other.what();
        }
    }
    // IsInside must also throw when the path cannot be resolved, rather than answer false.
    EXPECT_THROW(FolderItem(top / "loop" / "inner").IsInside(FolderItem(top / "src")), IOException);
}

TEST_F(FolderItemTest, IsInsideFollowsLinks) {
    fs::create_directories(top / "real" / "inner");
    fs::create_directory_symlink(top / "real", top / "link");
    // The path runs through a link and ends in a part that does not exist yet, yet it still counts
    // as inside real.
    EXPECT_TRUE(FolderItem(top / "link" / "inner" / "not yet").IsInside(FolderItem(top / "real")));
    // A folder counts as inside itself once the link is resolved.
    EXPECT_TRUE(FolderItem(top / "real").IsInside(FolderItem(top / "link")));
    // realm starts with the text "real" but is not below it, so comparing string prefixes would
    // wrongly give true.
    EXPECT_FALSE(FolderItem(top / "realm").IsInside(FolderItem(top / "real")));
    // A parent is not inside its child.
    EXPECT_FALSE(FolderItem(top).IsInside(FolderItem(top / "real")));
}

TEST_F(FolderItemTest, QueriesDescribeTheItemItselfNotALinkTarget) {
    fs::create_directories(top / "folder");
    fs::create_directory_symlink(top / "folder", top / "link");
    const FolderItem link(top / "link");
    EXPECT_TRUE(link.Exists());
    // IsFolder and IsSymbolicLink describe the link entry itself, while the Resolves queries
    // follow it to the folder.
    EXPECT_FALSE(link.IsFolder());
    EXPECT_TRUE(link.IsSymbolicLink());
    EXPECT_TRUE(link.ResolvesToFolder());
    EXPECT_TRUE(link.ResolvesToItem());
    fs::create_symlink(top / "nowhere", top / "dangling");
    // A dangling link exists as an entry but resolves to nothing.
    EXPECT_TRUE(FolderItem(top / "dangling").Exists());
    EXPECT_FALSE(FolderItem(top / "dangling").ResolvesToItem()) << "a link that leads nowhere";
    EXPECT_FALSE(FolderItem(top / "nothing").Exists());
    // A trailing slash is dropped from the name: "folder/" gives "folder", not an empty name.
    EXPECT_EQ(FolderItem(top / "folder/").Name(), "folder");
}

TEST_F(FolderItemTest, AMissingItemIsWriteableWhenItsParentTakesNewItems) {
    fs::create_directories(top / "open");
    EXPECT_TRUE(FolderItem(top / "open" / "new").IsWriteable());
    // A missing item under a missing parent is not writeable, since no parent is there to take it.
    EXPECT_FALSE(FolderItem(top / "missing" / "new").IsWriteable());
    if (!RunningAsRoot()) {
        fs::create_directories(top / "closed");
        // Read and search without write: the folder exists but cannot take new items.
        fs::permissions(top / "closed", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(FolderItem(top / "closed" / "new").IsWriteable());
    }
}

TEST_F(FolderItemTest, ChildrenAreSortedAndAnUnlistableFolderThrows) {
    WriteFile(top / "f" / "b", "");
    WriteFile(top / "f" / "a", "");
    // The files are made as b then a, so any order seen must come from Children itself.
    const auto children = FolderItem(top / "f").Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].Name(), "a");
    // A folder that cannot be listed throws instead of giving an empty list.
    EXPECT_THROW(FolderItem(top / "absent").Children(), IOException);
}

TEST_F(FolderItemTest, OnlyANameThatIsNotThereIsAbsentAFolderThatCannotBeSearchedIsAnError) {
    WriteFile(top / "file", "x");
    EXPECT_FALSE(FolderItem(top / "missing" / "item").CheckedExists());
    // A path below a regular file is absent (false), although the system lookup fails there with
    // ENOTDIR.
    EXPECT_FALSE(FolderItem(top / "file" / "item").CheckedExists()) << "a parent that is a file";
    EXPECT_TRUE(FolderItem(top / "file").CheckedExists());
    if (RunningAsRoot())
        return; // permissions do not bind root
    WriteFile(top / "Avid" / "Pro Tools" / "DSIPrefs", "dsi");
    // Read and write without search on the top folder makes the item's lookup fail with EACCES.
    // The item may exist, so the answer must be an error that names it, not false.
    fs::permissions(top / "Avid", fs::perms::owner_read | fs::perms::owner_write);
    try {
        FolderItem(top / "Avid" / "Pro Tools" / "DSIPrefs").CheckedExists();
        ADD_FAILURE() << "reported as absent";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), EACCES);
        EXPECT_TRUE(failure.Message().contains("DSIPrefs")) << failure.Message().toStdString();
    }
}

TEST_F(FolderItemTest, NamesKeepTheirBytesFromAListingToTheNextPath) {
    // Two names whose bytes differ; each must arrive in the target under its own bytes.
    WriteFile(top / "from" / "\xe8t\xe8.pio", "one");
    WriteFile(top / "from" / "\xe9t\xe9.pio", "two");
    fs::create_directories(top / "to");
    for (const FolderItem &child : FolderItem(top / "from").Children())
        child.CopyTo(FolderItem(top / "to").ChildNamedLike(child));
    EXPECT_EQ(ReadFile(top / "to" / "\xe8t\xe8.pio"), "one");
    EXPECT_EQ(ReadFile(top / "to" / "\xe9t\xe9.pio"), "two");
    // Text is only for showing: both names read alike, their items do not.
    EXPECT_EQ(FolderItem(top / "\xe8t\xe8.pio").Name(), FolderItem(top / "\xe9t\xe9.pio").Name());
}

TEST_F(FolderItemTest, CreateFoldersMakesEveryMissingFolderOnTheWay) {
    FolderItem(top / "a" / "b" / "c").CreateFolders();
    EXPECT_TRUE(fs::is_directory(top / "a" / "b" / "c"));
    EXPECT_NO_THROW(FolderItem(top / "a" / "b").CreateFolders()) << "an existing folder is fine";
    WriteFile(top / "blocked", "a file");
    // A regular file on the way blocks the folders; the call must throw and leave that file
    // unchanged.
    EXPECT_THROW(FolderItem(top / "blocked" / "inner").CreateFolders(), IOException);
    EXPECT_EQ(ReadFile(top / "blocked"), "a file");
}

TEST_F(FolderItemTest, FollowLinksResolvesEveryLinkAndKeepsAMissingTail) {
    fs::create_directories(top / "real" / "inner");
    fs::create_directory_symlink(top / "real", top / "first");
    // hop is relative to real. Trace: first/hop becomes real/hop, ../first/inner from real gives
    // first/inner, and that becomes real/inner, with "not yet/file" then kept as the missing tail.
    fs::create_directory_symlink("../first/inner", top / "real" / "hop"); // relative, through a link
    fs::create_symlink("loop", top / "loop");

    EXPECT_EQ(FolderItem(top / "first" / "hop" / "not yet" / "file").FollowLinks().Path(),
              top / "real" / "inner" / "not yet" / "file");
    // A path without links comes back unchanged.
    EXPECT_EQ(FolderItem(top / "real").FollowLinks().Path(), top / "real");
    try {
        // A loop of links must end in ELOOP rather than be followed for ever.
        FolderItem(top / "loop" / "x").FollowLinks();
        ADD_FAILURE() << "a loop of links was followed";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), ELOOP);
    }
}

// Links in a folder every user can write into: the user's own and root's are followed, another
// user's is refused by name. Elsewhere any link is followed.
TEST_F(FolderItemTest, FollowLinksInASharedFolderOnlyTrustsTheUserAndRoot) {
    const fs::path shared = top / "Shared";
    fs::create_directories(shared);
    fs::create_directories(top / "mine");
    fs::create_directory_symlink(top / "mine", shared / "Own");
    // With the shared folder given, the user's own link in it is still followed.
    EXPECT_EQ(FolderItem(shared / "Own" / "Workspace.wksp").FollowLinks(shared).Path(),
              top / "mine" / "Workspace.wksp");
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can make a link that belongs to another user (see the next test)";
    fs::create_directory_symlink(top / "mine", shared / "Planted");
    // lchown changes the owner of the link itself, not of its target, to a uid that is neither the
    // test user nor root.
    ASSERT_EQ(::lchown((shared / "Planted").c_str(), 65534, 65534), 0);
    fs::create_directory_symlink(top / "mine", top / "Elsewhere");
    ASSERT_EQ(::lchown((top / "Elsewhere").c_str(), 65534, 65534), 0);

    try {
        // The refusal must carry EACCES and name the link, not the item below it.
        FolderItem(shared / "Planted" / "Workspace.wksp").FollowLinks(shared);
        ADD_FAILURE() << "another user's link was followed";
    } catch (const IOException &failure) {
        EXPECT_EQ(failure.ErrorNumber(), EACCES);
        EXPECT_TRUE(failure.Message().contains(QString::fromStdString((shared / "Planted").string())))
            << failure.Message().toStdString();
    }
    // A link owned by another user outside the shared folder is followed.
    EXPECT_EQ(FolderItem(top / "Elsewhere").FollowLinks(shared).Path(), top / "mine");
    // Without a shared folder the same link is followed.
    EXPECT_EQ(FolderItem(shared / "Planted").FollowLinks().Path(), top / "mine") << "no shared folder given";
}

// The same refusal for an ordinary user: in a user namespace the system's own links (root's)
// read as another user's, so a folder of them mounted as the shared folder stands for one where
// someone else planted links.
TEST_F(FolderItemTest, FollowLinksRefusesAnotherUsersLinkForAnOrdinaryUserToo) {
    if (RunningAsRoot())
        GTEST_SKIP() << "root's links are trusted; the test above covers root";
    // Used only as a folder holding the system's links; the first link found is enough.
    const fs::path systemLinks = "/etc/alternatives";
    std::string linkName;
    std::error_code error;
    // The error_code form gives no entries instead of throwing when the folder is missing, which
    // then leads to the skip below.
    for (const auto &entry : fs::directory_iterator(systemLinks, error)) {
        if (entry.is_symlink()) {
            linkName = entry.path().filename().string();
            break;
        }
    }
    if (linkName.empty())
        GTEST_SKIP() << "no link of the system's in " << systemLinks;
    const fs::path shared = top / "Shared";
    fs::create_directories(shared);

    std::string why;
    const auto report = RunWithFolderMountedAt(
        systemLinks, shared,
        [&] {
            // The link's path as seen through the mount on the shared folder.
            const fs::path link = shared / linkName;
            try {
                FolderItem(link / "inside").FollowLinks(shared);
                return std::string("followed");
            } catch (const IOException &failure) {
                // Reduces the outcome to one string, the errno plus whether the message names the
                // link, so that the check below compares a single value.
                const bool namesTheLink = failure.Message().contains(QString::fromStdString(link.string()));
                return std::to_string(failure.ErrorNumber()) +
                       (namesTheLink ? " names the link" : " unnamed");
            }
        },
        why);
    if (!report)
        GTEST_SKIP() << "no private mount on this system: " << why;
    EXPECT_EQ(*report, std::to_string(EACCES) + " names the link");
}
