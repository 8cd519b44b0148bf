#pragma once

#include "engine/TUPlayerLock.h"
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
    bool reprime = false;       // that seek only makes the stretched audio again
    bool abEnabled = false;
    double a = 0.0;
    double b = 0.0;
    int repeatMode = 0; // 2 loops the song or the A-B range
    double length = 0.0;
    bool endReached = false;
    bool spent = false; // the song's file can be read no more: it ends where its audio did
};

// The song between its two rings and the output, in two halves.
//
// Render, on the song player's thread, takes frames from the dry or the
// canceled ring (read and advanced together, so switching between them never
// shifts the song), runs them through the stretcher at the current tempo and
// pitch, and keeps a short ring of the result ahead of the callback. The
// stretcher works outside the player lock: the callback never waits for it.
// A switch between the rings fades from one into the other over
// kFadeFrames, and the callback is told, frame by frame, how much of what
// it hears is the canceled song: the Lo/Hi boost, which belongs to the
// canceled song, follows it there, not at the press of the switch.
//
// Process, in the audio callback, copies the stretched frames out, advances
// the song position by the tempo they were stretched at, and detects the end.
// A tempo or pitch change reaches the output after the stretched frames
// already ahead (at most the lead Render is given) and the stretcher's own
// delay.
//
// Real-time safe: the blocks are allocated at construction; the caller holds
// the player lock around Process and notifies the filling thread afterwards
// when Process asks for it.
class CTUSongPull
{
public:
    static constexpr int kPartFrames = 4096;       // the largest block the callback takes at once
    static constexpr int kInputFrames = 17408;     // the stretcher input block, per channel
    static constexpr int kRenderFrames = 1024;     // the most stretched in one step
    static constexpr int kLeadFrames = 2048;       // stretched frames kept ahead of the callback (46 ms)
    static constexpr int kStretchedFrames = 16384; // the stretched ring: two callbacks of 8,192 frames
    static constexpr int kWakeFrames = 512;        // the thread is woken after this many frames
    static constexpr int kSwitchFrames = 8196;     // frames a ring switch waits, less the stretcher's backlog
    static constexpr int kForgivenFrames = 10239;  // near the end a short ring plays out what it holds
    static constexpr int kSilentCallbacksToEnd = 10;
    static constexpr int kFadeFrames = 1024;       // the fade between the rings, in song frames (23 ms)

    // lock guards the rings, the transport and the stretched ring.
    CTUSongPull(CGRVRingBuffer<float>& dry, CGRVRingBuffer<float>& processed, CElastiqueMCIf& stretcher,
                int latency, CTUPlayerLock& lock);

    // The thread's half: stretches until the stretched ring holds lead
    // frames, or the rings run short; not while busy. Stopped or paused, the
    // lead is ready for the next play (a take standing by starts with the
    // song). A lead of 0 keeps kLeadFrames ahead, or two of the largest
    // recent callback's frames when more (at most kStretchedFrames). Takes the
    // player lock itself, around the ring transfers only. Called by one
    // thread at a time (the player's fill lock keeps it so).
    void Render(TUSongTransport& transport, bool qxrBypass, int lead = 0);

    // The callback's half, under the player lock: fills both planes with
    // exactly frames frames. True when the filling thread is to be woken
    // (after the lock is released).
    bool Process(TUSongTransport& transport, bool qxrBypass, float** planes, int frames);

    // After every applied seek, song switch and the recording stand-by
    // priming, under the player lock: the stretcher and the stretched ring
    // start empty.
    void ResetStretcher();

    // How much of each frame the last Process gave was the canceled song,
    // 0 … 1; for the callback's thread, after Process; null for a callback
    // larger than the stretched ring.
    const float* GetHeardShares(int frames) const noexcept
    {
        return frames <= static_cast<int>(m_afHeardShares.size()) ? m_afHeardShares.data() : nullptr;
    }

    bool IsSwitchPending() const noexcept { return m_bSwitchPending; }
    // Under the player lock.
    int GetStretchedFill() const noexcept { return m_stretched.GetFill(); }

private:
    // The stretched frames of one tempo, in the order they are heard.
    struct Segment
    {
        int frames = 0;
        double tempo = 1.0;
    };
    static constexpr int kSegments = 64;

