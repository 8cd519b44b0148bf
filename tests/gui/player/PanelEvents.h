#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace playertest
{
// A mouse event on a component at a point, with a click count.
inline juce::MouseEvent mouseAt(juce::Component& c, int x, int y, juce::ModifierKeys mods = {}, int clicks = 1)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> p(static_cast<float>(x), static_cast<float>(y));
    return juce::MouseEvent(source, p, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p,
                            juce::Time::getCurrentTime(), clicks, false);
}

// Keys typed on the display a moment later, from another thread, while the
// caller sits in a synchronous menu; join the thread once the menu is gone.
inline std::thread typeKeysSoon(const char* sequence)
{
    return std::thread([sequence] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const auto command = std::string("xdotool key --delay 120 ") + sequence;
        [[maybe_unused]] const int rc = std::system(command.c_str());
    });
}
} // namespace playertest
