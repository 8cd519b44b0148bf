/*
 * Polls the tuner module on a timer and turns the differences between ticks into listener calls. A
 * tick reads note and deviation through Read, updates the current note and cents, and compares
 * them with the previous pair. Changes go out through Notify, and only then does the new pair
 * become the previous one. The listener list is walked under the singleton's class lock, which the
 * destructor also takes.
 */
#include "engine/TUTunerManager.h"

#include "effects/manager/TUEffectManager.h"

#include <algorithm>

namespace
{
constexpr int kReadDspValue = 4;
constexpr int kNoteIndex = 1;
constexpr int kDeviation = 2; // semitones
} // namespace

CTUTunerManager::CTUTunerManager()
{
    // Without an effect manager m_pTuner stays null, so Read gives -1 and no note is found until
    // SetTunerModule supplies a module.
    if (CTUEffectManager* effects = CGRVSingleton<CTUEffectManager>::sm_pInstance)
    {
        m_pTuner = effects->GetVstInstance(CTUEffectManager::kGroupTuner, -1, -1);
        effects->AddListener(this);
    }
    startTimer(kTickMs);
}

CTUTunerManager::~CTUTunerManager()
{
    const juce::ScopedLock lock(sm_mCritical);
    if (CTUEffectManager* effects = CGRVSingleton<CTUEffectManager>::sm_pInstance)
        effects->RemoveListener(this);
    stopTimer();
}

juce::CriticalSection* CTUTunerManager::ObtainCriticalSection()
{
    return &sm_mCritical;
}

template <typename Call>
void CTUTunerManager::Notify(Call&& call)
{
    // Held while the listeners run, so a slow one delays whoever else wants the lock; it is
    // re-entrant, so a listener may take it again on this thread.
    const juce::ScopedLock lock(*ObtainCriticalSection());
    for (int i = 0; i < GetNumListeners(); ++i)
        if (CTUTunerManagerListener* listener = GetListener(i))
            call(*listener);
}

float CTUTunerManager::Read(int index) const
{
    float value = -1.0f;
    if (m_pTuner != nullptr)
        m_pTuner->vendorSpecific(kReadDspValue, index, &value, -1.0f);
    return value;
}

void CTUTunerManager::timerCallback()
{
    // A bypassed tuner module is not run, so its last reading would stand
    // after the tuner is switched off: off, no note is detected.
    const auto* effects = CGRVSingleton<CTUEffectManager>::sm_pInstance;
    const bool off = effects != nullptr && effects->IsTunerBypassed();
    const float noteReading = off ? -1.0f : Read(kNoteIndex);
    const float deviation = Read(kDeviation);
    m_iNote = static_cast<int>(noteReading);

    const float target = m_iNote == -1 ? kRestCents : deviation * 100.0f;
    // From rest at -50, a deviation of 0.1 semitones makes the target 10 and the shown value -44,
    // then -38.6 a tick later. Without smoothing the target is taken as it is, unclamped.
    const float cents = m_bSmoothing
        ? std::clamp(m_fCents + kSmoothing * (target - m_fCents), -50.0f, 50.0f)
        : target;
    m_fCents = cents;

    const int note = m_iNote;
    const int previous = m_iPreviousNote;
    const float previousCents = m_fPreviousCents;
    if (note != previous)
    {
        if (previous == -1)
        {
            // Set before the calls, so a listener that asks IsDetecting gets the new state.
            m_bDetecting = true;
            Notify([this](CTUTunerManagerListener& l) { l.OnTUTunerDetectionStarted(this); });
            Notify([this, note, previous](CTUTunerManagerListener& l) { l.OnTUTunerNoteChanged(this, note, previous); });
            Notify([this, cents, previousCents](CTUTunerManagerListener& l) {
                l.OnTUTunerCentChanged(this, cents, previousCents);
            });
        }
        else if (note == -1)
        {
            m_bDetecting = false;
            Notify([this](CTUTunerManagerListener& l) { l.OnTUTunerDetectionStopped(this); });
        }
        else
            Notify([this, note, previous](CTUTunerManagerListener& l) { l.OnTUTunerNoteChanged(this, note, previous); });
    }
    if (cents != previousCents)
        Notify([this, cents, previousCents](CTUTunerManagerListener& l) {
            l.OnTUTunerCentChanged(this, cents, previousCents);
        });

    m_iPreviousNote = note;
    m_fPreviousCents = cents;
}
