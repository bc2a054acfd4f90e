#pragma once

#include <QToolBar>

class QAction;
class QActionGroup;

// The main window's toolbar: six page buttons, a spacer and the Pro Tools status item, made once
// and never changed in number or order. Items are reached by position with ButtonAt.
class MainToolbar : public QToolBar {
    Q_OBJECT
  public:
    explicit MainToolbar(QWidget *parent = nullptr);

    // How an item shows: a page button (icon and caption, checkable, one checked at a time), the
    // spacer between the page buttons and the status item, or a plain push item.
    enum class ButtonStyle { Push = 0, PageButton = 2, Spacer = 6 };

    // The item at an index 0 to 7, or nullptr outside that range.
    QAction *ButtonAt(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    ButtonStyle StyleAt(int index) const;

    // The items, by the names they are known under.
    QAction *TrashPreferences = nullptr;
    QAction *ToolItem1 = nullptr;
    QAction *BackupPreferences = nullptr;
    QAction *RestorePreferences = nullptr;
    QAction *Plugins = nullptr;
    QAction *Folders = nullptr;
    QAction *space = nullptr;
    QAction *ptstatus = nullptr;

  signals:
    // The user pressed an enabled item.
    void Pressed(MainToolbar *toolbar, QAction *item);

  protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct Item {
        QAction *action;
        ButtonStyle style;
    };
    std::vector<Item> items_;
    QActionGroup *pageButtons_;
    // The buttons of items without a tooltip.
    std::vector<QObject *> untipped_;
};
