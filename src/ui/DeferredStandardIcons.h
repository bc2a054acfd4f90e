#pragma once

#include <QProxyStyle>

// The application's style, with the pictures of three of its standard icons read only when first
// drawn: the overflow arrows of the menu bar and the toolbar, and the clear button of a search
// field. The style reads a standard icon's pictures when the icon is made, and the first picture a
// process reads has the image reader look through its plug-ins: milliseconds spent before the
// window's first frame on icons that show only when a bar overflows or a field holds text.
class DeferredStandardIcons : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
