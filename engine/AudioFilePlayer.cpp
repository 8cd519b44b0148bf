/*
 * Streams a song to the output: a reader thread decodes ahead, converts to the output rate and
 * fills a ring, and Process pulls blocks from that ring through the dynamics chain. The time heard
 * is the position reached by the last seek plus the frames handed out since, so a seek resets the
 * ring and that count together. The hold flag links both sides: a seek or a short read raises it,
 * Process gives silence while it is up, and the reader lowers it once enough is buffered. A change
 * of source or output rate stops the reader first and restarts it last.
 */
#include "engine/AudioFilePlayer.h"

#include "app/core/PcmUtil.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kStopTimeoutMs = 5000;

// Leaves the section on every way out of a scope, including the early return in WriteToBuffer.
// Copying is barred because a copy would exit the section a second time.
class ScopedSection
{
public:
    explicit ScopedSection(CCriticalSection& section) : m_section(section) { m_section.Enter(); }
    ~ScopedSection() { m_section.Exit(); }
    ScopedSection(const ScopedSection&) = delete;
    ScopedSection& operator=(const ScopedSection&) = delete;

private:
    CCriticalSection& m_section;
};
} // namespace

// Listeners are called with the notify lock held, on the calling thread: the reader at the end of
// a song, the caller of Process at the end of a preview.
void CAudioFileTransport::NotifyStopped()
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            listener->OnAudioFileTransportStopped(this);
}

void CAudioFileTransport::NotifyReadFailed()
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            listener->OnAudioFileTransportReadFailed(this);
}

CAudioFilePlayerBase::CAudioFilePlayerBase(unsigned short channels)
    : m_Dynamics(static_cast<unsigned short>(std::min<int>(channels, 2))), m_uChannels(static_cast<unsigned short>(std::min<int>(channels, 2)))
{
}

CAudioFilePlayerBase::~CAudioFilePlayerBase() = default;

void CAudioFilePlayerBase::StartThread(int priority)
{
    if (m_pSource.load() != nullptr && !IsThreadRunning())
        CThread::StartThread(priority);
}

// The old source is ejected first, so its reader has been told to stop before any field changes;
// null only ejects. The rate must be known before SetupConverter, the source must be set before
// the seek to 0, and the thread starts last.
void CAudioFilePlayerBase::SetPlayerInput(CAudioPlayerInput* source)
{
    EjectInputFile();
    if (source == nullptr)
        return;
    source->GiveInternalProcessPriority();
    m_iSourceRate = static_cast<int>(source->GetSampleRate());
    m_dTotalTime = source->GetTotalTimeSecond();
    m_bReadFailed.store(false);
    m_pSource.store(source);
    SetupConverter();
    m_Dynamics.SetTotalTimeSecond(m_dTotalTime);
    SetCurTimeSecond(0.0);
    StartThread(GetThreadPriority());
}

void CAudioFilePlayerBase::EjectInputFile()
{
    if (m_pSource.load() == nullptr)
        return;
    // The pointer is cleared after the thread stop, because the reader works with the source until
    // it ends.
    m_iState.store(kStopped);
    StopThread(kStopTimeoutMs);
    m_pSource.store(nullptr);
}

float CAudioFilePlayerBase::SetOutputSampleRate(float rate)
{
    // The negated test also turns away NaN, along with zero and negative rates. The answer is then
    // the rate still in force.
    if (rate == m_fOutputRate || !(rate > 0.0f))
        return m_fOutputRate;
    m_iState.store(kStopped);
    StopThread(kStopTimeoutMs);
    m_fOutputRate = rate;
    m_Dynamics.SetSampleRate(static_cast<unsigned>(rate));
    SetupConverter();
    if (auto* source = m_pSource.load(); source != nullptr && source->NeedsReloadWhenAudioDeviceSampleRateChanged())
        source->Reload();
    // A new rate sends the song back to its start; the state stays stopped until the next Play.
    SetCurTimeSecond(0.0);
    StartThread(GetThreadPriority());
    return rate;
}

