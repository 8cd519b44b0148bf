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

// Whether typing reaches the window: it is showing, the server gives it the
// focus and one of its components holds the keyboard focus. Polled, it gets
// there by itself: while the server's focus is elsewhere it asks for it (the
// toolkit asks only once the window is viewable; the window manager gives a
// new window the focus as well), and while no component holds the focus it
// gives it to the window's default one, as the toolkit itself does when the
// focus comes. That is needed: the toolkit judges each focus event by the
// focus the server holds when it reads the event, so a focus that leaves the
// window and comes back while those events wait (the window manager
// activating a new window on a busy machine) can leave the window focused for
// the server, taken as focused by the toolkit, with no component focused;
// the toolkit then passes the later focus-in over.
inline bool takesTyping(juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr || !window.isShowing())
        return false;
    if (!peer->isFocused())
    {
        peer->grabFocus();
        return false;
    }
    if (!window.hasKeyboardFocus(true))
        window.grabKeyboardFocus();
    return window.hasKeyboardFocus(true);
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
