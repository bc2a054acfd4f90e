/*
 * Drives the main window's plug-in page through Google Test cases that read only what a user could
 * see or cause. Each test builds a MainWindowSession and switches to the page in SetUp. It then
 * either writes bundles into the throw-away plug-in folders and scans them, or stores a table
 * straight into the window's PluginList and runs an empty search to show it. The fixture reads
 * results through the list's cells, the count label and the enabled state of three buttons, and
 * acts through QTest mouse and key events. Opened addresses, message boxes, save dialogs and
 * file-manager calls are recorded by the helper objects and checked after each step.
 */
#include "MainWindowSession.h"
#include "OpenedAddresses.h"
#include "PluginBundleBuilder.h"
#include "SessionBus.h"

#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
namespace pbb = PluginBundleBuilder;
using Corvane::PluginRow;
using Corvane::PluginTable;

namespace {

// Used for every expected path so that it is spelled exactly as the list cells and the PluginList
// rows hold it.
QString Text(const fs::path &path) {
    return QString::fromStdString(path.string());
}

// A row as the list shows it: name, version, type, architecture, manufacturer, date; identifier,
// path and seconds hidden.
PluginRow Row(const QString &name, const QString &version = "1.0", const QString &type = "VST3",
              const QString &architecture = "x64", const QString &manufacturer = "acme",
              const QString &date = "1/2/20", const QString &identifier = "com.acme.x",
              const QString &path = {}, const QString &seconds = "1577923200") {
    // The braces follow the column order, with the path second to last. An empty path becomes
    // "/Plug-Ins/<name>.vst3", so Row("Reverb") lives at "/Plug-Ins/Reverb.vst3" and two rows
    // named alike share a path unless one is given.
    return {name,         version, type,       architecture,
            manufacturer, date,    identifier, path.isEmpty() ? "/Plug-Ins/" + name + ".vst3" : path,
            seconds};
}

// The enabled state of Reveal, Show Website and Save to Excel, compared as one value so that a
// single assertion covers all three.
struct ButtonStates {
    bool reveal, website, save;
    bool operator==(const ButtonStates &) const = default;
};
// Lets a failing comparison print which of the three flags differs instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const ButtonStates &s) {
    return out << "{reveal " << s.reveal << ", website " << s.website << ", save " << s.save << "}";
}

// Members are initialised in declaration order: the session first, then the window made from it,
// then the list taken from the window. Moving a member above the one it reads would use an object
// that is not yet made.
class PluginsPageTest : public ::testing::Test {
  protected:
    MainWindowSession session;
    MainWindow *window = session.Window();
    ListBox *list = window->ListBoxPlugins();
    // The seven plug-in folders laid out under the environment's system root and home;
    // Folder(index) indexes this vector.
    std::vector<pbb::PluginFolder> folders =
        pbb::PluginFolders(session.environment.SystemRoot(), session.environment.Home());
    // Web sites and folders.
    OpenedAddresses addresses{"http", "https", "file"};

    // Presses the fifth button of the first toolbar, then runs the queued events so that whatever
    // the trigger posted has been handled before a test body starts.
    void SetUp() override {
        window->MainToolbar1()->ButtonAt(4)->trigger();
        QCoreApplication::processEvents();
    }

    // The seven folders, by the order the scan walks them.
    fs::path Folder(int index) const { return folders[std::size_t(index)].path; }

    // Menu rows 0 to 5 choose what is walked; the first test's cases show which formats each row
    // finds.
    void Scan(int menuRow) {
        window->PopupMenuSearchType()->setCurrentIndex(menuRow);
        QTest::mouseClick(window->ButtonScanAAXPlugins(), Qt::LeftButton);
    }
    // The search runs on Return; the magnifier test checks that typing alone does not start one.
    void Search(const QString &text) {
        window->SearchPlugins()->setText(text);
        QTest::keyClick(window->SearchPlugins(), Qt::Key_Return);
    }
    // Shows these rows as if a scan had found them: the table of the last scan, all of it shown.
    void Show(const PluginTable &table) {
        // An empty text matches every row, so this shows the whole table sorted by name with no
        // heading marked.
        window->PluginList = table;
        Search("");
    }

    // Reads the cells top to bottom as currently shown, hidden columns such as the path included,
    // so the order reflects any sort or search.
    QStringList Column(int column) const {
        QStringList cells;
        for (int row = 0; row < list->RowCount(); ++row)
            cells << list->CellTextAt(row, column);
        return cells;
    }
    // Gives the upper row when a name appears twice, and -1 when no shown row has it.
    int RowNamed(const QString &name) const { return int(Column(Corvane::kPluginColumnName).indexOf(name)); }
    QString Count() const { return window->plugincountlabel()->text(); }
    ButtonStates Buttons() const {
        return {window->ButtonRevealPlugin()->isEnabled(), window->ButtonShowWebsitePlugin()->isEnabled(),
                window->ButtonSaveExcelList()->isEnabled()};
    }