void CAudioFilePlayerBase::Play()
{
    if (m_pSource.load() == nullptr)
        return;
    const int state = m_iState.load();
    // Cueing leaves buffered audio made of short pieces with jumps between them. Seeking to the
    // current time drops it, so that normal play goes on from the time shown.
    if (state == kFastForward || state == kRewind)
        SetCurTimeSecond(GetCurTimeSecond());
    m_iState.store(kPlaying);
}

void CAudioFilePlayerBase::Pause()
{
    if (m_iState.load() == kStopped)
        return;
    // Paused and stopped share one state; a time above zero tells them apart. The seek to the
    // current time refills the ring from where the sound broke off.
    m_iState.store(kStopped);
    SetCurTimeSecond(GetCurTimeSecond());
}

void CAudioFilePlayerBase::Stop()
{
    m_iState.store(kStopped);
    if (GetCurTimeSecond() > 0.0)
        SetCurTimeSecond(0.0);
    m_Dynamics.ResetPeakLeveldB();
}

void CAudioFilePlayerBase::FastForward()
{
    if (m_pSource.load() == nullptr || m_iState.load() == kFastForward)
        return;
    m_uAudioCue.store(0);
    m_uReaderCue.store(0);
    const double t = GetCurTimeSecond();
    // Cueing begins with a jump of its own, from 10 s to 12 s, but a song at its start is first
    // heard from 0.
    SetCurTimeSecond(t > 0.0 ? t + 2.0 : 0.0);
    m_iState.store(kFastForward);
}

void CAudioFilePlayerBase::Rewind()
{
    if (m_pSource.load() == nullptr || m_iState.load() == kRewind)
        return;
    m_uAudioCue.store(0);
    m_uReaderCue.store(0);
    SetCurTimeSecond(GetCurTimeSecond() - 3.0);
    m_iState.store(kRewind);
}

void CAudioFilePlayerBase::PlayFrom()
{
    if (m_pSource.load() == nullptr || m_iState.load() != kStopped)
        return;
    m_dPlayFromStart = GetCurTimeSecond();
    // At most two seconds, less near the end: at 99.5 s of a 100 s song, 0.5 s or 22050 frames at
    // 44100 Hz.
    const double span = std::clamp(m_dTotalTime - m_dPlayFromStart, 0.0, 2.0);
    m_iPreviewFramesLeft = static_cast<int>(std::floor(static_cast<double>(m_fOutputRate) * span));
    m_iState.store(kPlayFrom);
}

void CAudioFilePlayerBase::PlayTo()
{
    if (m_pSource.load() == nullptr || m_iState.load() != kStopped)
        return;
    const double t0 = GetCurTimeSecond();
    const double t1 = SetCurTimeSecond(t0 - 2.0);
    // Measured from the position reached, not the one asked for: from 1.5 s the seek to -0.5 s
    // lands at 0, so 1.5 s is played. The state is set last, when the frame count is ready.
    m_iPreviewFramesLeft = t0 - t1 > 0.0 ? static_cast<int>(std::floor((t0 - t1) * m_fOutputRate)) : 0;
    m_iState.store(kPlayTo);
}

double CAudioFilePlayerBase::SetCurPositionPercent(double percent)
{
    SetCurTimeSecond(m_pSource.load() != nullptr ? m_dTotalTime * percent / 100.0 : 0.0);
    return GetCurPositionPercent();
}

double CAudioFilePlayerBase::GetCurTimeSecond()
{
    if (m_pSource.load() == nullptr)
        return 0.0;
    // A base of 30 s and 88200 frames at 44100 Hz give 32 s. Rewinding can take the frame count
    // below zero, which the clamp holds at the start.
    const double t = m_dBaseTime.load() + static_cast<double>(m_llOutputFrames.load()) / m_fOutputRate;
    return std::clamp(t, 0.0, std::max(0.0, m_dTotalTime));
}

