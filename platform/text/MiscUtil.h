#pragma once

#include <juce_core/juce_core.h>

#include <string>

// Unicode normalisation of names that come from outside (file systems, disc
// texts), so that one name compares equal however its accents were stored.
class MiscUtil
{
public:
    MiscUtil() = delete;

    // The text in normalisation form C (precomposed characters). A text that
    // cannot be normalised (ill-formed code points) comes back unchanged.
    static juce::String convertToPrecomposedUnicode(const juce::String& text);
    static std::wstring convertToPrecomposedUnicode(const std::wstring& text);
};
