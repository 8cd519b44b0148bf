/*
 * Posts two messages through the JUCE queue and checks that their fields arrive intact and in
 * order, and that the queue deletes the messages afterwards. The message class counts its
 * destructions in a variable of the test, and the receiver copies the fields it is handed. The
 * test has to run the dispatch loop itself, since nothing is delivered until it does.
 */
#include <gtest/gtest.h>

#include "app/core/GRVMessage.h"

#include <vector>

namespace
{
// Counts its own release, to show that the queue lets go of it.
class CountedMessage : public CGRVMessage
{
public:
    // The counter is held by reference and must outlive the message.
    CountedMessage(int code, int value, int value2, void* owner, int& released)
        : CGRVMessage(code, value, value2, owner), m_released(released)
    {
    }
    ~CountedMessage() override { ++m_released; }

private:
    int& m_released;
};

class Receiver : public juce::MessageListener
{
public:
    struct Fields
    {
        int code;
        int value;
        int value2;
        void* owner;
    };

    // Copies the fields, because the message may be gone once the handler returns. Other message
    // types are ignored.
    void handleMessage(const juce::Message& message) override
    {
        if (const auto* grv = dynamic_cast<const CGRVMessage*>(&message))
            received.push_back({ grv->m_iCode, grv->m_iValue, grv->m_iValue2, grv->m_pOwner });
    }

    std::vector<Fields> received;
};
} // namespace

TEST(CGRVMessage, PostedMessagesArriveInOrderOnTheMessageThreadAndAreReleased)
{
    // Must be declared before the receiver, so that the message manager exists first and is shut
    // down last.
    const juce::ScopedJuceInitialiser_GUI juce;
    Receiver receiver;
    int released = 0;
    int data = 0;

    // The queue takes ownership of the pointer, so the test never deletes it.
    receiver.postMessage(new CountedMessage(123456, -7, 2147483647, &receiver, released));
    receiver.postMessage(new CountedMessage(287454020, 42, 0, &data, released));

    // Waits in 10 ms turns, about two seconds at most, and stops once both messages are in.
    for (int i = 0; i < 200 && receiver.received.size() < 2; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);

    // Fatal on purpose: the lines below index both entries.
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[0].code, 123456);
    EXPECT_EQ(receiver.received[0].value, -7);
    EXPECT_EQ(receiver.received[0].value2, 2147483647);
    EXPECT_EQ(receiver.received[0].owner, &receiver);
    EXPECT_EQ(receiver.received[1].code, 287454020);
    EXPECT_EQ(receiver.received[1].value, 42);
    EXPECT_EQ(receiver.received[1].owner, &data);
    EXPECT_EQ(released, 2);
}
