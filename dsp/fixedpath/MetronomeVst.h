#pragma once

#include "dsp/framework/KSFXVst.h"

#include <atomic>
#include <cstdint>

// The click generator: short 16-bit sounds on a tempo grid, an accent on the first
// beat of each bar and up to four sounds within a beat. No input, one output, no DSP
// RAM: the state lives in members and the parameters are stored as 0 to 1 positions.
// The host installs the eight sounds with SetPCMData and keeps them alive.
//
// Threads: parameters and sounds are set from the message thread while the audio
// thread plays. A clock restart is written by the message thread and counted, so that
// a block running across it takes it at the next sample and does not write its old
// clock back; a voice's sound and length are published together under a sequence
// count, so that the audio thread never pairs a new sound with an old length.
class CKSFXMetronomeVst : public CKSFXVst
{
public:
    enum Parameter
    {
        kTempo,
        kBeat,
        kRhythm,
        kOutputLevel,
        kStartSwitch,
        kAccentInst,
        kRhythm1stInst, // to kRhythm1stInst + 3
        kAccentLevel = 10,
        kRhythm1stLevel, // to kRhythm1stLevel + 3
        kNumParams = 15
    };
    static constexpr int kNumUserParams = 5;
    static constexpr int kNumSlots = 8;
    static constexpr int kNumVoices = 5; // accent, then rhythm 1 to 4
    static constexpr int kNumRhythms = 6;
    static constexpr int kPlaceholderLength = 16;

    static const SParamDesc sm_amMetronomeParamDesc[kNumParams];
    static const char sm_asSlotName[kNumSlots][15];
    static const char sm_asRhythmName[kNumRhythms][24];

    explicit CKSFXMetronomeVst(audioMasterCallback audioMaster);
    ~CKSFXMetronomeVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetNumParameters(int kind, int* out) override;
    void GetParameterString(int index, char* text) override;
    void GetDspValue(int index, float* out) override;
    void SetParameter(int index, float value01, int time) override;
    float GetParameter(int index) override;
    void GetParameterLabel(int index, char* text) override;
    void GetParameterName(int index, char* text) override;
    void SetSampleRate(float rate) override;

    // Installs sound slot 0 to 7 (mono 16-bit samples the caller keeps alive) and
    // refreshes the voices; other slots are ignored. A negative length counts as 0.
    virtual void SetPCMData(int slot, const std::int16_t* samples, int length);

private:
    struct SClock
    {
        float phase;
        std::int32_t trigger;
        std::int32_t beatCount;
        std::int32_t subCount;
    };
    struct SSettings
    {
        float rate, bpm, beatSeconds, outGain;
        std::int32_t beats, subdiv;
        std::int32_t omit[4];
        float voiceGain[kNumVoices];
    };

    void RestartClock();
    void RefreshVoice(int voice);
    void LoadSettings(SSettings& s) const;
    // The voice's sound and length as one consistent pair; false while it is being replaced.
    bool ReadVoiceSound(int voice, const std::int16_t*& samples, std::int32_t& length) const;
    void StartVoice(int voice, const SSettings& s);

    float m_afParam[kNumParams] = {};
    const std::int16_t* m_apPcm[kNumSlots] = {};
    std::int32_t m_aiPcmLen[kNumSlots] = {};
    std::int32_t m_aiInst[kNumVoices] = {};
    const std::int16_t* m_apVoicePcm[kNumVoices] = {};
    std::int32_t m_aiVoiceLen[kNumVoices] = {};
    float m_afVoiceGain[kNumVoices] = {};
    std::atomic<unsigned> m_uSoundSequence { 0 };

    float m_fRate = 44100.0f;
    float m_fBpm = 120.0f;
    std::int32_t m_iBeats = -1;
    std::int32_t m_iRhythm = -1;
    std::int32_t m_iRunning = -1;
    float m_fOutGain = 0.0f;

    // The clock.
    float m_fPhase = 0.0f;
    std::int32_t m_bTrigger = 0;
    std::int32_t m_iBeatCount = 0;
    std::int32_t m_iSubCount = 0;
    std::int32_t m_iSubdiv = 1;
    float m_fBeatSeconds = 60.0f;
    std::int32_t m_aiOmit[4] = {};
    std::atomic<unsigned> m_uRestartCount { 0 };

    // The playing sound (audio thread only).
    const std::int16_t* m_pPlay = nullptr;
    std::int32_t m_iPlayLeft = 0;
    bool m_bPlayDone = true;
    float m_fPlayGain = 0.0f;
};
