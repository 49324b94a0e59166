#pragma once
// JPEG pictures through libjpeg: decoding into a plain RGB image (the background
// pictures) and encoding one (picture exports). No Qt here; platform/qt/QtJpeg turns
// an image into a QImage.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zeko {

// Rows top to bottom, three bytes (R, G, B) per pixel, no padding.
struct TRgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgb;

    void Resize(int width, int height);
    uint8_t* Pixel(int x, int y) { return &Rgb[(static_cast<size_t>(y) * Width + x) * 3]; }
    const uint8_t* Pixel(int x, int y) const { return &Rgb[(static_cast<size_t>(y) * Width + x) * 3]; }
};

// The most pixels a decoded picture may have: a damaged header may claim a size
// that no memory holds. 64 million pixels are 192 MB of RGB.
constexpr int64_t MaxJpegPixels = 64 * 1000 * 1000;

// Grey and colour JPEGs decode to RGB. False on data that is no JPEG or is cut
// short, and on a picture of more than MaxJpegPixels; error (when given) then
// holds the reason.
bool DecodeJpeg(const uint8_t* data, size_t size, TRgbImage& image, std::string* error = nullptr);
bool DecodeJpegFile(const std::string& fileName, TRgbImage& image, std::string* error = nullptr);

// Baseline JPEG of quality 1..100.
bool EncodeJpeg(const TRgbImage& image, int quality, std::vector<uint8_t>& out, std::string* error = nullptr);

// How the pixels of a picture to encode lie in memory: three bytes R, G, B, or four
// bytes B, G, R and one not used (a 32-bit pixel 0xffRRGGBB of a little-endian
// machine).
enum class TPixelLayout { Rgb, Bgrx };
// The same of `height` rows of `width` pixels, row y at pixels + y × stride: a
// picture as it was painted, without a copy in another layout first.
bool EncodeJpegPixels(const uint8_t* pixels, int width, int height, size_t stride, TPixelLayout layout,
                      int quality, std::vector<uint8_t>& out, std::string* error = nullptr);

// The same for a picture handed over a few rows at a time, top to bottom, so that
// the whole of it never needs to be in memory.
class TJpegEncoder {
public:
    TJpegEncoder(int width, int height, TPixelLayout layout, int quality);
    ~TJpegEncoder();
    TJpegEncoder(const TJpegEncoder&) = delete;
    TJpegEncoder& operator=(const TJpegEncoder&) = delete;

    // The next `rows` rows, row y at pixels + y × stride; rows past the picture's
    // height are not used. False once anything has failed.
    bool Write(const uint8_t* pixels, int rows, size_t stride);
    // The encoded picture, once all its rows are written; false, with the reason in
    // error, when something failed.
    bool Finish(std::vector<uint8_t>& out, std::string* error = nullptr);
    // The same, the bytes where the encoder keeps them (for as long as it lives).
    bool Finish(std::span<const uint8_t>& out, std::string* error = nullptr);

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

} // namespace zeko
