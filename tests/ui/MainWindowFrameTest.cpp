#include "MainWindowSession.h"
#include "OpenedAddresses.h"

#include "app/App.h"
#include "app/MasterBackupFolder.h"
#include "app/Pictures.h"
#include "platform/RunningApplications.h"
#include "ui/MainMenuBar.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

QSize ContentSize(MainWindow *window) {
    // The central widget's size: the window's content, without the frame and the bars around it.
    return window->centralWidget()->size();
}

void Activate(MainWindow *window) {
    window->activateWindow();
    // Moves and resizes before the first activation are not counted as the user's, so tests that
    // move the window activate it first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Plays the running test's answers: Pro Tools runs while `running` is true.
class RunningSource {
  public:
    RunningSource() {
        // The lambda captures this, so the source must outlive every tick; the destructor clears
        // it before the object goes.
        RunningApplications::SetSource([this] {
            // A set failure text is thrown as runtime_error, which lets a tick fail on demand.
            if (failure)
                throw std::runtime_error(failure);
            // Only a process of exactly the watched name counts; the helper, whose name is longer,
            // must read as not running.
            return running ? QStringList{"launchd", "Pro Tools"} : QStringList{"launchd", "Pro Tools Helper"};
        });
    }
    ~RunningSource() { RunningApplications::SetSource({}); }
    bool running = false;
    const char *failure = nullptr;
};

// What the user can see and reach of every control: one line per control, and the focus chain.
QStringList Appearance(MainWindow *window) {
    QStringList lines;
    // Lines follow ControlNames order, so two windows with the same names line up one for one.
    for (const QString &name : window->ControlNames()) {
        const QObject *object = window->findChild<QObject *>(name);
        // The class name comes first, so a control made as a different widget type differs here.
        QString line = name + " " + QString::fromLatin1(object->metaObject()->className());
        if (const auto *widget = qobject_cast<const QWidget *>(object)) {
            const QRect at = widget->geometry();
            // Parent, geometry, enabled, visibility relative to the window, and focus policy: what
            // the user can see and reach.
            line += QStringLiteral(" in %1 at %2,%3 %4x%5 enabled %6 shown %7 focus %8")
                        .arg(widget->parentWidget()->objectName())
                        .arg(at.x())
                        .arg(at.y())
                        .arg(at.width())
                        .arg(at.height())
                        .arg(widget->isEnabled())
                        .arg(widget->isVisibleTo(window))
                        .arg(int(widget->focusPolicy()));
        }
        if (const auto *button = qobject_cast<const QAbstractButton *>(object))
            line += QStringLiteral(" \"%1\" checked %2").arg(button->text()).arg(button->isChecked());
        if (const auto *label = qobject_cast<const QLabel *>(object))
            line += QStringLiteral(" \"%1\"").arg(label->text());
        if (const auto *menu = qobject_cast<const QComboBox *>(object))
            line += QStringLiteral(" items %1 current %2").arg(menu->count()).arg(menu->currentIndex());
        // Column widths, hidden flags and resize modes capture the list's header layout.
        if (const auto *list = qobject_cast<const ListBox *>(object)) {
            for (int column = 0; column < list->header()->count(); ++column)
                line += QStringLiteral(" column %1 width %2 hidden %3 mode %4")
                            .arg(column)
                            .arg(list->columnWidth(column))
                            .arg(list->isColumnHidden(column))
                            .arg(int(list->header()->sectionResizeMode(column)));
        }
        lines << line;
    }
    // Tab moves within the page shown: each page's controls in the order Tab visits them.
    QStringList pageChains(window->Pages()->count());
    // Walks the focus chain once, from the window round to itself. Only tab-focusable named
    // controls are kept, each filed under the page that contains it.
    for (QWidget *widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain()) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || !window->ControlNames().contains(widget->objectName()))
            continue;
        for (int page = 0; page < window->Pages()->count(); ++page)
            if (window->Pages()->widget(page)->isAncestorOf(widget))
                pageChains[page] += ' ' + widget->objectName();
    }
    // One line per page, for example "page 0 tab order: A B", written even for a page with no tab
    // stops.
    for (int page = 0; page < pageChains.size(); ++page)
        lines << QStringLiteral("page %1 tab order:%2").arg(page).arg(pageChains[page]);
    return lines;
}

