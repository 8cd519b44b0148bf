#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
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

// Keys typed on the display into the next menu, while the caller sits in it
// synchronously: a timer on the message thread, which the menu's modal loop
// keeps running, sees the menu show while a window of ours has the keyboard
// (an override-redirect menu takes its keys through that window), and a
// thread then types them. Keep the object until the menu is gone. After 20 s
// it types anyway, so a menu that never shows fails the test instead of
// hanging it.
class KeysIntoTheMenu : private juce::Timer
{
public:
    explicit KeysIntoTheMenu(std::string sequence)
        : m_typist([this, sequence = std::move(sequence)] {
              for (int waited = 0; !m_bReady && waited < 20000; waited += 10)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              const auto command = "xdotool key --delay 120 " + sequence;
              [[maybe_unused]] const int rc = std::system(command.c_str());
          })
    {
        startTimer(20);
    }
    ~KeysIntoTheMenu() override
    {
        stopTimer();
        m_bReady = true;
        m_typist.join();
    }
    KeysIntoTheMenu(const KeysIntoTheMenu&) = delete;
    KeysIntoTheMenu& operator=(const KeysIntoTheMenu&) = delete;

private:
    void timerCallback() override
    {
        auto* menu = juce::Component::getCurrentlyModalComponent();
        if (menu == nullptr || !menu->isShowing() || menu->getPeer() == nullptr)
            return;
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (juce::ComponentPeer::getPeer(i)->isFocused())
            {
                stopTimer();
                m_bReady = true;
            }
    }

    std::atomic<bool> m_bReady { false };
    std::thread m_typist;
};
} // namespace playertest
