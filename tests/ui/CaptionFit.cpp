/*
 * Finds captions in a window whose drawn pixels leave the part of their control that can be seen.
 * ClippedCaptions walks every visible descendant and sends each one to the check for its kind.
 * Each check rebuilds the style option that the control's own painting would use, through the
 * small subclasses that expose the protected initializers. It then asks the style where the text
 * is laid out, renders the text off-screen with InkOf, and compares the ink against the visible
 * rectangle. Labels and headings are also grabbed, so their real drawing is compared with the
 * measurement. Every finding is appended to one shared list, one line per problem.
 */
#include "CaptionFit.h"

#include "ui/Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

namespace {

// The style options of a control, as its own painting makes them (the functions are protected).
struct ButtonOptions : QPushButton {
    using QPushButton::initStyleOption;
};
struct CheckBoxOptions : QCheckBox {
    using QCheckBox::initStyleOption;
};
struct RadioButtonOptions : QRadioButton {
    using QRadioButton::initStyleOption;
};
struct GroupBoxOptions : QGroupBox {
    using QGroupBox::initStyleOption;
};
struct ComboBoxOptions : QComboBox {
    using QComboBox::initStyleOption;
};
// initStyleOptionForIndex fills in the heading text, text alignment and sort indicator of one
// section, as the header's own painting would.
struct HeaderOptions : QHeaderView {
    using QHeaderView::initStyleOptionForIndex;
};

// A pixel this opaque or more counts as ink; fainter edge shading does not.
constexpr int kInkAlpha = 48;

// Gives "objectName "text"". The tests match problems by this prefix.
QString Describe(const QWidget &control, const QString &text) {
    return QStringLiteral("%1 \"%2\"").arg(control.objectName(), text);
}

QString Describe(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The rectangle that the ink of `text` covers when drawn in `layout` with `flags` and nothing
// clipped; null when it draws nothing.
QRect InkOf(const QString &text, const QFont &font, const QRect &layout, int flags) {
    // The logical box can be narrower than the ink. Italic overhang and accents can stick out of
    // it, so the canvas adds two line heights on every side to keep such pixels in the image.
    const QFontMetrics metrics(font);
    const QRect logical = metrics.boundingRect(layout, flags, text);
    const int room = 2 * metrics.height();
    // The canvas is united with the layout as well, because TextDontClip may draw past the layout
    // rectangle.
    const QRect canvas = logical.united(layout).adjusted(-room, -room, room, room);
    // The image starts transparent and the pen is opaque black, so alpha alone separates ink from
    // background.
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter must be destroyed at the end of this scope, before the pixels are read.
        QPainter painter(&image);
        painter.translate(-canvas.topLeft());
        painter.setFont(font);
        painter.setPen(Qt::black);
        // TextDontClip lets ink beyond the layout reach the image, where it can be found instead
        // of silently cut.
        painter.drawText(layout, flags | Qt::TextDontClip, text);
    }
    // Uniting 1x1 rectangles into a null QRect yields the bounding box of all ink pixels. It stays
    // null when nothing is drawn, for example with whitespace-only text.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) >= kInkAlpha)
                ink |= QRect(x, y, 1, 1);
    }
    // Image coordinates are moved back into the control's coordinates by the canvas origin.
    return ink.isNull() ? ink : ink.translated(canvas.topLeft());
}

// One problem when the text's ink, laid out in `layout`, leaves `visible`. Gives the ink.
QRect ExpectInkInside(QStringList &problems, const QWidget &control, const QString &text, const QFont &font,
                      const QRect &layout, int flags, const QRect &visible) {
    const QRect ink = InkOf(text, font, layout, flags);
    // A null ink never produces a problem. Any ink pixel outside `visible` adds one line naming
    // the font's pixel size.
    if (!ink.isNull() && !visible.contains(ink))
        problems << Describe(control, text) + QStringLiteral(": ink at %1 runs out of %2 (%3 px)")
                                                  .arg(Describe(ink), Describe(visible))
                                                  .arg(QFontInfo(font).pixelSize());
    return ink;
}
QRect ExpectInkInside(QStringList &problems, const QWidget &control, const QString &text, const QRect &layout,
                      int flags, const QRect &visible) {
    // Uses the control's own font. Labels and headings pass the font they are actually drawn in
    // instead.
    return ExpectInkInside(problems, control, text, control.font(), layout, flags, visible);
}

