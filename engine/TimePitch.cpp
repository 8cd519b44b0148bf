/*
 * Keeps one sample ring per channel with a shared write index and read position. SetData copies
 * the samples first and moves the write index last, once no reader is busy. GetBlankBufferSamples
 * works out the free room from the two positions, and ClearBuffer takes both back to zero.
 */
#include "engine/TimePitch.h"

#include <algorithm>
#include <cmath>
#include <thread>

CTimePitch::CTimePitch(int channels) : m_iChannels(std::min(2, std::max(1, channels))), m_adWindow(kWindowFrames)
{
    for (int c = 0; c < m_iChannels; ++c)
        m_afRings[c].assign(kRingFrames, 0.0f);
    // Rises over 512 samples, holds to 4,095, falls to 0 by 4,607: two
    // windows a hop apart sum to one across their overlap.
    const double pi = std::acos(-1.0);
    for (int i = 0; i < kWindowFrames; ++i)
    {
        double x = 0.0;
        if (i <= 512)
            x = i / 512.0;
        else if (i <= 4607)
            x = std::min(1.0, (4607 - i) / 512.0);
        // A raised sine: x of 0, 0.5 and 1 gives 0, 0.5 and 1, level at both ends.
        m_adWindow[static_cast<std::size_t>(i)] = 0.5 + 0.5 * std::sin((2.0 * x - 1.0) * pi / 2.0);
    }
}

CTimePitch::~CTimePitch()
{
    WaitWhileBusy();
}

void CTimePitch::WaitWhileBusy() const
{
    while ((m_aiBusy[0].load(std::memory_order_acquire) & 1) != 0
           || (m_aiBusy[1].load(std::memory_order_acquire) & 1) != 0)
        std::this_thread::yield();
}

unsigned CTimePitch::SetData(float** channels, int frames)
{
    if (frames < 1)
        return 0;
    const int write = m_iWrite.load(std::memory_order_relaxed);
    for (int c = 0; c < m_iChannels; ++c)
    {
        if (channels == nullptr || channels[c] == nullptr)
            return static_cast<unsigned>(-1);
        float* ring = m_afRings[c].data();
        int left = frames;
        int at = write;
        const float* source = channels[c];
        while (left > 0)
        {
            // Splits the copy at the ring's end: 1,000 frames at index 262,000 go in as 144, then
            // 856 from index 0.
            const int chunk = std::min(left, kRingFrames - at);
            std::copy_n(source, chunk, ring + at);
            source += chunk;
            left -= chunk;
            at = (at + chunk) % kRingFrames;
        }
    }
    WaitWhileBusy();
    // The release store makes the copied samples visible to a thread that loads this index with
    // acquire.
    m_iWrite.store(static_cast<int>((write + static_cast<long long>(frames)) % kRingFrames),
                   std::memory_order_release);
    m_dFramesWritten += frames;
    return static_cast<unsigned>(frames);
}

int CTimePitch::GetBlankBufferSamples() const
{
    const long long read = static_cast<long long>(std::floor(m_dReadPosition));
    // The extra 1 keeps a full ring apart from an empty one: with both positions at 0 the room is
    // 253,951, and once that many are written it is 0.
    long long room = (read - kWindowFrames - m_iWrite.load(std::memory_order_acquire) - 1) % kRingFrames;
    if (room < 0)
        room += kRingFrames;
    return static_cast<int>(room);
}

void CTimePitch::ClearBuffer()
{
    WaitWhileBusy();
    // The old samples stay in the rings; only positions and counters start over.
    m_iWrite.store(0, std::memory_order_release);
    m_dReadPosition = 0.0;
    m_dWork[0] = m_dWork[1] = 0.0;
    m_dFramesWritten = 0.0;
    m_iHop = kHop;
}
