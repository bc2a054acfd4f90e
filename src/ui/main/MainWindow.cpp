/*
 * Runs the main window's life: finding or making the one window, building its controls, restoring
 * and saving its geometry and check boxes, switching pages from the toolbar and showing the status
 * of the watched program. When made through startInstance, only the first page is built in the
 * constructor; the first paint schedules MakeOtherPages, which builds the rest and then calls
 * OpenOtherPages, the half of opening that needs those controls. Moves and resizes count as the
 * user's own only after the window has first been activated, and those flags decide what
 * Event_Closing writes back.
 */
#include "MainWindow.h"
#include "ItemBoxes.h"

#include "app/App.h"
#include "app/MasterBackupFolder.h"
#include "app/Pictures.h"
#include "app/Utilities.h"
#include "platform/Dialogs.h"
#include "preferences/Messages.h"
#include "preferences/ProToolsRunning.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QUrl>
#include <algorithm>

namespace {

// The remembered settings of the window's geometry.
const char *const kCustomSizeKey = "Main Window Custom Size";
// Width and height are stored for the central widget, not the whole window, so the chrome is added
// back on opening.
const char *const kHeightKey = "Main Window Height";
const char *const kWidthKey = "Main Window Width";
const char *const kCustomPosKey = "Main Window Custom Pos";
// Read only when kCustomPosKey is true; a coordinate outside the screen's available area is
// ignored for its own axis alone.
const char *const kXPosKey = "Main Window X Pos";
const char *const kYPosKey = "Main Window Y Pos";

// The page each page button of the toolbar shows, by its caption.
const char *const kPageCaptions[] = {"Simple", "Advanced", "Backup", "Restore", "Plugins", "Folders"};

// Start-up opens the settings store before it makes the window; without one nothing is read or
// remembered, and the window opens as at a first start.
bool RememberedBool(const char *key) {
    // With no store every reading is false, so the remembered boxes open clear, except the trash
    // cache box, whose setting is stored inverted.
    return App::UserDefaults && App::UserDefaults->boolForKey(key);
}
long long RememberedInteger(const char *key) {
    // With no store the reading is 0, which Event_Opening treats as no stored size.
    return App::UserDefaults ? App::UserDefaults->integerForKey(key) : 0;
}

QIcon IconOf(const Picture &picture) {
    // An empty Picture gives an empty icon.
    return picture ? QIcon(*picture) : QIcon();
}

QRect AvailableArea() {
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Qt lists the primary screen first; with no screen the rectangle is empty, 0 wide and high,
    // so no stored position passes the checks in Event_Opening and isValid() keeps it out of the
    // size bound.
    return screens.isEmpty() ? QRect() : screens.first()->availableGeometry();
}

} // namespace

// Returns the first top-level widget that is a MainWindow, or nullptr; both factories below ask it
// first, so neither makes a second window.
MainWindow *MainWindow::openInstance() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(widget))
            return window;
    }
    return nullptr;
}

// Only when no window is open, a new one is made with the constructor's default page making and
// shown.
MainWindow *MainWindow::instance() {
    if (MainWindow *open = openInstance())
        return open;
    auto *window = new MainWindow();
    window->show();
    return window;
}

// Like instance(), but a new window defers every page but the first until its first frame has been
// drawn.
MainWindow *MainWindow::startInstance() {
    if (MainWindow *open = openInstance())
        return open;
    auto *window = new MainWindow(PageMaking::OtherPagesAfterFirstFrame);
    window->show();
    return window;
}

