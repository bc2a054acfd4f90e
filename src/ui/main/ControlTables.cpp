/*
 * Describes every control of the main window as constant data: seven arrays of ControlTable::Row,
 * one for the frame and one per page, written with designated initialisers, so a row's fields must
 * appear in the order Row declares them. Repeated shapes come from small constexpr helpers that
 * fill the fixed fields and take only name, position, tab and caption. Tables() hands all seven
 * arrays out as one span of spans, frame first. Rows that sit in a group box name it by string in
 * container, and each such group box stands earlier in the same table than the rows that name it.
 */
#include "ControlTable.h"
#include "MainWindow.h"

// The main window's 76 controls, one table per group. Rectangles are window content coordinates
// at the design size (800 x 370), also for controls on a page or inside a group box; a row names
// only what differs from the defaults of ControlTable::Row. Within a table the rows stand in the
// order the controls are made, so that a later control lies in front of an earlier one.

using namespace ControlTable;

namespace {

// Text colour set on every label in these tables except the four that take one of the colours
// below.
constexpr QRgb kBlack = qRgb(0x00, 0x00, 0x00);
// Used only by Label8, the explanation inside the cache warning box on page 0.
constexpr QRgb kWarningGrey = qRgb(0x60, 0x60, 0x60);
// Used only by LabelAvidPT206888, the clickable line at the foot of the cache warning box.
constexpr QRgb kLinkRed = qRgb(0xFF, 0x5A, 0x50);
// Used by the two explanatory lines, Label9 on page 0 and Label11 on page 1.
constexpr QRgb kOliveGrey = qRgb(0x5F, 0x60, 0x4F);
// All four lock flags together, given to the rows that fill their area: the outer group box, the
// page panel and the plug-in list, whose six shown columns add up to 270 + 90 + 50 + 90 + 120 +
// 100 = 720 of its 740 points.
constexpr unsigned kAllEdges = kLeft | kTop | kRight | kBottom;
// Font size in pixels for the four page headings, Label3, Label4, Label5 and Label10.
constexpr int kTitlePixels = 16;
// Name, version, type, architecture, manufacturer and date; identifier, path and seconds hidden.
constexpr int kPluginColumnWidths[] = {270, 90, 50, 90, 120, 100, 0, 0, 0};

// The toolbar, the status timer, the copyright label and the page panel in its group box.
const Row kFrameControls[] = {
    {.name = "MainToolbar1", .kind = Kind::Toolbar},
    {.name = "ProToolsTimer", .kind = Kind::Timer},
    {.name = "LabelCopyright",
     .kind = Kind::Label,
     .rect = {20, 344, 140, 22},
     .locks = kLeft | kBottom,
     .tab = 2,
     .textColor = kBlack,
     .mouseDown = &MainWindow::LabelCopyright_MouseDown},
    {.name = "GroupBoxMain",
     .kind = Kind::GroupBox,
     .rect = {20, 20, 760, 326},
     .locks = kAllEdges,
     .tab = 1},
    {.name = "Pages",
     .kind = Kind::PagePanel,
     .container = "GroupBoxMain",
     .rect = {20, 20, 760, 326},
     .locks = kAllEdges,
     .tab = 0,
     .tabStop = false},
};

// Page 4: the plug-in list with its search, type menu, count and buttons.
const Row kPluginsPageControls[] = {
    {.name = "ListBoxPlugins",
     .kind = Kind::ListBox,
     .page = kPluginsPage,
     .rect = {30, 58, 740, 238},
     .locks = kAllEdges,
     .tab = 6,
     // Headings as tab-separated fields: six named columns, then " " and two empty ones.
     .text = "Plugin\tVersion\tType\tArchitecture\tManufacturer\tMod Date\t \t\t",
     .columnWidths = kPluginColumnWidths},
    {.name = "ButtonScanAAXPlugins",
     .kind = Kind::Button,
     .page = kPluginsPage,
     .rect = {30, 28, 130, 20},
     .tab = 1,
     .text = "Scan Plugins",
     .pressed = &MainWindow::ButtonScanAAXPlugins_Pressed},
    {.name = "ButtonRevealPlugin",
     .kind = Kind::Button,
     .page = kPluginsPage,
     .rect = {30, 308, 140, 20},
     .locks = kLeft | kBottom,
     .tab = 7,
     .text = "Show in Finder",
     .enabled = false,
     .pressed = &MainWindow::ButtonRevealPlugin_Pressed},
    {.name = "plugincountlabel",
     .kind = Kind::Label,
     .page = kPluginsPage,
     .rect = {661, 315, 109, 20},
     .locks = kRight | kBottom,
     .tab = 10,
     .alignment = Qt::AlignRight,
     .textColor = kBlack},
    {.name = "ButtonSaveExcelList",
     .kind = Kind::Button,
     .page = kPluginsPage,
     .rect = {334, 308, 140, 20},
     .locks = kLeft | kBottom,
     .tab = 9,
     .text = "Save to Excel...",
     .enabled = false,
     .pressed = &MainWindow::ButtonSaveExcelList_Pressed},
    {.name = "ButtonShowWebsitePlugin",
     .kind = Kind::Button,
     .page = kPluginsPage,
     .rect = {182, 308, 140, 20},
     .locks = kLeft | kBottom,
     .tab = 8,
     .text = "Show Website",
     .enabled = false,
     .pressed = &MainWindow::ButtonShowWebsitePlugin_Pressed},
    {.name = "SearchPlugins",
     .kind = Kind::SearchField,
     .page = kPluginsPage,
     .rect = {606, 28, 164, 22},
     .locks = kTop | kRight,
     .tab = 11},
    {.name = "PopupMenuSearchType",
     .kind = Kind::PopupMenu,
     .page = kPluginsPage,
     .rect = {172, 28, 140, 22},
     .tab = 12,
     .text = "AAX\nAU\nVST\nVST3\nAll except AAX\nAll"},
};

// Page 2: the backup button, the title, the master backup folder and its shortcut.
const Row kBackupPageControls[] = {
    {.name = "ButtonBackupPreferences",
     .kind = Kind::Button,
     .page = kBackupPage,
     .rect = {250, 308, 300, 20},
     .tab = 0,
     .text = "Backup Pro Tools Preferences"},
    {.name = "Label3",
     .kind = Kind::Label,
     .page = kBackupPage,
     .rect = {130, 73, 540, 50},
     .tab = 1,
     .textFrom = &MainWindow::kLabelBackupPageTitle,
     .fontPixels = kTitlePixels,
     .multiline = true,
     .alignment = Qt::AlignHCenter,
     .textColor = kBlack},
    {.name = "ButtonBackupPath",
     .kind = Kind::Button,
     .page = kBackupPage,
     .rect = {165, 135, 595, 20},
     .locks = kLeft | kTop | kRight,
     .tab = 3},
    {.name = "Label1",
     .kind = Kind::Label,
     .page = kBackupPage,
     .rect = {53, 135, 100, 20},
     .tab = 4,
     .text = "Backup Folder",
     .textColor = kBlack},
    {.name = "ButtonOpenCorvane",
     .kind = Kind::Button,
     .page = kBackupPage,
     .rect = {250, 275, 300, 20},
     .tab = 24,
     .text = "Open Corvane 2 backup folder"},
};

// Page 3: the list of backups and the two restore buttons.
const Row kRestorePageControls[] = {
    {.name = "Label4",
     .kind = Kind::Label,
     .page = kRestorePage,
     .rect = {85, 116, 630, 127},
     .tab = 1,
     .text = "Restore preference files from the selected Backup.\n\n"
             "Pro Tools should be closed during this operation.\n\n"
             "This operation is destructive - any existing Pro Tools preference files that have a "
             "corresponding backup file are overwritten.",
     .fontPixels = kTitlePixels,
     .multiline = true,
     .alignment = Qt::AlignHCenter,
     .textColor = kBlack},
    {.name = "ButtonRestorePreferences",
     .kind = Kind::Button,
     .page = kRestorePage,
     .rect = {250, 308, 300, 20},
     .tab = 0,
     .text = "Restore Pro Tools Preferences",
     .enabled = false},
    {.name = "PopupSnapshot",
     .kind = Kind::PopupMenu,
     .page = kRestorePage,
     .rect = {250, 60, 300, 20},
     .tab = 2},
    {.name = "ButtonAdvancedRestore",
     .kind = Kind::Button,
     .page = kRestorePage,
     .rect = {562, 308, 136, 20},
     .tab = 4,
     .text = "Advanced..."},
};

// Page 0: the one-step trash with its AAX cache warning box.
const Row kSimplePageControls[] = {
    {.name = "ButtonTrashPreferences",
     .kind = Kind::Button,
     .page = kSimplePage,
     .rect = {250, 308, 300, 20},
     .tab = 0,
     .text = "Trash Pro Tools Preferences"},
    {.name = "Label5",
     .kind = Kind::Label,
     .page = kSimplePage,
     .rect = {130, 40, 540, 46},
     .tab = 1,
     .text = "Create a Backup of all your Pro Tools preferences then Trash them.\n"
             "Pro Tools should be closed during this operation.",
     .fontPixels = kTitlePixels,
     .multiline = true,
     .alignment = Qt::AlignHCenter,
     .textColor = kBlack},
    {.name = "GroupBoxAAXPluginCacheWarning",
     .kind = Kind::GroupBox,
     .page = kSimplePage,
     .rect = {40, 170, 720, 125},
     .tab = 4},
    {.name = "Label8",
     .kind = Kind::Label,
     .page = kSimplePage,
     .container = "GroupBoxAAXPluginCacheWarning",
     .rect = {60, 222, 680, 42},
     .tab = 1,
     .text = "Rebuilding a large AAX plugin list can be problematic in certain versions of Pro Tools "
             "(Avid PT-206888: \"Pro Tools quits unexpectedly while loading plug-ins on launch\"). "
             "This was fixed in Pro Tools 2023.12",
     .multiline = true,
     .textColor = kWarningGrey},
    {.name = "CheckBoxTrashAAXCache",
     .kind = Kind::CheckBox,
     .page = kSimplePage,
     .container = "GroupBoxAAXPluginCacheWarning",
     .rect = {60, 190, 355, 20},
     .tab = 0,
     .text = "Also Trash \"Installed AAX Plugins\" cache",
     .checked = true},
    {.name = "LabelAvidPT206888",
     .kind = Kind::Label,
     .page = kSimplePage,
     .container = "GroupBoxAAXPluginCacheWarning",
     .rect = {60, 263, 460, 20},
     .tab = 2,
     .text = "Click here for more information on Avid's website",
     .textColor = kLinkRed},
    {.name = "Label9",
     .kind = Kind::Label,
     .page = kSimplePage,
     .rect = {150, 106, 500, 45},
     .tab = 5,
     .text = "Preference files store Pro Tools settings, if they are trashed Pro Tools creates default "
             "ones when it is next run. It's not a dangerous operation",
     .multiline = true,
     .alignment = Qt::AlignHCenter,
     .textColor = kOliveGrey},
};

// Page 5: two columns of folder buttons, 250 x 20 each.
constexpr Row FolderButton(const char *name, int left, int top, int tab, const char *caption) {
    // Only name, kind, page, rect, tab and text are set; every other field keeps Row's default, so
    // these buttons have no pressed handler in their row, unlike the reset button in the same
    // table. With columns at 40 and 410, a left button ends at 290, 120 points short of the right
    // column.
    return {.name = name,
            .kind = Kind::Button,
            .page = kFoldersPage,
            .rect = {left, top, 250, 20},
            .tab = tab,
            .text = caption};
}
// Tab order comes from tab, not from row order: the top two buttons of the left column take 0 and
// 1, the top two on the right 2 and 3, the third on the left 4, the four lower ones on the right 5
// to 8, the reset button 9 and the bottom left one 10.
const Row kFoldersPageControls[] = {
    FolderButton("ButtonOpenVST3User", 410, 280, 8, "Open User VST3 folder"),
    FolderButton("ButtonOpenVST3Global", 410, 248, 7, "Open Global VST3 folder"),
    FolderButton("ButtonOpenVSTUser", 410, 216, 6, "Open User VST2 folder"),
    FolderButton("ButtonOpenVSTGlobal", 410, 184, 5, "Open Global VST2 folder"),
    FolderButton("ButtonOpenProToolsLogs", 40, 104, 4, "Open Pro Tools logs folder"),
    FolderButton("ButtonOpenAUUser", 410, 72, 3, "Open User Audio Units folder"),
    FolderButton("ButtonOpenAUGlobal", 410, 40, 2, "Open Global Audio Units folder"),
    FolderButton("ButtonOpenAAXUnused", 40, 72, 1, "Open AAX unused folder"),
    FolderButton("ButtonOpenAAX", 40, 40, 0, "Open AAX folder"),
    FolderButton("ButtonOpenCorvaneLogs", 40, 280, 10, "Open Corvane logs folder"),
    {.name = "ResetCustomSizeButton",
     .kind = Kind::Button,
     .page = kFoldersPage,
     .rect = {40, 248, 250, 20},
     .tab = 9,
     .text = "Reset custom window size and pos",
     .pressed = &MainWindow::ResetCustomSizeButton_Pressed},
};

// Page 1: a grid of sixteen items, each a button that trashes the item alone and, 20 points to
// its left and reaching one point under it, a check box that selects it for the trash of the
// selected items. Rows 30 points apart from 124; columns at 60, 315 and 570.
constexpr Row ItemButton(const char *name, int left, int top, int tab, const char *caption) {
    // Buttons are 190 wide, so in the columns at 60, 315 and 570 they end at 250, 505 and 760, the
    // last matching the right edge of Label10 at 40 + 720.
    return {.name = name,
            .kind = Kind::Button,
            .page = kAdvancedPage,
            .rect = {left, top, 190, 20},
            .tab = tab,
            .text = caption};
}
// A check box with no caption and no handler in its row; its state is restored and saved through
// the accessors listed in kItemBoxes.
constexpr Row ItemBox(const char *name, int left, int top, int tab) {
    return {
        .name = name, .kind = Kind::CheckBox, .page = kAdvancedPage, .rect = {left, top, 21, 20}, .tab = tab};
}
// Each check box takes the tab right after its button's: ButtonProToolsPrefs 0 and its box 1,
// ButtonProToolsPlist 2 and 3, ButtonMiscSettings 4 and 5. Tab thus goes button, box, button, box
// from left to right along a row before dropping to the next, which starts at 6 with
// ButtonWorkspace. The sixteen pairs use 0 to 31; the closing button, the heading, the backup box
// and the note follow at 32 to 35.
const Row kAdvancedPageControls[] = {
    ItemButton("ButtonUpdaterProperties", 570, 154, 10, "Updater Properties"),
    ItemButton("ButtonAAXPluginCacheOld", 315, 184, 14, "AAX Plugin Cache (old)"),
    ItemButton("ButtonByHostMIDI", 570, 244, 28, "By Host MIDI"),
    ItemButton("ButtonMiscSettings", 570, 124, 4, "Misc Settings"),
    ItemButton("ButtonCoreAudio", 60, 274, 30, "Core Audio Manager"),
    ItemButton("ButtonWavesCache", 570, 214, 22, "Waves Plugin Cache"),
    ItemButton("ButtonComAvidProTools", 315, 214, 20, "com.avid.ProTools Cache"),
    ItemButton("ButtonProToolsCache", 60, 184, 12, "Pro Tools Cache"),
    ItemButton("ButtonWaveCache", 60, 214, 18, "Wave Cache"),
    ItemButton("ButtonDSIPrefs", 315, 154, 8, "DSI Prefs"),
    ItemButton("ButtonWorkspace", 60, 154, 6, "Workspace"),
    ItemButton("ButtonProToolsPlist", 315, 124, 2, "Pro Tools Plist"),
    ItemButton("ButtonProToolsPrefs", 60, 124, 0, "Pro Tools Prefs"),
    ItemButton("ButtonAudioMIDISetup", 315, 244, 26, "Audio MIDI Setup"),
    ItemButton("ButtonLastUsedPIO", 60, 244, 24, "Last Used & Carbon PIO"),
    ItemButton("ButtonAAXPluginCacheNew", 570, 184, 16, "AAX Plugin Cache (new)"),
    ItemBox("CheckBoxProToolsPrefs", 40, 124, 1),
    ItemBox("CheckBoxWorkspace", 40, 154, 7),
    ItemBox("CheckBoxProToolsCache", 40, 184, 13),
    ItemBox("CheckBoxWaveCache", 40, 214, 19),
    ItemBox("CheckBoxLastUsedPIO", 40, 244, 25),
    // Two points lower than its button.
    ItemBox("CheckBoxCoreAudio", 40, 276, 31),
    ItemBox("CheckBoxProToolsPlist", 295, 124, 3),
    ItemBox("CheckBoxDSIPrefs", 295, 154, 9),
    ItemBox("CheckBoxAAXPluginCacheOld", 295, 184, 15),
    ItemBox("CheckBoxComAvidProTools", 295, 214, 21),
    ItemBox("CheckBoxAudioMIDISetup", 295, 244, 27),
    ItemBox("CheckBoxMiscSettings", 550, 124, 5),
    ItemBox("CheckBoxUpdaterProperties", 550, 154, 11),
    ItemBox("CheckBoxAAXPluginCacheNew", 550, 184, 17),
    ItemBox("CheckBoxWavesCache", 550, 214, 23),
    ItemBox("CheckBoxByHostMIDI", 550, 244, 29),
    {.name = "ButtonTrashSelectedPreferences",
     .kind = Kind::Button,
     .page = kAdvancedPage,
     .rect = {250, 308, 300, 20},
     .tab = 32,
     .text = "Trash Selected Pro Tools Preferences"},
    {.name = "Label10",
     .kind = Kind::Label,
     .page = kAdvancedPage,
     .rect = {40, 40, 720, 29},
     .tab = 33,
     .text = "Delete individual preferences or checkbox selection",
     .fontPixels = kTitlePixels,
     .alignment = Qt::AlignHCenter,
     .textColor = kBlack},
    {.name = "CheckBoxBackupPrefs",
     .kind = Kind::CheckBox,
     .page = kAdvancedPage,
     .rect = {40, 308, 198, 20},
     .tab = 34,
     .text = "Backup Preferences First",
     .checked = true},
    {.name = "Label11",
     .kind = Kind::Label,
     .page = kAdvancedPage,
     .rect = {40, 81, 720, 20},
     .tab = 35,
     .text = "Individual trashing is not backed up. Selection trashing is optionally backed up",
     .alignment = Qt::AlignHCenter,
     .textColor = kOliveGrey},
};

// The frame table comes first and holds GroupBoxMain and the page panel; the page tables follow in
// the order 4, 2, 3, 0, 5, 1, not by page number. Each array converts to a span of its own length,
// so adding a row needs no count anywhere else.
const std::span<const Row> kTables[] = {kFrameControls,       kPluginsPageControls, kBackupPageControls,
                                        kRestorePageControls, kSimplePageControls,  kFoldersPageControls,
                                        kAdvancedPageControls};

} // namespace

// Returns the same seven tables on every call; they point into arrays with static storage, so the
// spans stay valid for the whole run and can only be read.
std::span<const std::span<const Row>> ControlTable::Tables() {
    return kTables;
}
