/*
 * Listens to one input for a tapped count-in, answers the taps with clicks and MIDI notes, and
 * sends the tempo and a further note when the next beat is due. For each sample, processReplacing
 * follows the peak level and passes attacks to HandleAttack, which moves the state from Waiting
 * through OneTap to Counting; detectAttack then emits the notes and starts the clicks. Output 0
 * carries the input unchanged and output 1 the click. Parameters are stored on an internal scale
 * that SetFromGui converts to. resume and suspend only request a Reset, which processReplacing
 * carries out at the start of its next block.
 */
#include "dsp/fixedpath/CountingStart.h"

#include "app/core/TUUtilities.h"
#include "dsp/framework/DspIdioms.h"
#include "dsp/framework/ModuleCommands.h"
#include "dsp/framework/ValueRule.h"
#include "foundation/GRVResource.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// Decay of the peak follower per sample, and the glide of the click gain per sample.
constexpr float kPeakDecay = 0.99997395f;
constexpr float kClickGlide = 0.953877f;
// The mean level between the first taps above which a tap is not taken as one.
constexpr float kQuietLevel = 0.05f;

float clamp(float x, float low, float high)
{
    return x > low ? (x < high ? x : high) : low; // NaN gives low
}

// One sound of the click: the resource's samples in host byte order, or none.
std::unique_ptr<std::int16_t[]> loadSound(CGRVResource& resources, const char* name, std::int32_t& length)
{
    length = 0;
    int size = -1;
    // The first call passes no buffer and asks only for the size; starting from -1 makes a size
    // that was never written count as no sound.
    resources.Load(name, "pcm", nullptr, 0, &size);
    if (size < 1)
        return nullptr;
    // An odd last byte is left out of the length, but the buffer rounds up so the whole load fits:
    // 5 bytes give 2 playable samples in room for 3.
    length = size / 2;
    // Zero-filled, so that a short read leaves silence rather than stray memory.
    std::unique_ptr<std::int16_t[]> samples(new std::int16_t[static_cast<std::size_t>(size + 1) / 2]());
    // Bytes are swapped only after a complete load; otherwise the buffer is returned as the load
    // left it, with the same length.
    if (resources.Load(name, "pcm", samples.get(), size) == size)
        CTUUtilities::Swap16ArrayIfNeeded(samples.get(), length);
    return samples;
}
} // namespace

// ---- Osc ----

void Osc::noteOn(int, unsigned)
{
    // Rewinding is all it takes to start the sound again, even while it is still playing.
    m_iIndex = 0;
}

void Osc::setWaveData(const std::int16_t* samples, std::int32_t length)
{
    // The samples are borrowed, not owned, so their owner must keep them alive while this
    // oscillator can play.
    m_pWave = samples;
    m_iLength = samples == nullptr || length < 0 ? 0 : length;
}

void Osc::setVolume(float volume)
{
    // The ceiling of 10 lies well above the GUI's 150, which arrives here as 1.5.
    StoreWord(m_fVolume, clamp(volume, 0.0f, 10.0f));
}

float Osc::getVolume() const
{
    return LoadWord(m_fVolume);
}

float Osc::nextSample()
{
    if (m_pWave == nullptr || m_iLength <= 0)
        return 0.0f;
    if (m_iIndex >= 0 && m_iIndex < m_iLength)
        return static_cast<float>(m_pWave[m_iIndex++]);
    // Outside the sound the last sample is repeated, so the output makes no jump at the end; the
    // index stays at the length until noteOn rewinds it.
    return static_cast<float>(m_pWave[m_iLength - 1]);
}

// ---- ClickTumbra ----

ClickTumbra::ClickTumbra()
{
    // Without resources both sounds stay null with length 0, and nextSample then returns silence.
    CGRVResource* resources = CGRVResource::CreateInstance();
    if (resources != nullptr)
    {
        m_pAccent = loadSound(*resources, "Click_acc", m_iAccentLength);
        m_pNormal = loadSound(*resources, "Click_normal", m_iNormalLength);
    }
    // Must follow both loads; the samples already lie in this object's own buffers, so playing no
    // longer needs the resource object.
    CGRVResource::DestroyInstance();
    setWaveData(m_pAccent.get(), m_iAccentLength);
}

ClickTumbra::~ClickTumbra() = default;

