/*
 * Creates audio effect modules from a type and a kind number. A table of rows pairs these numbers
 * with creation functions, and a second table holds the number of kinds per type. Create checks a
 * request against the counts, maps the second pedal slot to the rows of the first and then
 * searches the rows. The two tables have to agree: a row beyond its type's count cannot be
 * reached, and a count beyond the rows ends in a null result.
 */
#include "effects/manager/TUEffectFactory.h"

#include "dsp/amps/AmpModels.h"
#include "dsp/cabinets/CabinetModels.h"
#include "dsp/delay/KSFXDlyDelayModels.h"
#include "dsp/delay/KSFXDlyEcho1Models.h"
#include "dsp/delay/KSFXDlyHoldDelayModels.h"
#include "dsp/delay/KSFXDlyMultiHeadVst.h"
#include "dsp/fixedpath/CountingStart.h"
#include "dsp/fixedpath/LoudnessVst.h"
#include "dsp/fixedpath/MetronomeVst.h"
#include "dsp/fixedpath/Pm50Vst.h"
#include "dsp/guitarpath/KSFXHpfVst.h"
#include "dsp/guitarpath/KSFXNoiseReductionVst.h"
#include "dsp/guitarpath/KSFXPickupVst.h"
#include "dsp/guitarpath/KSFXProgramLevelVst.h"
#include "dsp/guitarpath/KSFXShelvingHighEqVst.h"
#include "dsp/isolation/GuitarCanceler.h"
#include "dsp/mixers/MixerVst.h"
#include "dsp/modulation/KSFXModBiChorusVst.h"
#include "dsp/modulation/KSFXModChorusVst.h"
#include "dsp/modulation/KSFXModDuoPhaseVst.h"
#include "dsp/modulation/KSFXModMultiTapChorusVst.h"
#include "dsp/modulation/KSFXModPitchShifterVst.h"
#include "dsp/modulation/KSFXModRotaryVst.h"
#include "dsp/modulation/KSFXModTalkModVst.h"
#include "dsp/modulation/KSFXModTextremVst.h"
#include "dsp/pedals/KSFXPdlAcousticLeVst.h"
#include "dsp/pedals/KSFXPdlCompLeVst.h"
#include "dsp/pedals/KSFXPdlDriveModels.h"
#include "dsp/pedals/KSFXPdlMetalDistVst.h"
#include "dsp/pedals/KSFXPdlOctaveVst.h"
#include "dsp/pedals/KSFXPdlPhaserVst.h"
#include "dsp/pedals/KSFXPdlRingModulatorVst.h"
#include "dsp/pedals/KSFXPdlVolumeVst.h"
#include "dsp/pedals/KSFXPdlWahVst.h"
#include "dsp/reverb/EchoVst.h"
#include "dsp/reverb/RvbGateVst.h"
#include "dsp/reverb/RvbOverbVst.h"
#include "dsp/reverb/RvbReverbModels.h"

#include <iterator>

