#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace tumbra::test
{
// Names as tags, files and the online service bring them, in the scripts the
// fallback faces are there for: two of each script and of one length, so
// that a face drawing every character of them as one box draws both alike.
struct ScriptName
{
    const char* script;
    juce::String name, other;
};

inline const std::vector<ScriptName>& scriptNames()
{
    const auto utf8 = [](const char* text) { return juce::String(juce::CharPointer_UTF8(text)); };
    static const std::vector<ScriptName> names = {
        { "Japanese", utf8("\xe5\xa4\x9c\xe3\x81\xae\xe6\xad\x8c"), utf8("\xe3\x83\x96\xe3\x83\xab\xe3\x83\xbc") },
        { "Chinese", utf8("\xe4\xbb\xac"), utf8("\xe8\xaf\xb4") },
        { "Korean", utf8("\xeb\x85\xb8\xeb\x9e\x98"), utf8("\xea\xb8\xb0\xed\x83\x80") },
        { "Arabic", utf8("\xd9\x84\xd8\xad\xd9\x86"), utf8("\xd9\x82\xd9\x85\xd8\xb1") },
        { "emoji", utf8("\xf0\x9f\x8e\xb8"), utf8("\xf0\x9f\x8e\xb5") },
    };
    return names;
}

// As many characters as given that no face has: drawn, they are the face's
// box for a character it lacks.
inline juce::String unmappedCharacters(int count)
{
    return juce::String::repeatedString(juce::String::charToString(0x10FFFD), count);
}

inline bool isBlank(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}

inline bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace tumbra::test