void ClickTumbra::noteOn(int note, unsigned)
{
    m_iIndex = 0;
    // detectAttack passes 60 for the first tap, which plays the accent, and 20 for the next three,
    // which play the normal click.
    if (note < 31)
        setWaveData(m_pNormal.get(), m_iNormalLength);
    else
        setWaveData(m_pAccent.get(), m_iAccentLength);
}

// ---- CountingStart ----

const CountingStart::SParamDescCS CountingStart::sm_paramDesc[kNumParams] = {
    { 0, "Sense", "", 0, 0.001f, 0.0f, 1.0f, 0.47f },
    { 0, "Count Volume", "", 0, 1.0f, 0.0f, 150.0f, 90.0f },
    { 0, "Timing Adjustment", "msec", 0, 1.0f, -500.0f, 0.0f, 0.0f },
};

CountingStart::CountingStart(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, 1, kNumParams)
{
    // Creates m_pClick, which setVolume below and the parameter methods dereference without a
    // test.
    setSound();
    setUniqueID(vstFourCharId("QPCS"));
    setNumInputs(1);
    setNumOutputs(2);
    canProcessReplacing();
    setInitialDelay(0);
    m_pClick->setVolume(0.8f);
}

CountingStart::~CountingStart() = default;

void CountingStart::setSound()
{
    m_pClick = std::make_unique<ClickTumbra>();
}

void CountingStart::SetFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDescCS& row = sm_paramDesc[index];
    const float guarded = KSFX::GuardValue(value, row.fMin, row.fMax, row.fDefault);
    // Converts GUI units to the internal scale: a volume of 90 becomes 0.9, and a timing of -250
    // ms becomes -0.5 + 1 = 0.5.
    if (index == kSense)
        setParameter(kSense, guarded);
    else if (index == kCountVolume)
        setParameter(kCountVolume, guarded / 100.0f);
    else
        setParameter(kTimingAdjustment, guarded / 500.0f + 1.0f);
}

// A value that cannot be meant follows the value rule: NaN the row's default, ±inf and
// huge values the end of 0 to 1 on their side.
void CountingStart::setParameter(VstInt32 index, float value)
{
    if (std::isnan(value))
    {
        // The default is a finite number, so the call back into setParameter cannot come here a
        // second time; an index outside the table ends in SetFromGui.
        SetFromGui(index, index >= 0 && index < kNumParams ? sm_paramDesc[index].fDefault : 0.0f);
        return;
    }
    if (!KSFX::IsMeantValue(value))
        value = value > 0.0f ? 1.0f : 0.0f;
    switch (index)
    {
    case kSense: StoreWord(m_fSense, clamp(value, 0.0f, 1.0f)); break;
    // No clamp to 1 as in the other cases: setVolume has its own range, and the GUI reaches 1.5.
    case kCountVolume: m_pClick->setVolume(value); break;
    case kTimingAdjustment: StoreWord(m_fTiming, clamp(value, 0.0f, 1.0f)); break;
    default: break;
    }
}

float CountingStart::getParameter(VstInt32 index)
{
    switch (index)
    {
    case kSense: return LoadWord(m_fSense);
    // Can exceed 1, since this is the gain itself and not a 0 to 1 position.
    case kCountVolume: return m_pClick->getVolume();
    case kTimingAdjustment: return LoadWord(m_fTiming);
    default: return 0.0f;
    }
}

void CountingStart::getParameterName(VstInt32 index, char* text)
{
    // These names answer getParameterName, while kOpGetParameterDescription hands out the names in
    // sm_paramDesc.
    static const char* const kNames[kNumParams] = { "threshold", "volume", "offset sample" };
    if (index >= 0 && index < kNumParams)
        std::strcpy(text, kNames[index]);
}

void CountingStart::getParameterLabel(VstInt32 index, char* text)
{
    // For the other parameters the text is left as the caller passed it.
    if (index == kTimingAdjustment)
        std::strcpy(text, "msec");
}

void CountingStart::getParameterDisplay(VstInt32 index, char* text)
{
    float value;
    switch (index)
    {
    case kSense: value = LoadWord(m_fSense); break;
    case kCountVolume: value = m_pClick->getVolume(); break;
    case kTimingAdjustment: value = (1.0f - LoadWord(m_fTiming)) * 500.0f / 1000.0f; break; // the advance in s
    default: return;
    }
    std::snprintf(text, 24, "%.4f", static_cast<double>(value));
}

