#include "Controls.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

void ClickableLabel::mousePressEvent(QMouseEvent *event) {
    QLabel::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    emit MouseDown(at.x(), at.y());
}

namespace {
// A magnifying glass in the field's placeholder colour.
QIcon MagnifierIcon(const QColor &colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(5, 5, 15, 15));
    painter.drawLine(QPointF(18, 18), QPointF(26, 26));
    return QIcon(pixmap);
}
} // namespace

SearchField::SearchField(QWidget *parent) : QLineEdit(parent) {
    setClearButtonEnabled(true);
    QAction *recentButton =
        addAction(MagnifierIcon(palette().color(QPalette::PlaceholderText)), QLineEdit::LeadingPosition);
    recentButton->setObjectName("RecentSearches");
    recentButton->setToolTip("Recent Searches");
    connect(recentButton, &QAction::triggered, this,
            [this] { RecentSearchesMenu()->popup(mapToGlobal(rect().bottomLeft())); });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        Remember(text());
        emit Pressed();
    });
}

QMenu *SearchField::RecentSearchesMenu() {
    if (menu_ == nullptr)
        menu_ = new QMenu(this);
    menu_->clear();
    menu_->addAction("Recent Searches")->setEnabled(false);
    for (const QString &search : recent_) {
        connect(menu_->addAction(CaptionText(search)), &QAction::triggered, this, [this, search] {
            setText(search);
            Remember(search);
            emit Pressed();
        });
    }
    menu_->addSeparator();
    connect(menu_->addAction("Clear"), &QAction::triggered, this, [this] { recent_.clear(); });
    return menu_;
}

void SearchField::Remember(const QString &text) {
    if (text.isEmpty())
        return;
    recent_.removeAll(text);
    recent_.prepend(text);
    while (recent_.size() > kMaximumRecentSearches)
        recent_.removeLast();
}

BusyControl::BusyControl(QWidget *control) : control_(control) {
    if (control_)
        control_->setEnabled(false);
}

BusyControl::~BusyControl() {
    if (control_)
        control_->setEnabled(true);
}

QString CaptionText(const QString &plain) {
    QString caption = plain;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}