double CAudioFilePlayerBase::GetCurPositionPercent()
{
    if (!(m_dTotalTime > 0.0) || m_pSource.load() == nullptr)
        return 0.0;
    return std::clamp(100.0 * GetCurTimeSecond() / m_dTotalTime, 0.0, 100.0);
}

void CAudioFilePlayerBase::GetPeakLeveldB(float* levels)
{
    if (levels == nullptr)
        return;
    for (unsigned short c = 0; c < m_uChannels; ++c)
        levels[c] = m_Dynamics.GetPeakLeveldB(c);
}

bool CAudioFilePlayerBase::WantsNextSong()
{
    return m_bContinuous.load() && ReachedEndOfAudioFile();
}

bool CAudioFilePlayerBase::WantsPreviousSong()
{
    return m_bContinuous.load() && m_iState.load() == kRewind && m_pSource.load() != nullptr
        && GetCurTimeSecond() <= 1.0;
}

bool CAudioFilePlayerBase::IsBusy()
{
    return m_pSource.load() != nullptr && IsPlaying() && GetBufferFilledPercent() < 50.0;
}

bool CAudioFilePlayerBase::JumpToMarker(int index)
{
    if (m_pSource.load() == nullptr)
        return false;
    // A negative index means the start of the song, which is where a jump back from the first
    // marker ends up.
    if (index < 0)
    {
        SetCurTimeSecond(0.0);
        m_dJumpedMarkerTime.store(0.0);
        return true;
    }
    if (index >= m_Markers.GetNumMarkers())
        return false;
    const double t = m_Markers.GetMarkerTimeSecond(index);
    SetCurTimeSecond(t);
    // Must follow the seek, since SetCurTimeSecond resets this time to -1.
    m_dJumpedMarkerTime.store(t);
    return true;
}

bool CAudioFilePlayerBase::JumpToNextMarker()
{
    return JumpToMarker(GetCurrentMarkerIndex() + 1);
}

bool CAudioFilePlayerBase::JumpToPreviousMarker()
{
    int n = GetCurrentMarkerIndex();
    const double now = GetCurTimeSecond();
    // With markers at 10 s and 20 s, playing at 20.5 s goes to 10 s, but at 21.5 s to 20 s. When
    // stopped, half a millisecond of tolerance makes a position on a marker count as being there,
    // so the jump goes to the one before.
    if (m_iState.load() != kStopped)
    {
        // While playing, a marker heard less than a second ago does not count:
        // the jump goes one further back.
        while (n >= 0 && !(m_Markers.GetMarkerTimeSecond(n) < now - 1.0))
            --n;
    }
    else if (n >= 0 && !(now - 0.0005 > m_Markers.GetMarkerTimeSecond(n)))
        --n;
    return JumpToMarker(n);
}

int CAudioFilePlayerBase::GetCurrentMarkerIndex()
{
    const double now = GetCurTimeSecond();
    // A negative time means no marker jump since the last seek. Otherwise the marker's own time is
    // used, so a seek that landed slightly before it still counts as there; while playing, the
    // later of the two times decides.
    if (m_dJumpedMarkerTime.load() < 0.0)
        return m_Markers.TimeToMarkerIndex(now);
    if (m_iState.load() == kStopped)
        return m_Markers.TimeToMarkerIndex(m_dJumpedMarkerTime.load());
    return m_Markers.TimeToMarkerIndex(std::max(m_dJumpedMarkerTime.load(), now));
}

