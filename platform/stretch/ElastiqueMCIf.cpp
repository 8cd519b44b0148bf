#include "platform/stretch/ElastiqueMCIf.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

namespace
{
using Stretcher = RubberBand::RubberBandStretcher;
// The finer engine keeps a sustained tone at its level, where the faster one
// notches it several times a second once the tempo moves away from 100 %.
// Its single short window costs about what the faster engine's did and
// starts within 25 ms. The high-consistency pitch method is the one that
// moves the pitch without a level dip: the others move their resampler when
// the shift turns downward and notch the tone for a few milliseconds.
constexpr Stretcher::Options kOptions = Stretcher::OptionProcessRealTime | Stretcher::OptionEngineFiner
                                        | Stretcher::OptionWindowShort | Stretcher::OptionPitchHighConsistency
                                        | Stretcher::OptionChannelsTogether;

float clampFactor(float f)
{
    if (!(f == f)) // NaN
        return 1.0f;
    return std::min(2.0f, std::max(0.5f, f));
}
} // namespace

int CElastiqueMCIf::CreateInstance(CElastiqueMCIf*& instance, int, int channels, float sampleRate, int)
{
    instance = nullptr;
    if (channels != kChannels || static_cast<double>(sampleRate) != kSampleRate)
        return -1;
    instance = new CElastiqueMCIf();
    return 0;
}

void CElastiqueMCIf::DestroyInstance(CElastiqueMCIf* instance)
{
    delete instance;
}

CElastiqueMCIf::CElastiqueMCIf()
    : m_pStretcher(std::make_unique<Stretcher>(static_cast<size_t>(kSampleRate), kChannels, kOptions, 1.0, 1.0)),
      m_afQueue(static_cast<std::size_t>(kChannels) * kQueueFrames, 0.0f),
      m_afScratch(static_cast<std::size_t>(kChannels) * kScratchFrames, 0.0f)
{
    m_pStretcher->setMaxProcessSize(kScratchFrames);
    for (int c = 0; c < kChannels; ++c)
        m_apScratch[c] = m_afScratch.data() + static_cast<std::size_t>(c) * kScratchFrames;
}

CElastiqueMCIf::~CElastiqueMCIf() = default;

int CElastiqueMCIf::StretcherOptions() noexcept
{
    return static_cast<int>(kOptions);
}

int CElastiqueMCIf::SetStretchPitchQFactor(float stretch, float& pitch, bool)
{
    stretch = clampFactor(stretch);
    pitch = clampFactor(pitch);
    m_fStretch = stretch;
    m_fPitch = pitch;
    if (WantsStretcher())
    {
        if (!m_bStretching)
            StartStretcher();
        else
        {
            m_pStretcher->setTimeRatio(m_fStretch);
            m_pStretcher->setPitchScale(m_fPitch);
        }
    }
    else if (m_bStretching)
        FlushStretcher();
    return 0;
}

int CElastiqueMCIf::Reset()
{
    m_iQueueRead = 0;
    m_iQueued = 0;
    m_dQueuedInput = 0.0;
    m_llFed = 0;
    m_dTimePos = 0.0;
    m_iRequested = 0;
    m_bStretching = false;
    if (WantsStretcher())
        StartStretcher();
    return 0;
}

void CElastiqueMCIf::StartStretcher()
{
    m_pStretcher->reset();
    m_pStretcher->setTimeRatio(m_fStretch);
    m_pStretcher->setPitchScale(m_fPitch);
    m_bStretching = true;
    m_bAwaitingOutput = true;
    Prime();
}

// The stretcher's first output is its own filter settling; padding the start
// with silence and discarding its stated delay lines the first output frame
// up with the first input frame.
void CElastiqueMCIf::Prime()
{
    std::fill(m_afScratch.begin(), m_afScratch.end(), 0.0f);
    auto pad = static_cast<int>(m_pStretcher->getPreferredStartPad());
    while (pad > 0)
    {
        const int chunk = std::min(pad, kScratchFrames);
        m_pStretcher->process(m_apScratch, static_cast<size_t>(chunk), false);
        pad -= chunk;
    }
    m_iDropFrames = static_cast<int>(m_pStretcher->getStartDelay());
    Collect();
}

// Going back to factors (1, 1): the input still inside the stretcher is
// played out through the queue before the audio passes through directly.
void CElastiqueMCIf::FlushStretcher()
{
    m_pStretcher->setTimeRatio(1.0);
    m_pStretcher->setPitchScale(1.0);
    m_pStretcher->process(m_apScratch, 0, true);
    Collect();
    m_bStretching = false;
}