// Remembered settings that differ from what an empty store gives, on the pages made late.
void StoreSettingsOfTheOtherPages(SettingsStore &store) {
    // The third key is stored true, yet its box is expected unchecked in the next test; the
    // first-start test shows the box reads as the inverse of this key.
    store.setBool("Backup Preferences First", true);
    store.setBool("Trash Pro Tools Core Audio Settings", true);
    store.setBool("Dont Trash AAX Cache", true);
}

} // namespace

// The program opens its window with the first page only and makes the others right after the
// first frame: then the window is the one made all at once, control for control.
TEST(MainWindowFrameTest, TheWindowAsTheProgramOpensItBecomesTheWholeWindowAfterItsFirstFrame) {
    MainWindowSession session;
    StoreSettingsOfTheOtherPages(session.Store());
    // startInstance opens the window the way the program does; the QPointer becomes null if the
    // window is deleted elsewhere.
    QPointer<MainWindow> opened = MainWindow::startInstance();
    EXPECT_NE(opened->findChild<QWidget *>("ButtonTrashPreferences"), nullptr);
    EXPECT_EQ(opened->findChild<QWidget *>("ListBoxPlugins"), nullptr) << "made before the first frame";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
    // The wait is bounded at 5 seconds, after the window has been exposed.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return opened->findChild<QWidget *>("ListBoxPlugins") != nullptr; }, 5000))
        << "the other pages are made once the first frame is drawn";
    const QStringList late = Appearance(opened);
    // Deleted before the reference window is built, since only one main window exists at a time.
    delete opened.data();

    const QStringList atOnce = Appearance(session.Window());
    ASSERT_EQ(late.size(), atOnce.size());
    // Compared as std::string, so a failing line prints in readable form.
    for (int line = 0; line < late.size(); ++line)
        EXPECT_EQ(late[line].toStdString(), atOnce[line].toStdString());
    const QStringList backupFirst = late.filter(QRegularExpression("^CheckBoxBackupPrefs "));
    ASSERT_EQ(backupFirst.size(), 1);
    // "checked 1" is the button part of this control's Appearance line.
    EXPECT_TRUE(backupFirst[0].endsWith("checked 1")) << "the remembered setting reached the late page";
}

// Before the first frame, reaching a control of another page, or its page button, makes the
// other pages at once, filled from the remembered settings.
TEST(MainWindowFrameTest, ThePagesNotMadeYetAreMadeAtTheFirstUseOfTheirControls) {
    MainWindowSession session;
    StoreSettingsOfTheOtherPages(session.Store());
    {
        QPointer<MainWindow> window = MainWindow::startInstance();
        // Reading late controls through their accessors before the first frame must build the
        // pages with the stored settings.
        EXPECT_TRUE(window->CheckBoxBackupPrefs()->isChecked());
        EXPECT_TRUE(window->CheckBoxCoreAudio()->isChecked());
        EXPECT_FALSE(window->CheckBoxTrashAAXCache()->isChecked());
        // 76 named controls once every page exists.
        EXPECT_EQ(window->ControlNames().size(), 76);
        delete window.data();
    }
    QPointer<MainWindow> window = MainWindow::startInstance();
    ASSERT_EQ(window->findChild<QWidget *>("PopupSnapshot"), nullptr);
    QAction restore;
    restore.setText("Restore");
    // A free action captioned "Restore" must build the missing pages and switch to page 3.
    window->MainToolbar1_Pressed(window->MainToolbar1(), &restore);
    EXPECT_EQ(window->Pages()->currentIndex(), 3);
    auto *list = window->findChild<QComboBox *>("PopupSnapshot");
    ASSERT_NE(list, nullptr);
    // The snapshot list belongs to the page now shown.
    EXPECT_EQ(list->parentWidget(), window->Pages()->currentWidget());
    delete window.data();
}

