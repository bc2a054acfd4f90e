/*
 * Small Qt widgets and helpers that keep text inside its room, and guards that undo a state change
 * when a scope ends. FittingLabel and ListBox's heading fitting both use FittedFont, which steps a
 * font down one pixel at a time until a caller's test passes; TextFits is that test for labels.
 * ElidingButton and ElidingPopupMenu shorten only what they draw and leave the stored text whole.
 * SearchField keeps a most-recent-first list of searches that Remember fills and
 * RecentSearchesMenu rebuilds into a menu each time it is asked for. BusyControl and BusyCursor
 * undo in their destructors what their constructors did.
 */
#include "Controls.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionFrame>
#include <QStylePainter>

// With a title the style's own group box is drawn; without one, only a one-pixel styled panel
// frame over the whole widget, with no room kept for a title.
void FrameBox::paintEvent(QPaintEvent *event) {
    if (!title().isEmpty()) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.frameShape = QFrame::StyledPanel;
    frame.lineWidth = 1;
    painter.drawPrimitive(QStyle::PE_Frame, frame);
}

FittingLabel::FittingLabel(QWidget *parent) : FittingLabel(QString(), parent) {}

FittingLabel::FittingLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    // Plain text only, because paintEvent does its own fitting only for plain text and hands any
    // other format back to QLabel.
    setTextFormat(Qt::PlainText);
}