// Where a control's own drawing, in `part` of it, differs from the background by at least the
// ink's share of the difference between its text colour and that background.
QRect DrawnInk(QWidget &control, const QRect &part, QPalette::ColorRole backgroundRole,
               QPalette::ColorRole textRole) {
    // grab renders only `part`, so pixel coordinates start at its top-left and are translated back
    // at the end.
    const QImage image = control.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = control.palette().color(backgroundRole);
    const QColor text = control.palette().color(textRole);
    // The difference between two colours is their largest single-channel difference.
    const auto difference = [](const QColor &a, const QColor &b) {
        return std::max(
            {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    // Scales the ink share to the real contrast. Black on white gives 255 * 48 / 255 = 48, while a
    // text colour 128 away gives 24. The floor of 1 keeps any change counting when text and
    // background match.
    const int threshold = std::max(1, difference(text, background) * kInkAlpha / 255);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (difference(QColor(image.pixel(x, y)), background) >= threshold)
                ink |= QRect(x, y, 1, 1);
    return ink.isNull() ? ink : ink.translated(part.topLeft());
}

// The control draws the text where it was measured, in the font it was measured in: its own
// drawing in `part` covers the same pixels, give or take one at each edge for smoothing.
void ExpectDrawnAsMeasured(QStringList &problems, QWidget &control, const QString &text,
                           const QRect &expected, const QRect &part) {
    // A heading is drawn in the button colours.
    const bool heading = qobject_cast<QHeaderView *>(&control) != nullptr;
    // Heading pixels are compared with the button roles, other controls with their own background
    // and foreground roles.
    const QRect drawn = DrawnInk(control, part, heading ? QPalette::Button : control.backgroundRole(),
                                 heading ? QPalette::ButtonText : control.foregroundRole());
    // Each edge is compared on its own. A gap of at most 1 px per edge is allowed for
    // antialiasing.
    const QMargins apart(std::abs(drawn.left() - expected.left()), std::abs(drawn.top() - expected.top()),
                         std::abs(drawn.right() - expected.right()),
                         std::abs(drawn.bottom() - expected.bottom()));
    if (apart.left() > 1 || apart.top() > 1 || apart.right() > 1 || apart.bottom() > 1)
        problems << Describe(control, text) + QStringLiteral(": drawn at %1, not at %2 as measured")
                                                  .arg(Describe(drawn), Describe(expected));
}

void CheckLabel(QStringList &problems, QLabel &label) {
    // Labels showing a pixmap, or no text, have no caption to check.
    if (label.text().isEmpty() || !label.pixmap().isNull())
        return;
    // A FittingLabel may draw in a smaller ShownFont than its font, so it is measured in the font
    // it draws.
    const auto *fitting = qobject_cast<const FittingLabel *>(&label);
    const QFont font = fitting ? fitting->ShownFont() : label.font();
    // The text area is the contents rectangle shrunk by the label's margin on each side.
    const QRect area =
        label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    // visualAlignment swaps left and right for right-to-left layouts, as QLabel's painting does.
    int flags = int(QStyle::visualAlignment(label.layoutDirection(), label.alignment()));
    if (label.wordWrap()) {
        flags |= Qt::TextWordWrap;
        // Every line, the last one's descent included, lies inside the label.
        const QRect lines = QFontMetrics(font).boundingRect(area, flags, label.text());
        // The line boxes include each line's full height, so a last line losing its descent is
        // caught even if its ink would still pass.
        if (!area.contains(lines))
            problems << Describe(label, label.text()) + QStringLiteral(": its lines need %1 in %2 (%3 px)")
                                                            .arg(Describe(lines), Describe(area))
                                                            .arg(QFontInfo(font).pixelSize());
    }
    // Layout and visible area are the same rectangle: the text must stay inside the margins.
    const QRect ink = ExpectInkInside(problems, label, label.text(), font, area, flags, area);
    // The measured ink is clipped to the label, because the grab cannot show pixels outside it.
    ExpectDrawnAsMeasured(problems, label, label.text(), ink.intersected(label.rect()), label.rect());
}

// A button's caption inside its frame, with the style's margins beside it.
void CheckPushButton(QStringList &problems, const QPushButton &button) {
    QStyleOptionButton option;
    (button.*&ButtonOptions::initStyleOption)(&option);
    const auto *eliding = qobject_cast<const ElidingButton *>(&button);
    // An ElidingButton shortens its caption to fit rather than overflowing. It skips the size-hint
    // check, and its shown text is what gets measured.
    const QString shown = eliding ? eliding->ShownCaption() : option.text;
    if (shown.isEmpty())
        return;
    if (eliding == nullptr && button.sizeHint().width() > button.width())
        problems << Describe(button, shown) + QStringLiteral(": needs %1 px across of %2")
                                                  .arg(button.sizeHint().width())
                                                  .arg(button.width());
    // Text is laid out in the style's contents rectangle but must stay inside the frame. With a
    // frame width of 2 on a 100x30 button, the visible rectangle is 2,2 96x26.
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    ExpectInkInside(problems, button, shown, contents, Qt::AlignCenter | Qt::TextShowMnemonic,
                    button.rect().adjusted(frame, frame, -frame, -frame));
}

// The caller prepares `option`, because each box class has its own protected initializer.
// `contents` selects the check box or radio button text area.
void CheckTickBox(QStringList &problems, const QAbstractButton &box, QStyleOptionButton &option,
                  QStyle::SubElement contents) {
    if (option.text.isEmpty())
        return;
    if (box.sizeHint().width() > box.width())
        problems
            << Describe(box, option.text) +
                   QStringLiteral(": needs %1 px across of %2").arg(box.sizeHint().width()).arg(box.width());
    const int flags = int(QStyle::visualAlignment(box.layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)) |
                      Qt::TextShowMnemonic;
    // The ink may use the whole control, not only the contents rectangle.
    ExpectInkInside(problems, box, option.text, box.style()->subElementRect(contents, &option, &box), flags,
                    box.rect());
}

void CheckGroupBox(QStringList &problems, const QGroupBox &box) {
    if (box.title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    (box.*&GroupBoxOptions::initStyleOption)(&option);
    // The title's ink may reach anywhere in the box, not only the label sub-control.
    const QRect title =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    ExpectInkInside(problems, box, box.title(), title, Qt::AlignCenter | Qt::TextShowMnemonic, box.rect());
}

// Every item, not only the chosen one: each is shown in the field once chosen.
void CheckPopupMenu(QStringList &problems, const QComboBox &menu) {
    // The option describes the current item, but the edit field rectangle is the same for every
    // item.
    QStyleOptionComboBox option;
    (menu.*&ComboBoxOptions::initStyleOption)(&option);
    const QRect field =
        menu.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &menu);
    const auto *eliding = qobject_cast<const ElidingPopupMenu *>(&menu);
    for (int item = 0; item < menu.count(); ++item) {
        const QString text = menu.itemText(item);
        if (text.isEmpty())
            continue;
        // An ElidingPopupMenu that would show an item differently from its text reports it as
        // shortened.
        if (eliding && eliding->ShownText(text) != text)
            problems << Describe(menu, text) +
                            QStringLiteral(": shown shortened in %1 px").arg(field.width());
        // Text is laid out one pixel inside each horizontal edge of the field and must stay within
        // the field.
        ExpectInkInside(
            problems, menu, text, field.adjusted(1, 0, -1, 0),
            int(QStyle::visualAlignment(menu.layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)), field);
    }
}

// Each shown column's heading, with the sort arrow where the list shows it; the style cuts a
// heading off where its label's room ends.
void CheckHeader(QStringList &problems, QHeaderView &header) {
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section))
            continue;
        QStyleOptionHeader option;
        // Orientation is set in the state before the per-section fill, so the option describes a
        // horizontal header when it is one.
        option.initFrom(&header);
        if (header.orientation() == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        (header.*&HeaderOptions::initStyleOptionForIndex)(&option, section);
        if (option.text.trimmed().isEmpty())
            continue;
        // The section's rectangle in viewport coordinates, spanning the header's full depth.
        option.rect = header.orientation() == Qt::Horizontal
                          ? QRect(header.sectionViewportPosition(section), 0, header.sectionSize(section),
                                  header.height())
                          : QRect(0, header.sectionViewportPosition(section), header.width(),
                                  header.sectionSize(section));
        // The header draws a heading in the font its model gives, if any.
        const QVariant fontRole = header.model()->headerData(section, header.orientation(), Qt::FontRole);
        const QFont font = fontRole.isValid() ? fontRole.value<QFont>() : header.font();
        // The style's label rectangle leaves out the room it gives the sort arrow, so a sorted
        // column has less space.
        const QRect label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
        const QString arrow = option.sortIndicator == QStyleOptionHeader::None
                                  ? QString()
                                  : QStringLiteral(" beside the sort arrow");
        // The full advance width is reported first, so a heading the style cuts short is named
        // even when its remaining ink fits.
        const int needed = QFontMetrics(font).horizontalAdvance(option.text);
        if (needed > label.width())
            problems << Describe(header, option.text) +
                            QStringLiteral(": needs %1 px of %2%3").arg(needed).arg(label.width()).arg(arrow);
        const QRect ink =
            ExpectInkInside(problems, header, option.text, font, label, int(option.textAlignment), label);
        ExpectDrawnAsMeasured(problems, header, option.text, ink.intersected(label), label);
    }
}

// Toolbar buttons take the room their captions ask for; none is pushed into the overflow menu.
void CheckToolbar(QStringList &problems, const QToolBar &toolbar, const QWidget &window) {
    // A QToolButton matches no branch in ClippedCaptions, so toolbar buttons are checked only here
    // through their actions.
    for (QAction *action : toolbar.actions()) {
        auto *button = qobject_cast<QToolButton *>(toolbar.widgetForAction(action));
        if (button == nullptr || action->text().isEmpty())
            continue;
        // A button hidden within the window is reported as not shown. One shown smaller than its
        // size hint in either direction is reported with both sizes.
        if (!button->isVisibleTo(&window))
            problems << Describe(*button, action->text()) + QStringLiteral(": not shown on the toolbar");
        else if (button->width() < button->sizeHint().width() ||
                 button->height() < button->sizeHint().height())
            problems << Describe(*button, action->text()) + QStringLiteral(": %1x%2 of the %3x%4 it needs")
                                                                .arg(button->width())
                                                                .arg(button->height())
                                                                .arg(button->sizeHint().width())
                                                                .arg(button->sizeHint().height());
    }
}

} // namespace