TEST(MainWindowFrameTest, OneMainWindowUntilItClosesThenANewOne) {
    MainWindowSession session;
    QPointer<MainWindow> first = session.Window();
    EXPECT_EQ(MainWindow::instance(), first.data());
    EXPECT_EQ(first->windowTitle(), "Corvane 2");
    EXPECT_EQ(first->menuBar(), MainMenuBar::instance());
    EXPECT_TRUE(first->PluginList.empty());
    QStringList names = first->ControlNames();
    // removeDuplicates returns how many it removed; zero means every name is unique.
    EXPECT_EQ(names.removeDuplicates(), 0) << "one control for each name";

    ASSERT_TRUE(first->close());
    // Delivering pending deferred deletions lets the closed window be destroyed before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(MainWindow::openInstance(), nullptr);
    // With none open, instance() makes a window and shows it, while openInstance returns null.
    MainWindow *second = MainWindow::instance();
    EXPECT_TRUE(second->isVisible());
    delete second;
}

TEST(MainWindowFrameTest, TheToolbarCaptionChoosesThePage) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    MainToolbar *toolbar = window->MainToolbar1();
    EXPECT_EQ(window->Pages()->currentIndex(), 0) << "the Simple page opens";
    EXPECT_TRUE(toolbar->ButtonAt(0)->isChecked()) << "the Simple page button shows pressed";

    // Real presses of the six page buttons, in an order that changes the page every time.
    for (int index : {3, 1, 5, 0, 4, 2, 2}) {
        // The order 3, 1, 5, 0, 4, 2 changes the page every time; the final repeat of 2 checks
        // that pressing the current page's button keeps it checked.
        QTest::mouseClick(toolbar->widgetForAction(toolbar->ButtonAt(index)), Qt::LeftButton);
        EXPECT_EQ(window->Pages()->currentIndex(), index);
        EXPECT_TRUE(toolbar->ButtonAt(index)->isChecked());
    }

    struct Case {
        const char *caption;
        int page; // -1: the page stays
    };
    // Captions match without regard to case. A caption naming no page leaves page 2 shown: the
    // status text, an empty caption, or "Folder", which is short of "Folders".
    const Case cases[] = {
        {"simple", 0},  {"ADVANCED", 1},           {"Backup", 2}, {"rEstore", 3}, {"plugins", 4},
        {"Folders", 5}, {"Pro Tools RUNNING", -1}, {"", -1},      {"Folder", -1}};
    for (const Case &c : cases) {
        // Reset to page 2 before each case, so "the page stays" can be seen.
        window->Pages()->setCurrentIndex(2);
        QAction item(c.caption);
        window->MainToolbar1_Pressed(toolbar, &item);
        EXPECT_EQ(window->Pages()->currentIndex(), c.page < 0 ? 2 : c.page) << c.caption;
    }

    // The status item names no page, whatever it shows.
    toolbar->ButtonAt(7)->setText("Pro Tools RUNNING");
    // A real click on the status item, captioned like one of the page-less cases, changes nothing
    // and shows no message.
    QTest::mouseClick(toolbar->widgetForAction(toolbar->ButtonAt(7)), Qt::LeftButton);
    EXPECT_EQ(window->Pages()->currentIndex(), 2);
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
}

TEST(MainWindowFrameTest, TheStatusItemIsWrittenOnlyWhenTheStateChanges) {
    RunningSource source;
    MainWindowSession session;
    MainWindow *window = session.Window();
    // The timer is stopped, so only the explicit ticks below change the status.
    window->ProToolsTimer()->stop();
    QAction *status = window->MainToolbar1()->ButtonAt(7);
    EXPECT_TRUE(status->text().isEmpty()) << "blank until the first tick";
    EXPECT_TRUE(status->icon().isNull());

    struct Tick {
        bool running;
        const char *written; // nullptr: the tick writes nothing
    };
    // States false, false, true, true, false: a write happens on the first tick and at each
    // change, three writes in five ticks.
    const Tick ticks[] = {{false, "Pro Tools not running"},
                          {false, nullptr},
                          {true, "Pro Tools RUNNING"},
                          {true, nullptr},
                          {false, "Pro Tools not running"}};
    for (const Tick &tick : ticks) {
        // A mark that only a write replaces.
        status->setText("mark");
        // The cleared icon shows whether a tick set a new one.
        status->setIcon(QIcon());
        source.running = tick.running;
        window->ProToolsTimer_Action(window->ProToolsTimer());
        if (tick.written == nullptr) {
            EXPECT_EQ(status->text(), "mark");
            EXPECT_TRUE(status->icon().isNull());
        } else {
            EXPECT_EQ(status->text(), tick.written);
            const Picture expected = tick.running ? IconProToolsRunning() : IconProToolsNotRunning();
            // The icon must be the picture for the state just written, drawn at the picture's own
            // size.
            EXPECT_EQ(status->icon().pixmap(expected->size()).toImage(), expected->toImage());
        }
    }
}

