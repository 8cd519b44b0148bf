#include "engine/TUAudioProcessor.h"

#include "effects/manager/TUEffectManager.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kConverterLength = 384;
constexpr double kSideLobeAttenuation = 85.0;
// Room past the last plane of the converted blocks: a converter may give one
// frame more than the rate ratio promises over a block.
constexpr std::size_t kConverterSlack = 4;

// The effect manager's stages, by the number Process knows them by.
enum Stage : int
{
    kGuitarChain = 0,
    kHighPassAndTuner = 1,
    kPickup = 2,
    kMetronome = 3,
    kVocalEcho = 5,
    kInputMixer = 7,
    kFinalMixer = 8,
    kEmphasis = 9,
    kDeEmphasis = 10
};

// The work planes' roles in a pass (1 and 7 are unused).
enum Plane : int
{
    kGuitar = 0,       // after the high-pass, then after the pickup simulator
    kRiffL = 2,        // audition riff; later the chain's output
    kRiffR = 3,
    kMixerL = 4,       // input mixer; later emphasis (left); later de-emphasis
    kMixerR = 5,
    kClick = 6,        // metronome
    kEchoL = 8,        // vocal echo
    kEchoR = 9,
    kSongL = 10,       // song player
    kSongR = 11,
    kLoudSongL = 12,   // song after loudness
    kLoudSongR = 13,
    kDrumL = 14,       // drum loop
    kDrumR = 15
};

void copyFrames(const float* from, float* to, int frames)
{
    if (frames > 0 && from != to)
        std::memcpy(to, from, static_cast<std::size_t>(frames) * sizeof(float));
}

void zeroFrames(float* to, int frames)
{
    if (frames > 0 && to != nullptr)
        std::memset(to, 0, static_cast<std::size_t>(frames) * sizeof(float));
}

int tapChannels(int deviceChannels)
{
    return std::clamp(deviceChannels, 0, 2);
}

void pull(CTUPlayerPull* player, float** planes, int frames)
{
    if (player != nullptr)
        player->Process(planes, frames);
    else
    {
        zeroFrames(planes[0], frames);
        zeroFrames(planes[1], frames);
    }
}

// The interpolator's oversampling for an input at the device rate.
int inputOversampling(double rate)
{
    if (rate <= 48000.0)
        return 16;
    return rate <= 96000.0 ? 8 : 4;
}
} // namespace

CTUAudioProcessor::CTUAudioProcessor()
{
    m_inputConverter.SetSideLobeAttenuation(kSideLobeAttenuation);
    m_outputConverter.SetSideLobeAttenuation(kSideLobeAttenuation);
    ApplySampleRate(kInternalRate);
}

CTUAudioProcessor::~CTUAudioProcessor() = default;

juce::CriticalSection* CTUAudioProcessor::ObtainCriticalSection()
{
    return &sm_mCritical;
}

void CTUAudioProcessor::addRecorderCallback(CTUAudioProcessRecorder* tap)
{
    if (m_pCallbackLock != nullptr)
    {
        const juce::ScopedLock lock(*m_pCallbackLock);
        m_apTaps.add(tap);
    }
    else
        m_apTaps.add(tap);
}

void CTUAudioProcessor::removeRecorderCallback(CTUAudioProcessRecorder* tap)
{
    const auto remove = [this, tap] {
        const int index = m_apTaps.indexOf(tap);
        if (index >= 0)
            m_apTaps.remove(index);
    };
    if (m_pCallbackLock != nullptr)
    {
        const juce::ScopedLock lock(*m_pCallbackLock);
        remove();
    }
    else
        remove();
}

void CTUAudioProcessor::SetBlockSize(int frames)
{
    m_uBlock = static_cast<unsigned>(std::max(frames, 0));
}

void CTUAudioProcessor::SetSampleRate(double rate)
{
    ApplySampleRate(rate);
}

// The chain always runs at the internal rate; the converters are set up even
// when the device runs at it too, and then simply not used.
void CTUAudioProcessor::ApplySampleRate(double rate)
{
    m_dRate = rate;
    if (m_pEffect != nullptr)
        m_pEffect->SetSampleRate(kInternalRate);
    m_outputConverter.SetFilterCoeffs(kConverterLength, static_cast<int>(kInternalRate), static_cast<float>(rate),
                                      FsBandCutoff(rate), 16, 0.0);
    m_inputConverter.SetFilterCoeffs(kConverterLength, static_cast<int>(rate), static_cast<float>(kInternalRate),
                                     FsBandCutoff(rate), inputOversampling(rate), 0.0);
}

bool CTUAudioProcessor::IsDeviceRateInternal() const noexcept
{
    return static_cast<int>(m_dRate) == static_cast<int>(kInternalRate);
}

