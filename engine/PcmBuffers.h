#pragma once

#include <atomic>
#include <vector>

// Planar float buffers: one plane per channel, at most eight channels; the
// pointers past the channel count are null.
class CSimpleBufferPcm
{
public:
    static constexpr unsigned short kMaxChannels = 8;

    CSimpleBufferPcm(unsigned frames, unsigned short channels);
    virtual ~CSimpleBufferPcm() = default;
    CSimpleBufferPcm(const CSimpleBufferPcm&) = delete;
    CSimpleBufferPcm& operator=(const CSimpleBufferPcm&) = delete;

    // Silences every channel, or one (an index past the count is ignored).
    virtual void Reset();
    void Reset(unsigned short channel);

    unsigned short GetNumChannels() const noexcept { return m_uChannels; }
    unsigned GetNumFrames() const noexcept { return m_uFrames; }
    float** GetBufferPointer() noexcept { return m_apChannels; }

protected:
    std::vector<float> m_afData;
    float* m_apChannels[kMaxChannels] {};
    unsigned short m_uChannels;
    unsigned m_uFrames;
};

// A ring of frames between one writer thread and one reader thread. The read
// index names the last slot read and the write index the next slot to write,
// so at most frames - 2 frames are held. Each side publishes its index after
// the samples it covers (release), and reads the other's with acquire.
class CRingBufferPcm : public CSimpleBufferPcm
{
public:
    // frames is rounded up to a power of two (at least 4), which the index
    // masks need.
    CRingBufferPcm(unsigned frames, unsigned short channels);

    // Silences the storage and empties the ring. Only while the other side
    // is held off.
    void Reset() override;
    // Empties the ring without touching the storage; also only while the
    // other side is held off.
    void QuickReset();

    unsigned GetBufferWriteReadySamples() const;
    // True when n frames fit with room to spare (n < free).
    bool BufferWriteReady(unsigned frames) const;
    unsigned GetBufferFilledSamples() const;
    double GetBufferFilledPercent() const;

    // Copies min(n, free) frames of every channel; every source plane must be
    // valid. Returns the frames written.
    unsigned WriteToBuffer(float** source, unsigned frames);
    // Copies min(n, filled) frames into every destination plane that is not
    // null, then silences the rest of the request. Returns the frames read.
    unsigned ReadFromBuffer(float** destination, unsigned frames);

private:
    static unsigned RoundUpToPowerOfTwo(unsigned frames);

    unsigned m_uMask;
    std::atomic<unsigned> m_uRead { 0 };
    std::atomic<unsigned> m_uWrite { 1 };
};
