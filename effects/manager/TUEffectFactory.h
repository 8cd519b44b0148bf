#pragma once

#include "platform/vst/AudioEffectX.h"

#include <cstdint>

// The one place that knows which module class each factory type and kind
// makes. The effect manager creates every instance through it at start-up.
class CTUEffectFactory
{
public:
    // Factory types. Types 3 to 6 and 8 to 10 choose a model by kind, type 15
    // a mixer (kind 0 three channels, 1 five); the others ignore the kind.
    enum Type : int
    {
        kTypeHighPass = 0,
        kTypePickup = 1,
        kTypeTuner = 2,
        kTypePedal1 = 3,
        kTypePedal2 = 4,
        kTypeAmp = 5,
        kTypeCabinet = 6,
        kTypeNoiseReduction = 7,
        kTypeModulation = 8,
        kTypeDelay = 9,
        kTypeReverb = 10,
        kTypeMetronome = 11,
        kTypeCanceler = 12,
        kTypeVocalEcho = 13,
        kTypeLoudness = 14,
        kTypeMixer = 15,
        kTypeEmphasis = 16,
        kTypeDeEmphasis = 17,
        kTypeProgramLevel = 18,
        kTypeCountingStart = 19,
        kNumTypes = 20
    };

    using Creator = AudioEffectX* (*)(audioMasterCallback callback);

    struct Row
    {
        int m_iType;
        int m_iKind;
        Creator m_pCreate;
    };

    // How many kinds the manager creates of a type: the model count of a model
    // type, 2 for the mixers, 1 for a single module, 0 outside the types.
    static int GetNumKinds(int type);

    // The rows the table holds. Pedal slot 2 shares pedal slot 1's rows.
    static const Row* GetRows();
    static int GetNumRows();

    // A new module of (type, kind) with the host callback, or null for a type
    // or kind the table has no class for. The caller owns the module.
    static AudioEffectX* Create(audioMasterCallback callback, int type, int kind);

    // Installs sound index's samples in the metronome module (which keeps a
    // reference, not a copy); false when the module is no metronome.
    static bool SetMetronomeSound(AudioEffectX* metronome, int index, const std::int16_t* samples, int count);
};
