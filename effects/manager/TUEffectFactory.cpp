#include "effects/manager/TUEffectFactory.h"

#include "dsp/amps/AmpModels.h"
#include "dsp/pedals/KSFXPdlAcousticLeVst.h"
#include "dsp/pedals/KSFXPdlCompLeVst.h"
#include "dsp/pedals/KSFXPdlDriveModels.h"
#include "dsp/reverb/EchoVst.h"
#include "dsp/reverb/RvbGateVst.h"
#include "dsp/reverb/RvbOverbVst.h"
#include "dsp/reverb/RvbReverbModels.h"

#include <iterator>

namespace
{
template <class Module>
AudioEffectX* make(audioMasterCallback callback)
{
    return new Module(callback);
}

using F = CTUEffectFactory;

// One row per module class, in kind order within each type.
const F::Row kRows[] = {
    // Pedals (both pedal slots).
    { F::kTypePedal1, 0, make<CKSFXPdlCompLeVst> },
    { F::kTypePedal1, 1, make<CKSFXPdlAcousticLeVst> },
    { F::kTypePedal1, 9, make<CKSFXPdlDriveTrebleBoostVst> },
    { F::kTypePedal1, 10, make<CKSFXPdlDriveTubeOdVst> },
    { F::kTypePedal1, 11, make<CKSFXPdlDriveSuperOdVst> },
    { F::kTypePedal1, 12, make<CKSFXPdlDriveBoutiqueVst> },
    { F::kTypePedal1, 13, make<CKSFXPdlDriveFatDistVst> },
    { F::kTypePedal1, 14, make<CKSFXPdlDriveOrangeDistVst> },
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
    // Single modules around the chain.
    { F::kTypeVocalEcho, 0, make<CKSFXEchoVst> },
};

// Kinds per type, indexed by type.
constexpr int kNumKinds[F::kNumTypes] = { 1, 1, 1, 18, 18, 19, 12, 1, 12, 11, 15, 1, 1, 1, 1, 2, 1, 1, 1, 1 };
} // namespace

int CTUEffectFactory::GetNumKinds(int type)
{
    return type >= 0 && type < kNumTypes ? kNumKinds[type] : 0;
}

const CTUEffectFactory::Row* CTUEffectFactory::GetRows()
{
    return kRows;
}

int CTUEffectFactory::GetNumRows()
{
    return static_cast<int>(std::size(kRows));
}

AudioEffectX* CTUEffectFactory::Create(audioMasterCallback callback, int type, int kind)
{
    const int numKinds = GetNumKinds(type);
    if (numKinds == 0)
        return nullptr;
    if (numKinds == 1)
        kind = 0; // single modules ignore the kind
    else if (kind < 0 || kind >= numKinds)
        return nullptr;
    if (type == kTypePedal2)
        type = kTypePedal1;

    for (const Row& row : kRows)
        if (row.m_iType == type && row.m_iKind == kind)
            return row.m_pCreate(callback);
    return nullptr;
}

bool CTUEffectFactory::SetMetronomeSound(AudioEffectX* /*metronome*/, int /*index*/,
                                         const std::int16_t* /*samples*/, int /*count*/)
{
    return false; // no metronome module class in the table yet
}
