/*
 * Checks the main window's first-start layout against a table of expected controls, each found by
 * object name with findChild. Each test opens its own MainWindowSession. The first test compares
 * every table entry's Qt class, page, rectangle from ContentRect, shown text, check state and
 * enabled state, then checks the list box, pop-ups, colours and fonts. The other tests reuse the
 * table to check that page controls stay inside the page and do not overlap except in listed
 * pairs, that each page's focus chain runs in a fixed order, and that a resize moves only the
 * right- or bottom-bound controls and a shrink restores them.
 */
#include "MainWindowSession.h"

#include "app/App.h"
#include "ui/main/ControlTable.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <string_view>

namespace {

using ControlTable::Kind;

// One expected control. The name is the object name, kind selects the Qt class IsKind tests for,
// and rect is compared with ContentRect's result. checked is only compared for check boxes, and
// enabled for every widget the first test does not skip.
struct Control {
    const char *name;
    Kind kind;
    int page; // -1: the window's frame
    // Left empty for the toolbar and the timer, whose geometry no test reads: the toolbar is
    // skipped by kind and the timer is no QWidget.
    QRect rect;
    const char *text; // nullptr: checked on its own
    bool checked;
    bool enabled;
};

// The 76 controls as a first start shows them (nothing remembered), in the order they are made.
const Control kControls[] = {
    {"MainToolbar1", Kind::Toolbar, -1, {}, "", false, true},
    {"ProToolsTimer", Kind::Timer, -1, {}, "", false, true},
    {"LabelCopyright", Kind::Label, -1, {20, 344, 140, 22}, "\xC2\xA9 2026 Corvane", false, true},
    {"GroupBoxMain", Kind::GroupBox, -1, {20, 20, 760, 326}, "", false, true},
    {"Pages", Kind::PagePanel, -1, {20, 20, 760, 326}, "", false, true},
    {"ListBoxPlugins", Kind::ListBox, 4, {30, 58, 740, 238}, "", false, true},
    {"ButtonScanAAXPlugins", Kind::Button, 4, {30, 28, 130, 20}, "Scan Plugins", false, true},
    {"ButtonRevealPlugin", Kind::Button, 4, {30, 308, 140, 20}, "Show in Finder", false, false},
    {"plugincountlabel", Kind::Label, 4, {661, 315, 109, 20}, "", false, true},
    {"ButtonBackupPreferences",
     Kind::Button,
     2,
     {250, 308, 300, 20},
     "Backup Pro Tools Preferences",
     false,
     true},
    {"ButtonSaveExcelList", Kind::Button, 4, {334, 308, 140, 20}, "Save to Excel...", false, false},
    {"Label3",
     Kind::Label,
     2,
     {130, 73, 540, 50},
     "Create a Backup of all your Pro Tools preferences.",
     false,
     true},
    {"Label4",
     Kind::Label,
     3,
     {85, 116, 630, 127},
     "Restore preference files from the selected Backup.\n\nPro Tools should be closed during this "
     "operation.\n\n"
     "This operation is destructive - any existing Pro Tools preference files that have a corresponding "
     "backup "
     "file are overwritten.",
     false,
     true},
    {"ButtonRestorePreferences",
     Kind::Button,
     3,
     {250, 308, 300, 20},
     "Restore Pro Tools Preferences",
     false,
     false},
    {"PopupSnapshot", Kind::PopupMenu, 3, {250, 60, 300, 20}, "", false, true},
    {"ButtonTrashPreferences",
     Kind::Button,
     0,
     {250, 308, 300, 20},
     "Trash Pro Tools Preferences",
     false,
     true},
    {"Label5",
     Kind::Label,
     0,
     {130, 40, 540, 46},
     "Create a Backup of all your Pro Tools preferences then Trash them.\nPro Tools should be closed during "
     "this "
     "operation.",
     false,
     true},
    {"GroupBoxAAXPluginCacheWarning", Kind::GroupBox, 0, {40, 170, 720, 125}, "", false, true},
    {"Label8",
     Kind::Label,
     0,
     {60, 222, 680, 42},
     "Rebuilding a large AAX plugin list can be problematic in certain versions of Pro Tools (Avid "
     "PT-206888: "
     "\"Pro Tools quits unexpectedly while loading plug-ins on launch\"). This was fixed in Pro Tools "
     "2023.12",
     false,
     true},
    {"CheckBoxTrashAAXCache",
     Kind::CheckBox,
     0,
     {60, 190, 355, 20},
     "Also Trash \"Installed AAX Plugins\" cache",
     true,
     true},
    {"LabelAvidPT206888",
     Kind::Label,
     0,
     {60, 263, 460, 20},
     "Click here for more information on Avid's website",
     false,
     true},
    {"Label9",
     Kind::Label,
     0,
     {150, 106, 500, 45},
     "Preference files store Pro Tools settings, if they are trashed Pro Tools creates default ones when it "
     "is "
     "next run. It's not a dangerous operation",
     false,
     true},
    {"ButtonShowWebsitePlugin", Kind::Button, 4, {182, 308, 140, 20}, "Show Website", false, false},
    {"SearchPlugins", Kind::SearchField, 4, {606, 28, 164, 22}, "", false, true},
    {"PopupMenuSearchType", Kind::PopupMenu, 4, {172, 28, 140, 22}, "AAX", false, true},
    {"ButtonAdvancedRestore", Kind::Button, 3, {562, 308, 136, 20}, "Advanced...", false, true},
    {"ButtonBackupPath", Kind::Button, 2, {165, 135, 595, 20}, nullptr, false, true},
    {"Label1", Kind::Label, 2, {53, 135, 100, 20}, "Backup Folder", false, true},
    {"ButtonOpenVST3User", Kind::Button, 5, {410, 280, 250, 20}, "Open User VST3 folder", false, true},
    {"ButtonOpenVST3Global", Kind::Button, 5, {410, 248, 250, 20}, "Open Global VST3 folder", false, true},
    {"ButtonOpenVSTUser", Kind::Button, 5, {410, 216, 250, 20}, "Open User VST2 folder", false, true},
    {"ButtonOpenVSTGlobal", Kind::Button, 5, {410, 184, 250, 20}, "Open Global VST2 folder", false, true},
    {"ButtonOpenProToolsLogs",
     Kind::Button,
     5,
     {40, 104, 250, 20},
     "Open Pro Tools logs folder",
     false,
     true},
    {"ButtonOpenAUUser", Kind::Button, 5, {410, 72, 250, 20}, "Open User Audio Units folder", false, true},
    {"ButtonOpenAUGlobal",
     Kind::Button,
     5,
     {410, 40, 250, 20},
     "Open Global Audio Units folder",
     false,
     true},
    {"ButtonOpenAAXUnused", Kind::Button, 5, {40, 72, 250, 20}, "Open AAX unused folder", false, true},
    {"ButtonOpenAAX", Kind::Button, 5, {40, 40, 250, 20}, "Open AAX folder", false, true},
    {"ButtonUpdaterProperties", Kind::Button, 1, {570, 154, 190, 20}, "Updater Properties", false, true},
    {"ButtonAAXPluginCacheOld", Kind::Button, 1, {315, 184, 190, 20}, "AAX Plugin Cache (old)", false, true},
    {"ButtonByHostMIDI", Kind::Button, 1, {570, 244, 190, 20}, "By Host MIDI", false, true},
    {"ButtonMiscSettings", Kind::Button, 1, {570, 124, 190, 20}, "Misc Settings", false, true},
    {"ButtonCoreAudio", Kind::Button, 1, {60, 274, 190, 20}, "Core Audio Manager", false, true},
    {"ButtonWavesCache", Kind::Button, 1, {570, 214, 190, 20}, "Waves Plugin Cache", false, true},
    {"ButtonComAvidProTools", Kind::Button, 1, {315, 214, 190, 20}, "com.avid.ProTools Cache", false, true},
    {"ButtonProToolsCache", Kind::Button, 1, {60, 184, 190, 20}, "Pro Tools Cache", false, true},
    {"ButtonWaveCache", Kind::Button, 1, {60, 214, 190, 20}, "Wave Cache", false, true},
    {"ButtonDSIPrefs", Kind::Button, 1, {315, 154, 190, 20}, "DSI Prefs", false, true},
    {"ButtonWorkspace", Kind::Button, 1, {60, 154, 190, 20}, "Workspace", false, true},
    {"ButtonProToolsPlist", Kind::Button, 1, {315, 124, 190, 20}, "Pro Tools Plist", false, true},
    {"ButtonProToolsPrefs", Kind::Button, 1, {60, 124, 190, 20}, "Pro Tools Prefs", false, true},
    {"ButtonAudioMIDISetup", Kind::Button, 1, {315, 244, 190, 20}, "Audio MIDI Setup", false, true},
    {"ButtonLastUsedPIO", Kind::Button, 1, {60, 244, 190, 20}, "Last Used & Carbon PIO", false, true},
    {"ButtonAAXPluginCacheNew", Kind::Button, 1, {570, 184, 190, 20}, "AAX Plugin Cache (new)", false, true},
    {"CheckBoxProToolsPrefs", Kind::CheckBox, 1, {40, 124, 21, 20}, "", false, true},
    {"CheckBoxWorkspace", Kind::CheckBox, 1, {40, 154, 21, 20}, "", false, true},
    {"CheckBoxProToolsCache", Kind::CheckBox, 1, {40, 184, 21, 20}, "", false, true},
    {"CheckBoxWaveCache", Kind::CheckBox, 1, {40, 214, 21, 20}, "", false, true},
    {"CheckBoxLastUsedPIO", Kind::CheckBox, 1, {40, 244, 21, 20}, "", false, true},
    {"CheckBoxCoreAudio", Kind::CheckBox, 1, {40, 276, 21, 20}, "", false, true},
    {"CheckBoxProToolsPlist", Kind::CheckBox, 1, {295, 124, 21, 20}, "", false, true},
    {"CheckBoxDSIPrefs", Kind::CheckBox, 1, {295, 154, 21, 20}, "", false, true},
    {"CheckBoxAAXPluginCacheOld", Kind::CheckBox, 1, {295, 184, 21, 20}, "", false, true},
    {"CheckBoxComAvidProTools", Kind::CheckBox, 1, {295, 214, 21, 20}, "", false, true},
    {"CheckBoxAudioMIDISetup", Kind::CheckBox, 1, {295, 244, 21, 20}, "", false, true},
    {"CheckBoxMiscSettings", Kind::CheckBox, 1, {550, 124, 21, 20}, "", false, true},
    {"CheckBoxUpdaterProperties", Kind::CheckBox, 1, {550, 154, 21, 20}, "", false, true},
    {"CheckBoxAAXPluginCacheNew", Kind::CheckBox, 1, {550, 184, 21, 20}, "", false, true},
    {"CheckBoxWavesCache", Kind::CheckBox, 1, {550, 214, 21, 20}, "", false, true},
    {"CheckBoxByHostMIDI", Kind::CheckBox, 1, {550, 244, 21, 20}, "", false, true},
    {"ButtonTrashSelectedPreferences",
     Kind::Button,
     1,
     {250, 308, 300, 20},
     "Trash Selected Pro Tools Preferences",
     false,
     true},
    {"Label10",
     Kind::Label,
     1,
     {40, 40, 720, 29},
     "Delete individual preferences or checkbox selection",
     false,
     true},
    // Made checked; opening takes the remembered "Backup Preferences First", which reads False.
    {"CheckBoxBackupPrefs", Kind::CheckBox, 1, {40, 308, 198, 20}, "Backup Preferences First", false, true},
    {"Label11",
     Kind::Label,
     1,
     {40, 81, 720, 20},
     "Individual trashing is not backed up. Selection trashing is optionally backed up",
     false,
     true},
    {"ButtonOpenCorvane", Kind::Button, 2, {250, 275, 300, 20}, "Open Corvane 2 backup folder", false, true},
    {"ButtonOpenCorvaneLogs", Kind::Button, 5, {40, 280, 250, 20}, "Open Corvane logs folder", false, true},
    {"ResetCustomSizeButton",
     Kind::Button,
     5,
     {40, 248, 250, 20},
     "Reset custom window size and pos",
     false,
     true},
};

// Gives true when the object casts to the class the Kind stands for; qobject_cast returns null on
// a mismatch, and the pointer converts to bool.
bool IsKind(QObject *object, Kind kind) {
    switch (kind) {
    case Kind::Toolbar:
        return qobject_cast<MainToolbar *>(object);
    case Kind::Timer:
        return qobject_cast<QTimer *>(object);
    case Kind::Label:
        return qobject_cast<QLabel *>(object);
    case Kind::GroupBox:
        return qobject_cast<QGroupBox *>(object);
    case Kind::PagePanel:
        return qobject_cast<QStackedWidget *>(object);
    case Kind::ListBox:
        return qobject_cast<ListBox *>(object);
    case Kind::Button:
        return qobject_cast<QPushButton *>(object);
    case Kind::CheckBox:
        return qobject_cast<QCheckBox *>(object);
    case Kind::PopupMenu:
        return qobject_cast<QComboBox *>(object);
    case Kind::SearchField:
        return qobject_cast<SearchField *>(object);
    }
    // Reached only for a Kind value none of the cases names, so such a value fails the kind check.
    return false;
}

// The page of Pages a control stands on, or -1.
int PageOf(MainWindow *window, QWidget *control) {
    // A control's page is the ancestor whose direct parent is the stacked widget, so the walk
    // climbs parents until it meets that one.
    QStackedWidget *pages = window->Pages();
    // For example, a check box inside a group box on page 0 climbs from the check box to the group
    // box to the page widget, whose parent is Pages, giving 0.
    for (QWidget *widget = control; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->parentWidget() == pages)
            return pages->indexOf(widget);
    }
    // Pages itself and the frame's controls have no ancestor under Pages, so the walk ends at the
    // top-level window and gives -1, matching the table's -1 entries.
    return -1;
}

