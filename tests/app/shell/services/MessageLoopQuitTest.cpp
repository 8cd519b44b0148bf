#include "app/shell/services/MessageLoopQuit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{
// A quit asked for inside the same dispatch as a nested loop (a take's
// progress window, then the user's Quit, under load) ends the message loop.
// A process of its own: the framework's quit cannot be taken back.
TEST(MessageLoopQuit, EndsTheLoopAfterANestedLoopInTheSameDispatch)
{
    auto* messages = juce::MessageManager::getInstance();
    messages->setCurrentThreadAsMessageThread();
    Tumbra::MessageLoopQuit loopQuit;
    juce::MessageManager::callAsync([&] {
        // The nested loop ends with nothing left to run, as a progress
        // window's does once its thread is done.
        messages->runDispatchLoopUntil(20);
        loopQuit.quit();
    });

    // Only a fail-safe for the loop that never ends: the test would hang.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(30), [&] { return done; }))
        {
            std::fputs("the message loop still runs 30 s after the quit\n", stderr);
            std::_Exit(1);
        }
    });
    messages->runDispatchLoop();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    EXPECT_TRUE(messages->hasStopMessageBeenSent());
}
} // namespace
