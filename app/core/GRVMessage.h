#pragma once

#include <juce_events/juce_events.h>

// The message components post to one another (or to themselves, to move work
// onto the message thread) with juce::MessageListener::postMessage. What the
// code and values mean is agreed between the poster and the receiver; the
// receiver checks the code (and the owner, where one is passed) before it
// reads the rest. The queue releases the message after delivery.
class CGRVMessage : public juce::Message
{
public:
    CGRVMessage(int code, int value, int value2, void* owner);
    ~CGRVMessage() override;

    int m_iCode;
    int m_iValue;
    int m_iValue2;
    void* m_pOwner; // the posting object or a data object; not owned
};