void CTUAudioProcessor::Resume()
{
    if (m_dRate > 0.0 && m_uBlock != 0)
    {
        // The block's length at the internal rate, with one frame to spare.
        const float internal = static_cast<float>(m_uBlock) * static_cast<float>(kInternalRate);
        m_uStride = static_cast<unsigned>(static_cast<double>(internal) / m_dRate) + 1;
        if (m_pEffect != nullptr)
            m_pEffect->SetBlockSize(static_cast<int>(m_uStride));
    }

    const std::size_t b = m_uBlock;
    const std::size_t s = m_uStride;
    const std::size_t l = std::max(b, s);
    m_afWork.assign(kNumWorkPlanes * l, 0.0f);
    m_afCapture.assign(2 * l, 0.0f);
    m_afInput.assign(2 * l + kConverterSlack, 0.0f);
    m_afMix.assign(2 * l, 0.0f);
    m_afOutput.assign(4 * l + kConverterSlack, 0.0f);
    m_afRing.assign(2 * static_cast<std::size_t>(kRingFrames), 0.0f);

    for (int k = 0; k < kNumWorkPlanes; ++k)
        m_apWork[k] = m_afWork.data() + static_cast<std::size_t>(k) * s;
    m_apCapture[0] = m_afCapture.data();
    m_apCapture[1] = m_afCapture.data() + b;
    // Below 22,050 Hz a pass yields more internal frames than the block
    // size, so the second plane starts past the longer of the two.
    m_apInput[0] = m_afInput.data();
    m_apInput[1] = m_afInput.data() + l;
    m_apMix[0] = m_afMix.data();
    m_apMix[1] = m_afMix.data() + s;
    m_apOutput[0] = m_afOutput.data();
    m_apOutput[1] = m_afOutput.data() + 2 * b;

    m_uRingWrite = 0;
    m_uRingRead = (0u - kRingLag) & (kRingFrames - 1);

    if (m_pEffect != nullptr)
        m_pEffect->Resume();
}

void CTUAudioProcessor::FreeMemory()
{
    for (auto* block : { &m_afWork, &m_afCapture, &m_afInput, &m_afMix, &m_afOutput, &m_afRing })
        std::vector<float>().swap(*block);
    std::fill(std::begin(m_apWork), std::end(m_apWork), nullptr);
    for (auto* planes : { m_apCapture, m_apInput, m_apMix, m_apOutput })
        planes[0] = planes[1] = nullptr;
}

void CTUAudioProcessor::Suspend()
{
    FreeMemory();
    if (m_pEffect != nullptr)
        m_pEffect->Suspend();
}

void CTUAudioProcessor::OnIOCallback(const float* const* input, int numInputs, float* const* output,
                                     int numOutputs, int frames)
{
    if (frames <= 0)
        return;
    // Channels past the second carry nothing of ours; silence, not whatever
    // the device left there.
    for (int c = 2; c < numOutputs; ++c)
        zeroFrames(output[c], frames);

    const int slice = m_uBlock != 0 ? static_cast<int>(m_uBlock) : frames;
    for (int offset = 0; offset < frames; offset += slice)
        RunPass(input, numInputs, output, numOutputs, offset, std::min(slice, frames - offset));
}

void CTUAudioProcessor::RunPass(const float* const* input, int numInputs, float* const* output, int numOutputs,
                                int offset, int frames)
{
    const int deviceOutputs = std::min(numOutputs, 2);
    const bool enabled = m_bEnabled.load();
    if ((!enabled && !m_bRunning.load()) || m_afWork.empty())
    {
        for (int c = 0; c < deviceOutputs; ++c)
            zeroFrames(output[c] + offset, frames);
        m_bRunning.store(enabled && !m_afWork.empty());
        return;
    }

    // Capture: a channel the device does not bring keeps what it held.
    for (int c = 0; c < std::min(numInputs, 2); ++c)
        if (input[c] != nullptr)
            copyFrames(input[c] + offset, m_apCapture[c], frames);

    int internal = frames;
    if (IsDeviceRateInternal())
    {
        copyFrames(m_apCapture[0], m_apInput[0], frames);
        copyFrames(m_apCapture[1], m_apInput[1], frames);
    }
    else
        internal = std::min(m_inputConverter.Process(m_apCapture, m_apInput, frames), static_cast<int>(m_uStride));
    m_iLastInternalFrames = internal;

    RunStages(internal, numInputs, numOutputs);

    if (m_bMute.load())
    {
        zeroFrames(m_apMix[0], internal);
        zeroFrames(m_apMix[1], internal);
        m_bEnabled.store(false);
    }

    ConvertOutput(internal, frames);
    for (int c = 0; c < deviceOutputs; ++c)
        copyFrames(m_apOutput[c], output[c] + offset, frames);

    m_bRunning.store(m_bEnabled.load());
}

