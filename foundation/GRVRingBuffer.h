#pragma once

#include <algorithm>
#include <vector>

// A multi-channel ring of whole frames, written by one side and read by the
// other. It has no lock of its own: its users guard it. All sizes are frames.
// Writing drops what does not fit; reading takes the oldest frames.
template <typename Sample>
class CGRVRingBuffer
{
public:
    CGRVRingBuffer() = default;
    CGRVRingBuffer(int numChannels, int capacity) { SetSize(numChannels, capacity); }

    // Allocates the planes and empties the ring (not for the real-time thread).
    void SetSize(int numChannels, int capacity)
    {
        m_iNumChannels = std::max(0, numChannels);
        m_iCapacity = std::max(0, capacity);
        m_aPlanes.assign(static_cast<std::size_t>(m_iNumChannels),
                         std::vector<Sample>(static_cast<std::size_t>(m_iCapacity), Sample()));
        Reset();
    }

    int GetNumChannels() const noexcept { return m_iNumChannels; }
    int GetCapacity() const noexcept { return m_iCapacity; }
    int GetFill() const noexcept { return m_iFill; }
    int GetFreeSpace() const noexcept { return m_iCapacity - m_iFill; }

    // Appends up to numFrames frames from one pointer per channel; returns the
    // number written.
    int Write(const Sample* const* source, int numFrames)
    {
        const int count = std::clamp(numFrames, 0, GetFreeSpace());
        const int first = std::min(count, m_iCapacity - m_iWriteIndex);
        for (int c = 0; c < m_iNumChannels; ++c)
        {
            Sample* plane = m_aPlanes[static_cast<std::size_t>(c)].data();
            std::copy_n(source[c], first, plane + m_iWriteIndex);
            std::copy_n(source[c] + first, count - first, plane);
        }
        if (count > 0)
            m_iWriteIndex = (m_iWriteIndex + count) % m_iCapacity;
        m_iFill += count;
        return count;
    }

    // Takes up to numFrames of the oldest frames into one pointer per channel;
    // returns the number read.
    int Read(Sample* const* destination, int numFrames)
    {
        const int count = std::clamp(numFrames, 0, m_iFill);
        const int readIndex = GetReadIndex();
        const int first = std::min(count, m_iCapacity - readIndex);
        for (int c = 0; c < m_iNumChannels; ++c)
        {
            const Sample* plane = m_aPlanes[static_cast<std::size_t>(c)].data();
            std::copy_n(plane + readIndex, first, destination[c]);
            std::copy_n(plane, count - first, destination[c] + first);
        }
        m_iFill -= count;
        return count;
    }

    // Drops up to numFrames of the oldest frames; returns the number dropped.
    int Skip(int numFrames)
    {
        const int count = std::clamp(numFrames, 0, m_iFill);
        m_iFill -= count;
        return count;
    }

    void Reset() noexcept
    {
        m_iWriteIndex = 0;
        m_iFill = 0;
    }

private:
    int GetReadIndex() const noexcept
    {
        const int index = m_iWriteIndex - m_iFill;
        return index < 0 ? index + m_iCapacity : index;
    }

    int m_iNumChannels = 0;
    int m_iCapacity = 0;
    int m_iWriteIndex = 0;
    int m_iFill = 0;
    std::vector<std::vector<Sample>> m_aPlanes;
};
