#pragma once

#include "tests/support/GuiWait.h"
#include "tests/support/MapState.h"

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

// Readies a window for a menu opened without a click. The window manager
// moves a new window's frame and changes its state while it takes it in, and
// the toolkit closes an open menu on each of them; a menu opened while the
// toolkit does not count the program as the active one closes itself at once.
// The toolkit learns that from the focus events, and now and then it keeps
// the program inactive while its window holds the display's focus (a focus
// change the window manager makes while taking the window in); a user would
// click elsewhere and back, and so does this, by the display's focus and the
// toolkit's own focus request. So: on the screen, the window manager done
// with it, the focus there and the program active, and the window manager
// done with whatever the window asked of it meanwhile.
inline testing::AssertionResult readyForMenus(juce::Component& window)
{
    if (auto shown = tumbra::test::isOnScreen(window); !shown)
        return shown;
    tumbra::test::settleWindows();
    auto* const peer = window.getPeer();
    const auto focusedAndActive = [&] {
        tumbra::test::nudgeToolkit(window);
        return peer->isFocused() && juce::Process::isForegroundProcess();
    };
    if (!tumbra::test::pumpUntil([&] { return peer->isFocused(); }))
        return testing::AssertionFailure() << window.getName() << " never took the focus";
    tumbra::test::nudgeToolkit(window);
    if (!tumbra::test::pumpUntilPostedAreDelivered())
        return testing::AssertionFailure() << "the message loop stopped";
    if (!focusedAndActive())
    {
        tumbra::test::focusTheDesktop();
        if (!tumbra::test::pumpUntil([&] { return !peer->isFocused(); }))
            return testing::AssertionFailure() << "the desktop never took the focus";
        peer->grabFocus();
        if (!tumbra::test::pumpUntil(focusedAndActive))
            return testing::AssertionFailure() << window.getName() << " never took the focus back";
    }
    tumbra::test::settleWindows();
    tumbra::test::nudgeToolkit(window);
    if (!tumbra::test::pumpUntilPostedAreDelivered())
        return testing::AssertionFailure() << "the message loop stopped";
    if (!focusedAndActive())
        return testing::AssertionFailure() << window.getName() << " lost the focus";
    return testing::AssertionSuccess();
}

// Keys typed on the display into the next menu, while the caller sits in it
// synchronously: a timer on the message thread, which the menu's modal loop
// keeps running, sees the menu show while a window of ours has the keyboard
// and the toolkit counts the program as the active one (an override-redirect
// menu takes its keys through that window, and closes itself at once in a
// program that is not active), and a thread then types them. Keep the object
// until the menu is gone. A menu that was gone before it was ready gets no
// keys: typed then, they would wait in the display's queue and reach the
// next menu. After 20 s it types anyway, so a menu that never becomes ready
// fails the test instead of hanging it.
class KeysIntoTheMenu : private juce::Timer
{
public:
    explicit KeysIntoTheMenu(std::string sequence)
        : m_typist([this, sequence = std::move(sequence)] {
              for (int waited = 0; m_state == waiting && waited < 20000; waited += 10)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (m_state == gone)
                  return;
              const auto command = "xdotool key --delay 120 " + sequence;
              [[maybe_unused]] const int rc = std::system(command.c_str());
          })
    {
        startTimer(20);
    }
    ~KeysIntoTheMenu() override
    {
        stopTimer();
        int expected = waiting;
        m_state.compare_exchange_strong(expected, gone);
        m_typist.join();
    }
    KeysIntoTheMenu(const KeysIntoTheMenu&) = delete;
    KeysIntoTheMenu& operator=(const KeysIntoTheMenu&) = delete;

private:
    enum { waiting, ready, gone };

    void timerCallback() override
    {
        auto* menu = juce::Component::getCurrentlyModalComponent();
        if (menu == nullptr || !menu->isShowing() || menu->getPeer() == nullptr
            || !juce::Process::isForegroundProcess())
            return;
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (juce::ComponentPeer::getPeer(i)->isFocused())
            {
                stopTimer();
                m_state = ready;
                return;
            }
    }

    std::atomic<int> m_state { waiting };
    std::thread m_typist;
};
} // namespace playertest
