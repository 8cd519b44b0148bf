#pragma once

#include "foundation/GRVRingBuffer.h"

#include <vector>

class CElastiqueMCIf;

// The song's transport as the callback sees it. The song player writes it
// under its player lock; the pull reads and advances it under the same lock.
struct TUSongTransport
{
    int playingStatus = 0; // 0 stopped, 2 playing, 3 paused
    bool busy = false;     // the thread is repositioning: silence
    float pitchRatio = 1.0f;
    float stretchFactor = 1.0f;
    float tempoRatio = 1.0f;
    bool pitchEnabled = false;
    bool tempoEnabled = false;
    double curTime = 0.0;       // seconds played up to
    double pendingSeek = -1.0;  // a seek the callback queued, -1 when none
    bool abEnabled = false;
    double a = 0.0;
    double b = 0.0;
    int repeatMode = 0; // 2 loops the song or the A-B range
    double length = 0.0;
    bool endReached = false;
};

// The audio-callback side of the song player: takes frames from the dry or
// the canceled ring (read and advanced together, so switching between them
// never shifts the song), feeds them through the stretcher into the output,
// advances the song position and detects the end.
//
// Real-time safe: the blocks are allocated at construction; the caller holds
// the player lock around Process and notifies the filling thread afterwards
// when Process asks for it.
class CTUSongPull
{
public:
    static constexpr int kPartFrames = 4096;       // the largest block the stretcher takes at once
    static constexpr int kInputFrames = 17408;     // the stretcher input block, per channel
    static constexpr int kWakeFrames = 1024;       // the filling thread is woken after this many frames
    static constexpr int kSwitchFrames = 8196;     // frames a ring switch waits, less the stretcher's backlog
    static constexpr int kForgivenFrames = 10239;  // near the end a short ring plays out what it holds
    static constexpr int kSilentCallbacksToEnd = 10;

    CTUSongPull(CGRVRingBuffer<float>& dry, CGRVRingBuffer<float>& processed, CElastiqueMCIf& stretcher,
                int latency);

    // Fills both planes with exactly frames frames. True when the filling
    // thread is to be woken (after the lock is released).
    bool Process(TUSongTransport& transport, bool qxrBypass, float** planes, int frames);

    // After every applied seek and the recording stand-by priming.
    void ResetStretcher();

    bool IsSwitchPending() const noexcept { return m_bSwitchPending; }

private:
    void ProcessPart(TUSongTransport& transport, bool qxrBypass, float** planes, int frames);
    int ReadFrom(bool dry, int offset, int frames);
    // The end the song's audio reaches, the canceler's tail included unless
    // the song repeats.
    double AudibleEnd(const TUSongTransport& transport) const;

    CGRVRingBuffer<float>& m_dry;
    CGRVRingBuffer<float>& m_processed;
    CElastiqueMCIf& m_stretcher;
    const double m_dLatencySeconds;

    std::vector<float> m_afInput; // two planes of kInputFrames
    float* m_apInput[2];

    int m_iFramesSinceWake = 0;
    int m_iSilentCallbacks = 0;
    long long m_llPushed = 0;
    bool m_bLastBypass = true;
    bool m_bSwitchPending = false;
    int m_iFramesSinceSwitch = 0;
    int m_iBacklogAtSwitch = 0;
};
