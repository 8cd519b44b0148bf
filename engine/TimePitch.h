#pragma once

#include <atomic>
#include <vector>

// The input buffer kept beside the time-stretch engine: one ring of samples
// per channel waiting for time and pitch processing, with the crossfade
// window and hop an overlap-add reader would use. One writer (SetData) and
// one reader, which holds a busy flag while it copies out; the writer, a
// clear and the destructor wait for both flags before moving indices or
// freeing memory. The rings are allocated here only.
class CTimePitch
{
public:
    static constexpr int kRingFrames = 262144;
    static constexpr int kWindowFrames = 8192;
    static constexpr int kHop = 4096;

    explicit CTimePitch(int channels);
    ~CTimePitch();
    CTimePitch(const CTimePitch&) = delete;
    CTimePitch& operator=(const CTimePitch&) = delete;

    // Appends frames samples of every channel. frames for success, 0 for
    // frames < 1, and all ones (-1) when a channel pointer is null; then the
    // channels already copied keep their samples but no index moves.
    unsigned SetData(float** channels, int frames);
    // The free room for SetData; the window's span behind the read position
    // stays untouched.
    int GetBlankBufferSamples() const;
    void ClearBuffer();

    int GetNumChannels() const noexcept { return m_iChannels; }
    int GetWriteIndex() const noexcept { return m_iWrite.load(std::memory_order_acquire); }
    double GetFramesWritten() const noexcept { return m_dFramesWritten; }
    double GetWindow(int index) const { return m_adWindow[static_cast<std::size_t>(index)]; }

    // Set by the owner after each seek of its source and when the playback
    // range is set.
    double m_dStreamPosition = 0.0;
    long long m_llLoopStart = 0;
    long long m_llLoopEnd = 0;
    // Bit 0 set while a reader copies out of the rings.
    std::atomic<int> m_aiBusy[2] {};

private:
    void WaitWhileBusy() const;

    std::vector<float> m_afRings[2];
    int m_iChannels;
    std::atomic<int> m_iWrite { 0 };
    double m_dTempo = 1.0;
    double m_dPitch = 1.0;
    std::vector<double> m_adWindow;
    int m_iHop = kHop;
    double m_dReadPosition = 0.0;
    double m_dWork[2] {};
    double m_dFramesWritten = 0.0;
};
