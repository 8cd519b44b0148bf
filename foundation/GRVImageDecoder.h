#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

// Decodes PNG, JPEG and GIF images from bytes through libpng, libjpeg and
// giflib with their errors caught here, so that a damaged or hostile file
// gives the null image and never takes the program down (the framework's own
// readers do not survive a library error, and its GIF decoder indexes out of
// its tables on damaged files). Of a GIF the first frame is read.
class CGRVImageDecoder
{
public:
    // Larger images are refused before any pixel memory is taken.
    static constexpr std::size_t kMaxPixels = 64 * 1024 * 1024;

    // The image (ARGB when it has transparency, RGB otherwise); the null
    // image for anything damaged, too large or of another format.
    static juce::Image Decode(const void* data, std::size_t size);

    // The pixel size a picture of a kind Decode reads declares in its header,
    // before anything is decoded (a GIF's screen); empty for other bytes or a
    // header cut short.
    static juce::Rectangle<int> DeclaredSize(const void* data, std::size_t size);

    // What Decode gives, with a PNG's pixels decoded when first used (drawn, read or
    // copied) rather than now: only its header is read here, and the bytes
    // are copied. Pixels damaged past a good header stay transparent.
    static juce::Image DecodeWhenDrawn(const void* data, std::size_t size);
};
