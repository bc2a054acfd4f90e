#include "platform/Reveal.h"

#include "OpenedAddresses.h"
#include "SessionBus.h"

#include <QElapsedTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Null when no bus was made or it did not start, so the tests skip instead of failing on a system
// without the bus daemon.
const PrivateSessionBus *BusOrNull() {
    const PrivateSessionBus *bus = PrivateSessionBus::Current();
    return bus != nullptr && bus->Started() ? bus : nullptr;
}

#define SKIP_WITHOUT_BUS()                                                                                   \
    do {                                                                                                     \
        if (BusOrNull() == nullptr)                                                                          \
            GTEST_SKIP() << "no private session bus (dbus-daemon is not installed; the test command "        \
                            "installs it)";                                                                  \
    } while (false)

TEST(RevealTest, TheFileManagerIsAskedToShowTheItemByItsAddress) {
    SKIP_WITHOUT_BUS();
    StandInFileManager fileManager(BusOrNull()->Address());
    ASSERT_TRUE(fileManager.Registered());
    OpenedAddresses files({"file"});
    // Each path is sent as a file URL with spaces, '#' and '%' escaped, and non-UTF-8 bytes
    // escaped as they are.
    const struct {
        std::string path;
        const char *address;
    } cases[] = {
        {"/Library/Audio/Plug-Ins/VST3/Big Reverb.vst3",
         "file:///Library/Audio/Plug-Ins/VST3/Big%20Reverb.vst3"},
        {"/Plug-Ins/\xC3\x9C"
         "ber #1 100%.vst3",
         "file:///Plug-Ins/%C3%9Cber%20%231%20100%25.vst3"},
        // A name that is not UTF-8 reaches the file manager byte for byte.
        {"/Plug-Ins/Caf\xE9.component", "file:///Plug-Ins/Caf%E9.component"},
    };
    QList<QStringList> expected;
    for (const auto &item : cases) {
        EXPECT_TRUE(Reveal::ShowItem(FolderItem(std::filesystem::path(item.path)))) << item.path;
        expected << QStringList{item.address};
    }
    EXPECT_EQ(fileManager.Calls(), expected);
    // When the file manager answered, no folder may be opened as well.
    EXPECT_TRUE(files.opened.isEmpty()) << "the folder is opened only when no file manager answers";
}

TEST(RevealTest, WithoutAFileManagerTheFolderHoldingTheItemOpens) {
    SKIP_WITHOUT_BUS();
    OpenedAddresses files({"file"});
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(Reveal::ShowItem(FolderItem(QStringLiteral("/Library/Audio/Plug-Ins/VST3/Big Reverb.vst3"))));
    // An absent file manager must be reported by the bus at once, not found out by waiting for a
    // timeout.
    EXPECT_LT(timer.elapsed(), 2000) << "a bus without a file manager says so at once";
    EXPECT_EQ(files.opened, QList<QUrl>{QUrl::fromLocalFile("/Library/Audio/Plug-Ins/VST3")});
}

TEST(RevealTest, WithoutABusTheFolderHoldingTheItemOpens) {
    // Read when this process first reaches for the session bus, which it has not done yet.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvane-test-bus");
    OpenedAddresses files({"file"});
    EXPECT_TRUE(Reveal::ShowItem(FolderItem(QStringLiteral("/Plug-Ins/Reverb.vst3"))));
    // The bus cannot be reached, so the item's parent folder is opened instead.
    EXPECT_EQ(files.opened, QList<QUrl>{QUrl::fromLocalFile("/Plug-Ins")});
}

TEST(RevealTest, AFileManagerThatDoesNotAnswerHoldsTheCallerAFewSecondsAtMost) {
    SKIP_WITHOUT_BUS();
    StandInFileManager fileManager(BusOrNull()->Address(), 8000);
    ASSERT_TRUE(fileManager.Registered());
    OpenedAddresses files({"file"});
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(Reveal::ShowItem(FolderItem(QStringLiteral("/Plug-Ins/Reverb.vst3"))));
    EXPECT_LT(timer.elapsed(), 7000);
    EXPECT_EQ(files.opened, QList<QUrl>{QUrl::fromLocalFile("/Plug-Ins")});
}

TEST(RevealTest, NothingToOpenTheFolderWithIsFalse) {
    SKIP_WITHOUT_BUS();
    // No file manager on the bus and no desktop to open the folder: nothing could show the item.
    EXPECT_FALSE(Reveal::ShowItem(FolderItem(QStringLiteral("/Plug-Ins/Reverb.vst3"))));
}

} // namespace
