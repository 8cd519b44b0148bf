#pragma once

#include "platform/vst/AudioEffectX.h"

#include <atomic>
#include <cstdint>
#include <memory>

// A player of one 16-bit mono sound at a time.
class Osc
{
public:
    Osc() = default;
    virtual ~Osc() = default;
    Osc(const Osc&) = delete;
    Osc& operator=(const Osc&) = delete;

    // Restarts the current sound.
    virtual void noteOn(int note, unsigned velocity);

    // Makes the samples the current sound; the play index is unchanged.
    void setWaveData(const std::int16_t* samples, std::int32_t length);
    // The volume is kept within 0 to 10.
    void setVolume(float volume);
    float getVolume() const;

    // The next sample of the current sound as −32768 … 32767; past its end the last
    // sample repeats, and without a sound it is 0 (audio thread).
    float nextSample();

protected:
    const std::int16_t* m_pWave = nullptr;
    std::int32_t m_iIndex = 0;
    std::int32_t m_iLength = 0;
    float m_fVolume = 0.8f;
};

// The count-in click: the accent and the normal sound, read from the bundle resources
// "Click_acc" and "Click_normal" of type "pcm" (raw 16-bit mono samples). A missing or
// empty resource leaves its sound absent, and selecting it gives a silent click.
class ClickTumbra : public Osc
{
public:
    ClickTumbra();
    ~ClickTumbra() override;

    // A note below 31 plays the normal sound, any other the accent sound, from the start.
    void noteOn(int note, unsigned velocity) override;

    std::int32_t GetAccentLength() const { return m_iAccentLength; }
    std::int32_t GetNormalLength() const { return m_iNormalLength; }

private:
    std::unique_ptr<std::int16_t[]> m_pAccent;
    std::unique_ptr<std::int16_t[]> m_pNormal;
    std::int32_t m_iAccentLength = 0;
    std::int32_t m_iNormalLength = 0;
};

// The count-in detector: listens to the guitar for four picked attacks at a steady
// tempo, answers each with a click on output 2 and an event to the host, and one beat
// after the fourth, less a settable advance, sends the start event (note-on 90,
// velocity 127) on which the host starts playback. Output 1 carries the input.
//
// Threads: processReplacing (and with it the events to the host) runs on the audio
// thread; parameters, resume and suspend come from the message thread. The detector's
// state belongs to the audio thread: a reset that resume or suspend asks for is
// counted and carried out at the start of the next block.
class CountingStart : public AudioEffectX
{
public:
    enum Parameter
    {
        kSense,
        kCountVolume,
        kTimingAdjustment,
        kNumParams
    };

    // One row of the parameter table, in units of the GUI.
    struct SParamDescCS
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
    static const SParamDescCS sm_paramDesc[kNumParams];

    enum class State
    {
        Waiting,
        OneTap,
        Counting
    };

    explicit CountingStart(audioMasterCallback audioMaster);
    ~CountingStart() override;

    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void resume() override;
    void suspend() override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    // 0 set from GUI value, 1 get GUI value, 2 descriptor field trunc(opt), 3 display
    // text, 5 parameter count; others do nothing. Always 0.
    VstIntPtr vendorSpecific(VstInt32 opcode, VstIntPtr index, void* data, float opt) override;

    // Creates the click player, which loads both sounds.
    void setSound();
    // Sends the events of tap n (1 to 4) or of the start (5) at a sample offset and
    // starts the tap's click; nothing while the module is suspended.
    void detectAttack(int n, int offset);

    // What the tests look at.
    State GetState() const { return m_eState; }
    int GetTapCount() const { return m_iTapCount; }
    std::int32_t GetAverageInterval() const { return m_iAverage; }
    const ClickTumbra* GetClickPlayer() const { return m_pClick.get(); }

private:
    // A GUI value of a row (threshold, volume in %, offset in samples) after the value rule.
    void SetFromGui(int index, float value);
    void Reset();
    void HandleAttack(int sample);
    void SendMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int offset);

    float m_fSense = 0.47f;
    const float m_fBlock = 0.1f;
    float m_fTiming = 0.71f;
    const std::int32_t m_iBeats = 4;
    float m_fPeak = 0.0f;
    float m_fRise = 0.0f;
    float m_fLevelSum = 0.0f;
    std::int32_t m_iHold = 0;
    std::int32_t m_iInterval = 0;
    std::int32_t m_iCountdown = 0;
    std::int32_t m_iAverage = 0;
    State m_eState = State::Waiting;
    std::unique_ptr<ClickTumbra> m_pClick;
    int m_iTapCount = 0;
    std::atomic<bool> m_bRunning { false };
    float m_fClickGain = 0.0f;

    std::atomic<unsigned> m_uResetRequests { 0 };
    unsigned m_uResetsDone = 0;
    VstMidiEvent m_midiEvent;
    VstEvents m_events;
};
