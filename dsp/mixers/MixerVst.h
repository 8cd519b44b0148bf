#pragma once

#include "platform/vst/AudioEffectX.h"

#include <cstdint>
#include <memory>
#include <vector>

// One strip of a mixer: its targets, smoothed gains, switches and peak meter. Records
// lie on 16-byte boundaries so that field pairs load as vectors.
struct alignas(16) tagMixerChannelParam
{
    float fVolGain;     // volume gain set by the fader (target)
    float fVolGainCur;  // smoothed volume gain
    float fVolCoef;     // volume smoothing coefficient
    float fVolume;      // VOLUME, 0 to 1
    float fPanGainL;    // left pan gain (target)
    float fPanGainLCur; // smoothed left pan gain
    float fPanGainR;    // right pan gain (target)
    float fPanGainRCur; // smoothed right pan gain
    float fPanCoef;     // pan smoothing coefficient
    float fPan;         // PAN, 0 to 1
    float fMute;        // 1 passes the strip, 0 silences it
    float fMuteCur;     // mute glide state, kept but not used by the output
    float fMuteCoef;    // mute glide coefficient, likewise
    float fRec;         // 1 sends an input strip to OUT3/4
    float fPeakL;       // largest absolute output since the last read
    float fPeakR;
    float fPeakReadL;   // 1 once the host has read the peak; the next block restarts it
    float fPeakReadR;
};

// The stereo mixers at the end of the audio path. Strips 0 to n − 1 are the inputs,
// strip n is MASTER (the sum of all inputs, outputs 1/2) and strip n + 1 is OUT3/4
// (the sum of the inputs whose REC is on, outputs 3/4). Parameter i addresses strip
// i / 4 and kind i mod 4: volume, pan, mute, record send.
//
// Threads: processReplacing runs on the audio thread; parameter writes and meter reads
// come from the message thread without a lock, one word at a time.
class CMixerVstBase : public AudioEffectX
{
public:
    enum Kind
    {
        kVolume,
        kPan,
        kMute,
        kRec,
        kNumKinds
    };

    // The descriptor fields 0 to 7 of the command protocol, without flag bytes.
    struct SMixerParamDesc
    {
        std::int32_t iKind;
        char szName[32];
        char szLabel[8];
        std::int32_t iSteps;
        float fStep;
        float fMin;
        float fMax;
        float fDefault;
    };
    static const SMixerParamDesc sm_amMixerParamDesc[kNumKinds];

    // Fader positions 0 to 127 as linear gains (0 dB at 101, +6 dB at 127).
    static const float fFaderCoefTableForVst[128];
    // Pan positions 0 (hard left) to 126 (hard right): left gains, then right gains.
    static const float fPanCoefTable4[2][127];

    // −190 dB: the gain of a closed fader or a hard-panned side.
    static constexpr float kSilentGain = 3.1622777e-10f;
    static constexpr float kInitialVolume = 0.79527599f; // fader position 101, 0 dB

    CMixerVstBase(audioMasterCallback audioMaster, int inputStrips);
    ~CMixerVstBase() override;

    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void setSampleRate(float sampleRate) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void getProgramName(char* name) override;
    VstInt32 getVendorVersion() override;
    // 0 set from GUI value, 1 get GUI value, 2 descriptor field, 3 display with label,
    // 4 meter value, 5 parameter count; others do nothing. Always 0.
    VstIntPtr vendorSpecific(VstInt32 opcode, VstIntPtr index, void* data, float value) override;

    // The mixer's own operations, in slot order.
    virtual int GetUniqueId();
    virtual void Initialize(int strips);
    virtual void SetVolumeParameter(int strip, float value01);
    virtual void SetPanParameter(int strip, float value01);
    virtual void SetMuteParameter(int strip, float value01);
    virtual void SetRecParameter(int strip, float value01);
    virtual void SetParameterFromGui(int index, float value);
    virtual float GetParameterFromGui(int index);
    virtual void GetParameterName(int strip, int kind, char* text);
    virtual void GetVolumeParamDisp(int strip, char* text);
    virtual void GetPanParamDisp(int strip, char* text);
    virtual void GetMuteParamDisp(int strip, char* text);
    virtual void GetRecParamDisp(int strip, char* text);
    virtual void GetParameterDescription(int index, int field, void* out);
    virtual void GetDspValue(int index, float* out);
    virtual void GetNumDspValues(int index, int* out);
    // Reads a strip's peak (side 0 or less left, else right) and marks it read.
    virtual float GetPeakLevel(int strip, int side);
    // (2^−e)^(1 / (rate · seconds)) with e = 23, 10, 10, 0 for kinds 0 to 3 of index.
    virtual float SetCoefficient(int index, float rate, float seconds);
    virtual int GetNumInputChannels();

    int GetNumParams() const { return 4 * m_iNumInputStrips + 8; }
    // The record of a strip (clamped); for tests and meters.
    const tagMixerChannelParam& Strip(int strip) const { return *m_apStrips[static_cast<std::size_t>(ClampStrip(strip))]; }

private:
    int ClampIndex(VstInt32 index) const;
    int ClampStrip(int strip) const;
    tagMixerChannelParam& StripRecord(int strip) { return *m_apStrips[static_cast<std::size_t>(ClampStrip(strip))]; }

    // Samples processed together: gains, sums and outputs a run at a time.
    static constexpr int kRun = 128;
    // One gain (0 volume, 1 left pan, 2 right pan) of a strip over a run.
    float* GainRun(int strip, int gain) { return m_aGains.data() + (3 * strip + gain) * kRun; }

    std::vector<std::unique_ptr<tagMixerChannelParam>> m_apStrips;
    struct SStripBlock;
    std::vector<SStripBlock> m_aWork; // the audio thread's per-block copies, one per strip
    std::vector<float> m_aGains;      // the audio thread's: each strip's three gains over a run
    std::vector<float> m_aSums;       // the audio thread's: master and record sums over a run
    int m_iNumInputStrips;
};

class CMixer3chVst : public CMixerVstBase
{
public:
    explicit CMixer3chVst(audioMasterCallback audioMaster);
    int GetUniqueId() override;
    int GetNumInputChannels() override;
};

class CMixer5chVst : public CMixerVstBase
{
public:
    explicit CMixer5chVst(audioMasterCallback audioMaster);
    int GetUniqueId() override;
    int GetNumInputChannels() override;
};
