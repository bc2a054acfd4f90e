#include "ControlTable.h"
#include "MainWindow.h"

// The main window's controls, one table per group. Rectangles are window content coordinates at
// the design size (800 x 370), also for controls on a page or inside a group box; a row names
// only what differs from the defaults of ControlTable::Row.

using namespace ControlTable;

namespace {

constexpr QRgb kBlack = qRgb(0x00, 0x00, 0x00);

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
     .locks = kLeft | kTop | kRight | kBottom,
     .tab = 1},
    {.name = "Pages",
     .kind = Kind::PagePanel,
     .container = "GroupBoxMain",
     .rect = {20, 20, 760, 326},
     .locks = kLeft | kTop | kRight | kBottom,
     .tab = 0,
     .tabStop = false},
};

// Page 4: the plug-in list.
const Row kPluginsPageControls[] = {
    {.name = "ListBoxPlugins",
     .kind = Kind::ListBox,
     .page = kPluginsPage,
     .rect = {30, 58, 740, 238},
     .locks = kLeft | kTop | kRight | kBottom,
     .tab = 6,
     .text = "Plugin\tVersion\tType\tArchitecture\tManufacturer\tMod Date\t \t\t"},
};

// Page 2.
const Row kBackupPageControls[] = {
    {.name = "ButtonBackupPath",
     .kind = Kind::Button,
     .page = kBackupPage,
     .rect = {165, 135, 595, 20},
     .locks = kLeft | kTop | kRight,
     .tab = 3},
};

// Page 0.
const Row kSimplePageControls[] = {
    {.name = "ButtonTrashPreferences",
     .kind = Kind::Button,
     .page = kSimplePage,
     .rect = {250, 308, 300, 20},
     .tab = 0,
     .text = "Trash Pro Tools Preferences"},
    {.name = "GroupBoxAAXPluginCacheWarning",
     .kind = Kind::GroupBox,
     .page = kSimplePage,
     .rect = {40, 170, 720, 125},
     .tab = 4},
    {.name = "CheckBoxTrashAAXCache",
     .kind = Kind::CheckBox,
     .page = kSimplePage,
     .container = "GroupBoxAAXPluginCacheWarning",
     .rect = {60, 190, 355, 20},
     .tab = 0,
     .text = "Also Trash \"Installed AAX Plugins\" cache",
     .checked = true},
};

// Page 5.
const Row kFoldersPageControls[] = {
    {.name = "ResetCustomSizeButton",
     .kind = Kind::Button,
     .page = kFoldersPage,
     .rect = {40, 248, 250, 20},
     .tab = 9,
     .text = "Reset custom window size and pos",
     .pressed = &MainWindow::ResetCustomSizeButton_Pressed},
};

// Page 1: the item check boxes, each 20 points left of its item's button and one point under it.
constexpr Row ItemBox(const char *name, int left, int top, int tab) {
    return {
        .name = name, .kind = Kind::CheckBox, .page = kAdvancedPage, .rect = {left, top, 21, 20}, .tab = tab};
}
const Row kAdvancedPageControls[] = {
    ItemBox("CheckBoxProToolsPrefs", 40, 124, 1),
    ItemBox("CheckBoxWorkspace", 40, 154, 7),
    ItemBox("CheckBoxProToolsCache", 40, 184, 13),
    ItemBox("CheckBoxWaveCache", 40, 214, 19),
    ItemBox("CheckBoxLastUsedPIO", 40, 244, 25),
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
    {.name = "CheckBoxBackupPrefs",
     .kind = Kind::CheckBox,
     .page = kAdvancedPage,
     .rect = {40, 308, 198, 20},
     .tab = 34,
     .text = "Backup Preferences First",
     .checked = true},
};

const std::span<const Row> kTables[] = {kFrameControls,      kPluginsPageControls, kBackupPageControls,
                                        kSimplePageControls, kFoldersPageControls, kAdvancedPageControls};

} // namespace

std::span<const std::span<const Row>> ControlTable::Tables() {
    return kTables;
}