namespace
{
// Gives constructors of different classes one common function signature, so that a row can hold a
// plain pointer to the instance for its class. The module is allocated with new and nothing here
// keeps it, so the caller takes it over.
template <class Module>
AudioEffectX* make(audioMasterCallback callback)
{
    return new Module(callback);
}

// A mixer with its record set to two input planes per stereo channel and its id.
template <class Mixer, int Channels>
AudioEffectX* makeMixer(audioMasterCallback callback)
{
    // The pointer keeps the concrete mixer type until both settings are made. Channels is a
    // template argument, so the function still fits a row: 3 gives 6 inputs and the id MIX3, 5
    // gives 10 inputs and MIX5. Another channel count would also get MIX5, so a new mixer size
    // needs its own id here.
    auto* mixer = new Mixer(callback);
    mixer->setNumInputs(2 * Channels);
    mixer->setUniqueID(vstFourCharId(Channels == 3 ? "MIX3" : "MIX5"));
    return mixer;
}

using F = CTUEffectFactory;

// One row per module class, in kind order within each type.
const F::Row kRows[] = {
    // Pedals (both pedal slots).
    { F::kTypePedal1, 0, make<CKSFXPdlCompLeVst> },
    { F::kTypePedal1, 1, make<CKSFXPdlAcousticLeVst> },
    { F::kTypePedal1, 2, make<CKSFXPdlVolumeVst> },
    { F::kTypePedal1, 3, make<CKSFXPdlWahNorbWahVst> },
    { F::kTypePedal1, 4, make<CKSFXPdlWahAutoWahVst> },
    { F::kTypePedal1, 5, make<CKSFXPdlPhaserUVibeVst> },
    { F::kTypePedal1, 6, make<CKSFXPdlPhaserBlkOrgPhaseVst> },
    { F::kTypePedal1, 7, make<CKSFXPdlOctaveVst> },
    { F::kTypePedal1, 8, make<CKSFXPdlRingModulatorVst> },
    { F::kTypePedal1, 9, make<CKSFXPdlDriveTrebleBoostVst> },
    { F::kTypePedal1, 10, make<CKSFXPdlDriveTubeOdVst> },
    { F::kTypePedal1, 11, make<CKSFXPdlDriveSuperOdVst> },
    { F::kTypePedal1, 12, make<CKSFXPdlDriveBoutiqueVst> },
    { F::kTypePedal1, 13, make<CKSFXPdlDriveFatDistVst> },
    { F::kTypePedal1, 14, make<CKSFXPdlDriveOrangeDistVst> },
    { F::kTypePedal1, 15, make<CKSFXPdlMetalDistVst> },
    { F::kTypePedal1, 16, make<CKSFXPdlDriveFuzzVst> },
    { F::kTypePedal1, 17, make<CKSFXPdlDriveOctaFuzzVst> },
    // Amplifiers.
    { F::kTypeAmp, 0, make<CKSFXAmpKt12Vst> },
    { F::kTypeAmp, 1, make<CKSFXAmpKt12TbVst> },
    { F::kTypeAmp, 2, make<CKSFXAmpKt24Vst> },
    { F::kTypeAmp, 3, make<CKSFXAmpKt24TbVst> },
    { F::kTypeAmp, 4, make<CKSFXAmpUkBluesVst> },
    { F::kTypeAmp, 5, make<CKSFXAmpUk68PVst> },
    { F::kTypeAmp, 6, make<CKSFXAmpUk80SVst> },
    { F::kTypeAmp, 7, make<CKSFXAmpUk90SVst> },
    { F::kTypeAmp, 8, make<CKSFXAmpUkModernVst> },
    { F::kTypeAmp, 9, make<CKSFXAmpRectoVst> },
    { F::kTypeAmp, 10, make<CKSFXAmpUsHigainVst> },
    { F::kTypeAmp, 11, make<CKSFXAmpBoutiqueOdVst> },
    { F::kTypeAmp, 12, make<CKSFXAmpBoutiqueClVst> },
    { F::kTypeAmp, 13, make<CKSFXAmpBlack2X12Vst> },
    { F::kTypeAmp, 14, make<CKSFXAmpTweed1X12Vst> },
    { F::kTypeAmp, 15, make<CKSFXAmpTweed4X10Vst> },
    { F::kTypeAmp, 16, make<CKSFXAmpJvmVst> },
    { F::kTypeAmp, 17, make<CKSFXAmpVh4Vst> },
    { F::kTypeAmp, 18, make<CKSFXAmpEcstasyVst> },
    // Cabinets.
    { F::kTypeCabinet, 0, make<CKSFXCabTweed1X8Vst> },
    { F::kTypeCabinet, 1, make<CKSFXCabTweed1X12Vst> },
    { F::kTypeCabinet, 2, make<CKSFXCabTweed4X10Vst> },
    { F::kTypeCabinet, 3, make<CKSFXCabBlack2X10Vst> },
    { F::kTypeCabinet, 4, make<CKSFXCabBlack2X12Vst> },
    { F::kTypeCabinet, 5, make<CKSFXCabNorbKt12Vst> },
    { F::kTypeCabinet, 6, make<CKSFXCabNorbKt24Vst> },
    { F::kTypeCabinet, 7, make<CKSFXCabKx100HVst> },
    { F::kTypeCabinet, 8, make<CKSFXCabNorbKc410Vst> },
    { F::kTypeCabinet, 9, make<CKSFXCabUkH304X12Vst> },
    { F::kTypeCabinet, 10, make<CKSFXCabUkT754X12Vst> },
    { F::kTypeCabinet, 11, make<CKSFXCabUsV304X12Vst> },
    // Modulation.
    { F::kTypeModulation, 0, make<CKSFXModChorusClassicVst> },
    { F::kTypeModulation, 1, make<CKSFXModMultiTapChorusVst> },
    { F::kTypeModulation, 2, make<CKSFXModChorusStereoVst> },
    { F::kTypeModulation, 3, make<CKSFXModChorusClassicFlangerVst> },
    { F::kTypeModulation, 4, make<CKSFXModBiChorusVst> },
    { F::kTypeModulation, 5, make<CKSFXModDuoPhaseVst> },
    { F::kTypeModulation, 6, make<CKSFXModTextremVst> },
    { F::kTypeModulation, 7, make<CKSFXModRotaryVst> },
    { F::kTypeModulation, 8, make<CKSFXModPitchShifterVst> },
    { F::kTypeModulation, 9, make<CKSFXModChorusDelayVst> },
    { F::kTypeModulation, 10, make<CKSFXModTalkModFiltronVst> },
    { F::kTypeModulation, 11, make<CKSFXModTalkModTalkVst> },
    // Delays.
    { F::kTypeDelay, 0, make<CKSFXDlyEcho1EchoPlusVst> },
    { F::kTypeDelay, 1, make<CKSFXDlyMultiHeadVst> },
    { F::kTypeDelay, 2, make<CKSFXDlyEcho1AnalogDelayVst> },
    { F::kTypeDelay, 3, make<CKSFXDlyEcho1ModDelayVst> },
    { F::kTypeDelay, 4, make<CKSFXDlyEcho1SweepDelayVst> },
    { F::kTypeDelay, 5, make<CKSFXDlyDelayStereoVst> },
    { F::kTypeDelay, 6, make<CKSFXDlyDelayCrossVst> },
    { F::kTypeDelay, 7, make<CKSFXDlyDelay2TapVst> },
    { F::kTypeDelay, 8, make<CKSFXDlyDelayRhythmVst> },
    { F::kTypeDelay, 9, make<CKSFXDlyHoldDelayHoldVst> },
    { F::kTypeDelay, 10, make<CKSFXDlyHoldDelayReverseVst> },
    // Reverbs.
    { F::kTypeReverb, 0, make<CKSFXRvbReverbSlapVst> },
    { F::kTypeReverb, 1, make<CKSFXRvbGateVst> },
    { F::kTypeReverb, 2, make<CKSFXRvbReverbSpring1Vst> },
    { F::kTypeReverb, 3, make<CKSFXRvbReverbSpring2Vst> },
    { F::kTypeReverb, 4, make<CKSFXRvbReverbPlate1Vst> },
    { F::kTypeReverb, 5, make<CKSFXRvbReverbPlate2Vst> },
    { F::kTypeReverb, 6, make<CKSFXRvbReverbChamber1Vst> },
    { F::kTypeReverb, 7, make<CKSFXRvbReverbChamber2Vst> },
    { F::kTypeReverb, 8, make<CKSFXRvbReverbRoom1Vst> },
    { F::kTypeReverb, 9, make<CKSFXRvbReverbRoom2Vst> },
    { F::kTypeReverb, 10, make<CKSFXRvbReverbHall1Vst> },
    { F::kTypeReverb, 11, make<CKSFXRvbReverbHall2Vst> },
    { F::kTypeReverb, 12, make<CKSFXRvbOverbRoomVst> },
    { F::kTypeReverb, 13, make<CKSFXRvbOverbChamberVst> },
    { F::kTypeReverb, 14, make<CKSFXRvbOverbHallVst> },
    // Mixers.
    { F::kTypeMixer, 0, makeMixer<CMixer3chVst, 3> },
    { F::kTypeMixer, 1, makeMixer<CMixer5chVst, 5> },
    // Single modules around the chain.
    { F::kTypeHighPass, 0, make<CKSFXHpfVst> },
    { F::kTypePickup, 0, make<CKSFXPickupVst> },
    { F::kTypeTuner, 0, make<CKSFXPm50Vst> },
    { F::kTypeNoiseReduction, 0, make<CKSFXNoiseReductionVst> },
    { F::kTypeMetronome, 0, make<CKSFXMetronomeVst> },
    { F::kTypeCanceler, 0, make<CGuitarCanceler> },
    { F::kTypeVocalEcho, 0, make<CKSFXEchoVst> },
    { F::kTypeLoudness, 0, make<CKSFXLoudnessVst> },
    { F::kTypeEmphasis, 0, make<CKSFXShelvingHighEqEmphasisMonoVst> },
    { F::kTypeDeEmphasis, 0, make<CKSFXShelvingHighEqDeEmphasisVst> },
    { F::kTypeProgramLevel, 0, make<CKSFXProgramLevelVst> },
    { F::kTypeCountingStart, 0, make<CountingStart> },
};

// Kinds per type, indexed by type.
constexpr int kNumKinds[F::kNumTypes] = { 1, 1, 1, 18, 18, 19, 12, 1, 12, 11, 15, 1, 1, 1, 1, 2, 1, 1, 1, 1 };
} // namespace

