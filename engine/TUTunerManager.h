#pragma once

#include "effects/manager/TUEffectListener.h"
#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"

#include <juce_events/juce_events.h>

class AudioEffectX;
class CTUTunerManager;

class CTUTunerManagerListener
{
public:
    virtual ~CTUTunerManagerListener() = default;

    // A note is detected after none.
    virtual void OnTUTunerDetectionStarted(CTUTunerManager*) {}
    // The note is lost.
    virtual void OnTUTunerDetectionStopped(CTUTunerManager*) {}
    // Also sent when a note is first detected (previous -1).
    virtual void OnTUTunerNoteChanged(CTUTunerManager*, int /*note*/, int /*previousNote*/) {}
    virtual void OnTUTunerCentChanged(CTUTunerManager*, float /*cents*/, float /*previousCents*/) {}
};

// Turns the tuner module's readings into a steady display state. Every
// 20 ms, on the message thread, it reads the detected note and its deviation,
// glides the shown deviation a tenth of the way towards it (within -50 to
// +50 cents; -50 while no note is detected) and tells its listeners what
// changed. The detection itself runs on the audio thread inside the effect
// manager's tuner module; each reading is one float the module keeps.
class CTUTunerManager : public CGRVSingleton<CTUTunerManager>,
                        public CGRVListenerOwner<CTUTunerManagerListener>,
                        public CTUEffectListener,
                        public juce::Timer
{
public:
    static constexpr int kTickMs = 20;
    static constexpr float kRestCents = -50.0f;
    static constexpr float kSmoothing = 0.1f;

    ~CTUTunerManager() override;

    // The singleton's class lock.
    juce::CriticalSection* ObtainCriticalSection() override;
    void timerCallback() override;

    // The module the readings come from: the effect manager's tuner from
    // construction on.
    void SetTunerModule(AudioEffectX* module) noexcept { m_pTuner = module; }
    void SetSmoothingEnabled(bool enabled) noexcept { m_bSmoothing = enabled; }

    int GetNote() const noexcept { return m_iNote; }
    float GetCents() const noexcept { return m_fCents; }
    bool IsDetecting() const noexcept { return m_bDetecting; }

private:
    friend class CGRVSingleton<CTUTunerManager>;
    CTUTunerManager();

    template <typename Call>
    void Notify(Call&& call);
    float Read(int index) const;

    AudioEffectX* m_pTuner = nullptr;
    int m_iNote = -1;
    int m_iPreviousNote = -1;
    float m_fCents = kRestCents;
    float m_fPreviousCents = kRestCents;
    bool m_bDetecting = false;
    bool m_bSmoothing = true;
};