    // Where a cell stands in the rows' area.
    QPoint CellPoint(int row, int column) const {
        // The centre of the cell in viewport coordinates, which is what mouse events sent to the
        // viewport expect.
        return list->visualRect(list->model()->index(row, column)).center();
    }
    // Always presses column 0, which selects the row without hitting the manufacturer cell that
    // the double-press test treats differently.
    void ClickRow(int row) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellPoint(row, 0)); }
    // As a mouse gives it: a click, then the second press that makes it a double one.
    void DoubleClick(QPoint at) {
        // The single click comes first so that the row is selected as by a real first press,
        // before the double-click event arrives.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Aims at the middle of the heading section: a section starting at 120 and 80 wide is pressed
    // at x = 160, half the header's height down.
    void ClickHeading(int column) {
        QHeaderView *header = list->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
};

// The scan.

TEST_F(PluginsPageTest, EachFormatChoiceScansItsFoldersAndShowsEveryBundleSortedByName) {
    // Folder(0) is walked for AAX; the "Plug-Ins (Unused)" sibling written next is not, so
    // "Unused" never appears in any case.
    pbb::Write(Folder(0), {.name = "Zeta.aaxplugin", .identifier = "com.acme.zeta"});
    pbb::Write(Folder(0).parent_path() / "Plug-Ins (Unused)",
               {.name = "Unused.aaxplugin", .identifier = "com.acme.unused"});
    pbb::Write(Folder(1), {.name = "alpha.component", .identifier = "com.acme.alpha"});
    // A maker subfolder inside the machine-wide VST folder; finding Mid here shows the walk goes
    // below the folder's top level.
    pbb::Write(Folder(3) / "Maker", {.name = "Mid.vst", .identifier = "com.acme.mid"});
    // The same plug-in for this user too.
    pbb::Write(Folder(4), {.name = "Mid.vst", .identifier = "com.acme.mid"});
    pbb::Write(Folder(5), {.name = "Beta.vst3", .identifier = "com.acme.beta"});
    pbb::Write(Folder(6), {.name = "Gamma.vst3", .identifier = "com.acme.gamma"});

    // A row selected before the scan; and a search text that the scan empties.
    Show({Row("Earlier")});
    ClickRow(0);
    ASSERT_EQ(Buttons(), (ButtonStates{true, true, true}));

    // Each menu row with the names the list must show, sorted by name with letter case ignored
    // ("alpha" before "Beta"), and the type cells beside them.
    const struct {
        int menuRow;
        QStringList names;
        QStringList types;
    } cases[] = {
        {0, {"Zeta"}, {"AAX"}},
        {1, {"alpha"}, {"AU"}},
        {2, {"Mid", "Mid"}, {"VST", "VST"}},
        {3, {"Beta", "Gamma"}, {"VST3", "VST3"}},
        {4, {"alpha", "Beta", "Gamma", "Mid", "Mid"}, {"AU", "VST3", "VST3", "VST", "VST"}},
        {5, {"alpha", "Beta", "Gamma", "Mid", "Mid", "Zeta"}, {"AU", "VST3", "VST3", "VST", "VST", "AAX"}},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(window->PopupMenuSearchType()->itemText(item.menuRow).toStdString());
        // Set again every round because each scan must empty it.
        window->SearchPlugins()->setText("Gamma");
        Scan(item.menuRow);
        EXPECT_EQ(window->SearchPlugins()->text(), "");
        EXPECT_EQ(Column(Corvane::kPluginColumnName), item.names);
        EXPECT_EQ(Column(Corvane::kPluginColumnType), item.types);
        // The label says "plugins" even for one, for example "1 plugins".
        EXPECT_EQ(Count(), QString::number(item.names.size()) + " plugins");
        EXPECT_EQ(list->SelectedRowIndex(), -1);
        // Nothing is selected, so Reveal and Website are off, while Save stays on because rows are
        // shown.
        EXPECT_EQ(Buttons(), (ButtonStates{false, false, true}));
        EXPECT_EQ(list->HeadingIndex(), -1) << "no heading is marked after a scan";
        EXPECT_EQ(window->PluginList.size(), std::size_t(item.names.size()));
    }
    // The table keeps the walking order: AAX; Audio Units, VST and VST3, each machine-wide first.
    QStringList walked;
    // After the loop PluginList holds the table of menu row 5, the last case, so all six bundles
    // appear here in the order they were walked, not by name.
    for (const PluginRow &row : window->PluginList)
        walked << row[Corvane::kPluginColumnPath];
    EXPECT_EQ(walked, QStringList({Text(Folder(0) / "Zeta.aaxplugin"), Text(Folder(1) / "alpha.component"),
                                   Text(Folder(3) / "Maker" / "Mid.vst"), Text(Folder(4) / "Mid.vst"),
                                   Text(Folder(5) / "Beta.vst3"), Text(Folder(6) / "Gamma.vst3")}));
    // A plug-in in both folders of its kind: the machine-wide one first, then the user's.
    const int mid = RowNamed("Mid");
    EXPECT_EQ(list->CellTextAt(mid, Corvane::kPluginColumnPath), Text(Folder(3) / "Maker" / "Mid.vst"));
    EXPECT_EQ(list->CellTextAt(mid + 1, Corvane::kPluginColumnPath), Text(Folder(4) / "Mid.vst"));
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
}

TEST_F(PluginsPageTest, AScanThatFindsNothingCountsNoneAndLeavesNothingToSave) {
    pbb::Write(Folder(5), {.name = "Only.vst3"});
    // Menu row 3 finds the one VST3 bundle, proving the label updates before the empty scan
    // replaces it.
    Scan(3);
    ASSERT_EQ(Count(), "1 plugins");
    Scan(1); // no Audio Units folder at all
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(Count(), "0 plugins");
    // With no rows there is nothing to save, so all three buttons are off.
    EXPECT_EQ(Buttons(), (ButtonStates{false, false, false}));
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
}

TEST_F(PluginsPageTest, AFailedScanIsToldAndLeavesNoRowsNoCountAndNoButtonThatActsOnRows) {
    pbb::Write(Folder(0), {.name = "Zeta.aaxplugin"});
    Scan(0);
    ClickRow(0);
    ASSERT_EQ(Buttons(), (ButtonStates{true, true, true}));

    // Without a home folder there is no user plug-in folder: the scan of "All" fails after the AAX
    // and the machine-wide Audio Units folders were walked.
    ::setenv("HOME", "/", 1);
    // Menu row 5 walks every format, so it reaches the user folders that cannot be named without a
    // home.
    Scan(5);
    ASSERT_EQ(Dialogs::ShownMessages().size(), 1);
    EXPECT_TRUE(Dialogs::ShownMessages()[0].startsWith("\"Scan Plugins\" could not be completed:\n"))
        << Dialogs::ShownMessages()[0].toStdString();
    EXPECT_EQ(list->RowCount(), 0);
    // A failed scan blanks the label instead of counting zero.
    EXPECT_EQ(Count(), "");
    EXPECT_EQ(Buttons(), (ButtonStates{false, false, false}));
    EXPECT_TRUE(window->PluginList.empty()) << "a later search shows nothing of the failed scan";
    // The failure also ends the environment's log, after the dialog text.
    EXPECT_TRUE(session.environment.LogMessages().last().startsWith("Scan Plugins failed: "));
}

TEST_F(PluginsPageTest, NoOtherEventIsHandledWhileAScanOrASearchRuns) {
    // Forty bundles make the scan do enough work for any event pumping to happen while it runs.
    for (int i = 0; i < 40; ++i)
        pbb::Write(Folder(5), {.name = "Reverb" + std::to_string(i) + ".vst3"});
    window->PopupMenuSearchType()->setCurrentIndex(3);
    bool handled = false;
    // Queued before the click; if the scan ran the event loop, this timer would fire inside it and
    // set the flag.
    QTimer::singleShot(0, qApp, [&handled] { handled = true; });
    window->ButtonScanAAXPlugins()->click();
    EXPECT_EQ(Count(), "40 plugins");
    EXPECT_FALSE(handled) << "the scan handled the event loop's events";
    // Running the loop here must fire the timer, proving the flag stayed false only because the
    // scan did not pump events.
    QCoreApplication::processEvents();
    ASSERT_TRUE(handled);

    handled = false;
    QTimer::singleShot(0, qApp, [&handled] { handled = true; });
    // "Reverb1" matches Reverb1 and Reverb10 to Reverb19, which is 11 rows.
    window->SearchPlugins()->setText("Reverb1");
    emit window->SearchPlugins()->returnPressed();
    EXPECT_EQ(Count(), "11 plugins");
    EXPECT_FALSE(handled) << "the search handled the event loop's events";
}

// The search.

TEST_F(PluginsPageTest, ASearchShowsTheRowsWhoseNameManufacturerOrVersionHoldTheText) {
    // Before any scan PluginList is empty, so even a search finds nothing and Save stays off.
    Search("anything");
    EXPECT_EQ(Count(), "0 plugins") << "before any scan there is nothing to find";
    EXPECT_EQ(Buttons(), (ButtonStates{false, false, false}));

    // The last row repeats the first in the user's folder, so a match on Reverb shows two rows.
    window->PluginList = {
        Row("Reverb", "11.2.0", "AU", "x64", "acme"),
        Row("Big Reverb", "1.2.3", "VST3", "x64", "northwind"),
        Row("Delay", "2.0", "VST3", "x64", "acme"),
        Row("Comp", "3.0", "VST3", "ARM64", "quietroom", "1/2/20", "com.quietroom.secretword",
            "/Plug-Ins/SecretWord/Comp.vst3"),
        Row("Reverb", "11.2.0", "AU", "x64", "acme", "1/2/20", "com.acme.x", "/Users/me/Reverb.component"),
    };
    const struct {
        const char *text;
        QStringList names;
    } cases[] = {
        {"", {"Big Reverb", "Comp", "Delay", "Reverb", "Reverb"}},
        {"REVERB", {"Big Reverb", "Reverb", "Reverb"}}, // letter case ignored; a plug-in in two folders twice
        {"acme", {"Delay", "Reverb", "Reverb"}},        // the manufacturer key
        {"Acme", {"Delay", "Reverb", "Reverb"}},
        {"1.2", {"Big Reverb", "Reverb", "Reverb"}}, // 1.2.3 and 11.2.0: a plain substring
        {"omp", {"Comp"}},
        {"VST3", {}},                                               // the type is not searched
        {"ARM64", {}},                                              // nor the architecture
        {"secretword", {}},                                         // nor the identifier or the path
        {"1/2/20", {}},                                             // nor the date
        {"e", {"Big Reverb", "Comp", "Delay", "Reverb", "Reverb"}}, // Comp by its maker, "quietroom"
        {"zzz", {}},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.text);
        // Selecting a row before each search, when the previous case left rows, shows the search
        // dropping the selection.
        if (list->RowCount() > 0) {
            ClickRow(0);
            ASSERT_EQ(Buttons(), (ButtonStates{true, true, true}));
        }
        Search(item.text);
        EXPECT_EQ(Column(Corvane::kPluginColumnName), item.names);
        EXPECT_EQ(Count(), QString::number(item.names.size()) + " plugins");
        // Save follows whether any row is shown; Reveal and Website are off because no row is
        // selected.
        EXPECT_EQ(Buttons(), (ButtonStates{false, false, !item.names.isEmpty()}))
            << "no row is selected after a search";
        // Searches only filter what is shown; the scanned table keeps all five rows.
        EXPECT_EQ(window->PluginList.size(), 5u) << "the table of the scan is never narrowed";
    }
}

