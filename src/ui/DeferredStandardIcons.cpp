/*
 * A proxy style that hands out three standard icons as placeholders. Their engine asks the base
 * style for the real icon the first time the icon is painted, measured or sized. standardIcon
 * picks the layout direction and wraps the base style in a DeferredIconEngine; every other icon
 * goes straight to QProxyStyle. Each engine loads at most once and keeps what it got.
 */
#include "DeferredStandardIcons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace {

// Stands for one standard icon of a style and asks the style for it at the first real use.
class DeferredIconEngine : public QIconEngine {
  public:
    DeferredIconEngine(QStyle *style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : style_(style), which_(which), direction_(direction) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // The style has pictures for each of these icons; saying so must not read them.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // A clone carries the state as it stands: whether it has loaded, and the icon if it has.
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

  private:
    const QIcon &Icon() {
        // Every drawing and sizing method goes through here; loaded_ is set even when the style is
        // gone, so that case leaves a null icon and is not tried again.
        if (!loaded_) {
            loaded_ = true;
            if (style_ != nullptr) {
                // The direction is all the style reads of the option for these icons.
                QStyleOption option;
                option.direction = direction_;
                icon_ = style_->standardIcon(which_, &option);
            }
        }
        return icon_;
    }

    // Guarded: if the style is deleted before first use, the icon stays null.
    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    bool loaded_ = false;
    QIcon icon_;
};

} // namespace

QIcon DeferredStandardIcons::standardIcon(StandardPixmap which, const QStyleOption *option,
                                          const QWidget *widget) const {
    switch (which) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
    case SP_LineEditClearButton: {
        // The direction comes from the option, else the widget, else the application, and is fixed
        // when the icon is made.
        Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
        if (option != nullptr)
            direction = option->direction;
        else if (widget != nullptr)
            direction = widget->layoutDirection();
        // The base style is asked, not this proxy, so the engine's later request does not come
        // back here for another deferred icon.
        return QIcon(new DeferredIconEngine(baseStyle(), which, direction));
    }
    default:
        return QProxyStyle::standardIcon(which, option, widget);
    }
}
