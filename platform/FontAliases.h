#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The installed family that draws text for a family the program asks for by
// its desktop name. The framework draws nothing at all in a family it does
// not know, so every family named in the code goes through here:
//   Helvetica (Neue, CY), Arial, Arial Black       -> Liberation Sans
//   Monaco                                         -> Liberation Mono
//   Hiragino ..., Osaka                            -> IPAPGothic (proportional)
//   Osaka-Mono                                     -> IPAGothic (fixed width)
// Any other name (the framework's own placeholders included) comes back as it
// is. Matching ignores case; "Helvetica Neue Bold" and other weights of a
// family count as the family.
juce::String fontFamilyAlias(const juce::String& family);
} // namespace platform