// An unknown type has 0 kinds, which Create takes as its sign to refuse the request. For a known
// type the valid kinds run from 0 to one below the result, so a result of 19 admits kinds 0 to 18.
int CTUEffectFactory::GetNumKinds(int type)
{
    return type >= 0 && type < kNumTypes ? kNumKinds[type] : 0;
}

// Points at the first element of a static array, so the result stays valid while the program runs
// and must not be deleted. The array has no end marker; GetNumRows gives its length. A walk over
// the rows meets the pedals under kTypePedal1 alone, with no rows for kTypePedal2.
const CTUEffectFactory::Row* CTUEffectFactory::GetRows()
{
    return kRows;
}

int CTUEffectFactory::GetNumRows()
{
    // The number follows the table without upkeep. It is 101, while the kinds of all types add up
    // to 119: the 18 pedal kinds are counted for both pedal slots but have one set of rows.
    return static_cast<int>(std::size(kRows));
}

AudioEffectX* CTUEffectFactory::Create(audioMasterCallback callback, int type, int kind)
{
    // The count is looked up with the type as requested, before the second pedal slot is mapped to
    // the first. That works because both pedal types have the same count of 18.
    const int numKinds = GetNumKinds(type);
    if (numKinds == 0)
        return nullptr;
    // With a single kind, a request for kind 7 or -1 still creates the module, since the row
    // search below looks for kind 0. Types with several kinds refuse a number out of range instead
    // of clamping it: a mixer of kind 2 gives null.
    if (numKinds == 1)
        kind = 0; // single modules ignore the kind
    else if (kind < 0 || kind >= numKinds)
        return nullptr;
    // Both pedal slots offer the same modules, and the rows list them once under kTypePedal1.
    // Without this step a request for the second slot would pass the checks and then match no row.
    if (type == kTypePedal2)
        type = kTypePedal1;

    // The search compares type and kind, so the result does not depend on the order of the rows.
    // If two rows held the same pair, the first would be used.
    for (const Row& row : kRows)
        if (row.m_iType == type && row.m_iKind == kind)
            return row.m_pCreate(callback);
    // Reached when a count admits a kind that has no row, for example after raising an entry of
    // kNumKinds without adding the row to kRows.
    return nullptr;
}

bool CTUEffectFactory::SetMetronomeSound(AudioEffectX* metronome, int index, const std::int16_t* samples, int count)
{
    // The cast checks the actual class of the module, so a null pointer or a module of another
    // class gives false and is left untouched.
    auto* module = dynamic_cast<CKSFXMetronomeVst*>(metronome);
    if (module == nullptr)
        return false;
    // Index, samples and count are handed on as given. The true below says that the module was a
    // metronome and received them, not that it accepted the sound.
    module->SetPCMData(index, samples, count);
    return true;
}