// Order matters: the controls exist before the window is sized and centred, the plug-in page is
// connected only when it has been built, and Event_Opening runs last because it reads and sets
// controls.
MainWindow::MainWindow(PageMaking making) {
    setObjectName("MainWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    // Stays true until MakeOtherPages clears it; event(), Event_Opening and MakeOtherPages all
    // test it.
    otherPagesPending_ = making == PageMaking::OtherPagesAfterFirstFrame;
    CreateControls(otherPagesPending_);
    // With the toolbar in place: the design size, centred on the main screen.
    resize(sizeHint());
    // This centring happens before any activation, so it does not mark the position as the user's
    // own.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (!otherPagesPending_)
        ConnectPluginsPage();
    AddMenuHandlers();
    Event_Opening();
}

// Builds the deferred pages at most once per window: the flag is cleared first, so a toolbar press
// and the scheduled timer cannot both build them. ConnectPluginsPage and OpenOtherPages follow
// because both need the controls just made.
void MainWindow::MakeOtherPages() {
    if (!otherPagesPending_)
        return;
    otherPagesPending_ = false;
    CreateControls(false);
    ConnectPluginsPage();
    OpenOtherPages();
}

bool MainWindow::event(QEvent *event) {
    // The pages not shown first cost the first frame milliseconds; they are made as soon as it
    // has been drawn.
    if (event->type() == QEvent::Paint && otherPagesPending_ && !otherPagesScheduled_) {
        otherPagesScheduled_ = true;
        // With this as context, the queued call is dropped if the window is destroyed before it
        // runs.
        QTimer::singleShot(0, this, [this] { MakeOtherPages(); });
    }
    return QMainWindow::event(event);
}

// Finds a menu-bar entry by object name, first as an action, then as a menu whose own action is
// returned; findChild searches all descendants. Throws NilObjectException when there is no menu
// bar or no match, rather than returning nullptr.
QAction *MainWindow::MenuItem(const char *name) const {
    const QWidget *menuBar = menuWidget();
    if (menuBar == nullptr)
        throw NilObjectException("The main window has no menu bar");
    if (auto *item = menuBar->findChild<QAction *>(QLatin1String(name)))
        return item;
    if (auto *menu = menuBar->findChild<QMenu *>(QLatin1String(name)))
        return menu->menuAction();
    throw NilObjectException(QStringLiteral("The menu bar has no item ") + QLatin1String(name));
}

void MainWindow::AddMenuHandlers() {
    // Wrapped so that a throw from the About command is logged and shown instead of escaping into
    // Qt's signal dispatch.
    connect(HelpAboutCorvane2(), &QAction::triggered, this,
            [this] { RunGuarded("About Corvane 2", [this] { HelpAboutCorvane2_Action(); }); });
}

// Example: command "Listing the backups" with a handler that throws std::runtime_error("x") logs
// "Listing the backups failed: x" and shows the command in quotes, "could not be completed:" and
// then x on the next line. A handler that returns normally shows nothing.
void MainWindow::RunGuarded(const QString &command, const std::function<void()> &handler) {
    QString problem;
    try {
        handler();
        return;
    } catch (const IOException &error) {
        problem = error.Message() + Corvane::kErrorLabel() + QString::number(error.ErrorNumber());
    } catch (const std::exception &error) {
        problem = QString::fromUtf8(error.what());
    } catch (...) {
        problem = QStringLiteral("An unknown error occurred.");
    }
    App::Log(command + " failed: " + problem);
    Dialogs::MessageBox('"' + command + "\" could not be completed:\n" + problem, this);
}

void MainWindow::ShowResults(const QString &title, QStringList failures) {
    // failures is a copy, so the heading line is added only to the shown list, never to the
    // caller's.
    if (!failures.isEmpty())
        failures.prepend(QStringLiteral("(errors below)"));
    Dialogs::MessageBox(Utilities::StringArrayToString(title, failures), this);
}

// Page switching, status and the copyright label.

void MainWindow::MainToolbar1_Pressed(MainToolbar *, QAction *item) {
    if (item == nullptr)
        throw NilObjectException("No toolbar item was pressed");
    // Matched case-insensitively against kPageCaptions, whose position is used as the page index,
    // so that list must follow the order of the panel's pages; any other caption, such as the
    // status item's, does nothing.
    const QString caption = item->text();
    for (int page = 0; page < static_cast<int>(std::size(kPageCaptions)); ++page) {
        if (caption.compare(QLatin1String(kPageCaptions[page]), Qt::CaseInsensitive) == 0) {
            // A press can come before the scheduled timer; the pages are then built here, and the
            // timer later finds nothing left to do.
            MakeOtherPages();
            Pages()->setCurrentIndex(page);
            return;
        }
    }
}

void MainWindow::ProToolsTimer_Action(QTimer *) {
    try {
        const bool running = Corvane::IsProToolsRunning();
        // Stat is set to 1 for running and -1 for not, so the toolbar item is rewritten only when
        // the state flips.
        const qint64 shown = running ? 1 : -1;
        if (Stat != shown) {
            // Toolbar item 7 is taken as the status item; a toolbar without it makes this tick
            // fail.
            QAction *status = MainToolbar1()->ButtonAt(7);
            if (status == nullptr)
                throw NilObjectException("The toolbar has no status item");
            status->setText(running ? kProToolsRUNNING() : kProToolsNotRunning());
            status->setIcon(IconOf(running ? IconProToolsRunning() : IconProToolsNotRunning()));
            Stat = shown;
        }
        // A good tick clears the flag, so the next run of failures is logged once more.
        statusFailing_ = false;
    } catch (const std::exception &error) {
        // Twice a second: skip the tick, and tell the log once, not the user each time.
        if (!statusFailing_)
            App::Log(QStringLiteral("The Pro Tools status could not be read: ") +
                     QString::fromUtf8(error.what()));
        statusFailing_ = true;
    }
}

bool MainWindow::LabelCopyright_MouseDown(QLabel *, int, int) {
    const QUrl site(App::WebSite());
    // On failure a runtime_error naming the site is thrown.
    if (!QDesktopServices::openUrl(site))
        throw std::runtime_error("The web site " + site.toString().toStdString() + " could not be opened.");
    return false;
}

// Opening, closing and the remembered settings.

QSize MainWindow::ContentSize() const {
    // Measures the central widget, the same size Event_Closing stores.
    if (!isVisible() && layout() != nullptr) {
        // A hidden window lays itself out only when shown; lay it out now to measure.
        layout()->invalidate();
        layout()->activate();
    }
    return centralWidget()->size();
}

void MainWindow::Event_Opening() {
    // Every value is read before anything moves; with no store all six are false or 0, which keeps
    // the centred design size.
    const bool customSize = RememberedBool(kCustomSizeKey);
    const long long height = RememberedInteger(kHeightKey);
    const long long width = RememberedInteger(kWidthKey);
    const bool customPos = RememberedBool(kCustomPosKey);
    const long long x = RememberedInteger(kXPosKey);
    const long long y = RememberedInteger(kYPosKey);

    if (customPos) {
        // Each edge only when its stored value lies on the main screen's available area.
        if (x >= 0 && x < AvailableArea().width())
            move(static_cast<int>(x), pos().y());
        if (y >= 0 && y < AvailableArea().height())
            move(pos().x(), static_cast<int>(y));
    }
    if (customSize) {
        // Stored sizes only enlarge the window, and never beyond its largest size or beyond
        // what the main screen can show (a size from a larger screen, or a corrupt one).
        const QSize content = ContentSize();
        QSize largest = centralWidget()->maximumSize();
        if (const QRect area = AvailableArea(); area.isValid())
            largest = largest.boundedTo(area.size() - (size() - content));
        // Example: content 800 x 370, stored 1200 x 500, room on screen for 1000 x 450 of content:
        // the window grows to 1000 x 450. A stored 700 x 250 changes nothing, since neither side
        // is larger.
        QSize grown = content;
        if (height > 0 && content.height() < height)
            grown.setHeight(
                std::max(content.height(), static_cast<int>(std::min<long long>(height, largest.height()))));
        if (width > 0 && content.width() < width)
            grown.setWidth(
                std::max(content.width(), static_cast<int>(std::min<long long>(width, largest.width()))));
        if (grown != content)
            resize(size() + (grown - content));
    }

    LabelCopyright()->setText(App::Copyright());
    // The setting holds the negation, so a false reading leaves the box checked.
    CheckBoxTrashAAXCache()->setChecked(!RememberedBool("Dont Trash AAX Cache"));
    MainToolbar1()->ButtonAt(0)->setChecked(true);
    // With pages deferred, MakeOtherPages does this part once the controls exist.
    if (!otherPagesPending_)
        OpenOtherPages();
}

void MainWindow::OpenOtherPages() {
    CheckBoxBackupPrefs()->setChecked(RememberedBool("Backup Preferences First"));
    // Each of the sixteen boxes is restored through its accessor from its own key.
    for (const ItemBox &item : kItemBoxes)
        (this->*item.box)()->setChecked(RememberedBool(item.settingKey));
    ButtonBackupPath()->setText(
        Corvane::MasterBackupFolder ? CaptionText(Corvane::MasterBackupFolder->NativePath()) : QString());
    // Columns 6 to 8 are the three trailing plug-in columns given zero width; a fixed mode keeps
    // the user from dragging them open.
    for (int column : {6, 7, 8})
        ListBoxPlugins()->header()->setSectionResizeMode(column, QHeaderView::Fixed);
    // Last: a master backup folder that cannot be listed is told, and the window still opens.
    RunGuarded(QStringLiteral("Listing the backups"), [this] { GetSnapshotList(); });
}

void MainWindow::Event_Closing() {
    // Without a settings store nothing at all is saved, not even the check boxes.
    if (!App::UserDefaults)
        return;
    SettingsStore &store = *App::UserDefaults;
    // The flag is written even when false, so geometry kept from an earlier session stays in the
    // store but is ignored on the next opening.
    store.setBool(kCustomSizeKey, App::CustomMainWinSize);
    if (App::CustomMainWinSize) {
        const QSize content = ContentSize();
        store.setInteger(kHeightKey, content.height());
        store.setInteger(kWidthKey, content.width());
    }
    store.setBool(kCustomPosKey, App::CustomMainWinPos);
    if (App::CustomMainWinPos) {
        store.setInteger(kXPosKey, pos().x());
        store.setInteger(kYPosKey, pos().y());
    }
    // The folder itself, not the caption, which shows "&" doubled.
    store.setString("Backup Folder",
                    Corvane::MasterBackupFolder ? Corvane::MasterBackupFolder->NativePath() : QString());
    store.setBool("Dont Trash AAX Cache", !CheckBoxTrashAAXCache()->isChecked());
    store.setBool("Backup Preferences First", CheckBoxBackupPrefs()->isChecked());
    for (const ItemBox &item : kItemBoxes)
        store.setBool(item.settingKey, (this->*item.box)()->isChecked());
    // A failed write is only logged; the window still closes.
    if (!store.synchronize())
        App::Log("Could not save the settings to \"" + store.FileName() + "\"");
}

void MainWindow::Event_Activated() {
    // Set on the first activation and never cleared here, so the constructor's resize and centring
    // and Event_Opening's restore, all done before it, never count as the user's choice.
    IsActivated = true;
}

void MainWindow::Event_Moved() {
    if (IsActivated)
        App::CustomMainWinPos = true;
}

void MainWindow::Event_Resized() {
    if (IsActivated)
        App::CustomMainWinSize = true;
}

// Removes the stored geometry and clears both flags but leaves the window where it is; a later
// move or resize by the user marks it custom again.
void MainWindow::ResetCustomSizeButton_Pressed(QPushButton *) {
    if (App::UserDefaults) {
        for (const char *key : {kCustomSizeKey, kHeightKey, kWidthKey, kCustomPosKey, kXPosKey, kYPosKey})
            App::UserDefaults->removeObjectForKey(key);
    }
    App::CustomMainWinSize = false;
    App::CustomMainWinPos = false;
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A simple trash run must finish before the window (and so the program) goes away.
    if (App::Event_CancelClosing()) {
        // Ignoring the event keeps the window open; an accepted close also deletes it, because
        // WA_DeleteOnClose is set in the constructor.
        event->ignore();
        return;
    }
    // Saving runs before the base class accepts the close, while every control still exists.
    RunGuarded("Saving the window's settings", [this] { Event_Closing(); });
    QMainWindow::closeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    Event_Moved();
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    Event_Resized();
}

void MainWindow::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // Only gaining activation counts; losing it sends ActivationChange as well.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activated();
}