// The field's side buttons: the button whose action has this name, or, for nullptr, the one that
// is neither the search button nor the recent-searches arrow (the clear button).
QToolButton *SideButton(SearchField *field, const char *name) {
    // Picks the first child tool button that matches; a button without a default action has an
    // empty action name.
    for (QToolButton *button : field->findChildren<QToolButton *>()) {
        const QString action = button->defaultAction() ? button->defaultAction()->objectName() : QString();
        // With a null name, any button whose action is neither the magnifier nor the arrow
        // matches, including one with no action at all.
        if (name != nullptr ? action == name : action != "SearchButton" && action != "RecentSearches")
            return button;
    }
    return nullptr;
}

TEST_F(PluginsPageTest, TheMagnifierSearchesTheArrowOpensTheRecentSearchesAndClearingShowsEveryRow) {
    // Positions and visibility are only settled once the window is shown and exposed, which the
    // x() and isVisible() checks below need.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Stored without a search, so the list stays empty and the label blank until the first search
    // runs.
    window->PluginList = {Row("Reverb"), Row("Big Reverb"), Row("Delay"), Row("Comp")};
    SearchField *field = window->SearchPlugins();
    QToolButton *magnifier = SideButton(field, "SearchButton");
    QToolButton *arrow = SideButton(field, "RecentSearches");
    ASSERT_NE(magnifier, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_LT(magnifier->x(), arrow->x()) << "the arrow stands beside the magnifier";
    EXPECT_FALSE(magnifier->icon().isNull());
    EXPECT_FALSE(arrow->icon().isNull());

    field->setFocus();
    QTest::keyClicks(field, "verb");
    EXPECT_EQ(Count(), "") << "typing alone does not search";
    // "verb" matches Reverb and Big Reverb, shown by name order.
    QTest::mouseClick(magnifier, Qt::LeftButton);
    EXPECT_EQ(Column(Corvane::kPluginColumnName), QStringList({"Big Reverb", "Reverb"}));
    EXPECT_EQ(Count(), "2 plugins");

    // The recent searches: by the arrow, and by the Down key.
    const auto recentMenu = [field]() -> QMenu * {
        for (QMenu *menu : field->findChildren<QMenu *>())
            if (menu->isVisible())
                return menu;
        return nullptr;
    };
    ASSERT_EQ(recentMenu(), nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
    QMenu *menu = recentMenu();
    ASSERT_NE(menu, nullptr) << "the arrow opens no menu";
    QStringList rows;
    for (QAction *action : menu->actions())
        rows << action->text();
    // A heading row, one row for the search just made, a separator with empty text, then Clear.
    EXPECT_EQ(rows, QStringList({"Recent Searches", "verb", "", "Clear"}));
    menu->hide();
    QTest::keyClick(field, Qt::Key_Down);
    ASSERT_NE(recentMenu(), nullptr) << "the Down key opens no menu";
    recentMenu()->hide();

    // The clear button empties the field and shows every row again.
    QToolButton *clear = SideButton(field, nullptr);
    ASSERT_NE(clear, nullptr);
    // The clear button appears only once the field holds text, so this waits up to 2000 ms for it
    // to show.
    ASSERT_TRUE(QTest::qWaitFor([clear] { return clear->isVisible(); }, 2000));
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(field->text(), "");
    // Polled because the rows may be shown from a queued call rather than inside the click.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Count() == "4 plugins"; }, 2000)) << Count().toStdString();
    EXPECT_EQ(Column(Corvane::kPluginColumnName), QStringList({"Big Reverb", "Comp", "Delay", "Reverb"}));
}

// Sorting.

TEST_F(PluginsPageTest, EachHeadingSortsItsColumnBothWaysAndModDateGoesByTheTime) {
    // Mod Date's texts and its seconds' texts both sort otherwise than the times do.
    Show({
        Row("alpha", "10.0", "VST3", "x64", "zed", "b-date", "com.zed.a", {}, "9"),
        Row("Beta", "9.1", "AU", "ARM64", "acme", "a-date", "com.acme.b", {}, "100"),
        Row("gamma", "1.5", "AAX", "Universal", "Mid", "c-date", "com.mid.g", {}, "10"),
    });
    // Worked orders: versions as texts give "1.5" < "10.0" < "9.1"; manufacturers with case
    // ignored give acme, Mid, zed. Mod Date sorts by seconds 9, 10, 100, whereas its texts would
    // put Beta first and the seconds' texts would give "10" < "100" < "9".
    const QStringList ascending[] = {
        {"alpha", "Beta", "gamma"}, // letter case ignored
        {"gamma", "alpha", "Beta"}, // versions as texts
        {"gamma", "Beta", "alpha"}, {"Beta", "gamma", "alpha"},
        {"Beta", "gamma", "alpha"}, {"alpha", "gamma", "Beta"}, // 9, 10, 100 seconds
    };
    // Each of the six shown columns is pressed twice: the first press sorts ascending, the second
    // reverses it.
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(list->HeadingAt(column).toStdString());
        ClickHeading(column);
        EXPECT_EQ(Column(Corvane::kPluginColumnName), ascending[column]);
        EXPECT_EQ(list->header()->sortIndicatorSection(), column);
        EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
        ClickHeading(column);
        QStringList descending = ascending[column];
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(Column(Corvane::kPluginColumnName), descending);
        EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
}

TEST_F(PluginsPageTest, ASortKeepsTheSelectedPlugInAndTheButtonsThatActOnIt) {
    // By name the order is alpha, Beta, gamma, so Beta is selected at row 1.
    Show({Row("alpha", "1", "VST3"), Row("Beta", "2", "AU"), Row("gamma", "3", "AAX")});
    ClickRow(RowNamed("Beta"));
    // By type (AAX, AU, VST3) Beta again lands at row 1, and the check is that it stays selected
    // with the row buttons on.
    ClickHeading(Corvane::kPluginColumnType);
    ASSERT_EQ(Column(Corvane::kPluginColumnName), QStringList({"gamma", "Beta", "alpha"}));
    EXPECT_EQ(list->SelectedRowIndex(), 1);
    EXPECT_EQ(Buttons(), (ButtonStates{true, true, true}));

    // The next search orders by name again and marks no heading.
    Search("a");
    EXPECT_EQ(Column(Corvane::kPluginColumnName), QStringList({"alpha", "Beta", "gamma"}));
    EXPECT_EQ(list->header()->sortIndicatorSection(), -1);
    EXPECT_EQ(Buttons(), (ButtonStates{false, false, true}));
}

// Web site and reveal.

TEST_F(PluginsPageTest, ShowWebsiteOpensTheMakersSiteOrNothingForAnIdentifierThatNamesNoHost) {
    // Valid identifiers give the host from their first two dot-separated labels reversed and
    // lower-cased, so "de.tonwerk.suite.reverb.mono" becomes "tonwerk.de". Some makers' sites come
    // from a map instead, as the cases show. The null cases have no usable label pair or a
    // character the host cannot hold.
    const struct {
        const char *identifier;
        const char *address; // nullptr: nothing is opened and the user is told
    } cases[] = {
        {"com.Example.Reverb", "http://example.com"},
        {"COM.EXAMPLE", "http://example.com"},
        {"de.tonwerk.suite.reverb.mono", "http://tonwerk.de"},
        {"org.freesound-tools.gate", "http://freesound-tools.org"},
        {"com.wavesaudio.WaveShell1-VST3", "http://waves.com"}, // a maker of the map: its own site
        {"com.maggot.Thing", "http://thecargocult.nz"},
        {"com.TheCargoCult.Other", "http://thecargocult.nz"},
        {"reverb", nullptr}, // no point: ".reverb"
        {"", nullptr},       // "." alone
        {".x", nullptr},     // "x."
        {"com.", nullptr},   // ".com"
        {"com..reverb", nullptr},
        {"com.exa mple.reverb", nullptr},
        {"com.evil@attacker.x", nullptr},
        {"com.a/b.x", nullptr},
        {"com.ex_ample.x", nullptr},
        {"com.caf\xc3\xa9.x", nullptr},
    };
    PluginTable rows;
    // Two-digit, zero-padded names ("Plugin 00" to "Plugin 16") make the name order match the case
    // order, since "Plugin 10" would otherwise sort before "Plugin 2".
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.push_back(Row(QString("Plugin %1").arg(i, 2, 10, QChar('0')), "1.0", "VST3", "x64", "m", "d",
                           QString::fromUtf8(cases[i].identifier)));
    Show(rows);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].identifier);
        // Both records are cleared before every case so each case sees only its own opening or
        // message.
        addresses.opened.clear();
        Dialogs::ClearShownMessages();
        ClickRow(RowNamed(QString("Plugin %1").arg(i, 2, 10, QChar('0'))));
        QTest::mouseClick(window->ButtonShowWebsitePlugin(), Qt::LeftButton);
        if (cases[i].address != nullptr) {
            EXPECT_EQ(addresses.Texts(), QStringList{cases[i].address});
            EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
        } else {
            EXPECT_TRUE(addresses.opened.isEmpty()) << addresses.Texts().join(", ").toStdString();
            ASSERT_EQ(Dialogs::ShownMessages().size(), 1);
            EXPECT_TRUE(Dialogs::ShownMessages()[0].startsWith("\"Show Website\" could not be completed:\n"));
        }
    }
}

