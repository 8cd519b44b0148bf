#pragma once

#include <memory>
#include <vector>

namespace RubberBand
{
class RubberBandStretcher;
}

// The song's time-stretch and pitch-shift engine: two channels at 44,100 Hz,
// a stretch factor (the output's duration over the input's) and a pitch
// factor, each from 0.5 to 2.
//
// One audio block of n output frames is
//     SetStretchPitchQFactor(stretch, pitch, false);
//     m = GetFramesNeeded(n);
//     ProcessData(in, m, out); // writes exactly n frames
// The engine keeps a queue of its own output, so a block always gets exactly
// the frames it asked for. At factors (1, 1) the audio passes through
// untouched; the stretcher only runs while a factor differs from 1.
//
// Everything but CreateInstance and DestroyInstance is real-time safe: no
// allocation, no lock, no I/O.
class CElastiqueMCIf
{
public:
    static constexpr int kChannels = 2;
    static constexpr double kSampleRate = 44100.0;
    // The largest block a caller may ask for; GetFramesNeeded clamps to it.
    static constexpr int kMaxOutputFrames = 4096;

    // 0 with a new instance in instance, or -1 (and null) for anything but two
    // channels at 44,100 Hz. The block size and mode have no meaning here.
    static int CreateInstance(CElastiqueMCIf*& instance, int blockSize, int channels, float sampleRate, int mode);
    static void DestroyInstance(CElastiqueMCIf* instance);
    // The Rubber Band options the engine runs its stretcher with.
    static int StretcherOptions() noexcept;

    virtual ~CElastiqueMCIf();

    // Takes frames input frames of both channels (in may be null for 0) and
    // writes the n output frames the last GetFramesNeeded(n) asked for.
    // Returns n. Should the stretcher still fall short, the missing frames
    // are silence and are counted by GetShortfallFrames.
    virtual int ProcessData(float** in, int frames, float** out);
    // The input frames ProcessData needs for n output frames (n clamped to
    // 0 .. kMaxOutputFrames); 0 when the queue already holds them.
    virtual int GetFramesNeeded(int outputFrames);
    // Both factors are clamped to 0.5 .. 2; pitch receives the factor used.
    virtual int SetStretchPitchQFactor(float stretch, float& pitch, bool);
    // Drops all audio inside the engine and every count.
    virtual int Reset();
    // The input position of the audio handed out since the last Reset, in
    // frames: the frames fed less the input still inside (never above the
    // frames fed).
    // 64-bit: a song looped for hours passes 2^31 input frames.
    virtual long long GetTimePos();

    float GetStretchFactor() const noexcept { return m_fStretch; }
    float GetPitchFactor() const noexcept { return m_fPitch; }
    bool IsStretching() const noexcept { return m_bStretching; }
    long long GetFramesFed() const noexcept { return m_llFed; }
    long long GetShortfallFrames() const noexcept { return m_llShortfall; }

private:
    CElastiqueMCIf();

    bool WantsStretcher() const noexcept { return m_fStretch != 1.0f || m_fPitch != 1.0f; }
    void StartStretcher();
    void FlushStretcher();
    void Prime();
    void Collect();
    int QueueFree() const noexcept { return kQueueFrames - m_iQueued; }
    void QueuePush(float* const* planes, int frames);
    void QueuePop(float* const* out, int offset, int frames);

    static constexpr int kQueueFrames = 65536;
    static constexpr int kScratchFrames = 16384;
    static constexpr int kReserveFrames = 2048;

    std::unique_ptr<RubberBand::RubberBandStretcher> m_pStretcher;
    std::vector<float> m_afQueue; // two planes of kQueueFrames
    std::vector<float> m_afScratch; // two planes of kScratchFrames
    float* m_apScratch[kChannels] {};
    int m_iQueueRead = 0;
    int m_iQueued = 0;

    float m_fStretch = 1.0f;
    float m_fPitch = 1.0f;
    bool m_bStretching = false;    // the stretcher is in the audio path
    bool m_bAwaitingOutput = false; // started, nothing out yet
    int m_iDropFrames = 0;         // start delay still to discard from the stretcher
    int m_iRequested = 0;          // the n of the last GetFramesNeeded
    long long m_llFed = 0;         // input frames since Reset
    double m_dTimePos = 0.0;       // input position of the frames handed out
    double m_dQueuedInput = 0.0;   // input frames the queued output stands for
    long long m_llShortfall = 0;
};
