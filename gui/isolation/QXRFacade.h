#pragma once

#include "effects/manager/TUEffectListener.h"

#include <juce_events/juce_events.h>

#include <memory>

class CTUEffectManager;

namespace Tumbra
{
// The one place where the QXR editor touches the guitar-isolation settings.
// Each setting the editor deals with has a small id; reads and writes of an
// id become the matching effect-manager calls, and every change of one of
// these settings, wherever it was made, is reported to one delegate (the QXR
// mediator). The facade keeps no copy of any value.
//
// Threads: the facade has no lock. Its callbacks run inside the effect
// manager's notification loops on the thread that made the change (the
// message thread, or a program changer holding the message-manager lock), so
// a write through the facade comes back to the delegate before it returns.
class QXRFacade : public juce::DeletedAtShutdown, public CTUEffectListener
{
public:
    enum Parameter : int
    {
        kOnOff = 0,      // own: 1 while isolation is on
        kPosition = 1,   // own: 0 L, 1 C, 2 R, 3 L and R
        kInstrument = 2, // own: 0 to 8
        kMode = 3,       // canceler 0: 0 reduce, 1 extract
        kBandMin = 4,    // canceler 6, FFT bins
        kBandMax = 5,    // canceler 7, FFT bins
        kBeamType = 6,   // canceler 2
        kBeamDirection = 7, // canceler 4
        kBeamWidth = 8,  // canceler 3
        kBeamGain = 9,   // canceler 5
        kLoHiBoost = 10, // Lo/Hi boost 0
        kGuitarPan = 11, // final mixer 1, 64 the centre
        kVersion = 12,   // canceler 9
        kNumParameters = 13
    };

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void programChanged() = 0;
        virtual void valueChanged(int id, double value) = 0;
    };

    // The lazily created singleton; the effect manager must exist first.
    static QXRFacade* getInstance();
    static QXRFacade* getInstanceWithoutCreating() noexcept { return singletonHolder.get(); }
    static void deleteInstance() { singletonHolder.reset(); }
    static std::unique_ptr<QXRFacade> singletonHolder;

    ~QXRFacade() override;

    void setParameter(Parameter id, double value);
    double getParameter(Parameter id) const;
    juce::String getParameterString(Parameter id) const;
    double getMinValue(Parameter id) const;
    double getMaxValue(Parameter id) const;
    double getIntervalValue(Parameter id) const;

    // Replaces the delegate; null stops the reports. The delegate's owner
    // clears it before the delegate goes.
    void setDelegate(Delegate* delegate) noexcept { m_pDelegate = delegate; }
    Delegate* getDelegate() const noexcept { return m_pDelegate; }

    // The id of a manager parameter, -1 for one the editor does not show.
    static int idOf(int group, int parameter) noexcept;

    void OnTUEffectQXRProgramChanged(CTUEffectManager* manager) override;
    void OnTUEffectGRemPassed(CTUEffectManager* manager) override;
    void OnTUEffectGRemBypassed(CTUEffectManager* manager) override;
    void OnTUEffectSetParameterSend(CTUEffectManager* manager, int group, int parameter, int slot, double value,
                                    double normalised) override;
    void qxrInstrumentChanged(CTUEffectManager* manager) override;
    void qxrPositionChanged(CTUEffectManager* manager) override;

private:
    QXRFacade();
    void report(int id, double value);

    Delegate* m_pDelegate = nullptr;
    CTUEffectManager* const m_pManager;
};
} // namespace Tumbra
