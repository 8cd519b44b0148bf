#pragma once

// A recorder tap of the audio callback. Both operations are called on the
// device's real-time thread with two read-only planes (left, right) at
// 44,100 Hz and the internal frame count of the pass; a tap must neither
// allocate nor wait.
class CTUAudioProcessRecorder
{
public:
    virtual ~CTUAudioProcessRecorder() = default;

    // The final mix, before the output mute.
    virtual void masterOutputRecording(const float* const* /*planes*/, int /*channels*/, int /*frames*/) {}
    // The guitar chain's output, before de-emphasis.
    virtual void guitarEffectRecording(const float* const* /*planes*/, int /*channels*/, int /*frames*/) {}
};