// The status item has no tip of its own: hovering over it shows none, also once it has a
// caption. A page button shows its own.
TEST(MainWindowFrameTest, TheStatusItemShowsNoTooltip) {
    RunningSource source;
    MainWindowSession session;
    MainWindow *window = session.Window();
    window->ProToolsTimer()->stop();
    window->show();
    MainToolbar *toolbar = window->MainToolbar1();
    // Each hover first hides any tip and waits until it is gone, so a tip left from an earlier
    // hover cannot pass for this one.
    const auto hover = [toolbar](int index) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QWidget *button = toolbar->widgetForAction(toolbar->ButtonAt(index));
        const QPoint at = button->rect().center();
        // A ToolTip help event is sent straight to the button instead of moving the mouse, so no
        // hover delay is involved.
        QHelpEvent event(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &event);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    EXPECT_EQ(hover(0), "Trash Preferences");
    EXPECT_EQ(hover(7), "");
    // Both states give the item a caption, checked by the assert; neither may bring a tip.
    for (const bool running : {false, true}) {
        source.running = running;
        window->ProToolsTimer_Action(window->ProToolsTimer());
        ASSERT_FALSE(toolbar->ButtonAt(7)->text().isEmpty());
        EXPECT_EQ(hover(7), "") << toolbar->ButtonAt(7)->text().toStdString();
    }
    // Hidden at the end, so no tip stays up into the next test.
    QToolTip::hideText();
}

TEST(MainWindowFrameTest, EachWindowFillsItsOwnStatusItemAtItsFirstTick) {
    RunningSource source;
    MainWindowSession session;
    MainWindow *first = session.Window();
    // The first window ticks once and is deleted. The second is in the same not-running state, but
    // its first tick must still write, so no "last written" state carries over between windows.
    first->ProToolsTimer_Action(first->ProToolsTimer());
    delete first;
    MainWindow *second = session.Window();
    second->ProToolsTimer()->stop();
    second->ProToolsTimer_Action(second->ProToolsTimer());
    EXPECT_EQ(second->MainToolbar1()->ButtonAt(7)->text(), "Pro Tools not running");
}

TEST(MainWindowFrameTest, TheTimerTicksEveryHalfSecondFromTheStart) {
    RunningSource source;
    source.running = true;
    MainWindowSession session;
    MainWindow *window = session.Window();
    QTimer *timer = window->ProToolsTimer();
    // A repeating 500 ms timer, active from the window's creation without a manual start.
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());
    QAction *status = window->MainToolbar1()->ButtonAt(7);
    // Two seconds allows several ticks for each change to show.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == "Pro Tools RUNNING"; }, 2000));
    source.running = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == "Pro Tools not running"; }, 2000));
}

TEST(MainWindowFrameTest, AFailingStatusTickIsSkippedQuietlyAndLoggedOnce) {
    RunningSource source;
    MainWindowSession session;
    MainWindow *window = session.Window();
    window->ProToolsTimer()->stop();
    source.failure = "the process list is gone";
    // Three failing ticks in a row leave the status blank, show nothing, and log one line rather
    // than three.
    for (int i = 0; i < 3; ++i)
        window->ProToolsTimer_Action(window->ProToolsTimer());
    QAction *status = window->MainToolbar1()->ButtonAt(7);
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty()) << "no box every 500 ms";
    EXPECT_EQ(session.RunLog(),
              QStringList{"The Pro Tools status could not be read: the process list is gone"});

    source.failure = nullptr;
    // After recovery the first good tick writes, although no earlier tick had written anything.
    window->ProToolsTimer_Action(window->ProToolsTimer());
    EXPECT_EQ(status->text(), "Pro Tools not running") << "the next good tick writes the status";
}