void CountingStart::resume()
{
    m_bRunning.store(true, std::memory_order_relaxed);
    // The release increment pairs with the acquire load in processReplacing, so a block that sees
    // the new count also sees the flag stored before it. Several requests between two blocks cause
    // a single Reset.
    m_uResetRequests.fetch_add(1, std::memory_order_release);
}

void CountingStart::suspend()
{
    // From here detectAttack emits nothing, and any blocks that still arrive fade the click gain
    // out.
    m_bRunning.store(false, std::memory_order_relaxed);
    m_uResetRequests.fetch_add(1, std::memory_order_release);
}

VstIntPtr CountingStart::vendorSpecific(VstInt32 opcode, VstIntPtr rawIndex, void* data, float opt)
{
    // Keeps the low 32 bits as a signed number, so an index passed as 0xFFFFFFFF reads as -1 and
    // fails the range checks.
    const int index = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(rawIndex)));
    if (data == nullptr)
        return 0;
    auto* value = static_cast<float*>(data);
    switch (opcode)
    {
    case ModuleCommands::kOpSetParameterFromGui:
        SetFromGui(index, *value);
        break;
    case ModuleCommands::kOpGetParameterFromGui:
        // The inverse of SetFromGui: a stored timing of 0.5 gives -250 and a volume of 0.9 gives
        // 90.
        if (index == kSense)
            *value = LoadWord(m_fSense);
        else if (index == kCountVolume)
            *value = m_pClick->getVolume() * 100.0f;
        else if (index == kTimingAdjustment)
            *value = (LoadWord(m_fTiming) - 1.0f) * 500.0f;
        break;
    case ModuleCommands::kOpGetParameterDescription:
    {
        // opt is tested as a float before the cast, which rejects NaN and huge values. Anything
        // from 0 up to but not including 8 passes, so the default branch below stands for selector
        // 7.
        if (index < 0 || index >= kNumParams || !(opt > -1.0f && opt < 8.0f))
            break;
        const SParamDescCS& row = sm_paramDesc[index];
        switch (static_cast<int>(opt))
        {
        case 0: std::memcpy(data, &row.iKind, 4); break;
        case 1: std::memcpy(data, row.szName, std::strlen(row.szName) + 1); break;
        case 2: std::memcpy(data, row.szLabel, std::strlen(row.szLabel) + 1); break;
        case 3: std::memcpy(data, &row.iSteps, 4); break;
        case 4: std::memcpy(data, &row.fStep, 4); break;
        case 5: std::memcpy(data, &row.fMin, 4); break;
        case 6: std::memcpy(data, &row.fMax, 4); break;
        default: std::memcpy(data, &row.fDefault, 4); break;
        }
        break;
    }
    case ModuleCommands::kOpGetParameterString:
        // The buffer behind data needs room for 24 characters here, not just one float.
        getParameterDisplay(index, static_cast<char*>(data));
        break;
    case ModuleCommands::kOpGetNumParameters:
        *static_cast<std::int32_t*>(data) = kNumParams;
        break;
    default:
        break;
    }
    // The result is 0 for handled and unknown opcodes alike, so callers learn nothing from it.
    return 0;
}

// The peak, the rise and the hold counter are left alone, so a hold-off in progress outlasts a
// reset. m_iAverage also keeps its old value, but the second tap overwrites it before Counting
// reads it.
void CountingStart::Reset()
{
    m_eState = State::Waiting;
    m_iInterval = 0;
    m_iCountdown = 0;
    m_fLevelSum = 0.0f;
    m_iTapCount = 0;
}

// The event and its list are members refilled on each call, so the pointers given to the host
// outlive the call, but the next event replaces their content.
void CountingStart::SendMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int offset)
{
    m_midiEvent = VstMidiEvent {};
    m_midiEvent.deltaFrames = offset;
    m_midiEvent.noteLength = 100;
    m_midiEvent.midiData[0] = static_cast<char>(status);
    m_midiEvent.midiData[1] = static_cast<char>(data1);
    m_midiEvent.midiData[2] = static_cast<char>(data2);
    m_events.numEvents = 1;
    m_events.reserved = 0;
    m_events.events[0] = reinterpret_cast<VstEvent*>(&m_midiEvent);
    m_events.events[1] = nullptr;
    sendVstEventsToHost(&m_events); // a failed delivery changes nothing here
}