void CTUAudioProcessor::RunStages(int frames, int numInputs, int numOutputs)
{
    float** w = m_apWork;
    float* song[] = { w[kSongL], w[kSongR] };
    float* riff[] = { w[kRiffL], w[kRiffR] };
    float* drum[] = { w[kDrumL], w[kDrumR] };
    pull(m_pPlayer, song, frames);
    const float* songShares = m_pPlayer != nullptr ? m_pPlayer->GetIsolationShares(frames) : nullptr;
    pull(m_pAudition, riff, frames);

    CTUEffectManager* fx = m_pEffect;
    if (fx == nullptr)
    {
        // Without the effect stages nothing reaches the mix, but the players
        // and the taps keep their pace.
        pull(m_pDrum, drum, frames);
        zeroFrames(m_apMix[0], frames);
        zeroFrames(m_apMix[1], frames);
        RecordMix(numInputs, numOutputs, frames);
        return;
    }

    float* guitar = m_apInput[0];
    float* mixerIn[] = { guitar, guitar, w[kRiffL], w[kRiffR], nullptr, nullptr };
    float* mixerOut[] = { w[kMixerL], w[kMixerR], nullptr, nullptr };
    fx->Process(kInputMixer, mixerIn, mixerOut, frames);

    pull(m_pDrum, drum, frames);

    float* mixerLeft[] = { w[kMixerL] };
    float* guitarPlane[] = { w[kGuitar] };
    fx->Process(kHighPassAndTuner, mixerLeft, guitarPlane, frames);
    fx->Process(kEmphasis, guitarPlane, mixerLeft, frames);
    fx->Process(kPickup, mixerLeft, guitarPlane, frames);

    float* chainIn[] = { w[kGuitar], w[kGuitar], w[kMixerL] };
    float* chainOut[] = { w[kRiffL], w[kRiffR], w[kMixerR] };
    fx->Process(kGuitarChain, chainIn, chainOut, frames);

    float* chain[] = { w[kRiffL], w[kRiffR] };
    float* guitarOut[] = { w[kMixerL], w[kMixerR] };
    fx->Process(kDeEmphasis, chain, guitarOut, frames);

    for (int i = 0; i < m_apTaps.size(); ++i)
        m_apTaps.getUnchecked(i)->guitarEffectRecording(chain, tapChannels(numInputs), frames);

    float* none[] = { nullptr };
    float* click[] = { w[kClick] };
    fx->Process(kMetronome, none, click, frames);

    float* voice = m_apInput[1];
    float* echoIn[] = { voice, voice };
    float* echoOut[] = { w[kEchoL], w[kEchoR] };
    fx->Process(kVocalEcho, echoIn, echoOut, frames);

    float* loudSong[] = { w[kLoudSongL], w[kLoudSongR] };
    fx->ProcessSongLoudness(song, loudSong, songShares, frames);

    // Pairs: guitar, vocal echo, song, metronome, drum. The second output
    // pair is not used further.
    float* finalIn[] = { w[kMixerL], w[kMixerR], w[kEchoL], w[kEchoR], w[kLoudSongL],
                         w[kLoudSongR], w[kClick], w[kClick], w[kDrumL], w[kDrumR] };
    float* finalOut[] = { m_apMix[0], m_apMix[1], w[kRiffL], w[kRiffR] };
    fx->Process(kFinalMixer, finalIn, finalOut, frames);

    RecordMix(numInputs, numOutputs, frames);
}

void CTUAudioProcessor::RecordMix(int numInputs, int numOutputs, int frames)
{
    if (m_pRecorder != nullptr)
        m_pRecorder->masterOutputRecording(m_apMix, tapChannels(numInputs), frames);
    for (int i = 0; i < m_apTaps.size(); ++i)
        m_apTaps.getUnchecked(i)->masterOutputRecording(m_apMix, tapChannels(numOutputs), frames);
}

void CTUAudioProcessor::ConvertOutput(int internalFrames, int deviceFrames)
{
    if (IsDeviceRateInternal())
    {
        copyFrames(m_apMix[0], m_apOutput[0], deviceFrames);
        copyFrames(m_apMix[1], m_apOutput[1], deviceFrames);
        return;
    }

    // The ring absorbs the difference of up to kRingLag frames between what
    // the converter gives and what the device takes; it is not checked for
    // overrun or underrun.
    constexpr unsigned kMask = kRingFrames - 1;
    const int converted = m_outputConverter.Process(m_apMix, m_apOutput, internalFrames);
    for (int c = 0; c < 2; ++c)
    {
        float* ring = m_afRing.data() + static_cast<std::size_t>(c) * kRingFrames;
        for (int i = 0; i < converted; ++i)
            ring[(m_uRingWrite + static_cast<unsigned>(i)) & kMask] = m_apOutput[c][i];
        for (int i = 0; i < deviceFrames; ++i)
            m_apOutput[c][i] = ring[(m_uRingRead + static_cast<unsigned>(i)) & kMask];
    }
    m_uRingWrite = (m_uRingWrite + static_cast<unsigned>(converted)) & kMask;
    m_uRingRead = (m_uRingRead + static_cast<unsigned>(deviceFrames)) & kMask;
}
