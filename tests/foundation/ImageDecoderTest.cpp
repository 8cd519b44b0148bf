#include "foundation/GRVImageDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include <algorithm>
#include <vector>

namespace
{
juce::MemoryBlock encoded(juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE(format.writeImageToStream(image, out));
    return out.getMemoryBlock();
}

juce::Image decode(const juce::MemoryBlock& bytes)
{
    return CGRVImageDecoder::Decode(bytes.getData(), bytes.getSize());
}

juce::MemoryBlock withByteFlipped(juce::MemoryBlock bytes, std::size_t at)
{
    static_cast<char*>(bytes.getData())[at] ^= 0x5a;
    return bytes;
}

juce::uint32 crc32(const unsigned char* data, std::size_t size)
{
    juce::uint32 crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

juce::MemoryBlock firstBytes(const juce::MemoryBlock& bytes, std::size_t count)
{
    return juce::MemoryBlock(bytes.getData(), std::min(count, bytes.getSize()));
}

// A GIF89a of one frame whose pixels alternate colour 0 (red) and colour 1
// (transparent): 3-bit codes, a clear code before every pair so that the
// code size never grows.
juce::MemoryBlock tinyGif(int width, int height, bool interlaced = false)
{
    juce::MemoryOutputStream out;
    const auto le16 = [&](int v) {
        out.writeByte(static_cast<char>(v & 0xff));
        out.writeByte(static_cast<char>((v >> 8) & 0xff));
    };
    out.write("GIF89a", 6);
    le16(width);
    le16(height);
    out.writeByte(static_cast<char>(0x80)); // a global table of two colours
    out.writeByte(0);
    out.writeByte(0);
    out.write("\xff\x00\x00\x00\x00\xff", 6);
    out.write("\x21\xf9\x04\x01\x00\x00\x01\x00", 8); // colour 1 is transparent
    out.writeByte(0x2c);
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    out.writeByte(interlaced ? 0x40 : 0);
    out.writeByte(2); // LZW minimum code size
    // Codes of 3 bits: clear (4), 0, 1, clear, 0, 1, ... end (5).
    std::vector<unsigned char> data;
    unsigned bits = 0, filled = 0;
    const auto code = [&](unsigned c) {
        bits |= c << filled;
        filled += 3;
        while (filled >= 8)
        {
            data.push_back(static_cast<unsigned char>(bits & 0xff));
            bits >>= 8;
            filled -= 8;
        }
    };
    const long long pixels = static_cast<long long>(width) * height;
    for (long long i = 0; i < std::min(pixels, 4096LL); i += 2)
    {
        code(4);
        code(0);
        code(1);
    }
    code(5);
    if (filled > 0)
        data.push_back(static_cast<unsigned char>(bits & 0xff));
    for (std::size_t at = 0; at < data.size(); at += 255)
    {
        const auto n = std::min<std::size_t>(255, data.size() - at);
        out.writeByte(static_cast<char>(n));
        out.write(data.data() + at, n);
    }
    out.writeByte(0);
    out.writeByte(0x3b);
    return out.getMemoryBlock();
}

// Damaged PNG and JPEG files used to end the process inside the system
// libraries' error handling; now they are simply no image.
TEST(ImageDecoder, DamagedImagesAreEmptyAndGoodOnesDecode)
{
    juce::Image image(juce::Image::ARGB, 40, 30, true);
    image.setPixelAt(3, 2, juce::Colour(0x8020a040));
    image.setPixelAt(39, 29, juce::Colour(0xffff0000));
    juce::PNGImageFormat pngFormat;
    juce::JPEGImageFormat jpegFormat;
    const auto png = encoded(pngFormat, image);
    const auto jpeg = encoded(jpegFormat, image.convertedToFormat(juce::Image::RGB));

    const auto fromPng = decode(png);
    ASSERT_TRUE(fromPng.isValid());
    EXPECT_EQ(fromPng.getFormat(), juce::Image::ARGB);
    // Half-transparent pixels are stored premultiplied, so only near.
    const auto half = fromPng.getPixelAt(3, 2);
    EXPECT_EQ(half.getAlpha(), 0x80);
    EXPECT_NEAR(half.getGreen(), 0xa0, 4);
    EXPECT_EQ(fromPng.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(fromPng.getPixelAt(39, 29).getARGB(), 0xffff0000u);
    // A GIF of 40 x 30 (JUCE writes none): two colours, the second one
    // transparent, in one uncompressed-looking LZW stream of clear codes.
    const auto gif = tinyGif(40, 30);
    const auto fromGif = decode(gif);
    ASSERT_TRUE(fromGif.isValid());
    EXPECT_EQ(fromGif.getBounds(), juce::Rectangle<int>(0, 0, 40, 30));
    EXPECT_EQ(fromGif.getPixelAt(0, 0).getARGB(), 0xffff0000u);
    EXPECT_EQ(fromGif.getPixelAt(1, 0).getAlpha(), 0);
    EXPECT_EQ(CGRVImageDecoder::DeclaredSize(gif.getData(), gif.getSize()), juce::Rectangle<int>(0, 0, 40, 30));
    const auto hugeGif = tinyGif(65535, 65535);
    // Of an odd width each stored row starts with the other colour, so the
    // rows' places show: stored rows 0 to 3 are rows 0, 8, 16 and 24, stored
    // row 4 is row 4.
    const auto fromInterlaced = decode(tinyGif(41, 30, true));
    ASSERT_TRUE(fromInterlaced.isValid());
    for (const auto& [row, alpha] : { std::pair(0, 255), std::pair(8, 0), std::pair(16, 255), std::pair(24, 0),
                                      std::pair(4, 255), std::pair(1, 0) })
        EXPECT_EQ(fromInterlaced.getPixelAt(0, row).getAlpha(), alpha) << "row " << row;
    EXPECT_EQ(CGRVImageDecoder::DeclaredSize(png.getData(), png.getSize()), juce::Rectangle<int>(0, 0, 40, 30));
    EXPECT_EQ(CGRVImageDecoder::DeclaredSize(jpeg.getData(), jpeg.getSize()), juce::Rectangle<int>(0, 0, 40, 30));

    const auto fromJpeg = decode(jpeg);
    ASSERT_TRUE(fromJpeg.isValid());
    EXPECT_EQ(fromJpeg.getWidth(), 40);
    EXPECT_EQ(fromJpeg.getHeight(), 30);

    // A PNG header that claims 65535 x 65535 pixels (the CRC made to fit).
    juce::MemoryBlock huge(png);
    auto* header = static_cast<unsigned char*>(huge.getData());
    for (const int at : { 16, 20 })
    {
        header[at] = 0;
        header[at + 1] = 0;
        header[at + 2] = 0xff;
        header[at + 3] = 0xff;
    }
    const auto crc = crc32(header + 12, 17);
    for (int i = 0; i < 4; ++i)
        header[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));

    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
    } damaged[] = {
        { "PNG with a damaged header", withByteFlipped(png, 18) },
        { "PNG with damaged pixel data", withByteFlipped(png, png.getSize() - 20) },
        { "PNG cut off", firstBytes(png, png.getSize() / 2) },
        { "PNG signature alone", firstBytes(png, 8) },
        { "PNG too large", huge },
        { "JPEG with damaged data", withByteFlipped(jpeg, jpeg.getSize() / 2) },
        { "JPEG cut off", firstBytes(jpeg, jpeg.getSize() / 2) },
        { "JPEG marker alone", firstBytes(jpeg, 3) },
        { "GIF header alone", juce::MemoryBlock("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) },
        { "GIF cut off", firstBytes(gif, gif.getSize() / 2) },
        { "GIF too large", hugeGif },
        { "no known format", juce::MemoryBlock("BM\0\0\0\0", 6) },
    };
    for (const auto& c : damaged)
        EXPECT_TRUE(decode(c.bytes).isNull()) << c.name;
}

// Every alpha and colour level comes out premultiplied exactly as the
// framework stores a colour; an image decoded when first drawn holds the same
// pixels, refuses what its header refuses, and stays blank when only its
// pixel data is damaged.
TEST(ImageDecoder, PixelsAreTheFrameworksAndDecodingWhenDrawnGivesTheSame)
{
    constexpr int kWidth = 256, kHeight = 4;
    std::vector<unsigned char> levels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (const int level : { 255 - x, x * 7 + y, x * 13 + 100 * y, x })
                levels.push_back(static_cast<unsigned char>(level & 0xff));
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = kWidth;
    png.height = kHeight;
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    ASSERT_NE(png_image_write_to_memory(&png, nullptr, &size, 0, levels.data(), 0, nullptr), 0);
    juce::MemoryBlock file(size);
    ASSERT_NE(png_image_write_to_memory(&png, file.getData(), &size, 0, levels.data(), 0, nullptr), 0);

    const auto decoded = decode(file);
    const auto whenDrawn = CGRVImageDecoder::DecodeWhenDrawn(file.getData(), file.getSize());
    ASSERT_TRUE(decoded.isValid());
    ASSERT_TRUE(whenDrawn.isValid());
    EXPECT_EQ(whenDrawn.getWidth(), kWidth);
    EXPECT_EQ(whenDrawn.getFormat(), juce::Image::ARGB);
    const juce::Image::BitmapData now(decoded, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData later(whenDrawn, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const auto* level = levels.data() + 4 * (y * kWidth + x);
            const auto expected = juce::Colour(level[0], level[1], level[2], level[3]).getPixelARGB().getNativeARGB();
            ASSERT_EQ(reinterpret_cast<const juce::PixelARGB*>(now.getPixelPointer(x, y))->getNativeARGB(), expected)
                << x << "," << y;
            ASSERT_EQ(reinterpret_cast<const juce::PixelARGB*>(later.getPixelPointer(x, y))->getNativeARGB(), expected)
                << x << "," << y;
        }

    EXPECT_TRUE(CGRVImageDecoder::DecodeWhenDrawn(file.getData(), 8).isNull());
    const auto damaged = withByteFlipped(file, file.getSize() - 20);
    const auto blank = CGRVImageDecoder::DecodeWhenDrawn(damaged.getData(), damaged.getSize());
    ASSERT_TRUE(blank.isValid());
    EXPECT_EQ(blank.getPixelAt(10, 1).getARGB(), 0u);
}
} // namespace