void CountingStart::detectAttack(int n, int offset)
{
    // While suspended the tap state may still advance, but no note or click comes out.
    if (!m_bRunning.load(std::memory_order_relaxed))
        return;
    switch (n)
    {
    case 1:
        SendMidi(0x90, 60, 127, offset);
        m_pClick->noteOn(60, 0);
        break;
    case 2:
    case 3:
        SendMidi(0x90, 20, 127, offset);
        m_pClick->noteOn(20, 0);
        break;
    case 4:
        // The fourth tap has its own MIDI note but sounds the same normal click as taps two and
        // three.
        SendMidi(0x90, 91, 127, offset);
        m_pClick->noteOn(20, 0);
        break;
    case 5:
    {
        // trunc(fs) · 7680 / A is 128 × the tempo in BPM; its low eight bits go along.
        const auto rate = static_cast<std::uint64_t>(clamp(getSampleRate(), 1.0f, 1.0e7f));
        // Keeps the divisor at 1 or more.
        const auto average = static_cast<std::uint64_t>(m_iAverage < 1 ? 1 : m_iAverage);
        // The product needs 64 bits: a rate of 10,000,000 times 7680 exceeds 32. At 44,100 with an
        // average of 20,000 samples it gives 16,934, or 128 × 132.3 BPM, whose low byte is 38.
        const auto tempo = static_cast<std::uint32_t>(rate * 7680u / average);
        // Sent ahead of note 90 at the same offset, so the tempo byte is delivered before the
        // note.
        SendMidi(0xF0, 90, static_cast<std::uint8_t>(tempo & 0xFFu), offset);
        SendMidi(0x90, 90, 127, offset);
        break;
    }
    default:
        break;
    }
}

void CountingStart::HandleAttack(int sample)
{
    // The sum and the interval cover the same samples in Waiting and OneTap, as both restart at a
    // reset and at the first tap. Counting does not use this mean.
    const float meanLevel = m_fLevelSum / static_cast<float>(m_iInterval);
    switch (m_eState)
    {
    case State::Waiting:
        // A loud stretch before the attack suggests playing rather than a count-in, so the attack
        // is dropped and measuring starts afresh.
        if (meanLevel > kQuietLevel)
        {
            Reset();
            break;
        }
        m_eState = State::OneTap;
        m_iTapCount = 1;
        detectAttack(1, sample + 1);
        m_fLevelSum = 0.0f;
        break;
    case State::OneTap:
        if (meanLevel > kQuietLevel)
        {
            Reset();
            break;
        }
        m_eState = State::Counting;
        // With two taps there is a single gap, which serves as both the average and the first
        // countdown.
        m_iAverage = m_iInterval;
        m_iCountdown = m_iInterval;
        m_iTapCount = 2;
        detectAttack(2, sample + 1);
        break;
    case State::Counting:
        // Four taps complete the count; later attacks change neither the average nor the
        // countdown.
        if (m_iTapCount >= 4)
            break;
        // A tap that comes too early ends the count and is not taken as a new first tap. With an
        // average of 22,050, a gap under 17,640 samples resets; the late limit is tested in
        // processReplacing.
        if (static_cast<float>(m_iInterval) < 0.8f * static_cast<float>(m_iAverage))
        {
            Reset();
            break;
        }
        ++m_iTapCount;
        detectAttack(m_iTapCount, sample + 1);
        // The newest gap weighs one half: gaps of 22,000, 22,400 and 22,200 give averages of
        // 22,000, 22,200 and 22,200.
        m_iAverage = (m_iInterval + m_iAverage) / 2;
        if (m_iTapCount == 4)
        {
            const float fs = clamp(getSampleRate(), 1.0f, 1.0e7f);
            // A timing of 0.5 at 44,100 gives 250 ms, or 11,025 samples, so a beat of 22,050 is
            // counted down in 11,025.
            const float advance = (1.0f - LoadWord(m_fTiming)) * 500.0f * fs / 1000.0f;
            m_iAverage -= static_cast<std::int32_t>(advance);
            if (m_iAverage < 1)
                m_iAverage = 1;
        }
        // Restarts the countdown at this tap, so it runs out one average gap after the latest tap.
        m_iCountdown = m_iAverage;
        break;
    }
}

