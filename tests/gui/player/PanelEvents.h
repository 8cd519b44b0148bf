#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <string>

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

// Keys typed on the display into the next menu, while the caller sits in it
// synchronously: a timer on the message thread, which the menu's modal loop
// keeps running, types them once the menu shows and a window of ours has the
// keyboard (an override-redirect menu takes its keys through that window).
// Keep the object until the menu is gone. After 20 s it types anyway, so a
// menu that never shows fails the test instead of hanging it.
class KeysIntoTheMenu : private juce::Timer
{
public:
    explicit KeysIntoTheMenu(std::string sequence) : m_sequence(std::move(sequence)) { startTimer(20); }
    ~KeysIntoTheMenu() override { stopTimer(); }
    KeysIntoTheMenu(const KeysIntoTheMenu&) = delete;
    KeysIntoTheMenu& operator=(const KeysIntoTheMenu&) = delete;

private:
    static bool menuTakesKeys()
    {
        auto* menu = juce::Component::getCurrentlyModalComponent();
        if (menu == nullptr || !menu->isShowing() || menu->getPeer() == nullptr)
            return false;
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (juce::ComponentPeer::getPeer(i)->isFocused())
                return true;
        return false;
    }

    void timerCallback() override
    {
        if (!menuTakesKeys() && ++m_iTicks < 1000)
            return;
        stopTimer();
        const auto command = "xdotool key --delay 120 " + m_sequence;
        [[maybe_unused]] const int rc = std::system(command.c_str());
    }

    std::string m_sequence;
    int m_iTicks = 0;
};
} // namespace playertest