TEST_F(PluginsPageTest, ADoublePressOnTheManufacturerOpensTheSiteAndAnywhereElseRevealsTheBundle) {
    const PrivateSessionBus *bus = PrivateSessionBus::Current();
    // Without a private session bus the file manager cannot be registered, so the test is skipped
    // rather than failed.
    if (bus == nullptr || !bus->Started())
        GTEST_SKIP() << "no private session bus (dbus-daemon is not installed; the test command installs it)";
    StandInFileManager fileManager(bus->Address());
    ASSERT_TRUE(fileManager.Registered());
    Show({Row("Reverb", "1.0", "VST3", "x64", "example", "1/2/20", "com.example.reverb",
              "/Library/Audio/Plug-Ins/VST3/Big Reverb.vst3"),
          Row("Reverb", "1.0", "VST3", "x64", "example", "1/2/20", "com.example.reverb",
              "/Users/me/Library/Audio/Plug-Ins/VST3/Big Reverb.vst3")});
    // The file manager receives file URLs with the space encoded as %20.
    const QStringList first = {"file:///Library/Audio/Plug-Ins/VST3/Big%20Reverb.vst3"};
    const QStringList second = {"file:///Users/me/Library/Audio/Plug-Ins/VST3/Big%20Reverb.vst3"};

    // Name and Mod Date cells reveal row 0's bundle; the manufacturer cell opens the site instead
    // and adds no file-manager call.
    DoubleClick(CellPoint(0, Corvane::kPluginColumnName));
    DoubleClick(CellPoint(0, Corvane::kPluginColumnModDate));
    DoubleClick(CellPoint(0, Corvane::kPluginColumnManufacturer));
    // Past the last column, over no column at all.
    const QHeaderView *header = list->header();
    // Five pixels past the right edge of the last shown column, which must still lie inside the
    // viewport.
    const int pastColumns = header->sectionViewportPosition(5) + header->sectionSize(5) + 5;
    ASSERT_LT(pastColumns, list->viewport()->width());
    // Past the columns on row 1, which reveals the user's copy and gives the third call.
    DoubleClick(QPoint(pastColumns, CellPoint(1, 0).y()));
    ClickRow(0);
    // The Reveal button on row 0 gives the fourth call, again the machine-wide bundle.
    QTest::mouseClick(window->ButtonRevealPlugin(), Qt::LeftButton);

    EXPECT_EQ(fileManager.Calls(), QList<QStringList>({first, first, second, first}));
    EXPECT_EQ(addresses.Texts(), QStringList{"http://example.com"});

    // Below the last row: no row is selected, and nothing happens.
    addresses.opened.clear();
    // Three pixels above the viewport's bottom, below both rows, so the press lands on no row.
    DoubleClick(QPoint(CellPoint(0, 0).x(), list->viewport()->height() - 3));
    EXPECT_EQ(list->SelectedRowIndex(), -1);
    EXPECT_EQ(fileManager.Calls().size(), 4);
    EXPECT_TRUE(addresses.opened.isEmpty());
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
}

