#include "foundation/gui/GRVTestHook.h"

#include "tests/support/GuiWait.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A hook whose "nest" action runs a message loop of its own, as a key that
// raises an alert or a command that opens a dialog does, until the hook's
// timer has come round three more times inside it.
class NestingHook : public CGRVTestHook
{
public:
    NestingHook(const juce::File& log, const juce::String& actions) : CGRVTestHook(log, actions) {}

    int ticks = 0;
    juce::StringArray started;

private:
    juce::Component* getWindow() override
    {
        ++ticks;
        return &m_window;
    }

    bool runAction(const juce::String& action) override
    {
        started.add(action);
        // Once only: started again from inside its loop, it ends at once.
        if (action == "nest" && started.size() == 1)
        {
            const int until = ticks + 3;
            while (ticks < until)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        }
        return true;
    }

    struct Window : juce::Component
    {
        Window() { setVisible(true); }
    } m_window;
};
} // namespace

// A loop that an action runs inside the hook's timer ticks it again: the
// ticks inside it answer alerts, but start neither the next action nor the
// same one a second time (an Escape pressed twice answered the device
// question "no" before the hook's own "yes" came).
TEST(TestHookTest, AnActionThatRunsALoopIsDoneBeforeTheNextOneStarts)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto log = tumbra::test::homeFolder().getChildFile("hook.txt");
    NestingHook hook(log, "nest;next");
    ASSERT_TRUE(tumbra::test::pumpUntil([&] { return log.loadFileAsString().contains("done next"); }));
    EXPECT_EQ(hook.started.joinIntoString(";"), "nest;next");
    juce::StringArray lines;
    lines.addLines(log.loadFileAsString());
    lines.removeEmptyStrings();
    EXPECT_EQ(lines.joinIntoString(";"), "window 0x0;done nest;done next");
}