TEST(MainWindowFrameTest, TheCopyrightLabelOpensTheMakersSite) {
    // Collects the https addresses handed to the desktop.
    OpenedAddresses desktop{"https"};
    MainWindowSession session;
    MainWindow *window = session.Window();
    EXPECT_EQ(window->LabelCopyright()->text(), App::Copyright());
    // A press alone, with no release, is enough to open the site.
    QTest::mousePress(window->LabelCopyright(), Qt::LeftButton);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first(), QUrl(App::WebSite()));
    EXPECT_EQ(desktop.opened.first().scheme(), "https");
    // The address is the bare site, with no path.
    EXPECT_TRUE(desktop.opened.first().path().isEmpty());
}

TEST(MainWindowFrameTest, FirstStartShowsTheDesignAndClosingRemembersTheBoxesAndTheFolder) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    // 800 x 370 is both the opening content size and its minimum.
    EXPECT_EQ(ContentSize(window), QSize(800, 370));
    EXPECT_EQ(window->centralWidget()->minimumSize(), QSize(800, 370));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred to within 2 pixels on each axis, which allows for halving an odd size.
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 2) << "centred";
    EXPECT_LE(std::abs(window->frameGeometry().center().y() - screen.center().y()), 2) << "centred";

    EXPECT_TRUE(window->CheckBoxTrashAAXCache()->isChecked());
    EXPECT_FALSE(window->CheckBoxBackupPrefs()->isChecked()) << "nothing remembered reads unchecked";
    EXPECT_FALSE(window->CheckBoxCoreAudio()->isChecked());
    // The default backup folder is a fixed subfolder of the environment's documents folder.
    const QString defaultFolder =
        QString::fromStdString((session.environment.Documents() / "Corvane 2").string());
    EXPECT_EQ(window->ButtonBackupPath()->text(), defaultFolder);
    for (int column : {6, 7, 8})
        EXPECT_EQ(window->ListBoxPlugins()->header()->sectionResizeMode(column), QHeaderView::Fixed);

    Activate(window);
    window->CheckBoxCoreAudio()->setChecked(true);
    window->CheckBoxTrashAAXCache()->setChecked(false);
    ASSERT_TRUE(window->close());

    SettingsStore &store = session.Store();
    // Nothing was moved or resized, so both custom flags are stored false and the four geometry
    // values are not written at all.
    EXPECT_FALSE(store.boolForKey("Main Window Custom Size"));
    EXPECT_FALSE(store.boolForKey("Main Window Custom Pos"));
    for (const char *key :
         {"Main Window Height", "Main Window Width", "Main Window X Pos", "Main Window Y Pos"})
        EXPECT_FALSE(store.hasKey(key)) << key;
    EXPECT_EQ(store.stringForKey("Backup Folder"), defaultFolder);
    EXPECT_TRUE(store.boolForKey("Dont Trash AAX Cache"));
    EXPECT_FALSE(store.boolForKey("Backup Preferences First"));
    EXPECT_TRUE(store.boolForKey("Trash Pro Tools Core Audio Settings"));
    // Every other trash setting is written, each false, although none was touched.
    for (const char *key :
         {"Trash Pro Tools Prefs", "Trash Pro Tools Plist", "Trash Pro Tools Miscellaneous",
          "Trash Pro Tools Workspace", "Trash Pro Tools DSI Preferences",
          "Trash Pro Tools Updater Preferences", "Trash Pro Tools Cache",
          "Trash Pro Tools AAX Plugin Cache Old Type", "Trash Pro Tools AAX Plugin Cache New Type",
          "Trash Pro Tools Wave Cache", "Trash Pro Tools com.avid.ProTools Cache", "Trash Waves Plugin Cache",
          "Trash Pro Tools Last Used PIO", "Trash Pro Tools Audio MIDI Preferences",
          "Trash Pro Tools By Host MIDI"}) {
        EXPECT_TRUE(store.hasKey(key)) << key;
        EXPECT_FALSE(store.boolForKey(key)) << key;
    }
}

// Stored geometry, against the 1920 x 1080 screen and the design size, to what opening applies.
// Settings that cannot be written at close are lost; the log says so.
TEST(MainWindowFrameTest, SettingsThatCannotBeSavedAtCloseAreLogged) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    const QString file = session.Store().FileName();
    ASSERT_FALSE(file.isEmpty());
    // A file where the settings' folder belongs.
    fs::remove_all(QFileInfo(file).absolutePath().toStdString());
    // With a file where the folder should be, the store cannot write there; the box change gives
    // the close a setting to save.
    WriteFile(QFileInfo(file).absolutePath().toStdString(), "not a folder");
    window->CheckBoxCoreAudio()->setChecked(true);

    ASSERT_TRUE(window->close());

    // One log line names the file; the close itself still succeeds.
    EXPECT_EQ(session.RunLog(), QStringList{"Could not save the settings to \"" + file + "\""});
}