TEST_F(PluginsPageTest, ShowInFinderWithoutAFileManagerOpensTheFolderThatHoldsTheBundle) {
    Show({Row("Reverb", "1.0", "VST3", "x64", "example", "1/2/20", "com.example.reverb",
              "/Library/Audio/Plug-Ins/VST3/Maker/Reverb.vst3")});
    ClickRow(0);
    // No file manager is registered in this test, so revealing falls back to opening the parent
    // folder's file URL.
    QTest::mouseClick(window->ButtonRevealPlugin(), Qt::LeftButton);
    EXPECT_EQ(addresses.Texts(), QStringList{"file:///Library/Audio/Plug-Ins/VST3/Maker"});
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
}

// The workbook.

// The workbooks read back by a real spreadsheet program: each converted to CSV, one list of
// cells per row, trailing empty cells dropped. Nothing when LibreOffice is not installed.
std::optional<std::vector<std::vector<QStringList>>> ReadWorkbooks(const QStringList &files,
                                                                   const fs::path &work, QString &problem) {
    // A missing soffice returns nothing, which the caller turns into a skip.
    const QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty()) {
        problem = "LibreOffice (soffice) is not installed; the test command installs it";
        return std::nullopt;
    }
    const fs::path out = work / "csv";
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    // The profile is kept under the work folder, so the conversion neither reads nor locks the
    // user's own profile; the filter string selects the CSV form the parser below expects.
    QStringList arguments = {"--headless",
                             "--norestore",
                             "--nolockcheck",
                             "-env:UserInstallation=" +
                                 QUrl::fromLocalFile(Text(work / "office")).toString(QUrl::FullyEncoded),
                             "--convert-to",
                             "csv:Text - txt - csv (StarCalc):44,34,76,1",
                             "--outdir",
                             Text(out)};
    convert.start(office, arguments + files);
    // Waits up to 100000 ms. On failure it returns an empty but present list with the problem set,
    // so the caller's size check fails with the soffice output instead of skipping.
    if (!convert.waitForFinished(100000) || convert.exitCode() != 0) {
        problem = "soffice failed: " + QString::fromLocal8Bit(convert.readAll());
        return {std::vector<std::vector<QStringList>>{}};
    }
    std::vector<std::vector<QStringList>> books;
    for (const QString &file : files) {
        // Each output is named after its input's complete base name plus ".csv", so "shown.xlsx"
        // is read back from "csv/shown.csv".
        const QString csv =
            QString::fromUtf8(ReadFile(out / (QFileInfo(file).completeBaseName() + ".csv").toStdString()));
        // A small CSV reader: fields are split on commas and rows on newlines outside quotes. A
        // doubled quote inside quotes gives one quote, and line breaks inside quotes stay in the
        // cell, as the name with a line break needs.
        std::vector<QStringList> rows(1);
        QString cell;
        bool quoted = false;
        for (qsizetype i = 0; i < csv.size(); ++i) {
            const QChar c = csv[i];
            if (quoted) {
                if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"')
                    cell += '"', ++i;
                else if (c == '"')
                    quoted = false;
                else
                    cell += c;
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                rows.back() << cell;
                cell.clear();
            } else if (c == '\n') {
                rows.back() << cell;
                cell.clear();
                rows.emplace_back();
            } else if (c != '\r') {
                cell += c;
            }
        }
        // The last cell has no newline after it, so it is added here.
        rows.back() << cell;
        // Trailing empties are trimmed so rows compare regardless of padding: "a,,\n" first yields
        // [a, "", ""] and [""], then [a] and [], then just [a].
        for (QStringList &row : rows)
            while (!row.isEmpty() && row.last().isEmpty())
                row.removeLast();
        while (!rows.empty() && rows.back().isEmpty())
            rows.pop_back();
        books.push_back(rows);
    }
    return books;
}

