#include "foundation/GRVImageDecoder.h"

#include <png.h>

#include <cstdio> // jpeglib.h needs FILE declared first
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
bool startsWith(const void* data, std::size_t size, const char* signature, std::size_t length)
{
    return size >= length && std::memcmp(data, signature, length) == 0;
}

bool sizeAccepted(std::size_t width, std::size_t height)
{
    return width > 0 && height > 0 && width <= 65535 && height <= 65535
           && width * height <= CGRVImageDecoder::kMaxPixels;
}

// Copies rows of 8-bit RGBA or RGB pixels into a new image.
juce::Image toImage(const std::vector<unsigned char>& pixels, int width, int height, bool alpha)
{
    juce::Image image(alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::writeOnly);
    const int channels = alpha ? 4 : 3;
    // Straight into each line of the bitmap, premultiplied as the image keeps
    // its pixels.
    for (int y = 0; y < height; ++y)
    {
        const auto* source = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width * channels);
        auto* line = bitmap.getLinePointer(y);
        if (alpha)
            for (int x = 0; x < width; ++x, source += channels, line += bitmap.pixelStride)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*>(line);
                pixel->setARGB(source[3], source[0], source[1], source[2]);
                pixel->premultiply();
            }
        else
            for (int x = 0; x < width; ++x, source += channels, line += bitmap.pixelStride)
                reinterpret_cast<juce::PixelRGB*>(line)->setARGB(255, source[0], source[1], source[2]);
    }
    return image;
}

// libpng's simplified interface keeps its error jumps inside the library.
juce::Image decodePng(const void* data, std::size_t size)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data, size) == 0)
        return {};
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!sizeAccepted(png.width, png.height))
    {
        png_image_free(&png);
        return {};
    }
    png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0)
    {
        png_image_free(&png);
        return {};
    }
    return toImage(pixels, static_cast<int>(png.width), static_cast<int>(png.height), alpha);
}

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// A warning (level -1) means damaged data, which libjpeg would paper over
// with grey: the image counts as damaged. Trace messages are dropped.
void jpegMessage(j_common_ptr info, int level)
{
    if (level < 0)
        jpegFailed(info);
}

// Everything the jump could skip lives outside this frame; the frame itself
// stays alive until the jump has come back to it.
bool decodeJpegInto(const void* data, std::size_t size, jpeg_decompress_struct& info, JpegErrors& errors,
                    std::vector<unsigned char>& pixels)
{
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &jpegFailed;
    errors.manager.emit_message = &jpegMessage;
    if (setjmp(errors.jump) != 0)
        return false;

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !sizeAccepted(info.image_width, info.image_height))
        return false;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3)
        return false;
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

juce::Image decodeJpeg(const void* data, std::size_t size)
{
    jpeg_decompress_struct info {};
    JpegErrors errors {};
    std::vector<unsigned char> pixels;
    const bool ok = decodeJpegInto(data, size, info, errors, pixels);
    const auto width = static_cast<int>(info.output_width);
    const auto height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    return ok ? toImage(pixels, width, height, false) : juce::Image();
}
} // namespace

namespace
{
// The size and kind of a PNG from its header alone, as decodePng would make
// it; false for one it would refuse at its header.
bool probePng(const void* data, std::size_t size, int& width, int& height, bool& alpha)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data, size) == 0)
        return false;
    const bool accepted = sizeAccepted(png.width, png.height);
    width = static_cast<int>(png.width);
    height = static_cast<int>(png.height);
    alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png_image_free(&png);
    return accepted;
}

// Pixels that exist from the first look at them: the bytes are kept and
// decoded when a bitmap, a drawing context or a copy is first asked for,
// which for artwork is its first paint. Pixels whose data turns out damaged
// past the header stay transparent (black in an image without alpha).
class PixelsWhenDrawn : public juce::ImagePixelData
{
public:
    PixelsWhenDrawn(juce::Image::PixelFormat format, int w, int h, const void* data, std::size_t size)
        : juce::ImagePixelData(format, w, h)
        , m_bytes(static_cast<const char*>(data), static_cast<const char*>(data) + size)
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        return pixels().createLowLevelContext();
    }

    Ptr clone() override { return pixels().clone(); }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y,
                              juce::Image::BitmapData::ReadWriteMode mode) override
    {
        pixels().initialiseBitmapData(bitmap, x, y, mode);
    }

private:
    juce::ImagePixelData& pixels()
    {
        std::call_once(m_decoded, [this] {
            auto image = decodePng(m_bytes.data(), m_bytes.size());
            if (!image.isValid() || image.getFormat() != pixelFormat || image.getWidth() != width
                || image.getHeight() != height)
                image = juce::Image(pixelFormat, width, height, true, juce::SoftwareImageType());
            m_pixels = image.getPixelData();
            m_bytes = {};
        });
        return *m_pixels;
    }

    std::vector<char> m_bytes;
    std::once_flag m_decoded;
    juce::ImagePixelData::Ptr m_pixels;
};
} // namespace

juce::Image CGRVImageDecoder::DecodeWhenDrawn(const void* data, std::size_t size)
{
    int width = 0, height = 0;
    bool alpha = false;
    if (data == nullptr || !startsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        return Decode(data, size);
    if (!probePng(data, size, width, height, alpha))
        return {};
    return juce::Image(*new PixelsWhenDrawn(alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, data, size));
}

juce::Image CGRVImageDecoder::Decode(const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        return decodePng(data, size);
    if (startsWith(data, size, "\xff\xd8\xff", 3))
        return decodeJpeg(data, size);
    return {};
}
