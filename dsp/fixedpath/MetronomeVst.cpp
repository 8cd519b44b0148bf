/*
 * Plays a one-channel metronome from 16-bit sounds, driven by a clock that counts beats and
 * subdivisions sample by sample. SetParameter turns positions of 0 to 1 into settings words;
 * ProcessReplacing copies them at the start of a block, starts voices on the subdivisions and
 * writes the clock back at the end. A change of beat count, rhythm or start switch resets the
 * clock and raises m_uRestartCount, which makes a block already under way reset its clock copy and
 * reload its settings. One sound plays at a time, so a new one replaces the one before.
 */
#include "dsp/fixedpath/MetronomeVst.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// Silent stand-ins for the sounds the host has not installed yet.
const std::int16_t kPlaceholderPcm[CKSFXMetronomeVst::kPlaceholderLength] = {};
// What a sound of length 0 plays: one silent sample, so nothing is read past its end.
const std::int16_t kSilentSample = 0;

// Subdivisions per beat and which of them are silent, by RHYTHM value.
struct SPattern
{
    std::int32_t subdivisions;
    std::int32_t omit[4];
};
// With the middle note of 1/8T omitted, subdivisions 0 and 2 sound and 1 rests. Entries beyond the
// subdivision count are not reached, because the counter wraps there.
const SPattern kPatterns[CKSFXMetronomeVst::kNumRhythms] = {
    { 1, { 0, 0, 0, 0 } }, // 1/4
    { 2, { 0, 0, 0, 0 } }, // 1/8
    { 3, { 0, 0, 0, 0 } }, // 1/8T
    { 3, { 0, 1, 0, 0 } }, // 1/8T, the middle note omitted
    { 4, { 0, 0, 0, 0 } }, // 1/16
    { 4, { 0, 1, 1, 0 } }, // 1/16, the two middle notes omitted
};

// The instrument and level names are padded with spaces to 16 characters; the seventeenth element
// of a row is the terminator.
const char kParameterNames[CKSFXMetronomeVst::kNumParams][17] = {
    "TEMPO", "BEAT", "RHYTHM", "OUTPUT LEVEL", "START SWITCH",
    "Accent Inst.    ", "Rhythm 1st Inst.", "Rhythm 2nd Inst.", "Rhythm 3rd Inst.", "Rhythm 4th Inst.",
    "Accent Level    ", "Rhythm 1st Level", "Rhythm 2nd Level", "Rhythm 3rd Level", "Rhythm 4th Level",
};

// A position from outside kept within 0 to 1 (NaN as 0) before it selects anything.
float clamp01(float x)
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

// The integer part, a point and decimals, cut to width characters.
void float2string(float value, char* text, int width)
{
    // The text is cut, not rounded: 120.57 at width 5 gives 120.5. The caller provides width + 1
    // characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(value));
    const int n = static_cast<int>(std::strlen(buffer)) < width ? static_cast<int>(std::strlen(buffer)) : width;
    std::memcpy(text, buffer, static_cast<std::size_t>(n));
    text[n] = 0;
}
} // namespace