TEST(MainWindowFrameTest, ClosingWithSettingsSavedLogsNothing) {
    MainWindowSession session;
    ASSERT_TRUE(session.Window()->close());
    EXPECT_TRUE(session.RunLog().isEmpty()) << session.RunLog().join('\n').toStdString();
    // A clean close leaves the settings file in place.
    EXPECT_TRUE(QFileInfo::exists(session.Store().FileName()));
}

TEST(MainWindowFrameTest, OpeningAppliesOnlyUsableStoredGeometry) {
    // 10^12 lies far beyond int; such positions are expected not to apply, and such a size to be
    // held to the screen.
    const long long kHuge = 1000000000000LL;
    struct Case {
        bool customPos;
        long long x, y;
        bool customSize;
        long long height, width;
        int expectX, expectY; // -1: where the window opens by design
        QSize expectContent;  // empty: as large as the screen allows
    };
    // A position applies only with its flag set and inside the screen. (1920, 5) keeps y = 5, but
    // x falls back because 1920 is past the last column, 1919; (1919, 1080) keeps x but not y. A
    // size applies only with its flag: height 500 and width 700 give 800 x 500, since a width
    // under 800 falls back while height 500 is kept. Heights of 0 or -5 fall back to 370.
    const Case cases[] = {
        {true, 0, 0, false, 0, 0, 0, 0, {800, 370}},
        {true, 1920, 5, false, 0, 0, -1, 5, {800, 370}},
        {true, 1919, 1080, false, 0, 0, 1919, -1, {800, 370}},
        {true, -1, -1, false, 0, 0, -1, -1, {800, 370}},
        {true, kHuge, -kHuge, false, 0, 0, -1, -1, {800, 370}},
        {false, 100, 100, false, 0, 0, -1, -1, {800, 370}},
        {false, 0, 0, true, 500, 700, -1, -1, {800, 500}},
        {false, 0, 0, true, 0, 1000, -1, -1, {1000, 370}},
        {false, 0, 0, true, -5, 300, -1, -1, {800, 370}},
        {false, 0, 0, false, 500, 1000, -1, -1, {800, 370}},
        {true, 10, 20, true, 400, 900, 10, 20, {900, 400}},
        {false, 0, 0, true, kHuge, kHuge, -1, -1, {}},
    };
    MainWindowSession session;
    // The design position and size come from a window opened with nothing stored.
    const QPoint designPos = session.Window()->pos();
    const QSize designWindow = session.Window()->size();
    // Deleted, so each case opens a fresh window that reads the store anew.
    delete session.Window();
    SettingsStore &store = session.Store();
    for (const Case &c : cases) {
        store.setBool("Main Window Custom Pos", c.customPos);
        store.setInteger("Main Window X Pos", c.x);
        store.setInteger("Main Window Y Pos", c.y);
        store.setBool("Main Window Custom Size", c.customSize);
        store.setInteger("Main Window Height", c.height);
        store.setInteger("Main Window Width", c.width);
        MainWindow *window = session.Window();
        const QString row = QString("pos %1 %2,%3 size %4 %5x%6")
                                .arg(c.customPos)
                                .arg(c.x)
                                .arg(c.y)
                                .arg(c.customSize)
                                .arg(c.width)
                                .arg(c.height);
        // The window's own size decides where it is centred, so compare the position only
        // where the case keeps the design size.
        if (c.expectX >= 0) {
            // Checked alone; the other axis may fall back on its own.
            EXPECT_EQ(window->pos().x(), c.expectX) << row.toStdString();
        } else if (window->size() == designWindow) {
            EXPECT_EQ(window->pos().x(), designPos.x()) << row.toStdString();
        }
        if (c.expectY >= 0) {
            EXPECT_EQ(window->pos().y(), c.expectY) << row.toStdString();
        } else if (window->size() == designWindow) {
            EXPECT_EQ(window->pos().y(), designPos.y()) << row.toStdString();
        }
        // An invalid (default) QSize marks the huge case, which is checked only against the screen
        // bounds.
        if (c.expectContent.isValid()) {
            EXPECT_EQ(ContentSize(window), c.expectContent) << row.toStdString();
        } else {
            const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
            EXPECT_GT(ContentSize(window).width(), 800) << row.toStdString();
            EXPECT_LE(window->width(), screen.width()) << row.toStdString();
            EXPECT_LE(window->height(), screen.height()) << row.toStdString();
        }
        delete window;
    }
}

