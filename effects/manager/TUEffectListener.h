#pragma once

class CTUEffectManager;
class CTUListData;

// What the effect manager tells the rest of the application about the
// effects: programs, chain order, models, on/off states, parameter values,
// pedal and foot switches, compare mode, module settings and whether chain
// processing runs. Every operation has an empty body, so a listener overrides
// only what it needs. The order of the operations is part of the interface;
// operations that nothing fires keep their place.
//
// Notifications run synchronously on the thread that called the manager (the
// message thread, or a program changer that holds the message-manager lock).
class CTUEffectListener
{
public:
    virtual ~CTUEffectListener() = default;

    virtual void OnTUEffectGuitarProgramChanged(CTUEffectManager*) {}
    virtual void OnTUEffectGuitarProgramChangedByComparison(CTUEffectManager*) {}
    virtual void OnTUEffectQXRProgramChanged(CTUEffectManager*) {}
    virtual void OnTUEffectPickupProgramChanged(CTUEffectManager*) {}
    virtual void OnTUEffectMetronomeProgramChanged(CTUEffectManager*) {}
    virtual void OnTUEffectVocalEchoProgramChanged(CTUEffectManager*) {}
    virtual void OnTUEffectLoudnessProgramChanged(CTUEffectManager*) {}
    virtual void OnTUEffect3chMixerProgramChanged(CTUEffectManager*) {}
    virtual void OnTUEffect5chMixerProgramChanged(CTUEffectManager*) {}
    virtual void OnTUEffectOverbProgramChanged(CTUEffectManager*) {}
    virtual void OnTUEffectManagerPlayingEffectSourceListChanged(CTUEffectManager*, CTUListData* /*list*/) {}
    virtual void OnTUEffectManagerPlayingQXRSourceListChanged(CTUEffectManager*, CTUListData* /*list*/) {}
    virtual void OnTUEffectModuleOrderChanged(CTUEffectManager*, int /*slot*/) {}
    virtual void OnTUEffectSelectedModuleChanged(CTUEffectManager*, int /*newSlot*/, int /*previousSlot*/) {}
    virtual void OnTUEffectSelectedModelChanged(CTUEffectManager*, int /*slot*/, int /*model*/) {}
    virtual void OnTUEffectPickupTypeChanged(CTUEffectManager*, int /*type*/) {}
    virtual void OnTUEffectGRemCurveChanged(CTUEffectManager*, int /*curve*/) {}
    virtual void OnTUEffectQXRDirectionChanged(CTUEffectManager*, double /*direction*/) {}
    virtual void OnTUEffectQXRCurveChanged(CTUEffectManager*, double /*curve*/) {}
    // The value as set, and the instance's normalised value read back.
    virtual void OnTUEffectSetParameterSend(CTUEffectManager*, int /*group*/, int /*parameter*/, int /*slot*/,
                                            double /*value*/, double /*normalised*/) {}
    virtual void OnTUEffectZRGainChanged(CTUEffectManager*) {}
    virtual void OnTUEffectFlangerLfoTriggerChanged(CTUEffectManager*) {}
    virtual void OnTUEffectModuleConnected(CTUEffectManager*, int /*slot*/) {}
    virtual void OnTUEffectModuleDisconnected(CTUEffectManager*, int /*slot*/) {}
    virtual void OnTUEffectModulePassed(CTUEffectManager*, int /*slot*/) {}
    virtual void OnTUEffectModuleBypassed(CTUEffectManager*, int /*slot*/) {}
    virtual void OnTUEffectPickupPassed(CTUEffectManager*) {}
    virtual void OnTUEffectPickupBypassed(CTUEffectManager*) {}
    virtual void OnTUEffectGRemPassed(CTUEffectManager*) {}
    virtual void OnTUEffectGRemBypassed(CTUEffectManager*) {}
    virtual void OnTUEffectCompareStarted(CTUEffectManager*) {}
    virtual void OnTUEffectCompareStopped(CTUEffectManager*) {}
    virtual void OnTUEffectParamEditStarted(CTUEffectManager*) {}
    virtual void OnTUEffectParamEditStopped(CTUEffectManager*) {}
    virtual void OnTUEffectQXRParamEditStarted(CTUEffectManager*) {}
    virtual void OnTUEffectQXRParamEditStopped(CTUEffectManager*) {}
    virtual void OnTUEffectExpPedalStateChanged(CTUEffectManager*) {}
    virtual void OnTUEffectExpPedalValueChanged(CTUEffectManager*) {}
    virtual void OnTUEffectFootSWStateChanged(CTUEffectManager*) {}
    virtual void OnTUEffectFootSWProgramChanged(CTUEffectManager*, int /*footSwitch*/) {}
    virtual void OnTUEffectFootSWTapStarted(CTUEffectManager*, int /*footSwitch*/) {}
    virtual void OnTUEffectFootSWTapStopped(CTUEffectManager*, int /*footSwitch*/) {}
    virtual void OnTUEffectFootSWTapCanceled(CTUEffectManager*, int /*footSwitch*/) {}
    virtual void OnTUEffectFootSWAssignmentChanged(CTUEffectManager*) {}
    virtual void OnTUEffectProgramInfoUpdated(CTUEffectManager*) {}
    // value: the normalised parameter value; for parameter -1 the slot's
    // switch, 1.0 while the module is off and 0.0 while it is on.
    virtual void valueNotified(CTUEffectManager*, int /*group*/, int /*slot*/, int /*model*/, int /*parameter*/,
                               double /*value*/) {}
    virtual void valueChangeGestureStarted(CTUEffectManager*, int /*group*/, int /*slot*/, int /*model*/,
                                           int /*parameter*/) {}
    virtual void valueChangeGestureStopped(CTUEffectManager*, int /*group*/, int /*slot*/, int /*model*/,
                                           int /*parameter*/) {}
    virtual void qxrInstrumentChanged(CTUEffectManager*) {}
    virtual void qxrPositionChanged(CTUEffectManager*) {}
    virtual void effectProcessStarted(CTUEffectManager*) {}
    virtual void effectProcessStopped(CTUEffectManager*) {}
};