// These ranges serve the GUI conversions, while SetParameter has the same spans written out as
// numbers (380 and 20 for tempo, 9 for beat, 5 for rhythm, 7 for instruments). A range changed
// here has to be changed there too, or the GUI value and the effective value drift apart.
const SParamDesc CKSFXMetronomeVst::sm_amMetronomeParamDesc[kNumParams] = {
    { 0, "TEMPO", "", 380, 0.1f, 20.0f, 400.0f, 120.0f, 0, 0, 0 }, // 380 steps as declared (not 3801)
    { 0, "BEAT", "", 10, 1.0f, 0.0f, 9.0f, 4.0f, 0, 0, 0 },
    { 0, "RHYTHM", "", 6, 1.0f, 0.0f, 5.0f, 0.0f, 0, 0, 0 },
    { 0, "OUTPUT LEVEL", "", 101, 0.1f, 0.0f, 10.0f, 10.0f, 0, 0, 0 },
    { 0, "START SWITCH", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { 0, "Accent Inst.", "", 8, 1.0f, 0.0f, 7.0f, 0.0f, 0, 0, 0 },
    { 0, "Rhythm 1st Inst.", "", 8, 1.0f, 0.0f, 7.0f, 1.0f, 0, 0, 0 },
    { 0, "Rhythm 2nd Inst.", "", 8, 1.0f, 0.0f, 7.0f, 1.0f, 0, 0, 0 },
    { 0, "Rhythm 3rd Inst.", "", 8, 1.0f, 0.0f, 7.0f, 1.0f, 0, 0, 0 },
    { 0, "Rhythm 4th Inst.", "", 8, 1.0f, 0.0f, 7.0f, 1.0f, 0, 0, 0 },
    { 0, "Accent Level", "", 101, 0.1f, 0.0f, 10.0f, 10.0f, 0, 0, 0 },
    { 0, "Rhythm 1st Level", "", 101, 0.1f, 0.0f, 10.0f, 10.0f, 0, 0, 0 },
    { 0, "Rhythm 2nd Level", "", 101, 0.1f, 0.0f, 10.0f, 10.0f, 0, 0, 0 },
    { 0, "Rhythm 3rd Level", "", 101, 0.1f, 0.0f, 10.0f, 10.0f, 0, 0, 0 },
    { 0, "Rhythm 4th Level", "", 101, 0.1f, 0.0f, 10.0f, 10.0f, 0, 0, 0 },
};

const char CKSFXMetronomeVst::sm_asSlotName[kNumSlots][15] = {
    "CLICK ACC     ", "CLICK         ", "SIDE STICK ACC", "SIDE STICK    ",
    "COWBELL ACC   ", "COWBELL       ", "HI-HAT ACC    ", "HI-HAT        ",
};

const char CKSFXMetronomeVst::sm_asRhythmName[kNumRhythms][24] = {
    "1/4", "1/8", "1/8T", "1/8T MidBeatOmitted", "1/16", "1/16 MidBeatsOmitted",
};

CKSFXMetronomeVst::CKSFXMetronomeVst(audioMasterCallback audioMaster)
    : CKSFXVst(audioMaster)
{
    setNumInputs(0);
    setNumOutputs(1);
    for (int slot = 0; slot < 6; ++slot)
    {
        m_apPcm[slot] = kPlaceholderPcm;
        m_aiPcmLen[slot] = kPlaceholderLength;
    }
    m_fRate = 44100.0f;
    // Tempo and beat are set as matching pairs of position and value: 0.26315789 · 380 + 20 is 120
    // BPM, and 0.44444445 · 9 is 4 beats.
    m_afParam[kTempo] = 0.26315789f;
    m_fBpm = 120.0f;
    m_afParam[kBeat] = 0.44444445f;
    m_iBeats = 4;
    RestartClock();
    SetParameter(kRhythm, 0.0f, 0);
    SetParameter(kOutputLevel, 1.0f, 0);
    SetParameter(kStartSwitch, 0.0f, 0);
    SetParameter(kAccentInst, 0.0f, 0);
    for (int v = 0; v < 4; ++v)
        SetParameter(kRhythm1stInst + v, 1.0f / 7.0f, 0);
    SetParameter(kAccentLevel, 1.0f, 0);
    for (int v = 0; v < 4; ++v)
        SetParameter(kRhythm1stLevel + v, 1.0f, 0);
}

CKSFXMetronomeVst::~CKSFXMetronomeVst() = default;

void CKSFXMetronomeVst::Process(float** inputs, float** outputs, int frames)
{
    processReplacing(inputs, outputs, frames);
}

// The trigger is set so that the first sample after a restart sounds the first beat at once
// instead of one subdivision later. The count is raised last, with release order: a block that
// sees the new count also sees everything stored before it. Beat and rhythm changes therefore
// store their settings before they call this.
void CKSFXMetronomeVst::RestartClock()
{
    StoreWord(m_fPhase, 0.0f);
    StoreWord(m_bTrigger, 1);
    StoreWord(m_iBeatCount, 0);
    StoreWord(m_iSubCount, 0);
    m_uRestartCount.fetch_add(1, std::memory_order_release);
}

// Gives a block its own copy of the settings. A new tempo, level or sample rate stored during a
// block waits for the next block or for a restart.
void CKSFXMetronomeVst::LoadSettings(SSettings& s) const
{
    s.rate = LoadWord(m_fRate);
    s.bpm = LoadWord(m_fBpm);
    s.beatSeconds = LoadWord(m_fBeatSeconds);
    s.outGain = LoadWord(m_fOutGain);
    s.beats = LoadWord(m_iBeats);
    s.subdiv = LoadWord(m_iSubdiv);
    for (int i = 0; i < 4; ++i)
        s.omit[i] = LoadWord(m_aiOmit[i]);
    for (int v = 0; v < kNumVoices; ++v)
        s.voiceGain[v] = LoadWord(m_afVoiceGain[v]);
}

// Publishes the pointer and length of a voice's sound as a pair. The sequence is odd while the two
// words are being written and even again afterwards, for example 6, 7, 8. The counter is read and
// raised in separate steps, so only one thread at a time may call this.
void CKSFXMetronomeVst::RefreshVoice(int voice)
{
    const int slot = m_aiInst[voice];
    const unsigned sequence = m_uSoundSequence.load(std::memory_order_relaxed);
    m_uSoundSequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    StoreWord(m_apVoicePcm[voice], m_apPcm[slot]);
    StoreWord(m_aiVoiceLen[voice], m_aiPcmLen[slot]);
    m_uSoundSequence.store(sequence + 2, std::memory_order_release);
}

// Reads the pair without a lock and accepts it only if the sequence was even and did not change
// meanwhile; otherwise a new length could be combined with an old pointer and be read past its
// end. The four attempts bound the time spent on the audio thread. On false the two outputs may
// not belong together and must not be used. The counter is shared by the voices, so a write to
// another voice also causes a retry.
bool CKSFXMetronomeVst::ReadVoiceSound(int voice, const std::int16_t*& samples, std::int32_t& length) const
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const unsigned before = m_uSoundSequence.load(std::memory_order_acquire);
        samples = LoadWord(m_apVoicePcm[voice]);
        length = LoadWord(m_aiVoiceLen[voice]);
        std::atomic_thread_fence(std::memory_order_acquire);
        const unsigned after = m_uSoundSequence.load(std::memory_order_relaxed);
        if (before == after && (before & 1u) == 0)
            return true;
    }
    return false;
}