// What a control shows as its caption or text; "&&" in a caption shows one ampersand.
QString ShownText(QObject *control) {
    // QAbstractButton covers push buttons and check boxes; replacing the doubled ampersand lets a
    // caption like "A && B" compare equal to the table's "A & B".
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text().replace("&&", "&");
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    // A combo box shows its current item, so the search-type pop-up compares as its first item and
    // an empty pop-up as an empty string.
    if (auto *menu = qobject_cast<QComboBox *>(control))
        return menu->currentText();
    if (auto *field = qobject_cast<QLineEdit *>(control))
        return field->text();
    if (auto *box = qobject_cast<QGroupBox *>(control))
        return box->title();
    // Timers, list boxes and the stacked widget fall through here, and their empty text matches
    // the "" entries in the table.
    return {};
}

// Gives null when no child has that name or the child is no QWidget, as for the timer; callers
// that reach the timer check for null.
QWidget *Widget(MainWindow *window, const char *name) {
    return window->findChild<QWidget *>(name);
}

} // namespace

TEST(MainWindowLayoutTest, EveryControlStandsAsDesigned) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    // The window's own count of control names must agree with the table, so a control added to the
    // window without a table entry fails here.
    ASSERT_EQ(window->ControlNames().size(), 76);

    for (const Control &expected : kControls) {
        // Adds the control's name to every failure reported inside this iteration.
        SCOPED_TRACE(expected.name);
        QObject *object = window->findChild<QObject *>(expected.name);
        // ASSERT ends the test at the first missing control, since the checks below would
        // dereference it.
        ASSERT_NE(object, nullptr);
        // A duplicate name would make findChild's pick ambiguous, so each name must occur exactly
        // once.
        EXPECT_EQ(window->findChildren<QObject *>(expected.name).size(), 1);
        EXPECT_TRUE(IsKind(object, expected.kind));
        auto *widget = qobject_cast<QWidget *>(object);
        // The timer is no widget and the toolbar has no place on the page grid, so both stop after
        // the kind check.
        if (widget == nullptr || expected.kind == Kind::Toolbar)
            continue;
        EXPECT_EQ(PageOf(window, widget), expected.page);
        EXPECT_EQ(ContentRect(window, widget), expected.rect);
        // A nullptr text marks a caption that depends on the session's environment; the backup
        // path button is checked below for that reason.
        if (expected.text != nullptr) {
            EXPECT_EQ(ShownText(object), QString::fromUtf8(expected.text));
        }
        // The table's checked value holds the state after opening, so CheckBoxBackupPrefs must
        // read false even though it is made checked.
        if (auto *box = qobject_cast<QCheckBox *>(object)) {
            EXPECT_EQ(box->isChecked(), expected.checked);
        }
        EXPECT_EQ(widget->isEnabled(), expected.enabled);
    }
    EXPECT_EQ(window->LabelCopyright()->text(), App::Copyright());
    // The backup path button shows the session's Documents folder joined with one subfolder, built
    // through the filesystem path's string so separators match.
    EXPECT_EQ(window->ButtonBackupPath()->text(),
              QString::fromStdString((session.environment.Documents() / "Corvane 2").string()));
    EXPECT_EQ(window->Pages()->count(), 6);
    // With no focus, Tab never stops on the stacked widget itself, which the focus-chain test
    // relies on.
    EXPECT_EQ(window->Pages()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window->GroupBoxAAXPluginCacheWarning()->title(), "");
    EXPECT_EQ(window->PopupSnapshot()->count(), 0);
    // An empty pop-up has current index -1, which is why its shown text is empty in the table.
    EXPECT_EQ(window->PopupSnapshot()->currentIndex(), -1);

    QComboBox *types = window->PopupMenuSearchType();
    QStringList items;
    for (int i = 0; i < types->count(); ++i)
        items << types->itemText(i);
    // The order matters because the first item, "AAX", is the one the table expects the pop-up to
    // show.
    EXPECT_EQ(items, QStringList({"AAX", "AU", "VST", "VST3", "All except AAX", "All"}));

    ListBox *list = window->ListBoxPlugins();
    // ASSERT because the loop below indexes nine columns.
    ASSERT_EQ(list->ColumnCount(), 9);
    const char *const headings[] = {"Plugin", "Version", "Type", "Architecture", "Manufacturer", "Mod Date",
                                    " ",      "",        ""};
    const int widths[] = {270, 90, 50, 90, 120, 100};
    // Only the first six columns are visible, so only they have a width and resize mode to check;
    // widths has six entries and is read only for them.
    for (int column = 0; column < 9; ++column) {
        EXPECT_EQ(list->HeadingAt(column), headings[column]) << column;
        EXPECT_EQ(list->isColumnHidden(column), column >= 6) << column;
        if (column < 6) {
            EXPECT_EQ(list->columnWidth(column), widths[column]) << column;
            EXPECT_EQ(list->header()->sectionResizeMode(column), QHeaderView::Interactive) << column;
        }
    }
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->HeadingIndex(), -1);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(list->isHeaderHidden());

    // Texts in their colours and sizes.
    const auto colour = [&](const char *name) {
        // QLabel paints its text with the WindowText role of its palette, so that colour is the
        // one shown.
        return window->findChild<QLabel *>(name)->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(colour("Label8"), QColor("#606060"));
    EXPECT_EQ(colour("LabelAvidPT206888"), QColor("#FF5A50"));
    EXPECT_EQ(colour("Label9"), QColor("#5F604F"));
    EXPECT_EQ(colour("Label11"), QColor("#5F604F"));
    EXPECT_EQ(colour("Label10"), QColor("#000000"));
    // pixelSize gives -1 for a font sized in points, so these checks also require the sizes to be
    // set in pixels.
    for (const char *title : {"Label3", "Label4", "Label5", "Label10"})
        EXPECT_EQ(window->findChild<QLabel *>(title)->font().pixelSize(), 16) << title;
    EXPECT_EQ(window->Label1()->font().pixelSize(), 13);
    // The mask drops vertical alignment bits, so a label aligned right and vertically centred
    // still compares equal to AlignRight.
    EXPECT_EQ(window->plugincountlabel()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(window->Label11()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(MainWindowLayoutTest, AtTheDesignSizeEveryControlLiesInsideItsPageAndNoneOverlapAnother) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    // The page rectangle equals the Pages entry of the table; every page control must lie within
    // it.
    const QRect page = ContentRect(window, window->Pages());
    ASSERT_EQ(page, QRect(20, 20, 760, 326));
    // Overlaps the design has on purpose: each item check box reaches one point into its button, and
    // the link begins one point above the end of the warning text.
    const auto allowed = [](const QString &a, const QString &b) {
        const auto pair = [&](const QString &x, const QString &y) {
            return (a == x && b == y) || (a == y && b == x);
        };
        // mid(8) drops the eight letters of "CheckBox", so "CheckBoxWorkspace" pairs only with
        // "ButtonWorkspace".
        if (a.startsWith("CheckBox") && b == "Button" + a.mid(8))
            return true;
        if (b.startsWith("CheckBox") && a == "Button" + b.mid(8))
            return true;
        return pair("Label8", "LabelAvidPT206888");
    };
    // A std::map keeps the pages in index order, and each control pointer refers into the static
    // table.
    std::map<int, std::vector<const Control *>> byPage;
    for (const Control &control : kControls) {
        // Frame controls with page -1 are not on any page, so they are neither bounded by it nor
        // compared for overlap.
        if (control.page < 0)
            continue;
        QWidget *widget = Widget(window, control.name);
        EXPECT_TRUE(page.contains(ContentRect(window, widget))) << control.name;
        byPage[control.page].push_back(&control);
    }
    for (auto &[index, controls] : byPage) {
        // childAt finds only visible widgets, so the page under test is shown before its overlaps
        // are examined.
        window->Pages()->setCurrentIndex(index);
        for (size_t i = 0; i < controls.size(); ++i) {
            for (size_t j = i + 1; j < controls.size(); ++j) {
                QWidget *a = Widget(window, controls[i]->name);
                QWidget *b = Widget(window, controls[j]->name);
                // A container always intersects what it holds, so ancestor pairs are not counted
                // as overlaps.
                if (a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                const QRect shared = ContentRect(window, a).intersected(ContentRect(window, b));
                // An overlap must occur exactly for the allowed pairs: a missing allowed overlap
                // fails just as an unexpected one does.
                EXPECT_EQ(!shared.isEmpty(), allowed(controls[i]->name, controls[j]->name))
                    << controls[i]->name << " and " << controls[j]->name;
                if (!shared.isEmpty()) {
                    // The control made later lies in front: the check box over its button, the
                    // link over the warning text.
                    const std::string_view first = controls[i]->name;
                    // In a check box and button pair, later is the check box whichever order the
                    // table lists them in; in the label pair, later is LabelAvidPT206888.
                    QWidget *later = first.starts_with("CheckBox") || first == "LabelAvidPT206888" ? a : b;
                    QWidget *parent = later->parentWidget();
                    // The shared rectangle is in the coordinates the test maps from the central
                    // widget, so its centre is mapped into the parent before asking childAt.
                    const QPoint inside = parent->mapFrom(window->centralWidget(), shared.center());
                    // Among overlapping siblings childAt returns the one on top, which must be the
                    // control made later.
                    EXPECT_EQ(parent->childAt(inside), later)
                        << controls[i]->name << " and " << controls[j]->name;
                }
            }
        }
    }
}

TEST(MainWindowLayoutTest, TabOrderFollowsTheTabIndexesOfEachPage) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    // The second page lists each item's button followed by its check box, then the trash button
    // and the backup check box.
    QStringList advanced;
    for (const char *item :
         {"ProToolsPrefs", "ProToolsPlist", "MiscSettings", "Workspace", "DSIPrefs", "UpdaterProperties",
          "ProToolsCache", "AAXPluginCacheOld", "AAXPluginCacheNew", "WaveCache", "ComAvidProTools",
          "WavesCache", "LastUsedPIO", "AudioMIDISetup", "ByHostMIDI", "CoreAudio"})
        advanced << QString("Button") + item << QString("CheckBox") + item;
    advanced << "ButtonTrashSelectedPreferences"
             << "CheckBoxBackupPrefs";
    // Indexed by page number; the first name of each list is where the walk round the focus chain
    // starts.
    const QStringList expected[] = {
        {"ButtonTrashPreferences", "CheckBoxTrashAAXCache"},
        advanced,
        {"ButtonBackupPreferences", "ButtonBackupPath", "ButtonOpenCorvane"},
        {"ButtonRestorePreferences", "PopupSnapshot", "ButtonAdvancedRestore"},
        {"ButtonScanAAXPlugins", "ListBoxPlugins", "ButtonRevealPlugin", "ButtonShowWebsitePlugin",
         "ButtonSaveExcelList", "SearchPlugins", "PopupMenuSearchType"},
        {"ButtonOpenAAX", "ButtonOpenAAXUnused", "ButtonOpenAUGlobal", "ButtonOpenAUUser",
         "ButtonOpenProToolsLogs", "ButtonOpenVSTGlobal", "ButtonOpenVSTUser", "ButtonOpenVST3Global",
         "ButtonOpenVST3User", "ResetCustomSizeButton", "ButtonOpenCorvaneLogs"},
    };
    // The focus chain once round from the page's first control, kept for the page's controls
    // that take the keyboard focus (Tab skips the hidden pages).
    for (int page = 0; page < 6; ++page) {
        QWidget *first = Widget(window, expected[page].first().toUtf8().constData());
        QStringList chain{first->objectName()};
        // The focus chain is circular, so the walk stops when it comes back to the first control.
        for (QWidget *widget = first->nextInFocusChain(); widget != first;
             widget = widget->nextInFocusChain()) {
            // Only controls on this page that take Tab focus and are named controls count, which
            // drops every other widget in the chain.
            if (PageOf(window, widget) == page && (widget->focusPolicy() & Qt::TabFocus) &&
                window->ControlNames().contains(widget->objectName()))
                chain << widget->objectName();
        }
        EXPECT_EQ(chain, expected[page]) << "page " << page;
    }

    // And with the keyboard, on the Folders page.
    window->MainToolbar1()->ButtonAt(5)->trigger();
    window->activateWindow();
    // Key clicks go to the focus widget, which only takes keyboard input while its window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->ButtonOpenAAX()->setFocus(Qt::TabFocusReason);
    // Each step checks that focus is on the expected control and then presses Tab to move to the
    // next.
    for (const QString &name : expected[5]) {
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST(MainWindowLayoutTest, AWiderAndTallerWindowMovesOnlyWhatIsLockedToItsRightOrBottom) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    // Growing by 200 by 130 makes the central widget 1000 by 500, so the design size gives 800 by
    // 370.
    window->resize(window->size() + QSize(200, 130));
    ASSERT_EQ(window->centralWidget()->size(), QSize(1000, 500));
    // Right-bound controls move 200 to the right (SearchPlugins from 606 to 806), bottom-bound
    // ones move 130 down (LabelCopyright from 344 to 474), and stretching ones grow
    // (ListBoxPlugins from 740 by 238 to 940 by 368).
    const std::map<QString, QRect> moved = {
        {"GroupBoxMain", {20, 20, 960, 456}},         {"Pages", {20, 20, 960, 456}},
        {"LabelCopyright", {20, 474, 140, 22}},       {"ListBoxPlugins", {30, 58, 940, 368}},
        {"SearchPlugins", {806, 28, 164, 22}},        {"plugincountlabel", {861, 445, 109, 20}},
        {"ButtonRevealPlugin", {30, 438, 140, 20}},   {"ButtonShowWebsitePlugin", {182, 438, 140, 20}},
        {"ButtonSaveExcelList", {334, 438, 140, 20}}, {"ButtonBackupPath", {165, 135, 795, 20}},
    };
    for (const Control &control : kControls) {
        QWidget *widget = Widget(window, control.name);
        // The timer has no widget and the toolbar no table rectangle, so both are skipped.
        if (widget == nullptr || control.kind == Kind::Toolbar)
            continue;
        const auto found = moved.find(control.name);
        // Any control not in the map must keep its design rectangle.
        EXPECT_EQ(ContentRect(window, widget), found == moved.end() ? control.rect : found->second)
            << control.name;
    }
    // And back to the smallest size: every control where it was.
    window->resize(window->size() - QSize(200, 130));
    for (const Control &control : kControls) {
        if (QWidget *widget = Widget(window, control.name); widget && control.kind != Kind::Toolbar) {
            EXPECT_EQ(ContentRect(window, widget), control.rect) << control.name;
        }
    }
}
