#pragma once

#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// Names and values every part of the application shares with the library. The
// item types, the set-file extension and the web-site keys are the core's: it is
// the lowest layer that needs them.

inline const juce::String LibraryTagLibraries { "Libraries" };
inline const juce::String FileExtSuloSetWithAst { "*.suloset" };

namespace Tumbra
{
inline const juce::Colour TextColour { 0xffcccccc };
inline const juce::Colour SelectedColour { 0xffffac00 };
inline const juce::Colour BackgroundColour { 0xff3c3c3c };
inline const juce::Colour AnnotationColour { 0xffaaaaaa };
} // namespace Tumbra
