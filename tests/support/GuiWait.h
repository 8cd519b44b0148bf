#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tumbra::test
{
// Runs the message loop until the condition holds; false when it still does
// not after the limit, which is only there for a condition that never comes
// (a loaded machine can take many seconds to map and focus a window).
inline bool pumpUntil(const std::function<bool()>& condition, int limitMs = 30000)
{
    const auto until = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(limitMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > until)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return true;
}

// Runs the message loop until every message posted before the call has
// been delivered: one posted now comes after them. The flag is shared, so
// that a wait given up leaves the message nothing gone to write to.
inline bool pumpUntilPostedAreDelivered()
{
    const auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    return pumpUntil([delivered] { return *delivered; });
}

// Whether typing reaches the window: it is showing, the display gives it the
// focus and one of its components holds the keyboard focus. Only looked at:
// putting the caret in a window's field is the program's work, and a test
// that did it would pass over a window that opens without one.
inline bool takesTyping(const juce::Component& window)
{
    auto* peer = window.getPeer();
    return peer != nullptr && window.isShowing() && peer->isFocused() && window.hasKeyboardFocus(true);
}

// Waits until the window is on the screen with the keyboard focus, as the
// window manager gives it.
inline bool pumpUntilFocused(juce::Component& window)
{
    return pumpUntil([&window] {
        auto* peer = window.getPeer();
        return window.isShowing() && peer != nullptr && peer->isFocused();
    });
}
} // namespace tumbra::test