unsigned CAudioFilePlayerBase::Process(float**, float** out, unsigned frames)
{
    if (!IsThreadRunning() || m_bHold.load())
    {
        FillSilence(out, frames, 0);
        return 0;
    }
    switch (m_iState.load())
    {
    case kPlaying:
        return ProcessPlay(out, frames);
    case kFastForward:
    case kRewind:
    {
        const bool forward = m_iState.load() == kFastForward;
        // The time jumps during cueing, so the dynamics are set to it again for each block.
        m_Dynamics.SetCurTimeSecond(GetCurTimeSecond());
        const unsigned played = ProcessPlay(out, frames);
        // Every half second heard moves the time on by three more seconds.
        const unsigned half = HalfSecondFrames();
        // Subtracting half a second, rather than zeroing, carries the surplus over. The reader
        // makes the same three-second steps in WriteToBuffer with its own cue, which keeps the
        // time in line with the audio in the ring.
        if (m_uAudioCue.load() > half)
        {
            m_uAudioCue.fetch_sub(half);
            const auto jump = static_cast<long long>(3.0 * m_fOutputRate);
            m_llOutputFrames.fetch_add(forward ? jump : -jump);
        }
        return played;
    }
    case kPlayFrom:
        return ProcessPlayFrom(out, frames);
    case kPlayTo:
        return ProcessPlayTo(out, frames);
    default:
        FillSilence(out, frames, 0);
        return 0;
    }
}

unsigned CAudioFilePlayerBase::ProcessPlayFrom(float** out, unsigned frames)
{
    return ProcessPreview(out, frames, true);
}

unsigned CAudioFilePlayerBase::ProcessPlayTo(float** out, unsigned frames)
{
    return ProcessPreview(out, frames, false);
}

// A preview plays its frames, then silence for the rest of its last block.
// The play-from preview then goes back to where it started; the play-to
// preview pauses where it ended.
unsigned CAudioFilePlayerBase::ProcessPreview(float** out, unsigned frames, bool backToStart)
{
    if (m_iPreviewFramesLeft > static_cast<int>(frames))
    {
        // Only frames really played are counted, so a short read does not shorten the preview.
        const unsigned played = ProcessPlay(out, frames);
        m_iPreviewFramesLeft -= static_cast<int>(played);
        return played;
    }
    // With 100 frames left and a block of 512, 100 are played and 412 silent ones follow from
    // offset 100.
    const auto last = static_cast<unsigned>(std::max(0, m_iPreviewFramesLeft));
    const unsigned played = ProcessPlay(out, last);
    FillSilence(out, frames - played, played);
    m_iPreviewFramesLeft = 0;
    if (backToStart)
    {
        m_iState.store(kStopped);
        SetCurTimeSecond(m_dPlayFromStart);
    }
    else
        Pause();
    // Told last, so a listener finds the state and position already settled.
    NotifyStopped();
    return played;
}

CAudioFilePlayerPcmOutput::CAudioFilePlayerPcmOutput(unsigned short channels)
    : CAudioFilePlayerBase(channels),
      m_Ring(kRingFrames, m_uChannels),
      m_DecodeBlock(kDecodeFrames, 2),
      m_ConvertBlock(kConvertFrames, 2),
      m_Converter(2)
{
    // Called here because the function is pure virtual in the base class, whose constructor cannot
    // reach this version.
    SetupConverter();
}

CAudioFilePlayerPcmOutput::~CAudioFilePlayerPcmOutput()
{
    // The reader uses the ring, blocks and converter of this class, so it has to stop before they
    // are destroyed.
    StopThread(kStopTimeoutMs);
}

void CAudioFilePlayerPcmOutput::SetupConverter()
{
    // The ratio is source frames per output frame, 2 for 88200 to 44100 Hz, and keeps its old
    // value if the converter turns the rates down.
    if (m_Converter.SetSampleRates(static_cast<unsigned>(m_iSourceRate), static_cast<unsigned>(m_fOutputRate)))
        m_dRateRatio = static_cast<double>(m_iSourceRate) / static_cast<double>(m_fOutputRate);
    m_Dynamics.SetDelayOffsetSeconds(m_Converter.GetDelayOffsetSeconds());
}

void CAudioFilePlayerPcmOutput::StartThread(int priority)
{
    CAudioPlayerInput* source = m_pSource.load();
    if (source == nullptr || IsThreadRunning())
        return;
    // All of this is reset before the thread starts, while no reader is using it. At 44100 Hz the
    // prefill is about 1.5 s, or 4.5 s for a slow drive.
    m_bHold.store(true);
    m_Ring.QuickReset();
    m_Converter.Reset();
    m_uAudioCue.store(0);
    m_uReaderCue.store(0);
    m_llFramesRead = 0;
    m_iPrefill = source->IsOnSlowDrive() ? kSlowDrivePrefillFrames : kPrefillFrames;
    CThread::StartThread(priority);
}

