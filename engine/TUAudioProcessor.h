#pragma once

#include "engine/FsConverters.h"
#include "engine/TUAudioProcessRecorder.h"
#include "engine/TUPlayerPull.h"
#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

class CTUEffectManager;

// The body of the audio callback. Once per device callback it converts the
// interface's input to 44,100 Hz, pulls the song, audition and drum players,
// runs the effect manager's stages in their fixed order, hands the guitar and
// the final mix to the recorder taps, applies the output mute and converts
// the mix back to the device rate. Everything between the two conversions
// runs at 44,100 Hz.
//
// The device manager calls OnIOCallback and the four configuration calls
// under its lock, so a configuration change never overlaps a pass. A pass
// allocates nothing and takes no lock: every sample block is sized by Resume
// for the largest block.
class CTUAudioProcessor : public CGRVSingleton<CTUAudioProcessor>
{
public:
    static constexpr double kInternalRate = 44100.0;
    static constexpr unsigned kRingFrames = 131072; // a power of two: indices wrap by masking
    static constexpr unsigned kRingLag = 8;         // frames the ring's read side starts behind
    static constexpr int kNumWorkPlanes = 16;

    ~CTUAudioProcessor() override;

    // The singleton's class lock.
    juce::CriticalSection* ObtainCriticalSection() override;

    // One callback of frames device frames. A callback of more than the block
    // size runs in slices of at most the block size.
    virtual void OnIOCallback(const float* const* input, int numInputs, float* const* output, int numOutputs,
                              int frames);
    // The most device frames one pass may bring; nothing happens until Resume.
    virtual void SetBlockSize(int frames);
    virtual void SetSampleRate(double rate);
    // Sizes and zeroes the sample memory for the block size and rate.
    virtual void Resume();
    // Frees the sample memory; passes are silent until the next Resume.
    virtual void Suspend();

    // Collaborators, not owned. The players and the effect manager are set
    // before the device manager is given the processor; the main recorder
    // may be absent.
    void setEffect(CTUEffectManager* manager) noexcept { m_pEffect = manager; }
    void setPlayer(CTUPlayerPull* player) noexcept { m_pPlayer = player; }
    void setAudition(CTUPlayerPull* audition) noexcept { m_pAudition = audition; }
    void setRecorder(CTUAudioProcessRecorder* recorder) noexcept { m_pRecorder = recorder; }
    void setDrum(CTUPlayerPull* drum) noexcept { m_pDrum = drum; }

    // Further taps, called in the order added (no duplicate check); removal
    // takes the first equal entry. Both wait for a running pass: they hold
    // the callback lock the device manager gives.
    void addRecorderCallback(CTUAudioProcessRecorder* tap);
    void removeRecorderCallback(CTUAudioProcessRecorder* tap);
    // The lock every pass runs under (the device manager's). Without one the
    // caller keeps tap changes and passes apart.
    void SetCallbackLock(juce::CriticalSection* lock) noexcept { m_pCallbackLock = lock; }

    // Processing switch: the shell's idle tick sets it, the importers clear
    // it. A pass runs in full while it or the previous pass's state is set.
    void SetEnabled(bool enabled) noexcept { m_bEnabled.store(enabled); }
    bool IsEnabled() const noexcept { return m_bEnabled.load(); }
    bool IsRunning() const noexcept { return m_bRunning.load(); }
    // Set once at shut-down: every later pass is silent and clears enabled.
    void SetMute() noexcept { m_bMute.store(true); }
    bool IsMuted() const noexcept { return m_bMute.load(); }

    unsigned GetBlockSize() const noexcept { return m_uBlock; }
    unsigned GetStride() const noexcept { return m_uStride; }
    double GetSampleRate() const noexcept { return m_dRate; }
    // The internal frame count of the last pass.
    int GetLastInternalFrames() const noexcept { return m_iLastInternalFrames; }
    unsigned GetRingWriteIndex() const noexcept { return m_uRingWrite; }
    unsigned GetRingReadIndex() const noexcept { return m_uRingRead; }
    // The device input as the last pass delivered it (channel 0 or 1).
    const float* GetCapturePlane(int channel) const noexcept { return m_apCapture[channel & 1]; }
    // The device input at 44,100 Hz as the last pass converted it.
    const float* GetInputPlane(int channel) const noexcept { return m_apInput[channel & 1]; }

protected:
    friend class CGRVSingleton<CTUAudioProcessor>;
    CTUAudioProcessor();

private:
    void ApplySampleRate(double rate);
    void RunPass(const float* const* input, int numInputs, float* const* output, int numOutputs, int offset,
                 int frames);
    void RunStages(int frames, int numInputs, int numOutputs);
    void RecordMix(int numInputs, int numOutputs, int frames);
    void ConvertOutput(int internalFrames, int deviceFrames);
    void FreeMemory();
    bool IsDeviceRateInternal() const noexcept;

    CTUEffectManager* m_pEffect = nullptr;
    CTUPlayerPull* m_pPlayer = nullptr;
    CTUPlayerPull* m_pAudition = nullptr;
    CTUPlayerPull* m_pDrum = nullptr;
    CTUAudioProcessRecorder* m_pRecorder = nullptr;
    juce::Array<CTUAudioProcessRecorder*> m_apTaps;
    juce::CriticalSection* m_pCallbackLock = nullptr;

    unsigned m_uBlock = 0;  // B
    unsigned m_uStride = 0; // S
    double m_dRate = kInternalRate;
    std::atomic<bool> m_bMute { false };
    std::atomic<bool> m_bEnabled { false };
    std::atomic<bool> m_bRunning { false };

    CFsCwInterpolation m_inputConverter { 2 };
    CFsCwInterpolation m_outputConverter { 2 };

    std::vector<float> m_afWork;
    std::vector<float> m_afCapture;
    std::vector<float> m_afInput;
    std::vector<float> m_afMix;
    std::vector<float> m_afOutput;
    std::vector<float> m_afRing; // two channels of kRingFrames
    float* m_apWork[kNumWorkPlanes] {};
    float* m_apCapture[2] {};
    float* m_apInput[2] {};
    float* m_apMix[2] {};
    float* m_apOutput[2] {};
    unsigned m_uRingWrite = 0;
    unsigned m_uRingRead = 0;
    int m_iLastInternalFrames = 0;
};
