/*
 * Turns PNG, JPEG and GIF bytes into images, choosing the decoder by the leading signature bytes.
 * Each decoder checks the dimensions with sizeAccepted before it reserves pixels, collects packed
 * 8-bit rows in a vector and passes them to toImage; a failure yields a null image.
 * DecodeWhenDrawn takes a second path for PNG: it probes the header and returns an image whose
 * pixel data runs decodePng at the first access. DeclaredSize stands apart and picks the
 * dimensions out of the header bytes by hand.
 */
#include "foundation/GRVImageDecoder.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio> // jpeglib.h needs FILE declared first
#include <jpeglib.h>

#include <algorithm>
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
    // The limit on each side is tested before the multiplication, so the product stays below 2^32.
    // An image of 8192 x 8192 is exactly kMaxPixels and passes; 8193 x 8192 is refused.
    return width > 0 && height > 0 && width <= 65535 && height <= 65535
           && width * height <= CGRVImageDecoder::kMaxPixels;
}

// Copies rows of 8-bit RGBA or RGB pixels into a new image.
juce::Image toImage(const std::vector<unsigned char>& pixels, int width, int height, bool alpha)
{
    // The image is created uncleared (false) because the loops below write every pixel.
    juce::Image image(alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::writeOnly);
    const int channels = alpha ? 4 : 3;
    // Straight into each line of the bitmap, premultiplied as the image keeps
    // its pixels.
    for (int y = 0; y < height; ++y)
    {
        // Source rows are packed without padding, whereas the bitmap has its own line and pixel
        // strides, so the two pointers advance separately.
        const auto* source = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width * channels);
        auto* line = bitmap.getLinePointer(y);
        if (alpha)
            for (int x = 0; x < width; ++x, source += channels, line += bitmap.pixelStride)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*>(line);
                // The source order is R, G, B, A, but setARGB takes alpha first.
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
    // libpng expects a zeroed structure with the version filled in before the first call.
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data, size) == 0)
        return {};
    // At this point format describes the file; it is overwritten below with the layout wanted, so
    // the alpha flag has to be taken first.
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!sizeAccepted(png.width, png.height))
    {
        // The header read has allocated libpng state, which must be released here because
        // png_image_finish_read is not reached.
        png_image_free(&png);
        return {};
    }
    // Asking for 8-bit RGB or RGBA makes libpng convert palette, grey and 16-bit files.
    // PNG_IMAGE_SIZE depends on this format, so it must be set before the buffer is sized: 100 x
    // 50 with alpha takes 20000 bytes.
    png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means packed rows from the top down, the layout toImage reads.
    if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0)
    {
        png_image_free(&png);
        return {};
    }
    return toImage(pixels, static_cast<int>(png.width), static_cast<int>(png.height), alpha);
}

struct JpegErrors
{
    // Must stay the first member: jpegFailed casts the jpeg_error_mgr pointer held by libjpeg back
    // to the whole structure.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    // libjpeg does not expect error_exit to return, so control goes back to the setjmp in
    // decodeJpegInto, which then sees the value 1.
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
    // The standard handlers are filled in first and two of them replaced. This and the setjmp come
    // before jpeg_create_decompress, since that call can already report an error.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &jpegFailed;
    errors.manager.emit_message = &jpegMessage;
    if (setjmp(errors.jump) != 0)
        return false;

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !sizeAccepted(info.image_width, info.image_height))
        return false;
    // Reading the header sets a default output colour space, so the choice of RGB has to follow it
    // and precede the start. A source that libjpeg cannot convert to RGB ends in jpegFailed.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3)
        return false;
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
    pixels.resize(stride * info.output_height);
    // jpeg_read_scanlines advances output_scanline itself, which makes it both the loop counter
    // and the row index. With 10 pixels a row the stride is 30, so row 3 starts at byte 90.
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    // Finishing reads on to the end of the data and can still raise an error or warning, so
    // success is reported only after it.
    jpeg_finish_decompress(&info);
    return true;
}

