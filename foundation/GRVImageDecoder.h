#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

// Decodes PNG and JPEG images from bytes through libpng and libjpeg with
// their errors caught here, so that a damaged or hostile file gives the null
// image and never takes the program down (the framework's own readers over
// the system libraries do not survive a library error). GIF is not read:
// the framework's decoder indexes out of its tables on damaged files, and no
// bundle carries one.
class CGRVImageDecoder
{
public:
    // Larger images are refused before any pixel memory is taken.
    static constexpr std::size_t kMaxPixels = 64 * 1024 * 1024;

    // The image (ARGB when it has transparency, RGB otherwise); the null
    // image for anything damaged, too large or of another format.
    static juce::Image Decode(const void* data, std::size_t size);
    // The same with a PNG's pixels decoded when first used (drawn, read or
    // copied) rather than now: only its header is read here, and the bytes
    // are copied. Pixels damaged past a good header stay transparent.
    static juce::Image DecodeWhenDrawn(const void* data, std::size_t size);
};