TEST_F(PluginsPageTest, TheWorkbookHoldsTheRowsAsTheListShowsThemAndASpreadsheetReadsThemAsText) {
    Show({
        Row("Big \"Q\", Verb", "=1+1", "VST3", "x64", "acme", "12/31/19", "com.acme.q",
            "/Plug-Ins/Big \"Q\", Verb.vst3", "1577750400"),
        Row("\xC3\x9C"
            "ber\nZwei",
            "007", "AU", "ARM64",
            "\xC3\xBC"
            "ber",
            "1/2/20",
            "com.\xC3\xBC"
            "ber.x",
            "/Plug-Ins/\xC3\x9C"
            "ber\nZwei.component",
            "1577923200"),
        Row("Delay", "1.10", "AAX", "Universal", "northwind", "3/4/21", "com.northwind.delay",
            "/Plug-Ins/Delay.aaxplugin", "1614816000"),
        Row("Hidden", "2.0", "VST", "x64", "silent", "5/6/22", "com.silent.hidden", "/Plug-Ins/Hidden.vst",
            "1651795200"),
    });
    // "r" matches the first two names and Delay's maker "northwind", but nothing in "Hidden",
    // "2.0" or "silent".
    Search("r");
    ASSERT_EQ(Column(Corvane::kPluginColumnName).size(), 3) << "\"Hidden\" is not shown";
    ClickHeading(Corvane::kPluginColumnType);
    // Pressed a second time so the written rows must follow the shown descending order, not the
    // table's.
    ClickHeading(Corvane::kPluginColumnType); // descending: VST3, AU, AAX
    ASSERT_EQ(Column(Corvane::kPluginColumnType), QStringList({"VST3", "AU", "AAX"}));

    const fs::path work = session.environment.Top() / "export";
    fs::create_directories(work);
    const QString shown = Text(work / "shown.xlsx");
    // The queued answer is what the save dialog returns for the next save.
    Dialogs::QueueSaveAnswer(shown);
    QTest::mouseClick(window->ButtonSaveExcelList(), Qt::LeftButton);
    // An empty list still gives the title and the headings.
    Search("nothing matches this");
    const QString empty = Text(work / "empty");
    Dialogs::QueueSaveAnswer(empty);
    // With no rows shown the button is off, so it is turned on to reach the handler with an empty
    // list.
    window->ButtonSaveExcelList()->setEnabled(true); // the handler runs on an empty list all the same
    QTest::mouseClick(window->ButtonSaveExcelList(), Qt::LeftButton);
    ASSERT_TRUE(Dialogs::ShownMessages().isEmpty()) << Dialogs::ShownMessages().join("\n").toStdString();
    EXPECT_EQ(Dialogs::ShownSaveDialogs(), QStringList({"pluginlist.xlsx", "pluginlist.xlsx"}));
    // The name given without ".xlsx" is written as given, with no extension added.
    EXPECT_EQ(NamesIn(work), QStringList({"empty", "shown.xlsx"})) << "a name without .xlsx is kept";

    // LibreOffice takes the file's type from its contents, so a copy with the extension is read.
    fs::copy_file(work / "empty", work / "empty.xlsx");
    QString problem;
    const auto books = ReadWorkbooks({shown, Text(work / "empty.xlsx")}, work, problem);
    if (!books)
        GTEST_SKIP() << problem.toStdString();
    // An empty result after a failed conversion stops here and prints the soffice output.
    ASSERT_EQ(books->size(), 2u) << problem.toStdString();
    const QStringList title = {"Corvane 2 plugin-list"};
    const QStringList headings = {"Filename",     "Plugin",       "Version",          "Type",
                                  "Architecture", "Manufacturer", "Modification Date"};
    // The title, a blank row and the headings come first, then the shown rows in shown order with
    // the path first; the identifier and seconds are not written. "=1+1" and "007" read back
    // unchanged, so they are stored as text rather than a formula or a number.
    const std::vector<QStringList> expected = {
        title,
        {},
        headings,
        {"/Plug-Ins/Big \"Q\", Verb.vst3", "Big \"Q\", Verb", "=1+1", "VST3", "x64", "acme", "12/31/19"},
        {"/Plug-Ins/\xC3\x9C"
         "ber\nZwei.component",
         "\xC3\x9C"
         "ber\nZwei",
         "007", "AU", "ARM64",
         "\xC3\xBC"
         "ber",
         "1/2/20"},
        {"/Plug-Ins/Delay.aaxplugin", "Delay", "1.10", "AAX", "Universal", "northwind", "3/4/21"},
    };
    EXPECT_EQ((*books)[0], expected);
    EXPECT_EQ((*books)[1], std::vector<QStringList>({title, {}, headings}));
}

