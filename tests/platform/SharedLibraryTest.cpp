/*
 * Tests SharedLibrary, which is built from a list of candidate files and a callback that fills
 * typed function pointers through a Resolver, and which loads only when Load() is called. The
 * checks are that a failure names every file tried and each missing function, and that a second
 * Load gives the first answer. The callback must never run when no file opens, and concurrent Load
 * calls must open and resolve once between them.
 */
#include "platform/SharedLibrary.h"

#include <QCoreApplication>
#include <atomic>
#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// One failing case: the files to try and the pieces of text that Error() must contain.
struct Unloadable {
    const char *what;
    std::vector<std::string> files;
    QStringList toldInError;
};

// Lets gtest print a case by its label instead of by its bytes.
void PrintTo(const Unloadable &library, std::ostream *out) {
    *out << library.what;
}

class SharedLibraryUnloadable : public ::testing::TestWithParam<Unloadable> {};

const Unloadable kUnloadable[] = {
    {.what = "no such library",
     .files = {"libcorvane-no-such-library.so.1"},
     .toldInError = {"libcorvane-no-such-library.so.1", "No such file"}},
    {.what = "every file tried is told",
     .files = {"/nonexistent/first.so", "/nonexistent/second.so"},
     .toldInError = {"/nonexistent/first.so", "/nonexistent/second.so"}},
    // An empty name would open the program itself.
    {.what = "no file named", .files = {""}, .toldInError = {"no library file was named"}},
};

} // namespace

TEST_P(SharedLibraryUnloadable, SaysWhyAndResolvesNothing) {
    int resolved = 0;
    SharedLibrary library(GetParam().files, [&](SharedLibrary::Resolver &) { ++resolved; });
    EXPECT_FALSE(library.Load());
    for (const QString &part : GetParam().toldInError)
        EXPECT_TRUE(library.Error().contains(part)) << library.Error().toStdString();
    // The answer is kept: a second call must fail the same way without trying again.
    EXPECT_FALSE(library.Load()) << "a second call gives the first answer";
    // With no file opened, the resolving callback never runs.
    EXPECT_EQ(resolved, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedLibraryUnloadable, ::testing::ValuesIn(kUnloadable),
                         [](const auto &info) {
                             // Test names allow only letters, digits and underscores, so every
                             // other character becomes '_', e.g. "no such library" becomes
                             // "no_such_library".
                             std::string name = info.param.what;
                             for (char &c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(SharedLibraryTest, ResolvedFunctionsAreCalledAsTyped) {
    // The pointer's own type tells resolve what to store, so the call below needs no cast.
    decltype(&std::strlen) length = nullptr;
    SharedLibrary library({"libc.so.6"},
                          [&](SharedLibrary::Resolver &resolve) { resolve("strlen", length); });
    ASSERT_TRUE(library.Load()) << library.Error().toStdString();
    EXPECT_TRUE(library.Error().isEmpty());
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("seven!!"), 7u);
}

TEST(SharedLibraryTest, AMissingFunctionIsNamedAndFailsTheLoad) {
    decltype(&std::strlen) length = nullptr;
    // Starts non-null so that the check below sees resolve write nullptr when the function is
    // missing.
    decltype(&std::strlen) missing = &std::strlen;
    SharedLibrary library({"libc.so.6"}, [&](SharedLibrary::Resolver &resolve) {
        resolve("corvane_no_such_function", missing);
        resolve("strlen", length);
    });
    EXPECT_FALSE(library.Load());
    // Error() must name the missing function so that the failure can be traced.
    EXPECT_TRUE(library.Error().contains("corvane_no_such_function")) << library.Error().toStdString();
    EXPECT_EQ(missing, nullptr);
}

TEST(SharedLibraryTest, ThreadsLoadingTogetherOpenItOnce) {
    std::atomic<int> resolved = 0;
    decltype(&std::strlen) length = nullptr;
    SharedLibrary library({"libc.so.6"}, [&](SharedLibrary::Resolver &resolve) {
        ++resolved;
        resolve("strlen", length);
    });
    std::atomic<int> loaded = 0;
    std::vector<std::thread> threads;
    // Eight threads call Load at once; all must succeed while the callback runs once.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { loaded += library.Load() ? 1 : 0; });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(loaded, 8);
    EXPECT_EQ(resolved, 1);
    EXPECT_NE(length, nullptr);
}

TEST(SharedLibraryTest, BesideTheProgramIsInTheRunningProgramsOwnFolder) {
    // Expects the name joined to the running program's folder with a slash.
    EXPECT_EQ(QString::fromStdString(SharedLibrary::BesideProgram("module.so")),
              QCoreApplication::applicationDirPath() + "/module.so");
}
