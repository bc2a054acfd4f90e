/*
 * Tests the folder buttons of the preference pages against a throw-away environment. Each
 * FolderButton row gives a button, its page, the root its folder sits under, the folder below that
 * root, and the message expected when the folder cannot be opened. Place turns a row into a path
 * and PressButton finds and presses a button on its page. OpenedAddresses collects the addresses
 * handed to the desktop for one scheme. The parameterised test walks every row through the states
 * missing, folder, file and link; the other tests cover a refusing desktop, a dangling link, an
 * unset or empty master folder, and a folder name full of shell characters.
 */
#include "PreferencePages.h"

#include <QDesktopServices>
#include <stdexcept>
#include <string_view>

namespace fs = std::filesystem;
using ControlTable::kBackupPage;
using ControlTable::kFoldersPage;

namespace {

// One folder button: where its folder is in the throw-away home and what it says without it.
struct FolderButton {
    // The button's object name, looked up with findChild when pressed.
    const char *button;
    int page;
    const char *base; // "home", "root", "data" or "documents"
    const char *folder;
    // Compared exactly with what is shown, so trailing spaces count.
    const char *failure;
};

// gtest calls PrintTo to name a parameter in test names and failures; printing just the button
// keeps the output short.
void PrintTo(const FolderButton &row, std::ostream *out) {
    *out << row.button;
}

// Every button row, with the same folder table shared by the parameterised test and RowOf.
const FolderButton kFolderButtons[] = {
    {"ButtonOpenVST3User", kFoldersPage, "home", "Library/Audio/Plug-Ins/VST3",
     "Failed to open user VST3 plugins folder"},
    {"ButtonOpenVST3Global", kFoldersPage, "root", "Library/Audio/Plug-Ins/VST3",
     "Failed to open global VST3 plugins folder"},
    {"ButtonOpenVSTUser", kFoldersPage, "home", "Library/Audio/Plug-Ins/VST",
     "Failed to open user VST2 plugins folder"},
    {"ButtonOpenVSTGlobal", kFoldersPage, "root", "Library/Audio/Plug-Ins/VST",
     "Failed to open global VST2 plugins folder"},
    {"ButtonOpenProToolsLogs", kFoldersPage, "home", "Library/Logs/Avid",
     "Failed to open Pro Tools logs folder"},
    {"ButtonOpenAUUser", kFoldersPage, "home", "Library/Audio/Plug-Ins/Components",
     "Failed to open user Audio Units plugins folder"},
    {"ButtonOpenAUGlobal", kFoldersPage, "root", "Library/Audio/Plug-Ins/Components",
     "Failed to open global Audio Units plugins folder"},
    {"ButtonOpenAAXUnused", kFoldersPage, "root", "Library/Application Support/Avid/Audio/Plug-Ins (Unused)",
     "Failed to open AAX plugins folder (Unused)"},
    {"ButtonOpenAAX", kFoldersPage, "root", "Library/Application Support/Avid/Audio/Plug-Ins",
     "Failed to open AAX plugins folder"},
    {"ButtonOpenCorvaneLogs", kFoldersPage, "data", "Corvane 2", "Failed to open Corvane 2 logs folder "},
    {"ButtonOpenCorvane", kBackupPage, "documents", "Corvane 2", "Failed to open Corvane 2 backup folder "},
};

// The row of the button with this name.
const FolderButton &RowOf(std::string_view button) {
    // A name not in the table throws, so a misspelt name fails the test loudly instead of giving
    // some other row.
    for (const FolderButton &row : kFolderButtons)
        if (row.button == button)
            return row;
    throw std::invalid_argument("no folder button " + std::string(button));
}

class FoldersPageTest : public PreferencePagesTest {
  protected:
    fs::path Place(const FolderButton &row) const {
        const std::string base = row.base;
        // Any base other than home, root or data resolves to Documents.
        const fs::path top = base == "home"   ? environment.Home()
                             : base == "root" ? environment.SystemRoot()
                             : base == "data" ? environment.ApplicationData()
                                              : environment.Documents();
        return top / row.folder;
    }
    void PressButton(const char *name, int page) {
        auto *button = Window()->findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name;
        Press(button, page);
    }
    // The address each open is compared against, built from the local path.
    static QUrl Url(const fs::path &path) { return QUrl::fromLocalFile(Q(path)); }
};

class FolderButtonTest : public FoldersPageTest, public ::testing::WithParamInterface<FolderButton> {};

// Missing, then a folder, then a file, then a link to a folder elsewhere: only folders are
// handed to the desktop, and a missing folder is told and never made.
TEST_P(FolderButtonTest, OpensItsFolderOrTheFolderOfAFileOrSaysItIsMissing) {
    const FolderButton &row = GetParam();
    OpenedAddresses desktop{"file"};
    Window();
    const fs::path place = Place(row);
    // Whatever a previous state or run left is removed, so the first press meets a missing folder.
    fs::remove_all(place);

    PressButton(row.button, row.page);
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{row.failure});
    EXPECT_TRUE(desktop.opened.isEmpty());
    // symlink_status looks at the path itself, so even a dangling link made by the press would
    // count as something made.
    EXPECT_FALSE(fs::exists(fs::symlink_status(place))) << "nothing is made";

