/*
 * Keeps planar float audio in one block and runs a ring for one writer and one reader on top of
 * it. Construction carves the block into channel planes; the ring adds a power-of-two size and two
 * atomic indices that wrap by mask. Writing moves just the write index and reading just the read
 * index, so neither takes a lock.
 */
#include "engine/PcmBuffers.h"

#include <algorithm>
#include <cstring>

CSimpleBufferPcm::CSimpleBufferPcm(unsigned frames, unsigned short channels)
    : m_uChannels(std::min(channels, kMaxChannels)), m_uFrames(frames)
{
    // Planes lie back to back, and the vector must not be resized once the pointers into it are
    // set.
    m_afData.assign(static_cast<std::size_t>(m_uChannels) * m_uFrames, 0.0f);
    for (unsigned short c = 0; c < m_uChannels; ++c)
        m_apChannels[c] = m_afData.data() + static_cast<std::size_t>(c) * m_uFrames;
}

void CSimpleBufferPcm::Reset()
{
    std::fill(m_afData.begin(), m_afData.end(), 0.0f);
}

void CSimpleBufferPcm::Reset(unsigned short channel)
{
    if (channel < m_uChannels)
        std::fill_n(m_apChannels[channel], m_uFrames, 0.0f);
}

unsigned CRingBufferPcm::RoundUpToPowerOfTwo(unsigned frames)
{
    // A request for 1000 frames yields 1024; one above 2^31 stops at 2^31, where another shift
    // would overflow to 0.
    unsigned size = 4;
    while (size < frames && size < (1u << 31))
        size <<= 1;
    return size;
}

CRingBufferPcm::CRingBufferPcm(unsigned frames, unsigned short channels)
    : CSimpleBufferPcm(RoundUpToPowerOfTwo(frames), channels), m_uMask(m_uFrames - 1)
{
}

void CRingBufferPcm::Reset()
{
    CSimpleBufferPcm::Reset();
    m_uRead.store(0, std::memory_order_release);
    m_uWrite.store(1, std::memory_order_release);
}

void CRingBufferPcm::QuickReset()
{
    // Read one slot behind write means empty, the same relation Reset sets up with 0 and 1.
    m_uRead.store((m_uWrite.load(std::memory_order_acquire) - 1) & m_uMask, std::memory_order_release);
}

unsigned CRingBufferPcm::GetBufferWriteReadySamples() const
{
    // Unsigned wrap-around and the mask keep the distance right after either index wraps: 8 slots
    // after Reset give (0 - 1 - 1) & 7 = 6 free.
    return (m_uRead.load(std::memory_order_acquire) - m_uWrite.load(std::memory_order_acquire) - 1) & m_uMask;
}

bool CRingBufferPcm::BufferWriteReady(unsigned frames) const
{
    return frames < GetBufferWriteReadySamples();
}

unsigned CRingBufferPcm::GetBufferFilledSamples() const
{
    return (m_uWrite.load(std::memory_order_acquire) - m_uRead.load(std::memory_order_acquire) - 1) & m_uMask;
}

double CRingBufferPcm::GetBufferFilledPercent() const
{
    return std::min(100.0, static_cast<double>(GetBufferFilledSamples()) / m_uFrames * 100.0);
}

unsigned CRingBufferPcm::WriteToBuffer(float** source, unsigned frames)
{
    const unsigned write = m_uWrite.load(std::memory_order_relaxed);
    const unsigned read = m_uRead.load(std::memory_order_acquire);
    const unsigned n = std::min(frames, (read - write - 1) & m_uMask);
    // The copy splits at the end of the storage: with 8 slots, write 6, read 3 and 4 frames, 2 go
    // to slots 6 and 7, 2 to slots 0 and 1, and write becomes 2.
    const unsigned first = std::min(n, m_uFrames - write);
    for (unsigned short c = 0; c < m_uChannels; ++c)
    {
        std::memcpy(m_apChannels[c] + write, source[c], first * sizeof(float));
        std::memcpy(m_apChannels[c], source[c] + first, (n - first) * sizeof(float));
    }
    m_uWrite.store((write + n) & m_uMask, std::memory_order_release);
    return n;
}

unsigned CRingBufferPcm::ReadFromBuffer(float** destination, unsigned frames)
{
    const unsigned read = m_uRead.load(std::memory_order_relaxed);
    const unsigned write = m_uWrite.load(std::memory_order_acquire);
    const unsigned n = std::min(frames, (write - read - 1) & m_uMask);
    const unsigned start = (read + 1) & m_uMask;
    const unsigned first = std::min(n, m_uFrames - start);
    for (unsigned short c = 0; c < m_uChannels; ++c)
    {
        float* target = destination[c];
        // A skipped plane still loses these frames, because the read index advances for all
        // channels.
        if (target == nullptr)
            continue;
        std::memcpy(target, m_apChannels[c] + start, first * sizeof(float));
        std::memcpy(target + first, m_apChannels[c], (n - first) * sizeof(float));
        std::fill(target + n, target + frames, 0.0f);
    }
    m_uRead.store((read + n) & m_uMask, std::memory_order_release);
    return n;
}