double CAudioFilePlayerPcmOutput::SetCurTimeSecond(double seconds)
{
    if (!std::isfinite(seconds))
        return GetCurTimeSecond();
    {
        // Waits for a running WriteToBuffer pass, so frames from the old position cannot enter the
        // ring after its reset. The output lock is always taken second, and keeps ProcessPlay from
        // counting old frames after the reset.
        const ScopedSection reader(m_mReaderLock);
        double fadePosition = seconds;
        if (CAudioPlayerInput* source = m_pSource.load())
        {
            m_dBaseTime = source->SetCurTimeSecond(seconds);
            // A seek before the start lands at the start: the fades follow
            // the position reached, not the one asked for.
            fadePosition = m_dBaseTime.load();
            m_Converter.Reset();
        }
        const ScopedSection output(m_mOutputLock);
        m_bHold.store(true);
        m_Ring.QuickReset();
        m_llOutputFrames.store(0);
        m_Dynamics.SetCurTimeSecond(fadePosition);
        m_llFramesRead = 0;
    }
    m_dJumpedMarkerTime.store(-1.0);
    return GetCurTimeSecond();
}

void CAudioFilePlayerPcmOutput::FillSilence(float** out, unsigned frames, unsigned offset)
{
    CPcmUtil::FillSilence(out, frames, m_uChannels, offset);
}

bool CAudioFilePlayerPcmOutput::ReachedEndOfAudioFile()
{
    CAudioPlayerInput* source = m_pSource.load();
    if (source == nullptr || m_Ring.GetBufferFilledSamples() >= 2)
        return false;
    const int state = m_iState.load();
    // Rewind, pause and the previews never count as the end. A failed read does, once the ring has
    // run out.
    return (state == kPlaying || state == kFastForward) && !HasFramesToRead(*source);
}

bool CAudioFilePlayerPcmOutput::HasFramesToRead(CAudioPlayerInput& source) const
{
    return !m_bReadFailed.load() && source.GetNumSamplesLeft() > 0;
}

void CAudioFilePlayerPcmOutput::Run()
{
    // Waits until the source has finished its own internal processing before anything is read from
    // it.
    while (!ThreadShouldExit())
    {
        CAudioPlayerInput* source = m_pSource.load();
        if (source == nullptr || !source->IsProcessingInternally())
            break;
        Sleep(1);
    }
    while (!ThreadShouldExit())
    {
        CAudioPlayerInput* source = m_pSource.load();
        if (source == nullptr)
            break;
        if (ReachedEndOfAudioFile())
        {
            if (m_bContinuous.load())
                Sleep(10); // the owner changes the source
            else
            {
                // Stop seeks to the start and leaves the playing state, so the end is not seen
                // again on the next turn; the loop then refills the ring from the start.
                Stop();
                NotifyStopped();
            }
            continue;
        }
        if (!m_bReadFailed.load() && source->AudioDataReadErrorOccured())
            FailReading();
        const unsigned free = m_Ring.GetBufferWriteReadySamples();
        const bool framesLeft = HasFramesToRead(*source);
        if (free > 128 && framesLeft)
        {
            WriteToBuffer(source);
            continue;
        }
        // Nothing more will come, so the hold is lifted even below the prefill; otherwise a short
        // song or the rest of a failed one would stay silent.
        if (free > 0 && !framesLeft)
            m_bHold.store(false);
        Sleep(1);
    }
    m_Ring.QuickReset();
}

// A file that can no longer be read (a drive gone, a file cut while it
// plays) ends where its audio ended: what is buffered is still heard, then
// the player is at its end. The source is read no more until another one is
// set, so the owner hears of it once.
void CAudioFilePlayerPcmOutput::FailReading()
{
    // Set before the listeners are told, so that they already see the failure and Run does not
    // report it again.
    m_bReadFailed.store(true);
    NotifyReadFailed();
}