QRect FittingLabel::TextArea() const {
    // The contents rectangle shrunk by the margin on every side: with a margin of 4, a 100×20
    // contents rectangle leaves 92×12 for the text.
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

int FittingLabel::TextFlags() const {
    // Leading and trailing alignment become left or right for the layout direction, so measuring
    // and drawing agree; word wrap is added when the label wraps.
    return int(QStyle::visualAlignment(layoutDirection(), alignment())) | (wordWrap() ? Qt::TextWordWrap : 0);
}

namespace {

// Wrapped or multi-line text must lie wholly inside the area, laid out with the same flags the
// label draws with.
bool TextFits(const QFont &font, const QString &text, const QRectF &area, int flags) {
    const QFontMetricsF metrics(font);
    const QRectF lines = metrics.boundingRect(area, flags, text);
    if ((flags & Qt::TextWordWrap) || text.contains(QLatin1Char('\n')))
        return area.contains(lines);
    // One line: its letters, where the alignment puts them; the room a font keeps above and below
    // them may stand out.
    const QRectF letters =
        metrics.tightBoundingRect(text).translated(lines.left(), lines.top() + metrics.ascent());
    // A single line must be no wider than the area, and its tight letter box, set on the baseline
    // one ascent below the laid-out top, must lie inside vertically.
    return lines.width() <= area.width() && area.top() <= letters.top() && letters.bottom() <= area.bottom();
}

} // namespace

QFont FittingLabel::ShownFont() const {
    // No text means nothing to fit, so the set font is used as it is.
    if (text().isEmpty())
        return font();
    // The area and flags are read once, not again for each size FittedFont tries.
    return FittedFont(font(), [this, area = TextArea(), flags = TextFlags()](const QFont &font) {
        return TextFits(font, text(), area, flags);
    });
}

void FittingLabel::paintEvent(QPaintEvent *event) {
    // Rich text and pictures are left to QLabel and so are never shrunk.
    if (textFormat() != Qt::PlainText || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The frame goes first so the text lies over it; the style then draws the text in the fitted
    // font with the enabled or disabled palette colours.
    drawFrame(&painter);
    painter.setFont(ShownFont());
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, TextArea(), TextFlags(), option.palette, isEnabled(), text(),
                          foregroundRole());
}

void ClickableLabel::mousePressEvent(QMouseEvent *event) {
    // The base handler runs first; the signal then gives the press point in the label's own
    // coordinates.
    QLabel::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    emit MouseDown(at.x(), at.y());
}

QString ElidingButton::ShownCaption() const {
    // A button shows one line: the caption's line ends draw nothing, or one blank between lines.
    static const QRegularExpression kLineEnds(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    // Any run of line ends becomes one space, and ends at the start or end vanish: "a\r\nb"
    // becomes "a b".
    const QString oneLine = text().split(kLineEnds, Qt::SkipEmptyParts).join(QLatin1Char(' '));
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The contents width less two average character widths, leaving about one character of margin
    // on each side.
    const int room = contents.width() - 2 * fontMetrics().averageCharWidth();
    // Mnemonics are shown while eliding, so an ampersand shortcut is measured as the style will
    // draw it.
    return fontMetrics().elidedText(oneLine, Qt::ElideMiddle, room, Qt::TextShowMnemonic);
}

void ElidingButton::paintEvent(QPaintEvent *event) {
    const QString shown = ShownCaption();
    // An unchanged caption keeps the button's ordinary painting; only a changed one is drawn from
    // a copy of the style option carrying the shortened text.
    if (shown == text()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shown;
    painter.drawControl(QStyle::CE_PushButton, option);
}

QString ElidingPopupMenu::ShownText(const QString &row) const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The field's text area less one average character width; rows that fit come back unchanged.
    return fontMetrics().elidedText(row, Qt::ElideMiddle, field.width() - fontMetrics().averageCharWidth());
}

void ElidingPopupMenu::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and arrow are drawn first, then the label with only the current text shortened;
    // the model's rows are not touched.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = ShownText(option.currentText);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

namespace {
// A magnifying glass in the field's placeholder colour.
QIcon MagnifierIcon(const QColor &colour) {
    // A 32-pixel picture that QIcon scales as needed: a ring spanning 5 to 20 on each axis and a
    // round-ended handle from 18 to 26.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(5, 5, 15, 15));
    painter.drawLine(QPointF(18, 18), QPointF(26, 26));
    return QIcon(pixmap);
}

// A small arrow pointing down, in the same colour: a menu opens under it.
QIcon MenuArrowIcon(const QColor &colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({QPointF(9, 13), QPointF(23, 13), QPointF(16, 21)}));
    return QIcon(pixmap);
}
} // namespace

SearchField::SearchField(QWidget *parent) : QLineEdit(parent) {
    setClearButtonEnabled(true);
    // The clear button empties the field after its action has run: search once it has.
    if (auto *clear = findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        connect(clear, &QAction::triggered, this, &SearchField::Search, Qt::QueuedConnection);
    // Both actions sit at the leading edge; their icons stay empty until showEvent fills them.
    searchButton_ = addAction(QIcon(), QLineEdit::LeadingPosition);
    searchButton_->setObjectName("SearchButton");
    connect(searchButton_, &QAction::triggered, this, &SearchField::Search);
    recentButton_ = addAction(QIcon(), QLineEdit::LeadingPosition);
    recentButton_->setObjectName("RecentSearches");
    recentButton_->setToolTip("Recent Searches");
    connect(recentButton_, &QAction::triggered, this, &SearchField::ShowRecentSearches);
    // Return goes through Search like the button, so its text is remembered too.
    connect(this, &QLineEdit::returnPressed, this, &SearchField::Search);
}

void SearchField::showEvent(QShowEvent *event) {
    // Drawn when first shown: painting starts the painter's helper threads, which would otherwise
    // delay the window's first appearance.
    if (searchButton_->icon().isNull()) {
        // Only the first show fills the icons, in the palette's placeholder colour at that moment.
        const QColor colour = palette().color(QPalette::PlaceholderText);
        searchButton_->setIcon(MagnifierIcon(colour));
        recentButton_->setIcon(MenuArrowIcon(colour));
    }
    QLineEdit::showEvent(event);
}

void SearchField::keyPressEvent(QKeyEvent *event) {
    // Down, alone or from the keypad, opens the menu instead of moving the cursor; with any other
    // modifier the line edit handles it.
    if (event->key() == Qt::Key_Down && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        ShowRecentSearches();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SearchField::Search() {
    // The text is remembered before Pressed is raised, so a handler already sees it as the most
    // recent search.
    Remember(text());
    emit Pressed();
}

void SearchField::ShowRecentSearches() {
    RecentSearchesMenu()->popup(mapToGlobal(rect().bottomLeft()));
}

QMenu *SearchField::RecentSearchesMenu() {
    // The menu is made once, owned by the field, and emptied and refilled on each call, so it
    // shows recent_ as it stands.
    if (menu_ == nullptr)
        menu_ = new QMenu(this);
    menu_->clear();
    menu_->addAction("Recent Searches")->setEnabled(false);
    for (const QString &search : recent_) {
        // Captions escape ampersands; choosing a row puts its text back and searches, which moves
        // it to the top of the list.
        connect(menu_->addAction(CaptionText(search)), &QAction::triggered, this, [this, search] {
            setText(search);
            Search();
        });
    }
    menu_->addSeparator();
    // Clear empties only the list; the menu shows the change the next time it is built.
    connect(menu_->addAction("Clear"), &QAction::triggered, this, [this] { recent_.clear(); });
    return menu_;
}

void SearchField::Remember(const QString &text) {
    if (text.isEmpty())
        return;
    // A repeat is moved, not doubled: with ["b", "a"], remembering "a" gives ["a", "b"]; beyond
    // ten, the oldest are dropped.
    recent_.removeAll(text);
    recent_.prepend(text);
    while (recent_.size() > kMaximumRecentSearches)
        recent_.removeLast();
}

BusyControl::BusyControl(QWidget *control) : control_(control) {
    // A null control does nothing; the guarded pointer means a control deleted in the meantime is
    // not touched by the destructor.
    if (control_)
        control_->setEnabled(false);
}

BusyControl::~BusyControl() {
    if (control_)
        control_->setEnabled(true);
}

BusyCursor::BusyCursor() {
    // QApplication stacks override cursors, so each BusyCursor's destructor removes one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

QFont FittedFont(const QFont &font, const std::function<bool(const QFont &)> &fits) {
    // A font that already fits is returned as it is, even where a smaller one would also fit.
    if (fits(font))
        return font;
    constexpr int kSmallestPixels = 6;
    QFont smaller = font;
    // One pixel at a time down from the font's real pixel size: a 13-pixel font that first fits at
    // 11 tries 12, then 11, and stops. If none fits, the loop ends at 6; a font of 6 pixels or
    // fewer comes back unchanged.
    for (int pixels = QFontInfo(font).pixelSize() - 1; pixels >= kSmallestPixels; --pixels) {
        smaller.setPixelSize(pixels);
        if (fits(smaller))
            break;
    }
    return smaller;
}

QString CaptionText(const QString &plain) {
    QString caption = plain;
    // Each ampersand is doubled so it shows as itself: "R&D" becomes "R&&D".
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}
