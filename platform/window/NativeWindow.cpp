#include "platform/window/NativeWindow.h"

// After the framework's headers: Xlib's macros (None, Bool, Status) clash
// with their names.
#include <X11/Xlib.h>

#include <cstdint>

namespace platform
{
void setNativeWindowBackground(void* nativeWindow, juce::Colour colour)
{
    // A window's background is the server's: a connection of our own may
    // set it on the framework's window.
    static Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr || nativeWindow == nullptr)
        return;
    // Opaque in a visual with alpha; the bits beyond a window's depth are
    // not used.
    const unsigned long pixel = 0xff000000ul | (static_cast<unsigned long>(colour.getRed()) << 16)
                                | (static_cast<unsigned long>(colour.getGreen()) << 8) | colour.getBlue();
    XSetWindowBackground(display, static_cast<Window>(reinterpret_cast<std::uintptr_t>(nativeWindow)), pixel);
    XSync(display, False);
}
} // namespace platform