    // A ring switch on its way to the ear: where the fade into target
    // begins, in the stretcher's input frames since the last reset, then
    // (once the stretcher has let it out) in the stretched frames written.
    struct SourceSwitch
    {
        long long input = 0;
        long long heardAt = -1; // -1 while still inside the stretcher
        float target = 0.0f;    // 1: the canceled ring
        float step = 0.0f;      // the fade per stretched frame
    };
    static constexpr int kSourceSwitches = 8;

    // Under the lock: reads need frames from the rings into the stretcher
    // input; false (nothing read) when the rings are too short.
    bool TakeInput(TUSongTransport& transport, bool qxrBypass, int need);
    // A QXR switch while not playing; true when the thread is to take the
    // audio ahead again.
    bool NoteBypassWhileStill(TUSongTransport& transport, bool qxrBypass);
    // True when the stretched ring was too short.
    bool ProcessPart(TUSongTransport& transport, bool qxrBypass, float** planes, int frames);
    int ReadFrom(bool dry, int offset, int frames);
    // Reads frames frames into the input, fading toward the processed share
    // target, which becomes newTarget from frame landAt on (frames for no
    // change); the stretcher's input position of the first frame is input.
    int ReadFading(int frames, int landAt, float newTarget, long long input, double tempo);
    // Moves the switches the stretcher has let out by this block (input
    // positions from, to) to the stretched frames they are heard at.
    void PlaceSwitches(long long from, long long to, int frames);
    // The heard shares (into shares unless null) of frames stretched frames
    // read from now on.
    void ShareHeard(float* shares, int frames);
    // Every fade done at once: after a reset, or while still.
    void SettleSource(float target);
    // The end the song's audio reaches, the canceler's tail included unless
    // the song repeats.
    double AudibleEnd(const TUSongTransport& transport) const;
    void PushSegment(int frames, double tempo);
    // Drops frames from the front of the segments; the song seconds the
    // first counted of them stand for.
    double PopSegments(int frames, int counted);

    CGRVRingBuffer<float>& m_dry;
    CGRVRingBuffer<float>& m_processed;
    CElastiqueMCIf& m_stretcher;
    const double m_dLatencySeconds;
    CTUPlayerLock& m_lock;

    std::vector<float> m_afInput; // two planes of kInputFrames
    float* m_apInput[2];
    std::vector<float> m_afOutput; // two planes of kRenderFrames
    float* m_apOutput[2];
    CGRVRingBuffer<float> m_stretched;
    Segment m_aSegments[kSegments];
    int m_iFirstSegment = 0;
    int m_iSegments = 0;
    double m_dStretchedSeconds = 0.0; // the song time the stretched ring holds

    bool m_bStretcherReset = false; // the stretcher is to start afresh before its next block
    int m_iLargestCallback = 0;

    int m_iFramesSinceWake = 0;
    int m_iSilentCallbacks = 0;
    long long m_llPushed = 0;
    bool m_bLastBypass = true;
    bool m_bSwitchPending = false;
    int m_iFramesSinceSwitch = 0;
    int m_iBacklogAtSwitch = 0;

    std::vector<float> m_afOther; // two planes of kInputFrames: the other ring during a fade
    float* m_apOther[2];
    float m_fInputShare = 0.0f;  // the canceled ring's share in the input being read
    float m_fInputTarget = 0.0f; // where it fades to
    double m_dInputTempo = 1.0;  // the tempo the input is read at
    float m_fHeardShare = 0.0f;  // the same at the callback
    float m_fHeardTarget = 0.0f;
    float m_fHeardStep = 1.0f;
    SourceSwitch m_aSwitches[kSourceSwitches];
    int m_iSwitches = 0;
    long long m_llStretchedWritten = 0;
    long long m_llStretchedRead = 0;
    int m_iPartTaken = 0; // stretched frames the last part took
    std::vector<float> m_afHeardShares; // one per frame of the last callback
};
