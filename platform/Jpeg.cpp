#include "platform/Jpeg.h"

#include "platform/TextFiles.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

namespace zeko {
namespace {

void ExitWithMessage(j_common_ptr info);
void KeepQuiet(j_common_ptr) {}

// libjpeg reports fatal errors through error_exit, which must not return: jump
// back to the caller's setjmp point with the message kept. Warnings stay quiet.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    jpeg_error_mgr* Install() {
        jpeg_std_error(&pub);
        pub.error_exit = ExitWithMessage;
        pub.output_message = KeepQuiet;
        return &pub;
    }
};

void ExitWithMessage(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    longjmp(manager->jump, 1);
}

void SetError(std::string* error, const char* text) {
    if (error)
        *error = text;
}

// The encoded bytes go into one block, first as large as half a byte a pixel
// (more than a graph's picture takes at quality 100; only the pages written to
// are ever touched) and grown by realloc, which moves a large block's pages
// rather than copying them. Doubling a small block again and again, copying it
// each time, cost the picture of a day several megabytes of fresh memory.
struct TGrowingDestination {
    jpeg_destination_mgr pub;  // first: libjpeg hands back a pointer to it
    unsigned char* data = nullptr;
    size_t capacity = 0;
    size_t length = 0;  // once the picture is finished

    void Install(j_compress_ptr info, int width, int height) {
        capacity = std::max<size_t>(16 * 1024, static_cast<size_t>(width) * static_cast<size_t>(height) / 2);
        pub.init_destination = Begin;
        pub.empty_output_buffer = Grow;
        pub.term_destination = End;
        info->dest = &pub;
    }

    static TGrowingDestination& Of(j_compress_ptr info) { return *reinterpret_cast<TGrowingDestination*>(info->dest); }

    static void Begin(j_compress_ptr info) {
        TGrowingDestination& d = Of(info);
        d.data = static_cast<unsigned char*>(std::malloc(d.capacity));
        if (!d.data)
            OutOfMemory(info);
        d.pub.next_output_byte = d.data;
        d.pub.free_in_buffer = d.capacity;
    }

    // Called with the block full.
    static boolean Grow(j_compress_ptr info) {
        TGrowingDestination& d = Of(info);
        auto* grown = static_cast<unsigned char*>(std::realloc(d.data, 2 * d.capacity));
        if (!grown)
            OutOfMemory(info);
        d.data = grown;
        d.pub.next_output_byte = d.data + d.capacity;
        d.pub.free_in_buffer = d.capacity;
        d.capacity *= 2;
        return TRUE;
    }

    static void End(j_compress_ptr info) {
        TGrowingDestination& d = Of(info);
        d.length = d.capacity - d.pub.free_in_buffer;
    }

    static void OutOfMemory(j_compress_ptr info) {
        info->err->msg_code = JERR_OUT_OF_MEMORY;
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
    }
};

} // namespace

void TRgbImage::Resize(int width, int height) {
    Width = width;
    Height = height;
    Rgb.assign(static_cast<size_t>(width) * height * 3, 0);
}

bool DecodeJpeg(const uint8_t* data, size_t size, TRgbImage& image, std::string* error) {
    if (data == nullptr || size < 4) {
        SetError(error, "no JPEG data");
        return false;
    }
    jpeg_decompress_struct info;
    ErrorManager manager;
    info.err = manager.Install();
    TRgbImage decoded;
    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&info);
        SetError(error, manager.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    // The size is checked before the decoder starts: a progressive picture has
    // the decoder take memory for all its coefficients as it starts.
    jpeg_calc_output_dimensions(&info);
    const int64_t pixels = int64_t{info.output_width} * info.output_height;
    if (pixels > MaxJpegPixels) {
        jpeg_destroy_decompress(&info);
        SetError(error, "JPEG picture too large");
        return false;
    }
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        SetError(error, "unsupported JPEG colour space");
        return false;
    }
    decoded.Resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = decoded.Pixel(0, static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // A file cut short is reported as a warning only; treat it as damage.
    const bool damaged = manager.pub.num_warnings > 0;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (damaged) {
        SetError(error, "damaged JPEG data");
        return false;
    }
    image = std::move(decoded);
    return true;
}

bool DecodeJpegFile(const std::string& fileName, TRgbImage& image, std::string* error) {
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) {
        SetError(error, "cannot read the file");
        return false;
    }
    return DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error);
}