// Voice 0 is the accent, and 1 to 4 are the subdivisions of a beat. The player is changed only
// once a usable sound has been read.
void CKSFXMetronomeVst::StartVoice(int voice, const SSettings& s)
{
    const std::int16_t* samples = nullptr;
    std::int32_t length = 0;
    const bool consistent = ReadVoiceSound(voice, samples, length);
    if (voice == 0)
    {
        // The accent beat: without an accent sound nothing plays, and a sound still playing stops.
        if (!consistent || samples == nullptr)
        {
            m_pPlay = nullptr;
            m_bPlayDone = true;
            return;
        }
    }
    else if (!consistent || samples == nullptr)
    {
        return; // nothing starts; a sound still playing continues
    }
    if (length <= 0)
    {
        samples = &kSilentSample;
        length = 0;
    }
    m_pPlay = samples;
    m_iPlayLeft = length;
    // The voice level is fixed here for the length of the sound; a later level change is heard
    // from a following start.
    m_fPlayGain = s.voiceGain[voice];
    m_bPlayDone = false;
}

void CKSFXMetronomeVst::ProcessReplacing(float**, float** outputs, int frames)
{
    if (outputs == nullptr || outputs[0] == nullptr)
        return;
    float* out = outputs[0];
    // The count is read before the clock. A restart that falls between the two reads then shows up
    // as a difference in the loop, which resets the copy.
    unsigned restarts = m_uRestartCount.load(std::memory_order_acquire);
    SClock c { LoadWord(m_fPhase), LoadWord(m_bTrigger), LoadWord(m_iBeatCount), LoadWord(m_iSubCount) };
    SSettings s;
    LoadSettings(s);

    for (int i = 0; i < frames; ++i)
    {
        const unsigned latest = m_uRestartCount.load(std::memory_order_acquire);
        if (latest != restarts)
        {
            restarts = latest;
            c = SClock { 0.0f, 1, 0, 0 };
            LoadSettings(s);
        }
        // The switch is read for each sample, so a stop takes effect within the block. While
        // stopped, neither the clock nor the current sound advances.
        if (LoadWord(m_iRunning) != 1)
        {
            out[i] = 0.0f;
            continue;
        }
        if (c.trigger != 0)
        {
            c.trigger = 0;
            // The accent takes the place of the first subdivision's voice on beat 0. With 4 beats
            // in 1/8 the voices run 0, 2, 1, 2, 1, 2, 1, 2. With a beat count of 0 there is no
            // accent, and voice 1 plays on each beat.
            if (c.subCount == 0 && s.beats != 0 && c.beatCount == 0)
                StartVoice(0, s);
            else if (c.subCount >= 0 && c.subCount < 4 && s.omit[c.subCount] == 0)
                StartVoice(1 + c.subCount, s);
        }

        float y = 0.0f;
        if (m_pPlay != nullptr && !m_bPlayDone)
        {
            y = static_cast<float>(*m_pPlay) * m_fPlayGain * s.outGain;
            ++m_pPlay;
            const std::int32_t left = m_iPlayLeft--;
            if (left <= 1)
                m_bPlayDone = true;
        }
        out[i] = y;

        // One subdivision lasts rate · 60 / (BPM · subdivisions) samples; the phase keeps
        // its remainder so that the grid does not drift.
        c.phase += s.bpm;
        // At 44100 Hz and 120 BPM, 1/4 gives 44100 · 60 = 2646000, reached after 22050 samples;
        // 1/8 has 30 in place of 60 and takes 11025.
        const float period = s.rate * s.beatSeconds;
        if (c.phase >= period)
        {
            c.phase -= period;
            if (++c.subCount >= s.subdiv)
            {
                c.subCount = 0;
                // A beat count of 0 keeps the beat at 0 and avoids a modulo by zero.
                c.beatCount = s.beats > 0 ? (c.beatCount + 1) % s.beats : 0;
            }
            c.trigger = 1;
        }
    }

    StoreWord(m_fPhase, c.phase);
    StoreWord(m_bTrigger, c.trigger);
    StoreWord(m_iBeatCount, c.beatCount);
    StoreWord(m_iSubCount, c.subCount);
    // A restart that came after the last sample's check wins over the clock written back.
    if (m_uRestartCount.load(std::memory_order_acquire) != restarts)
    {
        StoreWord(m_fPhase, 0.0f);
        StoreWord(m_bTrigger, 1);
        StoreWord(m_iBeatCount, 0);
        StoreWord(m_iSubCount, 0);
    }
}

