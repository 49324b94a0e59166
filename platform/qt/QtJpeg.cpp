/*
 * Bridges the RGB images of the JPEG code and Qt's QImage: loading decodes to a TRgbImage and
 * copies it into an RGB888 QImage, while saving hands RGB32 pixels to the encoder as they lie in
 * memory and converts any other format first.
 */
#include "platform/qt/QtJpeg.h"

#include "platform/TextFiles.h"
#include "platform/FileErrorText.h"

#include <QFile>

#include <cstring>
#include <filesystem>

namespace zeko {

QImage ToQImage(const TRgbImage& image) {
    QImage out(image.Width, image.Height, QImage::Format_RGB888);
    // Copied row by row, since a QImage pads each scanline to four bytes: a width of 5 has 15
    // bytes of pixels in a 16-byte line.
    for (int y = 0; y < image.Height; ++y)
        std::memcpy(out.scanLine(y), image.Pixel(0, y), static_cast<size_t>(image.Width) * 3);
    return out;
}

TRgbImage FromQImage(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    TRgbImage out;
    out.Resize(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(out.Pixel(0, y), rgb.constScanLine(y), static_cast<size_t>(rgb.width()) * 3);
    return out;
}

bool LoadJpegPicture(const std::string& fileName, QImage& picture) {
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; the load just
    // answers false.
    if (!std::filesystem::is_regular_file(fileName, ec))
        return false;
    TRgbImage image;
    if (!DecodeJpegFile(fileName, image))
        return false;
    picture = ToQImage(image);
    return true;
}

bool LoadJpegResource(const QString& resource, QImage& picture) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    TRgbImage image;
    if (!DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()), image))
        return false;
    picture = ToQImage(image);
    return true;
}

bool EncodeJpeg(const QImage& picture, int quality, std::vector<uint8_t>& out, std::string* error) {
    // Other formats go through an RGB888 copy and the TRgbImage overload.
    if (picture.format() != QImage::Format_RGB32)
        return EncodeJpeg(FromQImage(picture), quality, out, error);
    return EncodeJpegPixels(picture.constBits(), picture.width(), picture.height(),
                            static_cast<size_t>(picture.bytesPerLine()), QImageRgb32Layout, quality, out, error);
}

bool SaveJpegPicture(const std::string& fileName, const QImage& picture, int quality, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!EncodeJpeg(picture, quality, bytes, &error))
        return false;
    if (const int failure = WriteWholeFile(fileName, bytes.data(), bytes.size(), false); failure != 0) {
        // The file name is put before the system's text for the code that WriteWholeFile returned.
        error = fileName + ": " + SystemErrorText(failure);
        return false;
    }
    return true;
}

} // namespace zeko