void CountingStart::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    if (inputs == nullptr || inputs[0] == nullptr || outputs == nullptr || frames <= 0)
        return;
    // Read once per block on the processing side, so Reset never changes the tap state in the
    // middle of the sample loop on behalf of another thread.
    const unsigned requests = m_uResetRequests.load(std::memory_order_acquire);
    if (requests != m_uResetsDone)
    {
        m_uResetsDone = requests;
        Reset();
    }
    // A rate of zero or NaN becomes 1 and a huge one 10,000,000, which keeps the integer
    // conversions below in range.
    const float fs = clamp(getSampleRate(), 1.0f, 1.0e7f);
    // More sense means a lower threshold: 0.47 gives 0.0053, and 1 gives 0, where any rise counts.
    const float threshold = (1.0f - LoadWord(m_fSense)) * 0.01f;
    // Negative, because m_iHold counts up through zero: at 44,100 it starts at -8,820, a fifth of
    // a second.
    const std::int32_t holdOff = -(static_cast<std::int32_t>(fs) / 5);
    const std::int32_t blockLength = static_cast<std::int32_t>(m_fBlock * 256.0f);
    // Two seconds between taps is the limit, which makes 30 BPM the slowest count.
    const float longestGap = 2.0f * fs;
    const bool running = m_bRunning.load(std::memory_order_relaxed);
    const float* in = inputs[0];
    float* through = outputs[0];
    float* click = outputs[1];

    for (int i = 0; i < frames; ++i)
    {
        const float x = in[i];
        if (through != nullptr)
            through[i] = x;
        const float a = std::fabs(x);
        m_fLevelSum += a;

        // An attack is a rise of the decaying peak by more than the threshold within one
        // evaluation block; rises during the hold-off after an attack are ignored.
        const float peak = std::fmax(a, m_fPeak);
        // The rise is measured against the decayed peak from the previous sample. The peak itself
        // keeps following during the hold-off, so the tail of a tap does not show up as a new rise
        // afterwards.
        if (m_iHold >= 0)
            m_fRise = std::fmax(m_fRise, peak - m_fPeak);
        m_fPeak = peak * kPeakDecay;
        if (m_iHold > blockLength)
        {
            m_iHold = 0;
            if (m_fRise > threshold)
            {
                HandleAttack(i);
                m_iHold = holdOff;
                // Cleared only after HandleAttack has used it as the gap since the previous
                // attack.
                m_iInterval = 0;
            }
            m_fRise = 0.0f;
        }
        ++m_iHold;
        if (m_iInterval < 0x7FFFFFFF)
            ++m_iInterval;

        // Applies while Waiting too, so the mean level before a first tap covers at most about the
        // last two seconds.
        if (static_cast<float>(m_iInterval) > longestGap)
        {
            Reset();
        }
        else if (m_eState == State::Counting)
        {
            // A tap more than 20 percent late ends the count: with an average of 22,050, the reset
            // comes once the interval passes 26,460 samples.
            if (static_cast<float>(m_iInterval) > std::trunc(1.2f * static_cast<float>(m_iAverage)))
            {
                Reset();
            }
            else
            {
                // A countdown of N set at sample i is already lowered at i and runs out at i + N -
                // 1, so the offset of one more sample places the event N after the tap.
                const std::int32_t before = m_iCountdown--;
                if (before <= 1)
                {
                    // When the tap count has not reached m_iBeats, the countdown just starts over
                    // and the late limit above decides whether the count goes on.
                    m_iCountdown = m_iAverage;
                    if (m_iTapCount == m_iBeats)
                    {
                        m_iTapCount = 5;
                        detectAttack(5, i + 1);
                        Reset();
                    }
                }
            }
        }

        // Advances even when there is no click output, so the sound keeps its place in time.
        const float sample = m_pClick->nextSample();
        // A full-scale sample of 32,767 at volume 0.8 and gain 1 comes out as 0.8.
        const float y = sample / 32767.0f * m_pClick->getVolume() * m_fClickGain;
        if (click != nullptr)
            click[i] = y;
        if (running)
        {
            // Each sample closes about 4.6 percent of the distance to 1, so the click fades in
            // after a resume without a jump.
            m_fClickGain = 1.0f - (1.0f - m_fClickGain) * kClickGlide;
        }
        else
        {
            m_fClickGain *= kClickGlide;
            // Ends the fade at exact zero instead of letting it shrink through ever smaller
            // values; from 1 that takes about 342 samples.
            if (m_fClickGain < 1e-7f)
                m_fClickGain = 0.0f;
        }
    }
}