juce::Image decodeJpeg(const void* data, std::size_t size)
{
    // Zeroed so that jpeg_destroy_decompress finds a null memory manager, and does nothing, if
    // creation itself failed.
    jpeg_decompress_struct info {};
    JpegErrors errors {};
    std::vector<unsigned char> pixels;
    const bool ok = decodeJpegInto(data, size, info, errors, pixels);
    // After a failure these sizes may be unset; they are used only when ok is true.
    const auto width = static_cast<int>(info.output_width);
    const auto height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    return ok ? toImage(pixels, width, height, false) : juce::Image();
}
// giflib reads through a callback and reports every error by its return
// value; nothing jumps.
struct GifBytes
{
    const unsigned char* data;
    std::size_t size;
    // Read position, never beyond size, so that size - at cannot wrap around.
    std::size_t at;
};

int readGifBytes(GifFileType* gif, GifByteType* into, int wanted)
{
    auto& bytes = *static_cast<GifBytes*>(gif->UserData);
    // Hands out no more than is left: with 10 bytes, at = 7 and wanted = 5, it copies 3. giflib
    // takes the short count as a read error.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(wanted, 0)), bytes.size - bytes.at);
    std::memcpy(into, bytes.data + bytes.at, n);
    bytes.at += n;
    return static_cast<int>(n);
}

// The first frame's index rows, deinterlaced, and its transparent index
// (-1 for none); false for damaged data.
bool readFirstGifFrame(GifFileType* gif, std::vector<GifByteType>& indices, int& transparent)
{
    // A graphics control block precedes the image it applies to, so its index is remembered here
    // until the image record arrives.
    transparent = NO_TRANSPARENT_COLOR;
    for (;;)
    {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK)
            return false;
        // The file ended before any image record, so there is no frame to show.
        if (record == TERMINATE_RECORD_TYPE)
            return false;
        if (record == EXTENSION_RECORD_TYPE)
        {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                return false;
            GraphicsControlBlock control {};
            // The first byte of a block is its length and the data follows it, hence block[0] and
            // block + 1.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr
                && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparent = control.TransparentColor;
            // The remaining sub-blocks must be read until giflib returns null, or the next record
            // would be looked for inside the extension.
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                    return false;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) != GIF_OK)
            return false;
        const GifImageDesc& frame = gif->Image;
        // Negative sizes are raised to 0, which sizeAccepted refuses; converted directly to size_t
        // they would become huge.
        if (!sizeAccepted(static_cast<std::size_t>(std::max(frame.Width, 0)),
                          static_cast<std::size_t>(std::max(frame.Height, 0))))
            return false;
        const auto width = static_cast<std::size_t>(frame.Width);
        indices.assign(width * static_cast<std::size_t>(frame.Height), 0);
        // giflib delivers rows in file order; y only decides where a row is stored.
        const auto readRow = [&](int y) {
            return DGifGetLine(gif, indices.data() + width * static_cast<std::size_t>(y), frame.Width) == GIF_OK;
        };
        if (frame.Interlace)
        {
            // Four passes: every eighth row from 0 and from 4, every fourth
            // from 2, every second from 1.
            constexpr int kStart[] = { 0, 4, 2, 1 };
            constexpr int kStep[] = { 8, 8, 4, 2 };
            // For a height of 10 the passes fill rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5,
            // 7 and 9, so each row is read once.
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < frame.Height; y += kStep[pass])
                    if (!readRow(y))
                        return false;
        }
        else
            for (int y = 0; y < frame.Height; ++y)
                if (!readRow(y))
                    return false;
        return true;
    }
}

// The first frame of a GIF, transparent where its control block says.
juce::Image decodeGif(const void* data, std::size_t size)
{
    GifBytes bytes { static_cast<const unsigned char*>(data), size, 0 };
    int error = 0;
    // giflib keeps the address of bytes as UserData, so bytes must outlive the DGifCloseFile call.
    GifFileType* gif = DGifOpen(&bytes, &readGifBytes, &error);
    if (gif == nullptr)
        return {};
    std::vector<GifByteType> indices;
    int transparent = NO_TRANSPARENT_COLOR;
    juce::Image image;
    if (readFirstGifFrame(gif, indices, transparent))
    {
        // The frame's own colour table takes precedence over the global one. With neither, colours
        // is 0 and every pixel stays transparent.
        const ColorMapObject* map = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
        const int colours = map != nullptr ? map->ColorCount : 0;
        // The image has the size of the frame, which can differ from the screen size that
        // DeclaredSize reports.
        const int width = gif->Image.Width;
        const int height = gif->Image.Height;
        // Zero-filled, so that a pixel skipped below is fully transparent.
        std::vector<unsigned char> pixels(indices.size() * 4, 0);
        for (std::size_t i = 0; i < indices.size(); ++i)
        {
            const int index = indices[i];
            // An index past the colour table shows as nothing.
            if (index == transparent || index >= colours)
                continue;
            const GifColorType& colour = map->Colors[index];
            pixels[4 * i] = colour.Red;
            pixels[4 * i + 1] = colour.Green;
            pixels[4 * i + 2] = colour.Blue;
            pixels[4 * i + 3] = 255;
        }
        image = toImage(pixels, width, height, true);
    }
    // Closing frees the colour tables, so it has to come after the pixel loop.
    DGifCloseFile(gif, &error);
    return image;
}
} // namespace