TEST(MainWindowFrameTest, ACloseAndReopenPutsTheWindowBackExactly) {
    MainWindowSession session;
    const fs::path folder = session.environment.Home() / "Backups & Tests";
    fs::create_directories(folder);
    Corvane::MasterBackupFolder = FolderItem(QString::fromStdString(folder.string()));

    MainWindow *window = session.Window();
    window->move(5, 6) /* before its first activation: not the user's */;
    Activate(window);
    // A move before activation sets neither custom flag.
    EXPECT_FALSE(App::CustomMainWinPos);
    EXPECT_FALSE(App::CustomMainWinSize);
    window->move(123, 77);
    // 800 x 370 plus 200 x 130 gives content of 1000 x 500.
    window->resize(window->size() + QSize(200, 130));
    EXPECT_EQ(ContentSize(window), QSize(1000, 500));
    window->CheckBoxBackupPrefs()->setChecked(true);
    window->CheckBoxWaveCache()->setChecked(true);
    // The button doubles "&" so it shows literally, not as a mnemonic; the store keeps the path
    // with one.
    EXPECT_EQ(window->ButtonBackupPath()->text(), QString::fromStdString(folder.string()).replace("&", "&&"));
    ASSERT_TRUE(window->close());

    SettingsStore &store = session.Store();
    EXPECT_TRUE(store.boolForKey("Main Window Custom Size"));
    EXPECT_EQ(store.integerForKey("Main Window Width"), 1000);
    EXPECT_EQ(store.integerForKey("Main Window Height"), 500);
    EXPECT_TRUE(store.boolForKey("Main Window Custom Pos"));
    EXPECT_EQ(store.integerForKey("Main Window X Pos"), 123);
    EXPECT_EQ(store.integerForKey("Main Window Y Pos"), 77);
    EXPECT_EQ(store.stringForKey("Backup Folder"), QString::fromStdString(folder.string()))
        << "the folder's own path, one ampersand";

    // The next run: start-up reads the folder back, the window its geometry and boxes.
    App::CustomMainWinSize = App::CustomMainWinPos = false;
    // Clearing the flags and the folder in memory starts over as a new run would; InitFolders then
    // reads the folder back from the store.
    Corvane::MasterBackupFolder.reset();
    App::InitFolders();
    // Lets the closed window finish deleting before a new one is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = session.Window();
    Activate(window);
    EXPECT_EQ(window->pos(), QPoint(123, 77));
    EXPECT_EQ(ContentSize(window), QSize(1000, 500));
    EXPECT_TRUE(window->CheckBoxBackupPrefs()->isChecked());
    EXPECT_TRUE(window->CheckBoxWaveCache()->isChecked());
    EXPECT_EQ(window->ButtonBackupPath()->text(), QString::fromStdString(folder.string()).replace("&", "&&"));

    // A run without the user moving or resizing: the stored geometry is not applied next time.
    ASSERT_TRUE(window->close());
    // This window opened with the stored geometry but was not moved by the user, so both flags go
    // false while the values stay.
    EXPECT_FALSE(store.boolForKey("Main Window Custom Size"));
    EXPECT_FALSE(store.boolForKey("Main Window Custom Pos"));
    EXPECT_EQ(store.integerForKey("Main Window Width"), 1000) << "the values stay, unused";
}