void CKSFXMetronomeVst::SetParameter(int index, float value01, int)
{
    if (index < 0 || index >= kNumParams)
        return;
    const float x = clamp01(value01);
    m_afParam[index] = x;
    switch (index)
    {
    case kTempo:
        // Tempo does not restart the clock: the phase is measured against a period without BPM in
        // it, so the position within the beat is kept.
        StoreWord(m_fBpm, x * 380.0f + 20.0f);
        break;
    case kBeat:
    {
        // The fraction is dropped, so 0.5 gives 4 beats. Only a changed number restarts the clock;
        // moving the control within one step does not disturb the playing.
        const std::int32_t n = static_cast<std::int32_t>(9.0f * x);
        if (n != m_iBeats)
        {
            StoreWord(m_iBeats, n);
            RestartClock();
        }
        break;
    }
    case kRhythm:
    {
        // Position 1 gives 5, the last pattern, so the clamped position cannot index past the
        // table.
        const std::int32_t r = static_cast<std::int32_t>(5.0f * x);
        if (r != m_iRhythm)
        {
            m_iRhythm = r;
            const SPattern& pattern = kPatterns[r];
            StoreWord(m_iSubdiv, pattern.subdivisions);
            for (int i = 0; i < 4; ++i)
                StoreWord(m_aiOmit[i], pattern.omit[i]);
            StoreWord(m_fBeatSeconds, 60.0f / static_cast<float>(pattern.subdivisions));
            RestartClock();
        }
        break;
    }
    case kOutputLevel:
        // The factor is 1/32768 and brings 16-bit samples to the range of ±1. Squaring the
        // position makes level 5.0 of 10 a gain of 0.25.
        StoreWord(m_fOutGain, x * x * 3.0517578e-05f);
        break;
    case kStartSwitch:
    {
        const std::int32_t running = x >= 0.5f ? 1 : 0;
        // Start and stop both put the clock back, so a new run begins on the first beat and not
        // where the last one ended.
        if (running != m_iRunning)
            RestartClock();
        StoreWord(m_iRunning, running);
        break;
    }
    default:
        if (index >= kAccentInst && index < kAccentLevel)
        {
            // Both the instrument and the level group list the accent first, so the distance from
            // the group's first index is the voice number.
            const int voice = index - kAccentInst;
            const int slot = static_cast<int>(CParameter::Convert(x, 0.0f, 7.0f));
            m_aiInst[voice] = slot < 0 ? 0 : (slot > kNumSlots - 1 ? kNumSlots - 1 : slot);
            RefreshVoice(voice);
        }
        else
        {
            StoreWord(m_afVoiceGain[index - kAccentLevel], x * x);
        }
        break;
    }
}

float CKSFXMetronomeVst::GetParameter(int index)
{
    return index >= 0 && index < kNumParams ? m_afParam[index] : 0.0f;
}

