#pragma once

#include <juce_graphics/juce_graphics.h>

namespace platform
{
// What the display shows of a native window before the program has drawn it
// (the part a resize has just uncovered) becomes the colour, instead of
// whatever happened to be on the screen there. The handle is the peer's
// native window; without a display nothing happens.
void setNativeWindowBackground(void* nativeWindow, juce::Colour colour);
} // namespace platform
