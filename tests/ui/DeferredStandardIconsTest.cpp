/*
 * Checks that a DeferredStandardIcons style built over a fresh Fusion style gives the same
 * pictures as a plain Fusion style for three icons, in both layout directions and at three sizes.
 * It also checks that another icon stays the style's own. Both sides are drawn and then compared
 * image to image.
 */
#include "ui/DeferredStandardIcons.h"

#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Both icons are converted to one pixel format, so the comparison rests on their pixels alone.
QImage Drawn(const QIcon &icon, QSize size) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The icons whose pictures are read late still show the style's own pictures, left to right and
// right to left.
TEST(DeferredStandardIconsTest, LateIconsShowTheStylesPictures) {
    // A second, separate Fusion instance supplies the expected pictures, so the style under test
    // and the reference never share one object.
    const std::unique_ptr<QStyle> reference(QStyleFactory::create("fusion"));
    ASSERT_NE(reference, nullptr);
    DeferredStandardIcons style(QStyleFactory::create("fusion"));
    const QStyle::StandardPixmap late[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                           QStyle::SP_ToolBarVerticalExtensionButton,
                                           QStyle::SP_LineEditClearButton};
    // The direction reaches each icon through the QStyleOption, since a style may give a
    // right-to-left picture that differs from the left-to-right one.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QStyleOption option;
        option.direction = direction;
        for (const QStyle::StandardPixmap which : late) {
            const QIcon expected = reference->standardIcon(which, &option);
            const QIcon deferred = style.standardIcon(which, &option);
            // A null icon is reported on its own line, so the failure names the icon before any
            // size comparison.
            EXPECT_FALSE(deferred.isNull()) << which;
            for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(32, 32)})
                EXPECT_EQ(Drawn(deferred, size), Drawn(expected, size))
                    << "icon " << which << " at " << size.width() << " px, direction " << direction;
        }
    }
    // Every other icon is the style's own.
    EXPECT_EQ(Drawn(style.standardIcon(QStyle::SP_DialogOkButton), QSize(16, 16)),
              Drawn(reference->standardIcon(QStyle::SP_DialogOkButton), QSize(16, 16)));
}