QStringList ClippedCaptions(QWidget &window) {
    QStringList problems;
    // findChildren searches all descendants, not only direct children.
    for (QWidget *control : window.findChildren<QWidget *>()) {
        // Controls hidden relative to the window, such as those on other pages, are skipped.
        if (!control->isVisibleTo(&window))
            continue;
        // The first matching kind wins. Controls of any other kind add nothing.
        if (auto *label = qobject_cast<QLabel *>(control)) {
            CheckLabel(problems, *label);
        } else if (const auto *button = qobject_cast<const QPushButton *>(control)) {
            CheckPushButton(problems, *button);
        } else if (const auto *box = qobject_cast<const QCheckBox *>(control)) {
            QStyleOptionButton option;
            (box->*&CheckBoxOptions::initStyleOption)(&option);
            CheckTickBox(problems, *box, option, QStyle::SE_CheckBoxContents);
        } else if (const auto *radio = qobject_cast<const QRadioButton *>(control)) {
            QStyleOptionButton option;
            (radio->*&RadioButtonOptions::initStyleOption)(&option);
            CheckTickBox(problems, *radio, option, QStyle::SE_RadioButtonContents);
        } else if (const auto *group = qobject_cast<const QGroupBox *>(control)) {
            CheckGroupBox(problems, *group);
        } else if (const auto *menu = qobject_cast<const QComboBox *>(control)) {
            CheckPopupMenu(problems, *menu);
        } else if (auto *header = qobject_cast<QHeaderView *>(control)) {
            CheckHeader(problems, *header);
        } else if (const auto *toolbar = qobject_cast<const QToolBar *>(control)) {
            CheckToolbar(problems, *toolbar, window);
        }
    }
    // Empty when no check found a problem.
    return problems;
}
