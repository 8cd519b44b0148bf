#pragma once

#include "engine/TUPlayerLock.h"
#include "foundation/GRVRingBuffer.h"

#include <juce_core/juce_core.h>

#include <vector>

class AudioEffect;

// Where the song's audio comes from: the file player, reached through the
// song player (or a test's stand-in). Called on the player thread only.
class CTUSongSource
{
public:
    virtual ~CTUSongSource() = default;
    // Decodes up to frames frames into two planes; the frames decoded, 0 at
    // the end of the song or when nothing could be read this time.
    virtual int Decode(float** planes, int frames) = 0;
    virtual double GetCurTimeSecond() = 0;
    virtual void SetCurTimeSecond(double seconds) = 0;
    // True once the source has given all the audio it has: its end, or where
    // its file could no longer be read.
    virtual bool HasEnded() { return false; }
    // True once its file could no longer be read: nothing more comes from
    // it, wherever it is sought.
    virtual bool HasFailed() { return false; }
};

// What the fill needs to know of the transport; the player copies it under
// its class lock.
struct TUSongFillRange
{
    bool abEnabled = false;
    double a = 0.0;
    double b = 0.0;
    double length = 0.0;
    int repeatMode = 0;
    // Set by the fill when the audio ended before the length: the length
    // (and B) then end where the audio did, for the player to take over.
    bool shortened = false;
    // Set by the fill (and kept by the player) once the source failed: the
    // song ends where its audio ended for good, also where it would repeat.
    bool spent = false;
};

// The player thread's side of the song's two rings: decodes the song, runs
// every block through the canceler and writes the dry and the canceled
// frames at the same ring position. The dry ring is primed with the
// canceler's latency in silence, so both rings stay sample-aligned.
class CTUSongFill
{
public:
    static constexpr int kBlockFrames = 9216;  // the most one decode takes
    static constexpr int kHighWater = 18431;   // filling stops once the dry ring holds more

    // The rings are guarded by lock, which the pull also holds.
    CTUSongFill(CGRVRingBuffer<float>& dry, CGRVRingBuffer<float>& processed, int latency,
                CTUPlayerLock& lock);

    // Empties both rings, primes the dry one and clears the canceler's state;
    // at every song switch and seek.
    void Clear(AudioEffect* canceler);
    // After Clear: the first frames the rings would get are decoded and
    // canceled but left out (under the lock, so the pull never sees them).
    // Started that far before a position, the canceler has run in on the
    // song by then and the rings go on from it as if it had been played
    // through.
    void LeaveOut(int frames) noexcept { m_iLeaveOut = frames; }

    // Up to attempts decode blocks; false once the decoding has passed the
    // end (the song's, or B, plus the canceler's tail unless it repeats).
    bool Fill(CTUSongSource& source, AudioEffect* canceler, TUSongFillRange& range, int attempts);

    // The decode position: the source's time and the tail written after it.
    double GetDecodeTime(CTUSongSource& source) const;

private:
    void Write(AudioEffect* canceler, int frames);

    CGRVRingBuffer<float>& m_dry;
    CGRVRingBuffer<float>& m_processed;
    const int m_iLatency;
    CTUPlayerLock& m_lock;

    std::vector<float> m_afDecoded;   // two planes of kBlockFrames
    std::vector<float> m_afProcessed; // two planes of kBlockFrames
    float* m_apDecoded[2];
    float* m_apProcessed[2];
    bool m_bInTail = false; // the decoding has reached the end
    int m_iTailFrames = 0;  // silence written through the canceler since
    int m_iLeaveOut = 0;    // frames still to leave out of the rings
};
