#pragma once

#include <QRect>
#include <QRgb>
#include <QString>
#include <Qt>
#include <span>

class MainWindow;
class QLabel;
class QPushButton;

// One row per control of the main window. The builder walks the tables and makes, names, places
// and binds every control from its row; nothing is placed by hand.
namespace ControlTable {

enum class Kind {
    Toolbar,
    Timer,
    Label,
    GroupBox,
    PagePanel,
    ListBox,
    Button,
    CheckBox,
    PopupMenu,
    SearchField
};

// The pages of Pages.
enum Page : int {
    kNoPage = -1,
    kSimplePage,
    kAdvancedPage,
    kBackupPage,
    kRestorePage,
    kPluginsPage,
    kFoldersPage
};
// The page the window opens on.
constexpr int kFirstPage = kSimplePage;

// The window edges a control keeps its distance to when the window is resized.
enum Lock : unsigned { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

using PressedHandler = void (MainWindow::*)(QPushButton *button);
using TextSource = QString (*)(const QString &language);
using MouseDownHandler = bool (MainWindow::*)(QLabel *label, int x, int y);

struct Row {
    const char *name;
    Kind kind;
    // The page the control stands on; kNoPage for the window's frame.
    int page = kNoPage;
    // The control holding it when that is not the page itself (a group box), else nullptr.
    const char *container = nullptr;
    // Left, top, width and height in the window's content area at its design size, 800 x 370;
    // also for controls inside a page or a group box.
    QRect rect = {};
    unsigned locks = kLeft | kTop;
    // Keyboard order among the controls of the same page or group box.
    int tab = 0;
    bool tabStop = true;
    // Caption or text; for a popup menu its items, one per line; for a list its column headings,
    // separated by tabs. Shown as written.
    const char *text = "";
    // A localizable text set in place of `text`, looked up when the control is made.
    TextSource textFrom = nullptr;
    const char *tooltip = "";
    // Pixel size of the font; 0 for the window's standard size.
    int fontPixels = 0;
    bool bold = false;
    // Labels: wrapped onto several lines (top-aligned), or one line centred in its height.
    bool multiline = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    QRgb textColor = qRgb(0, 0, 0);
    // A list's column widths; a width of 0 hides its column.
    std::span<const int> columnWidths = {};
    bool enabled = true;
    bool checked = false;
    // A button whose caption is a path: shortened in the middle when it does not fit.
    bool showsPath = false;
    // The window's handler of a button's press or of a mouse press on a label; rows without one
    // stay unbound.
    PressedHandler pressed = nullptr;
    MouseDownHandler mouseDown = nullptr;
};

// The window's design size; control rectangles are given at this size.
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 370;
// Pixel size of the standard font, chosen so that every caption fits its control.
constexpr int kStandardFontPixels = 13;

// The tables, one per group of controls; within a table the rows stand in the order the
// controls are made, so that a control made later lies in front of an earlier one.
std::span<const std::span<const Row>> Tables();

// A rectangle given at the design size, moved and stretched by its locks for a content area that
// is delta larger than the design size.
QRect LockedRect(const QRect &design, unsigned locks, QSize delta);

} // namespace ControlTable
