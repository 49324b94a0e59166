#pragma once
// JPEG pictures for the windows: decoded by libjpeg (platform/Jpeg) and handed to
// Qt as a QImage.
#include "platform/Jpeg.h"

#include <QImage>
#include <QString>

#include <string>

namespace zeko {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pixels lie in memory as B, G, R, X");
// How the pixels of a QImage of Format_RGB32 lie in memory, for the JPEG encoder.
constexpr TPixelLayout QImageRgb32Layout = TPixelLayout::Bgrx;

QImage ToQImage(const TRgbImage& image);
TRgbImage FromQImage(const QImage& image);

// When the file exists and decodes, Picture := its image and true; otherwise
// Picture stays as it was.
bool LoadJpegPicture(const std::string& fileName, QImage& picture);
// The same for a picture compiled into the program (":/..." resource path).
bool LoadJpegResource(const QString& resource, QImage& picture);
// The picture as a baseline JPEG of quality 1..100; one of 32-bit pixels is encoded
// as it lies in memory, another converted first.
bool EncodeJpeg(const QImage& picture, int quality, std::vector<uint8_t>& out, std::string* error = nullptr);
// Encodes the picture as a baseline JPEG of that quality into the file; false with
// the reason in error when it cannot.
bool SaveJpegPicture(const std::string& fileName, const QImage& picture, int quality, std::string& error);

} // namespace zeko