juce::Rectangle<int> CGRVImageDecoder::DeclaredSize(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (bytes == nullptr)
        return {};
    const auto big16 = [bytes](std::size_t at) { return (bytes[at] << 8) | bytes[at + 1]; };
    // Eight signature bytes, a chunk length and a chunk type come before the width at 16 and the
    // height at 20, so 24 bytes are needed.
    if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8) && size >= 24)
    {
        const auto word = [bytes](std::size_t at) {
            // Capped at the largest int so that a huge declared size does not turn negative.
            return (int) juce::jmin<juce::uint32>(0x7FFFFFFF, juce::ByteOrder::bigEndianInt(bytes + at));
        };
        return { word(16), word(20) };
    }
    if ((startsWith(data, size, "GIF87a", 6) || startsWith(data, size, "GIF89a", 6)) && size >= 10)
        return { (int) juce::ByteOrder::littleEndianShort(bytes + 6), (int) juce::ByteOrder::littleEndianShort(bytes + 8) };
    if (size >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8)
    {
        // Walk the segments to the first start-of-frame marker.
        std::size_t at = 2;
        while (at + 4 <= size)
        {
            if (bytes[at] != 0xFF)
                return {};
            const unsigned char marker = bytes[at + 1];
            // Extra 0xFF bytes may pad the space before a marker; step over one at a time.
            if (marker == 0xFF)
            {
                ++at;
                continue;
            }
            // The length counts its own two bytes but not the marker, so a segment at 2 with
            // length 16 is followed by one at 20.
            const auto length = static_cast<std::size_t>(big16(at + 2));
            // C4, C8 and CC lie within the range but do not start a frame.
            const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            // The height at offset 5 comes before the width at offset 7, hence the swapped order.
            if (startOfFrame)
                return at + 9 > size ? juce::Rectangle<int>() : juce::Rectangle<int>(big16(at + 7), big16(at + 5));
            if (length < 2)
                return {};
            at += 2 + length;
        }
    }
    return {};
}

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
    // Applies the same limits as decodePng, so a picture refused there for its size gets no
    // deferred image either.
    const bool accepted = sizeAccepted(png.width, png.height);
    width = static_cast<int>(png.width);
    height = static_cast<int>(png.height);
    alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Only the header was wanted, so the read is abandoned and libpng's state released.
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

    // The copy is made from the decoded pixels and is not itself deferred.
    Ptr clone() override { return pixels().clone(); }

    // Answers without going through pixels(), so asking for the type does not trigger decoding.
    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y,
                              juce::Image::BitmapData::ReadWriteMode mode) override
    {
        pixels().initialiseBitmapData(bitmap, x, y, mode);
    }

private:
    juce::ImagePixelData& pixels()
    {
        // Threads that ask at the same time wait for a single decode and then share its result.
        std::call_once(m_decoded, [this] {
            auto image = decodePng(m_bytes.data(), m_bytes.size());
            // Users already rely on the format and size given to the constructor, so pixels of
            // another shape are replaced by a cleared image of the promised one.
            if (!image.isValid() || image.getFormat() != pixelFormat || image.getWidth() != width
                || image.getHeight() != height)
                image = juce::Image(pixelFormat, width, height, true, juce::SoftwareImageType());
            // The counted pointer keeps the pixel data alive after the local image goes.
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
    // Other formats, and null data, are handled by Decode at once.
    if (data == nullptr || !startsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        return Decode(data, size);
    if (!probePng(data, size, width, height, alpha))
        return {};
    // The image takes shared ownership of the new object through its reference count.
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
    if (startsWith(data, size, "GIF87a", 6) || startsWith(data, size, "GIF89a", 6))
        return decodeGif(data, size);
    return {};
}
