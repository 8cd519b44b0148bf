#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tumbra::test
{
// Keeps every core busy while it lives, so that what a test shows holds on a
// loaded machine too: the display server, the window manager and the program
// wait for a processor as they do beside the whole suite, and events pile up
// before they are read. Bounded by its scope.
class BusyCores
{
public:
    BusyCores()
    {
        const unsigned count = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                unsigned long long spun = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spun = spun * 6364136223846793005ull + 1442695040888963407ull;
                m_sink.fetch_add(spun, std::memory_order_relaxed);
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (auto& thread : m_threads)
            thread.join();
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::atomic<bool> m_stop { false };
    std::atomic<unsigned long long> m_sink { 0 };
    std::vector<std::thread> m_threads;
};
} // namespace tumbra::test