TEST_F(PluginsPageTest, CancellingTheSaveDialogWritesAndShowsNothing) {
    Show({Row("Reverb")});
    // No save answer is queued before the click, so the dialog gives no file.
    QTest::mouseClick(window->ButtonSaveExcelList(), Qt::LeftButton);
    EXPECT_EQ(Dialogs::ShownSaveDialogs(), QStringList{"pluginlist.xlsx"});
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
    // Nothing was selected by Show, so only Save is on, as before the click.
    EXPECT_EQ(Buttons(), (ButtonStates{false, false, true}));
}

// The save dialog opens in the Documents folder (the home folder while there is none), then where
// the last workbook of this run was saved; never in the folder the program was started from.
TEST_F(PluginsPageTest, TheSaveDialogOpensInDocumentsThenWhereTheLastWorkbookWasSaved) {
    Show({Row("Reverb")});
    const fs::path home = session.environment.Home();
    const fs::path documents = session.environment.Documents();
    const fs::path elsewhere = session.environment.Top() / "elsewhere";
    // With no Documents folder, the first dialog opens in the home folder.
    fs::remove_all(documents);
    fs::create_directories(elsewhere);
    const auto save = [this](std::optional<QString> answer) {
        Dialogs::QueueSaveAnswer(std::move(answer));
        QTest::mouseClick(window->ButtonSaveExcelList(), Qt::LeftButton);
        return Dialogs::ShownSaveDialogFolders().last();
    };
    EXPECT_EQ(save(std::nullopt), Text(home));
    fs::create_directories(documents);
    EXPECT_EQ(save(std::nullopt), Text(documents));
    // This dialog still opened in Documents; only the save it leads to, once it succeeds, moves
    // the next one to "elsewhere".
    EXPECT_EQ(save(Text(elsewhere / "list.xlsx")), Text(documents));
    ASSERT_TRUE(Dialogs::ShownMessages().isEmpty()) << Dialogs::ShownMessages().join("\n").toStdString();
    EXPECT_EQ(save(std::nullopt), Text(elsewhere));
    // A save that fails moves it nowhere.
    EXPECT_EQ(save(Text(session.environment.Top() / "missing" / "list.xlsx")), Text(elsewhere));
    EXPECT_EQ(Dialogs::ShownMessages().size(), 1);
    EXPECT_EQ(save(std::nullopt), Text(elsewhere));
    // The first dialog of the run is compared against the process's current folder.
    EXPECT_NE(Dialogs::ShownSaveDialogFolders().first(), QDir::currentPath());
}

