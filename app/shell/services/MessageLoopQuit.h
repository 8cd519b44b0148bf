#pragma once

#include <juce_events/juce_events.h>

namespace Tumbra
{
// Ends the message loop for certain. The framework's Linux loop decides
// whether a dispatch ran anything by a list that a nested loop run inside
// that same dispatch (a progress window's, a modal box's) empties again:
// the outer loop then takes a dispatch that handled the quit message for an
// idle one and goes back to sleep without looking at the quit, and as every
// message posted after a quit is refused, nothing ever wakes it. A busy
// program makes it likely: one dispatch then runs many messages in a row.
// A descriptor of our own, readable from the quit on, wakes the loop at once
// and every time until it has ended.
class MessageLoopQuit
{
public:
    MessageLoopQuit();
    ~MessageLoopQuit();
    MessageLoopQuit(const MessageLoopQuit&) = delete;
    MessageLoopQuit& operator=(const MessageLoopQuit&) = delete;

    // The framework's quit, and the wake-up that makes the loop see it.
    void quit();

private:
    int m_iWakeFd = -1;
};
} // namespace Tumbra