TEST(MainWindowFrameTest, TheResetButtonForgetsTheStoredGeometry) {
    MainWindowSession session;
    SettingsStore &store = session.Store();
    const char *const geometryKeys[] = {"Main Window Custom Size", "Main Window Height", "Main Window Width",
                                        "Main Window Custom Pos",  "Main Window X Pos",  "Main Window Y Pos"};
    // All six keys are set first, so that their removal by the reset can be seen.
    for (const char *key : geometryKeys)
        store.setInteger(key, 1);
    MainWindow *window = session.Window();
    Activate(window);
    window->resize(window->size() + QSize(10, 10));
    window->move(40, 50);
    ASSERT_TRUE(App::CustomMainWinSize && App::CustomMainWinPos);

    // Page 5 holds the reset button; pressing its page button shows it so it can be clicked.
    QTest::mouseClick(window->MainToolbar1()->widgetForAction(window->MainToolbar1()->ButtonAt(5)),
                      Qt::LeftButton);
    QTest::mouseClick(window->ResetCustomSizeButton(), Qt::LeftButton);
    for (const char *key : geometryKeys)
        EXPECT_FALSE(store.hasKey(key)) << key;
    EXPECT_FALSE(App::CustomMainWinSize);
    EXPECT_FALSE(App::CustomMainWinPos);
    // The reset forgets the stored values and the flags, but does not move the window.
    EXPECT_EQ(window->pos(), QPoint(40, 50)) << "the window stays where it is";
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());

    window->move(60, 70);
    ASSERT_TRUE(window->close());
    // A move after the reset sets only the position flag again; the size keys stay absent.
    EXPECT_TRUE(store.boolForKey("Main Window Custom Pos"));
    EXPECT_EQ(store.integerForKey("Main Window X Pos"), 60);
    EXPECT_FALSE(store.boolForKey("Main Window Custom Size"));
    EXPECT_FALSE(store.hasKey("Main Window Width"));
}

TEST(MainWindowFrameTest, MenuItemsAreFoundByName) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    struct Item {
        // A pointer to a const member function returning the action, so each accessor can be
        // listed beside its expected name.
        QAction *(MainWindow::*accessor)() const;
        const char *name;
    };
    const Item items[] = {{&MainWindow::HelpMenu, "HelpMenu"},
                          {&MainWindow::Separator1, "Separator1"},
                          {&MainWindow::HelpAboutCorvane2, "HelpAboutCorvane2"},
                          {&MainWindow::EditMenu, "EditMenu"},
                          {&MainWindow::EditSelectAll, "EditSelectAll"},
                          {&MainWindow::EditSeparator2, "EditSeparator2"},
                          {&MainWindow::EditClear, "EditClear"},
                          {&MainWindow::EditPaste, "EditPaste"},
                          {&MainWindow::EditCopy, "EditCopy"},
                          {&MainWindow::EditCut, "EditCut"},
                          {&MainWindow::EditSeparator1, "EditSeparator1"},
                          {&MainWindow::EditUndo, "EditUndo"}};
    for (const Item &item : items) {
        QAction *found = (window->*item.accessor)();
        ASSERT_NE(found, nullptr) << item.name;
        // A menu is returned as its menu action, whose menu carries the name; a plain item carries
        // it itself.
        const QString name = found->menu() ? found->menu()->objectName() : found->objectName();
        EXPECT_EQ(name, item.name);
    }
}

TEST(MainWindowFrameTest, AFailingHandlerIsLoggedAndShownOnceAfterItsButtonComesBack) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    QPushButton *button = window->ButtonTrashPreferences();
    // The handler disables the button through BusyControl and then throws; RunGuarded catches the
    // exception, and the button is expected enabled again afterwards.
    window->RunGuarded("Trash Pro Tools Preferences", [&] {
        BusyControl busy(button);
        EXPECT_FALSE(button->isEnabled());
        throw IOException("Permission denied", 13);
    });
    EXPECT_TRUE(button->isEnabled());
    // The message quotes the handler's name and puts the error on a line of its own; the log line
    // uses a different form.
    EXPECT_EQ(
        Dialogs::ShownMessages(),
        QStringList{"\"Trash Pro Tools Preferences\" could not be completed:\nPermission denied Error: 13"});
    EXPECT_EQ(session.RunLog(),
              QStringList{"Trash Pro Tools Preferences failed: Permission denied Error: 13"});

    // An exception of another kind, here bad_alloc, is also caught and shown, making two messages.
    window->RunGuarded("Scan Plugins", [] { throw std::bad_alloc(); });
    EXPECT_EQ(Dialogs::ShownMessages().size(), 2);
}