    fs::create_directories(place);
    PressButton(row.button, row.page);
    EXPECT_EQ(desktop.opened, QList<QUrl>{Url(place)});

    // fs::remove deletes the empty folder, so a plain file can take its place.
    fs::remove(place);
    WriteFile(place, "a file where the folder belongs");
    PressButton(row.button, row.page);
    // For a file, the expected address is the folder that contains it.
    EXPECT_EQ(desktop.opened.last(), Url(place.parent_path()));

    fs::remove(place);
    const fs::path elsewhere = environment.Top() / "Elsewhere";
    fs::create_directories(elsewhere);
    // A link to a folder elsewhere: the expected address is the link's own path, not its target.
    fs::create_directory_symlink(elsewhere, place);
    PressButton(row.button, row.page);
    EXPECT_EQ(desktop.opened.last(), Url(place));

    // Three opens for folder, file and link; one message, from the missing state only.
    EXPECT_EQ(desktop.opened.size(), 3);
    EXPECT_EQ(Dialogs::ShownMessages().size(), 1);
    EXPECT_TRUE(session.RunLog().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(FoldersPage, FolderButtonTest, ::testing::ValuesIn(kFolderButtons));

// Receives nothing: a handler whose slot does not exist makes the desktop refuse.
class RefusingDesktop : public QObject {
  public:
    // The destructor unregisters the handler, so later tests can open file addresses again.
    RefusingDesktop() { QDesktopServices::setUrlHandler("file", this, "NoSuchSlot"); }
    ~RefusingDesktop() override { QDesktopServices::unsetUrlHandler("file"); }
};

TEST_F(FoldersPageTest, AnOpenTheDesktopRefusesShowsTheButtonsText) {
    RefusingDesktop desktop;
    Window();
    fs::create_directories(Place(RowOf("ButtonOpenAAX")));
    // The refusal is confirmed before any press, so a failure below comes from the buttons, not
    // from the setup.
    ASSERT_FALSE(QDesktopServices::openUrl(Url(Place(RowOf("ButtonOpenAAX")))));

    PressButton("ButtonOpenAAX", kFoldersPage);
    MakeMaster();
    PressButton("ButtonOpenCorvane", kBackupPage);

    EXPECT_EQ(Dialogs::ShownMessages(),
              QStringList({"Failed to open AAX plugins folder", "Failed to open Corvane 2 backup folder "}));
}

TEST_F(FoldersPageTest, AMissingLinkTargetAnUnsetOrEmptyMasterFolderCountAsMissing) {
    OpenedAddresses desktop{"file"};
    Window();
    const fs::path aax = Place(RowOf("ButtonOpenAAX"));
    fs::create_directories(aax.parent_path());
    // The link exists but its target was never made, so it does not lead to a folder.
    fs::create_directory_symlink(environment.Top() / "gone", aax);
    PressButton("ButtonOpenAAX", kFoldersPage);

    // Unset and set to an empty path are both expected to give the missing-folder message, once
    // each.
    Corvane::MasterBackupFolder.reset();
    PressButton("ButtonOpenCorvane", kBackupPage);
    Corvane::MasterBackupFolder = FolderItem(QString());
    PressButton("ButtonOpenCorvane", kBackupPage);

    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(Dialogs::ShownMessages(),
              QStringList({"Failed to open AAX plugins folder", "Failed to open Corvane 2 backup folder ",
                           "Failed to open Corvane 2 backup folder "}));
}

// A folder name full of what a shell would act on reaches the desktop as one file address of
// exactly that folder.
TEST_F(FoldersPageTest, AFolderNameIsHandedOnWhole) {
    OpenedAddresses desktop{"file"};
    Window();
    // Semicolons, quotes, backticks, #, ?, % and & are all kept; several of them also mean
    // something in a URL, so the address must turn back into exactly this path.
    const fs::path odd = environment.Top() / "Backups; rm -rf \"$HOME\" `x` #?% & 'q'";
    fs::create_directories(odd);
    Corvane::MasterBackupFolder = FolderItem(odd);

    PressButton("ButtonOpenCorvane", kBackupPage);

    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().scheme(), "file");
    EXPECT_EQ(desktop.opened.first().toLocalFile(), Q(odd));
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
}

} // namespace
