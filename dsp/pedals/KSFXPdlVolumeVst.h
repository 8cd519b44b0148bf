#pragma once

#include "dsp/framework/TableModule.h"
#include "dsp/pedals/PedalParameterUtil.h"

#include <cstddef>

// The volume pedal "VOLUME": one gain with a square law, (VOLUME / 100)², that
// glides to each new value with the 40 ms smoothing. Meant for the expression pedal.
class CKSFXPdlVolumeVst : public CKSFXTableModule<1>
{
public:
    static constexpr int kNumParams = kMaxParams;
    enum Parameter
    {
        kVolume
    };

    // The volume block, in RAM order.
    struct SVolumeRam
    {
        float fVolumeTarget;
        float fVolumeSmooth;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SVolumeRam);

    static const SParamDesc sm_amPdlVolumeParamDesc[kNumParams];
    static const SVolumeRam sm_mInitRamFxPdlVolume;

    explicit CKSFXPdlVolumeVst(audioMasterCallback audioMaster);
    ~CKSFXPdlVolumeVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    // ClearDspRam keeps the base's default: the volume has no signal history.
    void InitializeDspRam() override;

    const SVolumeRam& VolumeRam() const { return *m_pVolumeRam; }

private:
    SVolumeRam* m_pVolumeRam = nullptr;
    const SVolumeRam* m_pInitRam = nullptr;
    float m_fVolume = 0.0f;
};