// The value is brought to a position between the row's limits first, so GUI and host changes share
// the rules of SetParameter: 120 BPM becomes (120 - 20) / 380, about 0.263.
void CKSFXMetronomeVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDesc& row = sm_amMetronomeParamDesc[index];
    SetParameter(index, CParameter::Regulate(value, row.fMin, row.fMax), 0);
}

void CKSFXMetronomeVst::GetParameterFromGui(int index, float* out)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDesc& row = sm_amMetronomeParamDesc[index];
    *out = CParameter::Convert(GetParameter(index), row.fMin, row.fMax);
}

void CKSFXMetronomeVst::GetParameterDescription(int index, int field, void* out)
{
    if (field >= 0 && field <= 7)
        CopyParameterDescription(sm_amMetronomeParamDesc, kNumParams, index, field, out);
}

// Kinds other than 0 and 1 leave the output untouched.
void CKSFXMetronomeVst::GetNumParameters(int kind, int* out)
{
    if (kind == 0)
        *out = kNumUserParams;
    else if (kind == 1)
        *out = kNumParams;
}

// The text needs room for 24 characters. Tempo, beat and switch show the effective value, so a
// position of 0.5 for BEAT reads 4; the levels show the position times ten, cut to four
// characters, such as 7.50 or 10.0.
void CKSFXMetronomeVst::GetParameterString(int index, char* text)
{
    text[0] = 0;
    if (index < 0 || index >= kNumParams)
        return;
    switch (index)
    {
    case kTempo:
        float2string(LoadWord(m_fBpm), text, 5);
        break;
    case kBeat:
        std::snprintf(text, 24, "%d", LoadWord(m_iBeats));
        break;
    case kRhythm:
        std::snprintf(text, 24, "%s", sm_asRhythmName[m_iRhythm]);
        break;
    case kStartSwitch:
        std::snprintf(text, 24, "%s", LoadWord(m_iRunning) == 1 ? "ON" : "OFF");
        break;
    default:
        if (index >= kAccentInst && index < kAccentLevel)
            std::snprintf(text, 24, "%s", sm_asSlotName[m_aiInst[index - kAccentInst]]);
        else // OUTPUT LEVEL and the five levels
            float2string(10.0f * m_afParam[index], text, 4);
        break;
    }
}

// Reports the clock as fractions: 0 the phase within the subdivision, 1 the beat within the bar
// (the second of 4 gives 0.25), 2 the subdivision within the beat. The clock words are written
// back at the end of a block, so the values move in block steps.
void CKSFXMetronomeVst::GetDspValue(int index, float* out)
{
    switch (index)
    {
    case 0:
        *out = LoadWord(m_fPhase) / (LoadWord(m_fRate) * LoadWord(m_fBeatSeconds));
        break;
    case 1:
    {
        const std::int32_t beats = LoadWord(m_iBeats);
        *out = beats > 0 ? static_cast<float>(LoadWord(m_iBeatCount)) / static_cast<float>(beats) : 0.0f;
        break;
    }
    case 2:
        *out = static_cast<float>(LoadWord(m_iSubCount)) / static_cast<float>(LoadWord(m_iSubdiv));
        break;
    default:
        *out = 0.0f;
        break;
    }
}

void CKSFXMetronomeVst::GetParameterLabel(int, char* text)
{
    text[0] = 0;
}

void CKSFXMetronomeVst::GetParameterName(int index, char* text)
{
    Strcpy(text, kParamNameCapacity, index >= 0 && index < kNumParams ? kParameterNames[index] : "");
}

// The rate enters the period directly; the clock is not restarted, and the next block picks the
// new value up.
void CKSFXMetronomeVst::SetSampleRate(float rate)
{
    StoreWord(m_fRate, rate);
}

// Keeps the pointer and does not copy the samples, so the caller has to keep them alive. That
// holds for a replaced sound too, because the player may still be reading it until it ends or
// another starts. A null pointer or a negative length is stored with length 0.
void CKSFXMetronomeVst::SetPCMData(int slot, const std::int16_t* samples, int length)
{
    if (slot < 0 || slot >= kNumSlots)
        return;
    m_apPcm[slot] = samples;
    m_aiPcmLen[slot] = samples == nullptr || length < 0 ? 0 : length;
    // More than one voice can use the same slot, so all of them fetch their sound again.
    for (int v = 0; v < kNumVoices; ++v)
        RefreshVoice(v);
}