void CAudioFilePlayerPcmOutput::WriteToBuffer(CAudioPlayerInput* source)
{
    const unsigned short sourceChannels = std::min<unsigned short>(source->GetNumChannels(), 2);
    if (sourceChannels == 0)
        m_DecodeBlock.Reset();

    // Held over the cue step, the read, the conversion and the write, so a seek falls between two
    // passes and not within one.
    const ScopedSection reader(m_mReaderLock);
    const int state = m_iState.load();
    if (state == kFastForward || state == kRewind)
    {
        const unsigned half = HalfSecondFrames();
        if (m_uReaderCue.load() > half)
        {
            const double step = state == kFastForward ? 3.0 : -3.0;
            source->SetCurTimeSecond(source->GetCurTimeSecond() + step);
            m_uReaderCue.fetch_sub(half);
        }
    }

    // Asks for no more source frames than the free space can take once converted. At a ratio of 2,
    // 1023 free frames give 2046; at 64 the decode block caps the request at 16384.
    const unsigned free = std::min(m_Ring.GetBufferWriteReadySamples(), 1023u);
    const auto request
        = static_cast<unsigned>(std::min(static_cast<double>(kDecodeFrames), std::floor(free * m_dRateRatio)));
    float** planes = m_DecodeBlock.GetBufferPointer();
    unsigned frames = request > 0 ? source->ReadAudioData(planes, request, 0) : 0;
    if (frames == 0)
    {
        Sleep(1);
        return;
    }
    // A one-channel song is heard in the middle: both channels carry it at
    // the level it was recorded at.
    if (sourceChannels == 1)
        std::copy(planes[0], planes[0] + frames, planes[1]);

    if (source->GetBitsPerSample() == 1)
    {
        // A one-bit stream starts and ends at full swing: ramp it in after
        // every seek and out before its end.
        constexpr long long kRamp = 512;
        // m_llFramesRead restarts at every seek, so a ramp can run on over several reads.
        if (m_llFramesRead < kRamp)
            CPcmUtil::FadeIn(planes, planes, frames, 2, kRamp, m_llFramesRead, 0);
        const long long left = source->GetNumSamplesLeft();
        // left counts the frames after this block. With 300 read and 100 left, the block begins at
        // 512 - 100 - 300 = 112 in the ramp and the last 100 frames complete it.
        if (left <= kRamp - 1)
            CPcmUtil::FadeOut(planes, planes, frames, 2, kRamp, kRamp - left - frames, 0);
    }
    m_llFramesRead += frames;

    if (m_Converter.IsProcessRequired())
    {
        float** converted = m_ConvertBlock.GetBufferPointer();
        frames = static_cast<unsigned>(m_Converter.Process(planes, converted, static_cast<int>(frames)));
        planes = converted;
    }
    const unsigned written = m_Ring.WriteToBuffer(planes, frames);
    // Counts output frames, as the audio cue does, so both sides measure the same half second.
    m_uReaderCue.fetch_add(written);
    if (m_Ring.GetBufferFilledSamples() >= static_cast<unsigned>(m_iPrefill)
        || source->GetCurSamplePosition() >= source->GetNumSamples())
        m_bHold.store(false);
}

unsigned CAudioFilePlayerPcmOutput::ProcessPlay(float** out, unsigned frames)
{
    unsigned got = 0;
    {
        // The read and both counters form one step under the lock, so a seek cannot reset the
        // count between them.
        const ScopedSection output(m_mOutputLock);
        got = m_Ring.ReadFromBuffer(out, frames);
        m_Dynamics.Process(out, got);
        m_llOutputFrames.fetch_add(got);
        m_uAudioCue.fetch_add(got);
        // A short read raises the hold, so playback resumes after a new prefill rather than in
        // fragments.
        if (got < frames)
            m_bHold.store(true);
    }
    CPcmUtil::Clip(out, out, got, m_uChannels, -1.0f, 1.0f);
    return got;
}
