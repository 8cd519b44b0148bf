#pragma once

#include "tests/support/GuiWait.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace playertest
{
// One script of real pointer and key events for xdotool; every position is
// in the given component's pixels. It runs while the message loop goes on.
class PointerScript
{
public:
    explicit PointerScript(const juce::Component& c) : m_view(c) {}
    PointerScript& at(int x, int y)
    {
        const auto p = m_view.localPointToGlobal(juce::Point<int>(x, y));
        m_args.addArray({ "mousemove", juce::String(p.x), juce::String(p.y), "sleep", "0.04" });
        m_last = { x, y };
        return *this;
    }
    PointerScript& down(int button = 1)
    {
        m_args.addArray({ "mousedown", juce::String(button), "sleep", "0.05" });
        ++m_iDowns;
        return *this;
    }
    // The press and moves as a quick hand makes them: no pause after any.
    PointerScript& press(int button = 1)
    {
        m_args.addArray({ "mousedown", juce::String(button) });
        ++m_iDowns;
        return *this;
    }
    PointerScript& hop(int x, int y)
    {
        const auto p = m_view.localPointToGlobal(juce::Point<int>(x, y));
        m_args.addArray({ "mousemove", juce::String(p.x), juce::String(p.y) });
        m_last = { x, y };
        return *this;
    }
    PointerScript& pause(double seconds)
    {
        m_args.addArray({ "sleep", juce::String(seconds) });
        return *this;
    }
    PointerScript& up(int button = 1)
    {
        m_args.addArray({ "mouseup", juce::String(button), "sleep", "0.05" });
        ++m_iUps;
        return *this;
    }
    PointerScript& key(const char* action, const char* name)
    {
        m_args.addArray({ action, name, "sleep", "0.05" });
        return *this;
    }
    // To (x, y) in even steps, each seen as its own drag event.
    PointerScript& glide(int x, int y, int steps = 10)
    {
        const auto from = m_last;
        for (int i = 1; i <= steps; ++i)
            at(from.x + (x - from.x) * i / steps, from.y + (y - from.y) * i / steps);
        return *this;
    }
    void run()
    {
        juce::ChildProcess process;
        juce::StringArray command { "xdotool" };
        command.addArray(m_args);
        // Every press and release the script makes, as the toolkit handles
        // them: the display hands them over in order, so once the last one
        // is handled, so is every move before it.
        struct Seen : juce::MouseListener
        {
            void mouseDown(const juce::MouseEvent&) override { ++downs; }
            void mouseUp(const juce::MouseEvent&) override { ++ups; }
            int downs = 0;
            int ups = 0;
        } seen;
        juce::Desktop::getInstance().addGlobalMouseListener(&seen);
        ASSERT_TRUE(process.start(command, 0));
        for (int i = 0; i < 1000 && process.isRunning(); ++i)
            pump(10);
        const bool ended = !process.isRunning();
        // A press outside every window of the program (on the desktop, to
        // close a menu) reaches none of them: the wait then ends at its
        // limit, and the test judges what it sees.
        tumbra::test::pumpUntil([&] { return seen.downs >= m_iDowns && seen.ups >= m_iUps; }, 10000);
        juce::Desktop::getInstance().removeGlobalMouseListener(&seen);
        ASSERT_TRUE(ended);
        // Moves alone leave nothing to count: what they posted is delivered.
        pump(60);
        tumbra::test::pumpUntilPostedAreDelivered();
        m_args.clear();
        m_iDowns = m_iUps = 0;
    }

private:
    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    const juce::Component& m_view;
    juce::StringArray m_args;
    juce::Point<int> m_last;
    int m_iDowns = 0;
    int m_iUps = 0;
};
} // namespace playertest
