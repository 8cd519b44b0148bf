#pragma once

#include "dsp/framework/TableModule.h"

#include <cstdint>

// Loudness compensation on the stereo song path: as Mix rises from 0 to 100 the level
// drops slightly while a low shelf lifts the bass and a high shelf the treble, so that
// quiet playback keeps its balance. Mix 0 passes the signal bit for bit.
class CKSFXLoudnessVst : public CKSFXTableModule<7>
{
public:
    enum Parameter
    {
        kMix,           // 0 to 100
        kLowEqFc,       // Hz
        kLowEqMaxGain,  // tenths of a dB at Mix 100
        kHighEqFc,      // Hz
        kHighEqMaxGain, // tenths of a dB at Mix 100
        kMaxTrim,       // tenths of a dB of level reduction at Mix 100
        kSaturation,    // switch, stored only
        kNumParams
    };
    static constexpr int kNumUserParams = 1;

    // Module block, in RAM order. Shelves are b0, b1, two reserved words, a1.
    struct SModuleRam
    {
        float afHighShelf[5];
        float afLowShelf[5];
        float fTrimGain;
        std::int32_t iSaturation;
        float afUnused[2];
        float fHighX1L, fHighY1L, fHighX1R, fHighY1R;
        float fLowX1L, fLowY1L, fLowX1R, fLowY1R;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);

    static const SParamDesc sm_amLoudnessParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxLoudness;

    explicit CKSFXLoudnessVst(audioMasterCallback audioMaster);
    ~CKSFXLoudnessVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetParameterString(int index, char* text) override;
    void GetParameterDisplay(int index, char* text) override;
    // No texts of given values: the query leaves the text as it is.
    void GetParameterValueString(int, float, char*) override {}

    const SModuleRam& ModuleRam() const { return *m_pModuleRam; }

private:
    void UpdateHighShelf();
    void UpdateLowShelf();
    void WriteShelf(float* shelf, const SEQCoefficients& c);
    void FormatTrimmed(int index, char* text, bool trimWithSign);
    // A stored value kept within its row's range before it shapes the sound.
    static int RowValue(int index, int value);

    float m_fMix = 0.0f;
    float m_fLowGain = 0.0f;
    float m_fHighGain = 0.0f;
    float m_fLowMaxGain = 0.0f;
    float m_fHighMaxGain = 0.0f;
    float m_fMaxTrim = 0.0f;
    int m_iLowFc = 0;
    int m_iHighFc = 0;
    float m_fTrim = 0.0f;
    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
};
