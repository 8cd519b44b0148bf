#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// Names and values every part of the application shares with the library.

inline const juce::String LibraryTagLibraries { "Libraries" };
inline const juce::String FileExtSuloSet { ".suloset" };
inline const juce::String FileExtSuloSetWithAst { "*.suloset" };
inline const juce::String PrefsWebsiteSection { "DefaultWebsite" };
inline const juce::String PrefsWebsiteURL { "URL" };
// The web search page offered until the user picks another.
inline const juce::URL PrefsWebsiteURLDefault { "https://duckduckgo.com/" };

namespace Tumbra
{
inline const juce::String LibItemAttrTypeEffect300 { "Effect_300" };
inline const juce::String LibItemAttrTypeQXR300 { "QXR_300" };

inline const juce::Colour TextColour { 0xffcccccc };
inline const juce::Colour SelectedColour { 0xffffac00 };
inline const juce::Colour BackgroundColour { 0xff3c3c3c };
inline const juce::Colour AnnotationColour { 0xffaaaaaa };
} // namespace Tumbra
