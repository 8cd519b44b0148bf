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

// The installed families that draw, in this order, the characters a face of
// the family lacks: names from tags, files and the online service come in
// any script, and the framework draws a missing character as an empty box.
//   IPAPGothic (IPAGothic after a fixed-width family)   Japanese, most Chinese
//   NanumGothic                                          Korean
//   Droid Sans Fallback                                  Chinese
//   DejaVu Sans                                          Arabic, Hebrew, Greek,
//                                                        Cyrillic and more
//   Symbola                                              symbols and emoji
// The family itself is left out. Emoji come as outlines: the framework
// draws no colour bitmaps.
juce::StringArray fontFallbackFamilies(const juce::String& family);
} // namespace platform