TEST_F(PluginsPageTest, ADestinationThatCannotBeWrittenIsToldInOneBoxNamingTheFile) {
    Show({Row("Reverb")});
    WriteFile(session.environment.Top() / "notes.txt", "a file, not a folder");
    // A path through a regular file, which the system rejects with "Not a directory".
    const QString destination = Text(session.environment.Top() / "notes.txt" / "pluginlist.xlsx");
    Dialogs::QueueSaveAnswer(destination);
    QTest::mouseClick(window->ButtonSaveExcelList(), Qt::LeftButton);
    ASSERT_EQ(Dialogs::ShownMessages().size(), 1);
    const QString message = Dialogs::ShownMessages()[0];
    EXPECT_TRUE(message.startsWith("\"Save to Excel...\" could not be completed:\n"))
        << message.toStdString();
    EXPECT_TRUE(message.contains('"' + destination + '"')) << message.toStdString();
    EXPECT_TRUE(message.contains("Not a directory")) << message.toStdString();
    // Nothing named pluginlist.xlsx may appear beside the file either.
    EXPECT_EQ(NamesIn(session.environment.Top()).contains("pluginlist.xlsx"), false);
}

TEST_F(PluginsPageTest, AReadOnlyFolderIsToldAndTheFileThereStaysAsItWas) {
    // Root ignores the permission bits this test depends on.
    SKIP_IF_ROOT();
    Show({Row("Reverb")});
    const fs::path folder = session.environment.Top() / "locked";
    WriteFile(folder / "pluginlist.xlsx", "an earlier list");
    // Read and enter only, no write, so neither a new file nor a replacement can be made in the
    // folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    Dialogs::QueueSaveAnswer(Text(folder / "pluginlist.xlsx"));
    QTest::mouseClick(window->ButtonSaveExcelList(), Qt::LeftButton);
    // Write access is restored before any assertion can return early, so the environment can still
    // remove the folder afterwards.
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_EQ(Dialogs::ShownMessages().size(), 1);
    EXPECT_TRUE(Dialogs::ShownMessages()[0].contains("Permission denied"));
    // The earlier file's contents must survive the failed save byte for byte.
    EXPECT_EQ(ReadFile(folder / "pluginlist.xlsx"), "an earlier list");
}

} // namespace
