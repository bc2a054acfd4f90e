/*
 * Builds the one menu bar with its Edit and Help menus. instance() makes it on first use and holds
 * it through a QPointer, so a bar that has been deleted is made anew at the next call. AddItem
 * finds its menu by object name, so each menu gets its name before any item is added to it. The
 * Edit items act on whichever line, rich-text or plain-text editor has focus when they are
 * triggered, and do nothing for any other focused widget.
 */
#include "MainMenuBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// The Edit items act on the focused text control, as the system's own Edit menu does.
void RunOnFocusedEditor(const char *method) {
    // Focus is read at the moment of triggering, not when the menu is built; the method is then
    // called by its name through the meta-object system, so it must be an invokable slot of each
    // of the three editor classes.
    QWidget *focused = QApplication::focusWidget();
    if (focused != nullptr && (qobject_cast<QLineEdit *>(focused) || qobject_cast<QTextEdit *>(focused) ||
                               qobject_cast<QPlainTextEdit *>(focused)))
        QMetaObject::invokeMethod(focused, method);
}

// Delete has no slot common to the three editors: a line edit's del() removes the selection or
// else the character after the cursor, while the text editors remove only selected text, so with
// no selection they change nothing.
void DeleteSelection() {
    if (auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        line->del();
    else if (auto *text = qobject_cast<QTextEdit *>(QApplication::focusWidget()))
        text->textCursor().removeSelectedText();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()))
        plain->textCursor().removeSelectedText();
}

// kNotSet skips setShortcut entirely; kEmpty still calls it, with a key sequence built from empty
// text.
constexpr const char *kNotSet = nullptr;
constexpr const char *kEmpty = "";

} // namespace

MainMenuBar *MainMenuBar::instance() {
    // The bar has no parent, and the QPointer turns null once the bar is destroyed.
    static QPointer<MainMenuBar> shared;
    if (!shared) {
        auto *menuBar = new MainMenuBar();
        shared = menuBar;
    }
    return shared;
}

MainMenuBar::MainMenuBar() {
    setObjectName("MainMenuBar");
    EditMenu();
    HelpMenu();
}

QAction *MainMenuBar::AddItem(const QString &menuName, const QString &name, const QString &caption,
                              const char *shortcut) {
    // Only direct children are searched, and addMenu makes each QMenu a direct child, so the menu
    // must already exist under this name.
    auto *menu = findChild<QMenu *>(menuName, Qt::FindDirectChildrenOnly);
    // "-" makes a separator, which carries no text: a style draws a separator's text beside its line.
    const bool separator = caption == QLatin1String("-");
    auto *action = new QAction(separator ? QString() : caption, menu);
    action->setObjectName(name);
    action->setSeparator(separator);
    if (shortcut != kNotSet)
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    menu->addAction(action);
    return action;
}

void MainMenuBar::EditMenu() {
    auto *menu = addMenu("&Edit");
    menu->setObjectName("EditMenu");
    // The captured method name is a string literal, so it lives for the whole run of the program.
    const auto connectTo = [](QAction *action, const char *method) {
        QObject::connect(action, &QAction::triggered, [method] { RunOnFocusedEditor(method); });
    };
    connectTo(AddItem("EditMenu", "EditUndo", "&Undo", "Ctrl+Z"), "undo");
    AddItem("EditMenu", "EditSeparator1", "-", kNotSet);
    connectTo(AddItem("EditMenu", "EditCut", "Cu&t", "Ctrl+X"), "cut");
    connectTo(AddItem("EditMenu", "EditCopy", "&Copy", "Ctrl+C"), "copy");
    connectTo(AddItem("EditMenu", "EditPaste", "&Paste", "Ctrl+V"), "paste");
    QObject::connect(AddItem("EditMenu", "EditClear", "&Delete", kEmpty), &QAction::triggered,
                     &DeleteSelection);
    AddItem("EditMenu", "EditSeparator2", "-", kNotSet);
    connectTo(AddItem("EditMenu", "EditSelectAll", "Select &All", "Ctrl+A"), "selectAll");
}

void MainMenuBar::HelpMenu() {
    auto *menu = addMenu("&Help");
    menu->setObjectName("HelpMenu");
    // On macOS the About item moves to the application menu.
    AddItem("HelpMenu", "HelpAboutCorvane2", "About Corvane 2...", kEmpty)->setMenuRole(QAction::AboutRole);
    AddItem("HelpMenu", "Separator1", "-", kNotSet);
}
