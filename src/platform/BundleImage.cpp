#include "BundleImage.h"

#include <QFile>
#include <QImage>
#include <png.h>

namespace {

// The application's pictures are PNG files it ships; far larger ones are not among them.
constexpr png_uint_32 kLargestSide = 4096;

// Decodes a PNG picture with the PNG library itself: Qt's image reader would first look through
// its image-format plug-ins, which costs milliseconds of the window's start.
QImage DecodePng(const QByteArray &data) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.constData(), size_t(data.size())))
        return {};
    if (image.width == 0 || image.height == 0 || image.width > kLargestSide || image.height > kLargestSide) {
        png_image_free(&image);
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    QImage decoded(int(image.width), int(image.height), QImage::Format_RGBA8888);
    if (decoded.isNull() || !png_image_finish_read(&image, nullptr, decoded.bits(),
                                                   png_int_32(decoded.bytesPerLine()), nullptr)) {
        png_image_free(&image);
        return {};
    }
    return decoded;
}

} // namespace

std::shared_ptr<const QPixmap> LoadBundleImage(const QString &name) {
    QFile file(":/images/" + name + ".png");
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QImage decoded = DecodePng(file.readAll());
    if (decoded.isNull())
        return nullptr;
    return std::make_shared<QPixmap>(QPixmap::fromImage(decoded));
}