void CElastiqueMCIf::Collect()
{
    for (;;)
    {
        const int available = m_pStretcher->available();
        const int room = std::min(kScratchFrames, QueueFree());
        if (available <= 0 || room <= 0)
            return;
        const auto got = static_cast<int>(
            m_pStretcher->retrieve(m_apScratch, static_cast<size_t>(std::min(available, room))));
        if (got <= 0)
            return;
        const int dropped = std::min(got, m_iDropFrames);
        m_iDropFrames -= dropped;
        if (got > dropped)
        {
            float* planes[kChannels] = { m_apScratch[0] + dropped, m_apScratch[1] + dropped };
            QueuePush(planes, got - dropped);
            m_bAwaitingOutput = false;
            m_dQueuedInput += static_cast<double>(got - dropped) / static_cast<double>(m_fStretch);
        }
    }
}

int CElastiqueMCIf::GetFramesNeeded(int outputFrames)
{
    m_iRequested = std::min(kMaxOutputFrames, std::max(0, outputFrames));
    if (!m_bStretching)
        return std::max(0, m_iRequested - m_iQueued);
    // The stretcher hands out its output in whole analysis hops, so the
    // queue keeps a reserve beyond the block: asking for the block alone
    // would leave it short whenever a hop has not completed yet.
    const int deficit = m_iRequested + kReserveFrames - m_iQueued + m_iDropFrames;
    if (deficit <= 0)
        return 0;
    const auto required = static_cast<int>(m_pStretcher->getSamplesRequired());
    if (m_bAwaitingOutput)
    {
        // Until its first output the stretcher fills its analysis window,
        // which yields nothing by itself, and it eases into a longer stretch
        // from the unstretched rate: the first block asks for input as if
        // unstretched, on top of the window.
        const double rate = std::min(1.0, static_cast<double>(m_fStretch));
        return static_cast<int>(std::ceil(static_cast<double>(deficit) / rate)) + required;
    }
    const auto byRatio = static_cast<int>(std::ceil(static_cast<double>(deficit) / static_cast<double>(m_fStretch)));
    return std::max(byRatio, required);
}

int CElastiqueMCIf::ProcessData(float** in, int frames, float** out)
{
    const int n = m_iRequested;
    m_iRequested = 0;
    frames = in != nullptr ? std::max(0, frames) : 0;
    int written = 0;
    if (m_bStretching)
    {
        int offset = 0;
        while (offset < frames)
        {
            const int chunk = std::min(frames - offset, kScratchFrames);
            const float* planes[kChannels] = { in[0] + offset, in[1] + offset };
            m_pStretcher->process(planes, static_cast<size_t>(chunk), false);
            offset += chunk;
            Collect();
        }
        m_llFed += frames;
        written = std::min(n, m_iQueued);
        QueuePop(out, 0, written);
    }
    else
    {
        written = std::min(n, m_iQueued);
        QueuePop(out, 0, written);
        const int direct = std::min(n - written, frames);
        for (int c = 0; c < kChannels; ++c)
            std::copy_n(in[c], direct, out[c] + written);
        written += direct;
        m_dTimePos += direct;
        m_llFed += frames;
        if (frames > direct)
        {
            const int rest = std::min(frames - direct, QueueFree());
            float* planes[kChannels] = { in[0] + direct, in[1] + direct };
            QueuePush(planes, rest);
            m_dQueuedInput += rest;
        }
    }
    if (written < n)
    {
        for (int c = 0; c < kChannels; ++c)
            std::fill(out[c] + written, out[c] + n, 0.0f);
        m_llShortfall += n - written;
    }
    return n;
}

long long CElastiqueMCIf::GetTimePos()
{
    const double pos = std::min(m_dTimePos, static_cast<double>(m_llFed));
    return static_cast<long long>(std::max(0.0, std::floor(pos)));
}

void CElastiqueMCIf::QueuePush(float* const* planes, int frames)
{
    frames = std::min(frames, QueueFree());
    int write = (m_iQueueRead + m_iQueued) % kQueueFrames;
    const int first = std::min(frames, kQueueFrames - write);
    for (int c = 0; c < kChannels; ++c)
    {
        float* queue = m_afQueue.data() + static_cast<std::size_t>(c) * kQueueFrames;
        std::copy_n(planes[c], first, queue + write);
        std::copy_n(planes[c] + first, frames - first, queue);
    }
    m_iQueued += frames;
}

void CElastiqueMCIf::QueuePop(float* const* out, int offset, int frames)
{
    if (frames <= 0)
        return;
    const int first = std::min(frames, kQueueFrames - m_iQueueRead);
    for (int c = 0; c < kChannels; ++c)
    {
        const float* queue = m_afQueue.data() + static_cast<std::size_t>(c) * kQueueFrames;
        std::copy_n(queue + m_iQueueRead, first, out[c] + offset);
        std::copy_n(queue, frames - first, out[c] + offset + first);
    }
    // The share of input the popped frames stand for moves to the position.
    const double share = m_dQueuedInput * static_cast<double>(frames) / static_cast<double>(m_iQueued);
    m_dTimePos += share;
    m_dQueuedInput -= share;
    m_iQueueRead = (m_iQueueRead + frames) % kQueueFrames;
    m_iQueued -= frames;
    if (m_iQueued == 0)
        m_dQueuedInput = 0.0;
}