bool EncodeJpeg(const TRgbImage& image, int quality, std::vector<uint8_t>& out, std::string* error) {
    if (image.Rgb.size() != static_cast<size_t>(std::max(image.Width, 0)) * std::max(image.Height, 0) * 3) {
        SetError(error, "empty image");
        return false;
    }
    return EncodeJpegPixels(image.Rgb.data(), image.Width, image.Height, static_cast<size_t>(image.Width) * 3,
                            TPixelLayout::Rgb, quality, out, error);
}

bool EncodeJpegPixels(const uint8_t* pixels, int width, int height, size_t stride, TPixelLayout layout,
                      int quality, std::vector<uint8_t>& out, std::string* error) {
    if (pixels == nullptr) {
        SetError(error, "empty image");
        return false;
    }
    TJpegEncoder encoder(width, height, layout, quality);
    encoder.Write(pixels, height, stride);
    return encoder.Finish(out, error);
}

// libjpeg leaves a failing call by a long jump to the setjmp of the member function
// that called it; none of them keeps an object with a destructor meanwhile.
struct TJpegEncoder::TState {
    jpeg_compress_struct info;
    ErrorManager manager;
    TGrowingDestination destination;
    bool created = false;
    std::string failure;           // empty while all went well
    std::vector<JSAMPROW> rows;  // of the rows being written
};

TJpegEncoder::TJpegEncoder(int width, int height, TPixelLayout layout, int quality) : state_(new TState) {
    TState& s = *state_;
    if (width <= 0 || height <= 0) {
        s.failure = "empty image";
        return;
    }
    s.info.err = s.manager.Install();
    if (setjmp(s.manager.jump)) {
        s.failure = s.manager.message;
        return;
    }
    jpeg_create_compress(&s.info);
    s.created = true;
    s.destination.Install(&s.info, width, height);
    s.info.image_width = static_cast<JDIMENSION>(width);
    s.info.image_height = static_cast<JDIMENSION>(height);
    // libjpeg converts either layout to the same colours.
    s.info.input_components = layout == TPixelLayout::Rgb ? 3 : 4;
    s.info.in_color_space = layout == TPixelLayout::Rgb ? JCS_RGB : JCS_EXT_BGRX;
    jpeg_set_defaults(&s.info);
    jpeg_set_quality(&s.info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(&s.info, TRUE);
}

TJpegEncoder::~TJpegEncoder() {
    if (state_->created)
        jpeg_destroy_compress(&state_->info);
    std::free(state_->destination.data);
}

bool TJpegEncoder::Write(const uint8_t* pixels, int rows, size_t stride) {
    TState& s = *state_;
    if (!s.failure.empty())
        return false;
    if (setjmp(s.manager.jump)) {
        s.failure = s.manager.message;
        return false;
    }
    const int taken = std::min(rows, static_cast<int>(s.info.image_height - s.info.next_scanline));
    s.rows.resize(static_cast<size_t>(std::max(taken, 0)));
    for (int y = 0; y < taken; ++y)
        s.rows[static_cast<size_t>(y)] = const_cast<JSAMPROW>(pixels + static_cast<size_t>(y) * stride);
    for (int done = 0; done < taken;) {
        const auto written = static_cast<int>(
            jpeg_write_scanlines(&s.info, s.rows.data() + done, static_cast<JDIMENSION>(taken - done)));
        if (written <= 0) {
            s.failure = "the encoder took no rows";
            return false;
        }
        done += written;
    }
    return true;
}

bool TJpegEncoder::Finish(std::span<const uint8_t>& out, std::string* error) {
    TState& s = *state_;
    if (s.failure.empty() && s.info.next_scanline < s.info.image_height)
        s.failure = "the picture is not whole";
    if (s.failure.empty()) {
        if (setjmp(s.manager.jump))
            s.failure = s.manager.message;
        else
            jpeg_finish_compress(&s.info);
    }
    if (!s.failure.empty()) {
        SetError(error, s.failure.c_str());
        return false;
    }
    out = {s.destination.data, s.destination.length};
    return true;
}

bool TJpegEncoder::Finish(std::vector<uint8_t>& out, std::string* error) {
    std::span<const uint8_t> bytes;
    if (!Finish(bytes, error))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace zeko
