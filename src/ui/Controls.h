#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <functional>

class QMenu;

// A group box drawn as a plain frame. The style's own group-box frame is a stretched picture,
// whose first drawing at a window's size starts the painter's helper threads and so delays the
// window's first appearance.
class FrameBox : public QGroupBox {
    Q_OBJECT
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

// A label of plain text in a rectangle of its own. Desktop fonts differ in width and height at the
// same size, so where the text does not fit the rectangle at the label's font size it is drawn at
// the largest smaller size at which it does; the font itself stays as set. Wrapped text fits when
// every line, the last one's descent included, lies inside; a single line when its letters do.
class FittingLabel : public QLabel {
    Q_OBJECT
  public:
    explicit FittingLabel(QWidget *parent = nullptr);
    explicit FittingLabel(const QString &text, QWidget *parent = nullptr);

    // The font the text is drawn in now.
    QFont ShownFont() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QRect TextArea() const;
    int TextFlags() const;
};

// A label that tells when the mouse button goes down on it.
class ClickableLabel : public FittingLabel {
    Q_OBJECT
  public:
    using FittingLabel::FittingLabel;

  signals:
    void MouseDown(int x, int y);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A button whose caption may be longer than the button is wide (a folder's path, a text from
// elsewhere): it is drawn on one line, and when that does not fit, shortened in the middle, so
// that both its beginning and its end (a folder's own name, a version) stay in sight. The caption
// itself stays whole.
class ElidingButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

    // The caption as drawn.
    QString ShownCaption() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

// A popup menu whose rows may be longer than it is wide (folder names): the chosen row is drawn
// shortened in the middle when it does not fit. The rows themselves stay whole.
class ElidingPopupMenu : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;

    // A row as the field draws it when chosen.
    QString ShownText(const QString &row) const;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

// A search field: a text field with a search button (a magnifier), a clear button and a menu of
// recent searches ("Recent Searches", the searches themselves, "Clear"), opened by the small arrow
// beside the magnifier or by the Down key. Pressed is raised by Return, by the search button, by
// choosing a recent search and by the clear button once it has emptied the field; each pressed
// text that is not empty becomes the most recent search.
class SearchField : public QLineEdit {
    Q_OBJECT
  public:
    explicit SearchField(QWidget *parent = nullptr);

    // The recent-searches menu as it would open now.
    QMenu *RecentSearchesMenu();

    static constexpr int kMaximumRecentSearches = 10;

  signals:
    void Pressed();

  protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void Search();
    void ShowRecentSearches();
    void Remember(const QString &text);
    QAction *searchButton_ = nullptr;
    QAction *recentButton_ = nullptr;
    QStringList recent_;
    QMenu *menu_ = nullptr;
};

// Disables a control for as long as it lives, so that a busy button comes back however its
// handler ends.
class BusyControl {
  public:
    explicit BusyControl(QWidget *control);
    ~BusyControl();
    BusyControl(const BusyControl &) = delete;
    BusyControl &operator=(const BusyControl &) = delete;

  private:
    QPointer<QWidget> control_;
};

// Shows the busy cursor over the whole program for as long as it lives, so that the cursor comes
// back however the wait ends.
class BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// `font` where `fits` takes it at its own size, else at the largest smaller pixel size that `fits`
// takes (the smallest tried when none is).
QFont FittedFont(const QFont &font, const std::function<bool(const QFont &)> &fits);

// A text as a button or check-box caption shows it: "&" stands for itself, not for a shortcut.
QString CaptionText(const QString &plain);
