#pragma once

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
        return *this;
    }
    // The press and moves as a quick hand makes them: no pause after any.
    PointerScript& press(int button = 1)
    {
        m_args.addArray({ "mousedown", juce::String(button) });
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
        ASSERT_TRUE(process.start(command, 0));
        for (int i = 0; i < 1000 && process.isRunning(); ++i)
            pump(10);
        ASSERT_FALSE(process.isRunning());
        pump(60);
        m_args.clear();
    }

private:
    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    const juce::Component& m_view;
    juce::StringArray m_args;
    juce::Point<int> m_last;
};
} // namespace playertest
