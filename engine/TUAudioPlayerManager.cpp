/*
 * Plays one song at a time and records the master output. The player thread decodes through the
 * canceler into a dry and a processed ring and stretches ahead from both; Process hands the result
 * to the audio callback and wakes the thread. Seeks wait in m_transport and new songs in m_pending
 * until the thread carries them out. Locks nest in one order: the class lock sm_mCritical, then
 * m_mFillLock around decoder and rings, then m_mPlayerLock around the transport. A finished take
 * is converted, moved to the recordings folder, imported and opened as a preview.
 */
#include "engine/TUAudioPlayerManager.h"

#include "app/core/GRVMessage.h"
#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/AudioFilePlayer.h"
#include "engine/TUPlayerTempFolder.h"
#include "engine/TimePitch.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "media/AudioPlayerInput.h"
#include "media/AudioRecorder.h"
#include "media/RecordingConverter.h"
#include "media/ReaderFactories.h"
#include "platform/FileSystem.h"
#include "platform/stretch/ElastiqueMCIf.h"
#include "platform/vst/AudioEffect.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace
{
constexpr const char* kPlayerSection = "Player";
constexpr const char* kRecordingSection = "Recording3";
constexpr const char* kSettings = "Settings";

bool IsMessageThread()
{
    // Asking without creating keeps this query free of side effects: before a message manager
    // exists, or after it has gone, the answer is simply false.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->isThisTheMessageThread();
}
} // namespace

// --- the file player as the fill's source

CTUAudioPlayerManager::FilePlayerSource::FilePlayerSource(CAudioFilePlayerPcmOutput& player,
                                                          CTUAudioPlayerManager& owner)
    : m_player(player), m_owner(owner)
{
    m_player.AddListener(this);
}

CTUAudioPlayerManager::FilePlayerSource::~FilePlayerSource()
{
    m_player.RemoveListener(this);
}

bool CTUAudioPlayerManager::FilePlayerSource::HasEnded()
{
    return m_player.HasPlayedToTheEnd();
}

bool CTUAudioPlayerManager::FilePlayerSource::HasFailed()
{
    return m_player.HasReadFailed();
}

// The file player tells it once per song, from its reader thread; the user
// hears of it on the message thread once the song has stopped (Stop).
void CTUAudioPlayerManager::FilePlayerSource::OnAudioFileTransportReadFailed(CAudioFileTransport*)
{
    // Only a flag is raised here, as the caller is the reader thread. CheckSongChange takes it as
    // an end once the rings have run dry, Stop turns it into one message to the user, and
    // SwitchToPendingSong drops it with the song it belonged to.
    m_owner.m_bReadFailed.store(true);
}

int CTUAudioPlayerManager::FilePlayerSource::Decode(float** planes, int frames)
{
    return static_cast<int>(m_player.Process(nullptr, planes, static_cast<unsigned>(frames)));
}

double CTUAudioPlayerManager::FilePlayerSource::GetCurTimeSecond()
{
    return m_player.GetCurTimeSecond();
}

void CTUAudioPlayerManager::FilePlayerSource::SetCurTimeSecond(double seconds)
{
    m_player.SetCurTimeSecond(seconds);
}

// --- the class lock on the player thread

CTUAudioPlayerManager::ThreadClassLock::ThreadClassLock(CTUAudioPlayerManager& player)
{
    // Polls instead of blocking, so that the wait can end on a shutdown request and keep rendering
    // meanwhile. After such an exit IsLocked() is false and the caller must leave without touching
    // what the class lock guards. Never construct this while holding the fill lock: a thread that
    // has the class lock and waits for the fill lock, as PrimeAt does, would then never let go.
    while (!(m_bLocked = sm_mCritical.tryEnter()))
    {
        if (player.threadShouldExit())
            return;
        // The message thread may hold the class lock for a while (a take's
        // conversion): the song goes on being stretched from the rings
        // meanwhile.
        player.RenderAhead();
        juce::Thread::sleep(1);
    }
}

CTUAudioPlayerManager::ThreadClassLock::~ThreadClassLock()
{
    if (m_bLocked)
        sm_mCritical.exit();
}

// --- construction and destruction

CTUAudioPlayerManager::CTUAudioPlayerManager()
    : juce::Thread("CTUAudioPlayerManager"), m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_switcher([this](CTUItemData* item) {
          if (auto* host = m_pHost.load())
              host->AlertItemNotCompatible(item);
      })
{
    // The first pass of the thread stops the empty player and announces the
    // end once: the dispatcher starts from a known state.
    m_transport.endReached = true;

    // There is no input yet at this point, so EnableAB, called in there, only sets the modes and
    // queues no seek.
    LoadPlayerSettingsFromPrefs();
    LoadRecordingSettingsFromPrefs();

    if (m_pEffectManager != nullptr)
    {
        // The canceler's delay decides the ring sizes below, so it has to be known before the
        // rings are made. Without an effect manager or a canceler the latency keeps its initial
        // value, and a negative delay reported by the plug-in counts as 0.
        m_pCanceler = m_pEffectManager->GetVstInstance(CTUEffectManager::kGroupCanceler, -1, -1);
        if (m_pCanceler != nullptr)
            m_iLatency = std::max(0, static_cast<int>(m_pCanceler->getAeffect()->initialDelay));
    }
    // The look-ahead covers the latency plus kLookAheadFrames, and at least twice the latency.
    // With a latency of 0 both the look-ahead and the ring are kLookAheadFrames long; with a
    // latency above kLookAheadFrames the look-ahead is two latencies and the ring three.
    m_iLookAhead = std::max(2 * m_iLatency, m_iLatency + kLookAheadFrames);
    m_iRingFrames = m_iLatency + m_iLookAhead;

    m_pFilePlayer = std::make_unique<CAudioFilePlayerPcmOutput>(static_cast<unsigned short>(kChannels));
    m_pFilePlayer->SetOutputSampleRate(static_cast<float>(kRate));
    m_pFilePlayer->SetContinuousPlayback(true);
    m_pSource = std::make_unique<FilePlayerSource>(*m_pFilePlayer, *this);

    m_pDryRing = std::make_unique<CGRVRingBuffer<float>>(kChannels, m_iRingFrames);
    m_pProcessedRing = std::make_unique<CGRVRingBuffer<float>>(kChannels, m_iRingFrames);
    m_pTimePitch = std::make_unique<CTimePitch>(kChannels);
    CElastiqueMCIf::CreateInstance(m_pStretcher, 512, kChannels, static_cast<float>(kRate), 0);
    // Fill and pull work on the same two rings and share the player lock, one as writer and the
    // other as reader. The pull also keeps the stretcher by reference, so the stretcher must exist
    // before this and outlive the pull; the destructor takes them down in the reverse order.
    m_pFill = std::make_unique<CTUSongFill>(*m_pDryRing, *m_pProcessedRing, m_iLatency, m_mPlayerLock);
    m_pPull =
        std::make_unique<CTUSongPull>(*m_pDryRing, *m_pProcessedRing, *m_pStretcher, m_iLatency, m_mPlayerLock);

    ClearPlayerBuffer();
    ClearNextPlayerInput(false);

    // Recordings and converted files go there. A take an earlier run left
    // there (it ended in the middle of one) is brought into the recordings
    // folder first; whatever else is left is of no use.
    juce::Array<juce::File> notRecovered;
    m_aRecoveredTakes = Tumbra::RecoverPlayerTempFolder(
        juce::File(CTUUtilities::GetMyRecordingsFolderPath(false)), &notRecovered, &m_aUnrecoveredReasons);
    Tumbra::ResetPlayerTempFolder(notRecovered);
    for (const auto& take : notRecovered)
        m_aUnrecoveredTakes.add(take.getFileName());

    CTUAudioRecorder::SetCommandFunction(&CTUAudioPlayerManager::InvokeRecorderCommand);

    // The thread posts to this listener through a weak reference; its shared
    // part is made here, before there is a second thread to race for it.
    const juce::WeakReference<juce::MessageListener> ensureShared(this);
    // Started last: run() uses the rings, the fill, the pull and the file player from its first
    // round on, without checking that they are there.
    startThread(juce::Thread::Priority::high);
}

CTUAudioPlayerManager::~CTUAudioPlayerManager()
{
    // The thread has to be gone before anything below is freed, since its rounds use the
    // sequencer, the input, the fill and the pull.
    ShutDown();
    CTUAudioRecorder::SetCommandFunction(nullptr);
    // A take still open is closed and stays where it is.
    delete DetachRecorder();
    SavePlayerSettingsToPrefs();
    {
        const juce::ScopedLock lock(sm_mCritical);
        m_pSeqPlayer.reset();
        if (m_pSourceList != nullptr)
            m_pSourceList->Release();
        m_pSourceList = nullptr;
        if (m_pSongNode != nullptr)
            m_pSongNode->Release();
        m_pSongNode = nullptr;
        // A song that was set but never switched to still owns its input, hence true: the input is
        // deleted along with the pending entry.
        ClearNextPlayerInput(true);
    }
    // The file player lets go of the input before it is deleted, the same order as in
    // SwitchToPendingSong.
    m_pFilePlayer->EjectInputFile();
    delete m_pInput;
    m_pInput = nullptr;
    m_pPull.reset();
    m_pFill.reset();
    CElastiqueMCIf::DestroyInstance(m_pStretcher);
    m_pStretcher = nullptr;
    m_pFilePlayer.reset();
}

void CTUAudioPlayerManager::ShutDown()
{
    // The flag goes up before the wake, so that a thread woken from its wait finds it at once
    // instead of starting another round. A wait for the class lock ends on the same flag. The -1
    // sets no time limit: this returns only when the thread has ended.
    signalThreadShouldExit();
    m_wake.post();
    stopThread(-1);
}

// --- the audio callback

bool CTUAudioPlayerManager::IsQXRBypassed() const noexcept
{
    return m_pEffectManager == nullptr || m_pEffectManager->GetQXRSettings().isBypass();
}

void CTUAudioPlayerManager::Process(float** planes, int frames)
{
    // Read before the player lock is taken, which keeps the effect manager out of the section the
    // callback shares with the other threads.
    const bool bypass = IsQXRBypassed();
    bool wake = false;
    {
        const CTUPlayerLock::ScopedLock lock(m_mPlayerLock);
        const bool playing = m_transport.playingStatus == kPlaying && !m_transport.busy;
        // Kept to tell whether the pull moved the song. In a song of 180 seconds without a loop, a
        // pass that starts and ends at 100.0 counts as short once the song has sounded; one that
        // stays at 179.5 does not, being past 179.0. While busy is set a silent pass is expected
        // and never counted.
        const double before = m_transport.curTime;
        wake = m_pPull->Process(m_transport, bypass, planes, frames);
        // A playing pass that did not move the song, once it has sounded
        // after the last repositioning and before its last second, was
        // starved: the thread did not keep up.
        if (playing && m_transport.curTime != before)
            m_bSounded = true;
        else if (playing && m_bSounded
                 && before < (m_transport.abEnabled ? m_transport.b : m_transport.length) - 1.0)
            ++m_llShortCallbacks;
    }
    // Posted after the player lock is released, so that the woken thread does not run straight
    // into the lock it needs.
    if (wake)
        m_wake.post();
}

const float* CTUAudioPlayerManager::GetIsolationShares(int frames)
{
    return m_pPull->GetHeardShares(frames);
}

void CTUAudioPlayerManager::masterOutputRecording(const float* const* planes, int, int frames)
{
    // The mark goes up before the recorder is read: whoever takes the
    // recorder away either sees the mark or leaves this pass a null one.
    m_bPushing.store(true);
    // Frames reach the recorder only at status 2; a recorder standing by (status 1) is there but
    // gets nothing. Push may take fewer frames than offered, and the rest is counted rather than
    // waited for: 512 offered and 480 taken add 32 to the dropped frames.
    if (m_iRecordingStatus.load(std::memory_order_relaxed) == 2)
        if (CTUAudioRecorder* recorder = m_pRecorder.load())
            if (const int taken = recorder->Push(planes, frames); taken < frames)
                m_llRecordingDropped.fetch_add(frames - taken, std::memory_order_relaxed);
    m_bPushing.store(false, std::memory_order_release);
}

// --- the thread

void CTUAudioPlayerManager::run()
{
    while (!threadShouldExit())
    {
        // The count is taken before the work and handed to served() after it. Only wakes from
        // before this round are acknowledged that way; a seek or song that arrives while the round
        // is running is not mistaken for one already dealt with.
        const long long wakes = m_wake.posted();
        // The stretched audio first: the callback hears it within the lead,
        // while the rings hold far more.
        RenderAhead();
        // A song switch comes before the seek check because it queues a seek of its own, to the
        // start or to A. CheckTimeChange then carries that seek out in the same round.
        CheckSongChange();
        CheckTimeChange();
        RenderAhead();
        FillPlayerBuffer(1);
        {
            const ThreadClassLock lock(*this);
            if (!lock.IsLocked())
                break;
            if (m_pSeqPlayer != nullptr && m_bAutoChange)
            {
                double now = 0.0;
                {
                    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
                    now = m_transport.curTime;
                }
                // The second argument is true when the sequencer is ahead of what is heard, which
                // means the song went back, for example round a loop. With the sequencer at 30.0
                // and the song at 10.0 it is true; going from 10.2 to 10.3 it is false. The seek
                // paths pass true outright.
                m_pSeqPlayer->SetCurTime(now, m_pSeqPlayer->GetCurTime() > now);
            }
        }
        m_wake.served(wakes);
        // The time-out lets the rounds go on when nobody posts a wake, for instance with no audio
        // device calling back.
        m_wake.wait(kWaitMs);
    }
}

void CTUAudioPlayerManager::CheckSongChange()
{
    bool ended = false;
    {
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        // An end the callback found while a seek was on its way was at the
        // position being left: the seek's own clears it.
        ended = m_transport.endReached && m_transport.pendingSeek < 0.0;
        // A song whose file could no longer be read ends once all that was
        // read has been heard, also where it would repeat or loop: nothing
        // more comes, and the user is told it has stopped only then. Played
        // again, it ends at once where nothing more was read.
        const int stretched = m_pPull->GetStretchedFill();
        // Run dry means an empty processed ring and a stretched fill that has not changed since
        // the previous check. Comparing with the last value instead of 0 also accepts a remainder
        // that no longer moves: 300 frames at the last check and 180 now is still playing out, 180
        // twice in a row is the end.
        if (!ended && (m_bReadFailed.load() || m_transport.spent) && m_transport.playingStatus == kPlaying
            && m_pProcessedRing->GetFill() == 0 && stretched == m_iStretchedFillAtLastCheck)
            ended = true;
        m_iStretchedFillAtLastCheck = stretched;
    }
    // While m_bEndWhileRecording is up, the message thread has yet to handle the previous end, so
    // a further one is left standing. handleMessage lowers the flag and wakes the thread to take
    // it.
    if (ended && !m_bEndWhileRecording.load())
    {
        const ThreadClassLock lock(*this);
        if (!lock.IsLocked())
            return;
        int code = kMessageEnd;
        auto* preferences = Preferences::sm_pInstance;
        // With the automatic stop enabled and a take running, the end goes out under its own code
        // and the flag is raised before the message is posted. handleMessage reports this code to
        // the host only if it finds the flag up.
        if (preferences != nullptr && preferences->IsAutoRecStopEnabled() && m_iRecordingStatus.load() == 2)
        {
            Stop();
            m_bEndWhileRecording.store(true);
            code = kMessageEndWhileRecording;
        }
        else
            Stop();
        {
            // Lowered before the message goes out, so that the next round does not announce the
            // same end again.
            const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
            m_transport.endReached = false;
        }
        PostToSelf(code);
    }
    m_llEndChecks.fetch_add(1);

    // Taken afresh, because the lock above is held only when an end was found. The class lock then
    // stays held through the whole switch, so SetSong and ClearSong cannot change m_pending
    // halfway.
    const ThreadClassLock lock(*this);
    if (lock.IsLocked() && m_pending.input != nullptr)
        SwitchToPendingSong();
}

void CTUAudioPlayerManager::SwitchToPendingSong()
{
    // Runs on the player thread with the class lock held. Busy stays up until the new song's first
    // audio is in the rings, so that the callback plays neither the remains of the old song nor a
    // half-filled start.
    SetBusy(true);
    {
        // Decoding runs under the fill lock, so the old input is ejected and deleted inside it; no
        // refill can be reading from it at that moment.
        const juce::ScopedLock fill(m_mFillLock);
        m_pFilePlayer->EjectInputFile();
        delete m_pInput;
        m_pInput = nullptr;
    }
    // The song that could not be read is gone; the next one is no reason to
    // speak of it.
    m_bReadFailed.store(false);
    Stop();
    {
        const juce::ScopedLock fill(m_mFillLock);
        // Ownership moves from the pending entry to m_pInput. Clearing the pending pointer right
        // away keeps a later ClearNextPlayerInput(true) from deleting an input that is in use.
        m_pInput = m_pending.input;
        m_pending.input = nullptr;
        m_pFilePlayer->SetPlayerInput(m_pInput);
        m_pFilePlayer->Play();
    }
    {
        // The new length has to be in place before the loop points and the seek below, as both are
        // clamped to it.
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        m_transport.length = m_pending.length;
        m_transport.spent = false;
    }
    m_songId = m_pending.id;
    m_songOriginalId = m_pending.originalId;
    m_bDecodingFinished.store(false);

    m_pSeqPlayer.reset();
    CTUSongData* song = m_pending.song;
    CTUSeqPlayerHost* host = this;
    m_pSeqPlayer =
        std::make_unique<CTUSeqPlayer>(song != nullptr ? song->GetSeq(true) : nullptr, m_pDataProvider, host);
    const double length = m_pending.length;
    // Every song gets both loop markers, by default at 0 and at its length, so that the loop
    // points have markers a view can move.
    if (m_pSeqPlayer->GetLoopStartIndex() < 0)
        m_pSeqPlayer->AddData(0.0, juce::Uuid::null(), juce::Uuid::null(), 0, CTUSeqPlayer::kLoopStart, false);
    if (m_pSeqPlayer->GetLoopEndIndex() < 0)
        m_pSeqPlayer->AddData(length, juce::Uuid::null(), juce::Uuid::null(), 0, CTUSeqPlayer::kLoopEnd, false);
    {
        // The points are reset to the whole song before the stored markers are applied, because
        // SetABStartPositionBySecond checks the start against the current B. With a B of 20 left
        // over from the previous song, a stored start of 30 would end up at 19.
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        m_transport.a = 0.0;
        m_transport.b = length;
    }
    // A sequence that is full may lack a loop marker: the point keeps its
    // default then.
    if (const auto* start = m_pSeqPlayer->GetDataByIndex(m_pSeqPlayer->GetLoopStartIndex()))
        SetABStartPositionBySecond(start->time);
    if (const auto* end = m_pSeqPlayer->GetDataByIndex(m_pSeqPlayer->GetLoopEndIndex()))
        SetABEndPositionBySecond(end->time, true);
    // The listener is attached only after the markers are in place, so the additions and moves
    // above do not come back one by one through this class. OnTUAudioPlayerSeqPlayerChanged below
    // announces the finished sequencer as a whole.
    m_pSeqPlayer->SetCurTime(0.0, true);
    m_pSeqPlayer->SetListener(this);

    const juce::XmlElement* xml = song != nullptr ? song->GetXml() : nullptr;
    SetPitchRatio(xml != nullptr ? xml->getDoubleAttribute("PitchChange", 1.0) : 1.0);
    SetTempoRatio(xml != nullptr ? xml->getDoubleAttribute("TempoChange", 1.0) : 1.0);

    Notify([this](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerManagerSongChanged(this); });
    Notify([this](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerSeqPlayerChanged(this); });

    bool ab = false;
    double a = 0.0;
    {
        // Read only after the listeners were told, since one of them may have turned the loop on.
        // The song then starts at A instead of at 0.
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        ab = m_transport.abEnabled;
        a = m_transport.a;
    }
    QueueSeek(ab ? std::clamp(a, 0.0, length) : 0.0);
    if (m_pending.autoPlay)
        Play();

    {
        const juce::ScopedLock fill(m_mFillLock);
        ClearPlayerBuffer();
    }
    FillPlayerBuffer(3);
    // The input now belongs to m_pInput, hence false. This also releases the reference SetSong
    // took on the song, so `song` and `xml` must not be used below this line.
    ClearNextPlayerInput(false);
    {
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        m_transport.endReached = false;
    }
    // From here on isSongEmpty goes by the ids alone again, also for callers that count a pending
    // song.
    m_bSongBeingSet.store(false);
    SetBusy(false);
}

void CTUAudioPlayerManager::CheckTimeChange()
{
    double x = -1.0;
    bool reprime = false;
    {
        const ThreadClassLock lock(*this);
        if (!lock.IsLocked())
            return;
        // The seek is taken and busy is raised under one lock, so the callback never plays on from
        // the old place after the request has disappeared from pendingSeek. Clearing it here also
        // leaves room for a newer seek, which the next round finds.
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        x = m_transport.pendingSeek;
        reprime = m_transport.reprime;
        if (x >= 0.0)
        {
            // Until the song is there, the callback stays silent and the
            // position reads as the target, not as the place being left.
            m_transport.pendingSeek = -1.0;
            m_transport.busy = true;
            m_dSeekingTo = x;
        }
        m_transport.reprime = false;
        // Audio canceled with the canceler's old settings is made again
        // where the song stands, as a seek there would; a seek already
        // queued makes it anyway, and playing, the change comes after the
        // look-ahead.
        if (m_bRefillAhead && x < 0.0 && m_pInput != nullptr && m_transport.playingStatus != kPlaying)
        {
            // With no seek queued and the song standing, the refill becomes a repriming at the
            // current position, which replaces the audio ahead without moving the song.
            x = m_transport.curTime;
            reprime = true;
        }
        m_bRefillAhead = false;
    }
    if (x < 0.0)
        return;

    // Made again where the song stands, the rings go on from there as if
    // the song had played through: the decoding starts a run-in before, the
    // canceler settles on it, and the frames before the position are left
    // out. (A seek elsewhere starts with the latency in silence.)
    double from = x;
    int leaveOut = 0;
    if (reprime)
    {
        // Counted in frames. With a run-in of 8000 frames and the song at frame 100000, decoding
        // starts at 92000 and 8000 frames are left out. At frame 3000 there is less song than
        // run-in: it starts at 0 and leaves out 3000.
        const long long at = std::llround(x * kRate);
        const long long start = std::max(0LL, at - static_cast<long long>(kRunInLatencies) * m_iLatency);
        from = static_cast<double>(start) / kRate;
        leaveOut = static_cast<int>(at - start);
    }

    SetBusy(true);
    {
        // The fill lock keeps the message thread's PrimeAt and any refill out while the decoder,
        // the rings and the position change together. The player lock is taken only further down,
        // because ClearPlayerBuffer takes it itself.
        const juce::ScopedLock fill(m_mFillLock);
        // A song decoded to its end before may have its end to decode again.
        m_bDecodingFinished.store(false);
        if (m_pInput != nullptr)
            m_pFilePlayer->SetCurTimeSecond(from);
        ClearPlayerBuffer();
        // What is left out produces nothing to hear, so the fill below gets one attempt more for
        // each block begun: two blocks and one frame to leave out make three extra attempts, four
        // in all.
        m_pFill->LeaveOut(leaveOut);
        m_pTimePitch->ClearBuffer();
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        // The position becomes the target x, not the earlier decoding start. It is set under the
        // same lock that retires m_dSeekingTo, so CurrentPosition reads the target before and
        // after and never the place that was left.
        m_transport.curTime = x;
        m_dSeekingTo = -1.0;
        // An end found before belongs to where the song stood; one waiting
        // for a take's end to be handled would otherwise stop the song here.
        m_transport.endReached = false;
        m_bSounded = false;
    }
    // Past what is left out, too.
    FillPlayerBuffer(1 + (leaveOut + CTUSongFill::kBlockFrames - 1) / CTUSongFill::kBlockFrames);
    // Making the stretched audio again leaves the song where it is: its
    // markers have nothing to do.
    if (!reprime)
    {
        const ThreadClassLock lock(*this);
        if (lock.IsLocked() && m_pSeqPlayer != nullptr)
            m_pSeqPlayer->SetCurTime(x, true);
    }
    SetBusy(false);
    // Done once more with busy lowered: Render is handed the transport, and the pass inside
    // FillPlayerBuffer still saw it busy.
    RenderAhead();
}

void CTUAudioPlayerManager::RenderAhead()
{
    // The fill lock makes the player thread and a message thread in PrimeAt take turns at the
    // stretcher. The class lock is deliberately not needed here, which is what lets
    // ThreadClassLock call this while it waits for that lock. Call it without the player lock
    // held; the pull was given that lock to use itself.
    const juce::ScopedLock fill(m_mFillLock);
    m_pPull->Render(m_transport, IsQXRBypassed());
}

void CTUAudioPlayerManager::FillPlayerBuffer(int attempts)
{
    FillRings(attempts);
    RenderAhead();
}

void CTUAudioPlayerManager::FillRings(int attempts)
{
    // The loop settings are copied under the short locks and the decoding then works on the copy.
    // Neither the class lock nor the player lock is taken around the decoding here, so the
    // callback is not held up by disk or canceler.
    TUSongFillRange range;
    {
        const ThreadClassLock lock(*this);
        if (!lock.IsLocked() || m_pInput == nullptr)
            return;
        // QXR programs switch at the decode position, in step with the
        // canceler, which runs ahead of what is heard.
        if (m_pSeqPlayer != nullptr)
            m_pSeqPlayer->SetCurTimeForQXR(m_pFill->GetDecodeTime(*m_pSource));
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        range.abEnabled = m_transport.abEnabled;
        range.a = m_transport.a;
        range.b = m_transport.b;
        range.length = m_transport.length;
        range.repeatMode = m_transport.repeatMode;
        range.spent = m_transport.spent;
    }
    const juce::ScopedLock fill(m_mFillLock);
    if (!m_pFilePlayer->IsPlaying())
        m_pFilePlayer->Play();
    // Once the source has nothing more to give, later rounds stop here. QueueSeek, CheckTimeChange
    // and a song switch lower the flag, because there may then be something to decode again.
    if (m_bDecodingFinished.load())
        return;
    if (!m_pFill->Fill(*m_pSource, m_pCanceler, range, attempts))
        m_bDecodingFinished.store(true);
    // When the fill reports the song as shorter than assumed, the corrected length and loop points
    // go back into the transport, where seeks are clamped and the end is judged. The spent flag
    // goes with them and lets CheckSongChange end the song after the last audio.
    if (range.shortened)
    {
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        m_transport.length = range.length;
        m_transport.a = range.a;
        m_transport.b = range.b;
        m_transport.spent = range.spent;
    }
}

double CTUAudioPlayerManager::ClearPlayerBuffer()
{
    // Empties the rings and what was stretched from them together; clearing only one side would
    // leave old audio to be heard after the new position. Once the thread runs, callers hold the
    // fill lock and not the player lock, which is taken below.
    m_pFill->Clear(m_pCanceler);
    {
        // What was stretched from the rings goes with them.
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        m_pPull->ResetStretcher();
    }
    return m_pFilePlayer->GetCurTimeSecond();
}

void CTUAudioPlayerManager::ClearNextPlayerInput(bool deleteInput)
{
    // Pass true as long as the pending input was never handed over, and false once m_pInput owns
    // it. The song reference is released either way. Callers hold the class lock once the thread
    // is running.
    if (deleteInput)
        delete m_pending.input;
    m_pending.input = nullptr;
    if (m_pending.song != nullptr)
        m_pending.song->Release();
    m_pending.song = nullptr;
    m_pending.id = juce::Uuid::null();
    m_pending.originalId = juce::Uuid::null();
    m_pending.autoPlay = false;
    m_pending.length = 0.0;
}

void CTUAudioPlayerManager::SetBusy(bool busy)
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    m_transport.busy = busy;
}

void CTUAudioPlayerManager::PostToSelf(int code)
{
    // JUCE takes ownership of the message and deletes it after delivery. It carries this player as
    // its owner, which handleMessage checks before acting on the code.
    postMessage(new CGRVMessage(code, 0, 0, this));
}

void CTUAudioPlayerManager::handleMessage(const juce::Message& message)
{
    const auto* grv = dynamic_cast<const CGRVMessage*>(&message);
    if (grv == nullptr || grv->m_pOwner != this)
        return;
    auto* host = m_pHost.load();
    switch (grv->m_iCode)
    {
    case kMessagePreviewControl:
        if (host != nullptr)
            host->ShowPreviewControlView();
        break;
    case kMessageEndWhileRecording:
        // The exchange lowers the flag and makes sure that one raised flag leads to one report,
        // even if the host were reached twice.
        if (m_bEndWhileRecording.exchange(false) && host != nullptr)
            host->NotifyStateUpdated("PlayerReachEOF");
        // An end reached meanwhile has waited for this one: the thread takes
        // it now, not at the next callback (at its time-out, with no device
        // calling back).
        m_wake.post();
        break;
    case kMessageEnd:
        if (host != nullptr)
            host->NotifyStateUpdated("PlayerReachEOF");
        break;
    case kMessageReadFailed:
        if (host != nullptr)
            host->AlertSongFileUnreadable();
        break;
    default:
        break;
    }
}

// Listeners are called on whichever thread made the change, often with the class lock held: in a
// song switch that is the player thread. The number of listeners is asked again at every step, so
// a list that shrinks during a call is not read past its end.
template <typename Call>
void CTUAudioPlayerManager::Notify(Call&& call)
{
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            call(*listener);
}

// --- transport

int CTUAudioPlayerManager::GetPlayingStatus()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_transport.playingStatus;
}

void CTUAudioPlayerManager::Play()
{
    // Holds the class lock throughout, so the status change, the start of a waiting take and the
    // notifications cannot be interleaved with a Pause or Stop from another thread. The player
    // lock covers only the status itself, as listeners are called below and may ask for it.
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pEffectManager != nullptr)
        m_pEffectManager->stopCountingStart();
    bool changed = false;
    {
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        changed = m_transport.playingStatus != kPlaying;
        m_transport.playingStatus = kPlaying;
    }
    // The thread stretches the first audio now, not at its next round.
    if (changed)
        m_wake.post();
    // A recording standing by starts with playback.
    if (m_iRecordingStatus.load() == 1)
        StartRecording();
    if (changed)
        Notify([this](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerPlayingStatusChanged(this, kPlaying); });
    UpdateMenuCommands();
}

void CTUAudioPlayerManager::CancelerSettingsChanged()
{
    {
        // Playing, nothing is marked and the new settings are heard after the look-ahead.
        // Otherwise the mark makes CheckTimeChange render again at the same position. Only the
        // player lock is needed, so a caller does not wait behind a song switch or a conversion.
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        if (m_transport.playingStatus == kPlaying)
            return;
        m_bRefillAhead = true;
    }
    m_wake.post();
}

void CTUAudioPlayerManager::Pause()
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pEffectManager != nullptr)
        m_pEffectManager->stopCountingStart();
    bool changed = false;
    {
        // Unlike Stop, no seek is queued: the position and the filled rings stay, and Play goes on
        // from there.
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        changed = m_transport.playingStatus != kPaused;
        m_transport.playingStatus = kPaused;
    }
    if (changed)
        Notify([this](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerPlayingStatusChanged(this, kPaused); });
    UpdateMenuCommands();
}

void CTUAudioPlayerManager::Stop()
{
    // Stopping a song that is already stopped still sends it back to its start, or to A with the
    // loop on, and still calls songStopped. Only the status notification depends on a real change.
    // CheckSongChange relies on this call to rewind at the end of a song.
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pEffectManager != nullptr)
        m_pEffectManager->stopCountingStart();
    bool changed = false;
    bool ab = false;
    double a = 0.0;
    {
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        changed = m_transport.playingStatus != kStopped;
        m_transport.playingStatus = kStopped;
        ab = m_transport.abEnabled;
        a = m_transport.a;
    }
    if (changed)
        Notify([this](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerPlayingStatusChanged(this, kStopped); });
    UpdateMenuCommands();
    QueueSeek(ab ? a : 0.0);
    Notify([this](CTUAudioPlayerManagerListener& l) { l.songStopped(this); });
    // The exchange hands the failure to exactly one message. Whoever wants it forgotten lowers the
    // flag before calling Stop, as SwitchToPendingSong does.
    if (m_bReadFailed.exchange(false))
        PostToSelf(kMessageReadFailed);
}

int CTUAudioPlayerManager::GetRepeatMode()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_transport.repeatMode;
}

bool CTUAudioPlayerManager::IsABEnabled()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_transport.abEnabled;
}

double CTUAudioPlayerManager::GetTotalTimeAsSecond()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_transport.length;
}

// --- the song

bool CTUAudioPlayerManager::SetSong(CTUItemData* item, bool autoPlay)
{
    // Only prepares the song: it is opened here and left in m_pending, and the player thread makes
    // the switch. A true result therefore means accepted, not yet audible. Null clears the player
    // and counts as success; false means the item is no song or its file did not open, and the
    // current song stays loaded.
    if (item == nullptr)
    {
        ClearSong();
        return true;
    }
    // Stays up until the thread has switched, so that isSongEmpty(true) does not report an empty
    // player in between. Each early return below has to lower it itself.
    m_bSongBeingSet.store(true);
    Notify([](CTUAudioPlayerManagerListener& l) { l.aboutToSetSong(); });
    EnableAB(false);

    {
        // The markers, pitch and tempo of the song being left are stored now, while m_songId and
        // the sequencer still belong to it.
        const juce::ScopedLock lock(sm_mCritical);
        if (m_pSeqPlayer != nullptr)
            SaveSeqData(m_songId, m_pSeqPlayer.get());
        savePitchRatio(m_songId);
        saveTempoRatio(m_songId);
    }

    auto* song = dynamic_cast<CTUSongData*>(item->GetOriginal(true));
    if (song == nullptr)
    {
        m_bSongBeingSet.store(false);
        return false;
    }
    // This reference goes into m_pending.song and is released by ClearNextPlayerInput. If the file
    // does not open, it never gets there and is released on the spot.
    song->Retain();
    const juce::String path = song->GetPath();
    {
        const juce::ScopedLock lock(sm_mCritical);
        ClearNextPlayerInput(true);
    }

    // The programs a song brings along in its markers join the library
    // first, so that the thread's sequencer only has to look them up.
    if (auto* host = m_pHost.load(); host != nullptr && m_pDataProvider != nullptr)
        if (auto* seq = song->GetSeq(false))
            for (const auto& program : CTUSeqPlayer::GetEmbeddedPrograms(*seq, *m_pDataProvider))
                host->AddProgramToLibrary(*program.element, program.qxr);

    // Opened before this method takes the class lock, so a slow disk does not by itself keep the
    // player thread waiting.
    CAudioPlayerInput* input = TUCreateAudioPlayerInput(path.toWideCharPointer());
    if (input == nullptr)
    {
        song->Release();
        m_bSongBeingSet.store(false);
        return false;
    }

    const juce::ScopedLock lock(sm_mCritical);
    // A stored end offset is counted in frames and shortens the song: 441000 at 44100 frames a
    // second gives 10 seconds. With no offset, or with a sample rate of 0, the input's own total
    // time is used.
    const int endOffset = song->GetXml() != nullptr ? song->GetXml()->getIntAttribute("EndOffset", 0) : 0;
    const double length = endOffset != 0 && input->GetSampleRate() > 0
                            ? static_cast<double>(endOffset) / input->GetSampleRate()
                            : input->GetTotalTimeSecond();
    // Cleared a second time: the lock was free while the file was being opened, and another call
    // may have left its own song here.
    ClearNextPlayerInput(true);
    // Only a song that opens replaces the current one; it is held while
    // current, as the library may drop the item meanwhile.
    item->Retain();
    // The new item was retained first, so setting the item that is already current never lets its
    // last reference go.
    if (m_pSongNode != nullptr)
        m_pSongNode->Release();
    m_pSongNode = item;
    m_pending.input = input;
    m_pending.song = song;
    m_pending.id = item->GetID();
    m_pending.originalId = item->GetOriginalID();
    m_pending.autoPlay = autoPlay;
    m_pending.length = length;
    if (auto* host = m_pHost.load())
    {
        host->SetCommandActive(kCommandSongLoaded, !m_pending.id.isNull());
        host->UpdateCommands();
    }
    m_wake.post();
    return true;
}

void CTUAudioPlayerManager::ClearSong()
{
    Stop();
    juce::Uuid previous;
    std::unique_ptr<CTUSeqPlayer> seq;
    {
        const juce::ScopedLock lock(sm_mCritical);
        // A song still waiting for the thread goes too: it would otherwise
        // come in after the clear.
        ClearNextPlayerInput(true);
        // The ids are taken away before the saving, which therefore works with the remembered one.
        // The sequencer is moved out and destroyed inside the class lock, so the player thread
        // finds either a whole sequencer or none.
        previous = m_songId;
        m_songId = juce::Uuid::null();
        m_songOriginalId = juce::Uuid::null();
        seq = std::move(m_pSeqPlayer);
        savePitchRatio(previous);
        saveTempoRatio(previous);
        if (seq != nullptr)
            SaveSeqData(previous, seq.get());
        seq.reset();
        if (m_pSongNode != nullptr)
            m_pSongNode->Release();
        m_pSongNode = nullptr;
    }
    if (auto* host = m_pHost.load())
    {
        host->SetCommandActive(kCommandSongSpecific1, false);
        host->SetCommandActive(kCommandSongSpecific2, false);
    }
    m_bSongBeingSet.store(false);
    Notify([this](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerManagerSongChanged(this); });
}

juce::Uuid CTUAudioPlayerManager::GetSongID()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_songId;
}

juce::Uuid CTUAudioPlayerManager::GetSongOriginalID()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_songOriginalId;
}

CTUSongData* CTUAudioPlayerManager::getSong()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_pSongNode != nullptr ? dynamic_cast<CTUSongData*>(m_pSongNode->GetOriginal(true)) : nullptr;
}

bool CTUAudioPlayerManager::isSongEmpty(bool countPending)
{
    // With countPending a song on its way counts as present, although its ids are set only when
    // the thread switches to it.
    if (countPending && m_bSongBeingSet.load())
        return false;
    const juce::ScopedLock lock(sm_mCritical);
    return m_songId.isNull() && m_songOriginalId.isNull();
}

bool CTUAudioPlayerManager::IsSongBeingSet()
{
    return m_bSongBeingSet.load();
}

void CTUAudioPlayerManager::SetSourceList(CTUListData* list, bool onlySameList)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (list == m_pSourceList)
        return;
    // With onlySameList a list is accepted only if it has the same original as the current one, so
    // a fresh copy of list A replaces A while list B is turned down. No list at all stands as the
    // null id. The menu commands are refreshed in both cases.
    const auto originalOf = [](CTUListData* l) { return l != nullptr ? l->GetOriginalID() : juce::Uuid::null(); };
    if (!onlySameList || originalOf(list) == originalOf(m_pSourceList))
    {
        if (list != nullptr)
            list->Retain();
        if (m_pSourceList != nullptr)
            m_pSourceList->Release();
        m_pSourceList = list;
        Notify([this, list](CTUAudioPlayerManagerListener& l) {
            l.OnTUAudioPlayerManagerPlayingSourceListChanged(this, list);
        });
    }
    if (!isSongEmpty(false))
        UpdateMenuCommands();
}

CTUListData* CTUAudioPlayerManager::GetSourceList()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_pSourceList;
}

void CTUAudioPlayerManager::UpdateMenuCommands()
{
    auto* host = m_pHost.load();
    if (host == nullptr)
        return;
    host->SetCommandActive(juce::String("Play|Pause"), !isSongEmpty(false));
    host->UpdateCommands();
    host->MenuItemsChanged();
}

// --- positions

double CTUAudioPlayerManager::CurrentPosition()
{
    // A queued seek counts first, then the one being carried out, and only then the position
    // played. After a seek from 12 to 40 this reads 40 at once, though curTime stays at 12 until
    // CheckTimeChange has moved the song.
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    if (m_transport.pendingSeek >= 0.0)
        return m_transport.pendingSeek;
    return m_dSeekingTo >= 0.0 ? m_dSeekingTo : m_transport.curTime;
}

void CTUAudioPlayerManager::QueueSeek(double seconds)
{
    // A time that is no number (a typed sum of infinities) is no place in
    // the song: the position stays where it is.
    if (!std::isfinite(seconds))
        return;
    const juce::ScopedLock lock(sm_mCritical);
    // A song decoded to its end has to be decoded again from the new place; with the flag left up,
    // FillRings would return without doing anything.
    m_bDecodingFinished.store(false);
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    // In a loop from 10 to 20 with repeat mode 2, a seek to 25 goes to 10, while 15 and also 5 are
    // taken as they are. In an empty player, with a length of 0, the result is 0.
    double x = std::clamp(seconds, 0.0, std::max(0.0, m_transport.length));
    if (m_transport.abEnabled && x >= m_transport.b && m_transport.repeatMode == 2)
        x = m_transport.a;
    // There is one slot, so a newer seek replaces one that has not been served. Lowering reprime
    // marks this as a real move, after which the markers are applied again.
    m_transport.pendingSeek = x;
    m_transport.reprime = false;
    m_transport.endReached = false;
    m_wake.post();
}

double CTUAudioPlayerManager::GetCurPositionAsSecond()
{
    return CurrentPosition();
}

void CTUAudioPlayerManager::SetCurPositionBySecond(double seconds)
{
    QueueSeek(seconds);
}

double CTUAudioPlayerManager::GetCurPositionAsPercent()
{
    const double length = GetTotalTimeAsSecond();
    return length > 0.0 ? CurrentPosition() / length * 100.0 : 0.0;
}

double CTUAudioPlayerManager::GetABStartPositionAsSecond()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_transport.a;
}

double CTUAudioPlayerManager::GetABEndPositionAsSecond()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_transport.b;
}

double CTUAudioPlayerManager::SetABStartPositionBySecond(double seconds)
{
    const juce::ScopedLock lock(sm_mCritical);
    double a = 0.0;
    bool ab = false;
    {
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        // A value that is no number keeps the present point. With B at 20 a start of 30 becomes
        // 19; with B at 0.5 a start of 0.8 becomes 0.
        a = std::clamp(std::isfinite(seconds) ? seconds : m_transport.a, 0.0, std::max(0.0, m_transport.length));
        // Past B the start goes a second before it, never before the song.
        if (a > m_transport.b)
            a = std::max(0.0, m_transport.b - 1.0);
        m_transport.a = a;
        ab = m_transport.abEnabled;
    }
    // The rings may hold audio decoded for the old loop. Seeking to the present position makes
    // them again with the new start.
    if (ab)
        QueueSeek(CurrentPosition());
    if (m_pSeqPlayer != nullptr)
    {
        const int index = m_pSeqPlayer->GetLoopStartIndex();
        if (index >= 0)
            m_pSeqPlayer->ChangeDataTime(index, a);
        else
            m_pSeqPlayer->AddData(a, juce::Uuid::null(), juce::Uuid::null(), 0, CTUSeqPlayer::kLoopStart, false);
    }
    // The point as set; should the marker's limits move the marker, the
    // point follows it through the change notification.
    return a;
}

double CTUAudioPlayerManager::SetABEndPositionBySecond(double seconds, bool reseek)
{
    const juce::ScopedLock lock(sm_mCritical);
    double b = 0.0;
    double a = 0.0;
    bool ab = false;
    {
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        // The end never comes before A: with A at 10 an end of 5 becomes 10. An end past the song
        // is cut to its length, and a value that is no number keeps the present B.
        a = m_transport.a;
        b = std::max(a, std::clamp(std::isfinite(seconds) ? seconds : m_transport.b, 0.0,
                                   std::max(0.0, m_transport.length)));
        m_transport.b = b;
        ab = m_transport.abEnabled;
    }
    if (ab && reseek)
    {
        // Left behind by the new end, the song goes back into the loop. With A at 10 and B moved
        // to 30, a position of 35 goes to 10; a position of 20 is sought again so that the rings
        // follow the new end.
        const double p = CurrentPosition();
        QueueSeek(p < b ? p : a);
    }
    if (m_pSeqPlayer != nullptr)
    {
        const int index = m_pSeqPlayer->GetLoopEndIndex();
        if (index >= 0)
            m_pSeqPlayer->ChangeDataTime(index, b);
        else
            m_pSeqPlayer->AddData(b, juce::Uuid::null(), juce::Uuid::null(), 0, CTUSeqPlayer::kLoopEnd, false);
    }
    return b;
}

double CTUAudioPlayerManager::SetABStartPositionByPercent(double percent)
{
    // Returns the percentage actually set, which can differ from the one asked for. In a song of
    // 200 seconds with B at 40, asking for 25 percent means 50 seconds, which becomes 39, so 19.5
    // comes back.
    const double length = GetTotalTimeAsSecond();
    const double a = SetABStartPositionBySecond(length > 0.0 ? length * percent / 100.0 : 0.0);
    return length > 0.0 ? a / length * 100.0 : 0.0;
}

double CTUAudioPlayerManager::SetABEndPositionByPercent(double percent)
{
    const double length = GetTotalTimeAsSecond();
    const double b = SetABEndPositionBySecond(length > 0.0 ? length * percent / 100.0 : 0.0, true);
    return length > 0.0 ? b / length * 100.0 : 0.0;
}

// --- modes

void CTUAudioPlayerManager::EnableAB(bool on)
{
    const juce::ScopedLock lock(sm_mCritical);
    // Done before the check for a change: even when the loop already is as asked, the repeat mode
    // is brought to 2 or 0.
    SetRepeatMode(on ? 2 : 0);
    {
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        if (m_transport.abEnabled == on)
            return;
        m_transport.abEnabled = on;
    }
    if (m_pInput != nullptr)
    {
        // Read before the player lock is taken, as CurrentPosition takes that lock itself.
        const double p = CurrentPosition();
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        const double b = m_transport.b;
        // A seek is needed when the song stands past B and has to enter the loop, or when it is so
        // close to B that the rings may already hold what was decoded under the old mode. Looping
        // 10 to 20, a song at 25 goes to 10. One further before B than kEnableABMargin plays on
        // undisturbed.
        const double target = p >= b && on && m_transport.repeatMode == 2 ? m_transport.a : p;
        const double margin = m_transport.length > kEnableABMargin ? b - kEnableABMargin : b;
        if (target >= margin || target != p)
        {
            // Written directly instead of through QueueSeek, because the player lock is already
            // held here.
            m_transport.pendingSeek = target;
            m_transport.reprime = false;
            m_wake.post();
        }
    }
    if (auto* host = m_pHost.load())
        host->MenuItemsChanged();
    Notify([this, on](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerABChanged(this, on); });
}

void CTUAudioPlayerManager::SetRepeatMode(int mode)
{
    const juce::ScopedLock lock(sm_mCritical);
    // Modes outside 0 to 2 are ignored, which also covers a bad value from the preferences. Mode 2
    // is the one EnableAB sets and the one that sends positions past B back to A.
    if (mode < 0 || mode > 2)
        return;
    {
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        if (m_transport.repeatMode == mode)
            return;
        m_transport.repeatMode = mode;
    }
    Notify([this, mode](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerRepeatModeChanged(this, mode); });
}

void CTUAudioPlayerManager::EnableShuffle(bool on)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_bShuffle == on)
        return;
    m_bShuffle = on;
    Notify([this, on](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerShuffleModeChanged(this, on); });
}

bool CTUAudioPlayerManager::IsShuffleEnabled()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_bShuffle;
}

void CTUAudioPlayerManager::EnableAutoChange(bool on)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_bAutoChange == on)
        return;
    m_bAutoChange = on;
    Notify([this, on](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerAutoChangeModeChanged(this, on); });
}

bool CTUAudioPlayerManager::IsAutoChangeEnabled()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_bAutoChange;
}

// --- tempo and pitch

void CTUAudioPlayerManager::SetPitchRatio(double ratio)
{
    const juce::ScopedLock lock(sm_mCritical);
    // Limited to an octave down or up. The class lock guards the exact value, which is the one
    // saved with the song; the transport gets a float copy for the audio side under the player
    // lock.
    m_dPitchRatio = std::clamp(ratio, 0.5, 2.0);
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    m_transport.pitchRatio = static_cast<float>(m_dPitchRatio);
}

double CTUAudioPlayerManager::GetPitchRatio()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_dPitchRatio;
}

void CTUAudioPlayerManager::SetTempoRatio(double ratio)
{
    const juce::ScopedLock lock(sm_mCritical);
    // The ratio is kept as given and only the stretch derived from it is limited. A ratio of 0.8
    // stretches by 1.25; a ratio of 4 would give 0.25 and is held at 0.5, while GetTempoRatio
    // still returns 4.
    m_dTempoRatio = ratio;
    // A ratio of 0 or below has no stretch: the slowest one stands for it.
    m_dStretchFactor = ratio > 0.0 ? std::clamp(1.0 / ratio, 0.5, 2.0) : 2.0;
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    m_transport.tempoRatio = static_cast<float>(m_dTempoRatio);
    m_transport.stretchFactor = static_cast<float>(m_dStretchFactor);
}

double CTUAudioPlayerManager::GetTempoRatio()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_dTempoRatio;
}

double CTUAudioPlayerManager::GetStretchFactor()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_dStretchFactor;
}

void CTUAudioPlayerManager::setPitchChangeEnabled(bool enabled)
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    m_transport.pitchEnabled = enabled;
}

void CTUAudioPlayerManager::setTempoChangeEnabled(bool enabled)
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    m_transport.tempoEnabled = enabled;
}

bool CTUAudioPlayerManager::isPitchChangeEnabled()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_transport.pitchEnabled;
}

bool CTUAudioPlayerManager::isTempoChangeEnabled()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_transport.tempoEnabled;
}

// --- markers

CTUSeqPlayer* CTUAudioPlayerManager::GetSeqPlayer()
{
    // The lock covers only reading the pointer. A song switch or ClearSong destroys the sequencer,
    // so the result must not be kept across a change of song.
    const juce::ScopedLock lock(sm_mCritical);
    return m_pSeqPlayer.get();
}

int CTUAudioPlayerManager::GetNumSeqData(bool withoutLoopMarkers)
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_pSeqPlayer != nullptr ? m_pSeqPlayer->GetNumData(withoutLoopMarkers) : 0;
}

const tagTUSeqData* CTUAudioPlayerManager::GetSeqDataByID(const juce::Uuid& id)
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_pSeqPlayer != nullptr ? m_pSeqPlayer->GetDataByID(id) : nullptr;
}

const tagTUSeqData* CTUAudioPlayerManager::GetSeqDataByIndex(int index)
{
    // The entry belongs to the sequencer and is valid only as long as the sequencer keeps it; copy
    // what is needed rather than holding on to the pointer.
    const juce::ScopedLock lock(sm_mCritical);
    return m_pSeqPlayer != nullptr ? m_pSeqPlayer->GetDataByIndex(index) : nullptr;
}

int CTUAudioPlayerManager::GetSeqDataIndex(const juce::Uuid& id)
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_pSeqPlayer != nullptr ? m_pSeqPlayer->GetDataIndex(id) : -1;
}

int CTUAudioPlayerManager::AddSeqData(double time, const juce::Uuid& programId, const juce::Uuid& qxrId,
                                      int qxrSwitch, int flags, bool selected, bool switchAutoChangeOn)
{
    const juce::ScopedLock lock(sm_mCritical);
    // Comes before the check for a sequencer, so the automatic change is switched on even when
    // there is no song and the call returns -1.
    if (switchAutoChangeOn && !m_bAutoChange)
        EnableAutoChange(true);
    if (m_pSeqPlayer == nullptr)
        return -1;
    const double clamped = std::clamp(time, 0.0, std::max(0.0, GetTotalTimeAsSecond()));
    return m_pSeqPlayer->AddData(clamped, programId, qxrId, qxrSwitch, flags, selected);
}

bool CTUAudioPlayerManager::RemoveSeqData(int index)
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_pSeqPlayer != nullptr && m_pSeqPlayer->RemoveData(index, true);
}

void CTUAudioPlayerManager::ChangeSeqDataTime(int index, double time)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pSeqPlayer != nullptr)
        m_pSeqPlayer->ChangeDataTime(index, std::clamp(time, 0.0, std::max(0.0, GetTotalTimeAsSecond())));
}

void CTUAudioPlayerManager::SetSeqEffectID(int index, const juce::Uuid& id)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pSeqPlayer != nullptr)
        m_pSeqPlayer->SetEffectID(index, id);
}

void CTUAudioPlayerManager::SetSeqGRemID(int index, const juce::Uuid& id)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pSeqPlayer != nullptr)
        m_pSeqPlayer->SetGRemID(index, id);
}

void CTUAudioPlayerManager::SelectSeqData(int index, bool exclusive)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pSeqPlayer != nullptr)
        m_pSeqPlayer->SelectData(index, exclusive);
}

// --- the sequencer's notifications

void CTUAudioPlayerManager::OnTUSeqPlayerCurDataIndexChanged(CTUSeqPlayer*, int index, juce::Uuid id)
{
    // Capturing by reference is enough, as Notify runs through the listeners before it returns.
    Notify([&](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerSeqCurDataIndexChanged(this, index, id); });
}

void CTUAudioPlayerManager::OnTUSeqPlayerDataAdded(CTUSeqPlayer*, int index, juce::Uuid id)
{
    Notify([&](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerSeqDataAdded(this, index, id); });
}

void CTUAudioPlayerManager::OnTUSeqPlayerDataRemoved(CTUSeqPlayer*, int index, juce::Uuid id)
{
    Notify([&](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerSeqDataRemoved(this, index, id); });
}

void CTUAudioPlayerManager::OnTUSeqPlayerDataChanged(CTUSeqPlayer* seq, int index, juce::Uuid id)
{
    // A loop marker moved in a view moves its point.
    int flags = 0;
    double time = 0.0;
    {
        // The flags and the time are copied out under the lock, because the calls below may change
        // the sequencer's data.
        const juce::ScopedLock lock(sm_mCritical);
        const tagTUSeqData* data = seq != nullptr ? seq->GetDataByID(id) : nullptr;
        if (data != nullptr)
        {
            flags = data->flags;
            time = data->time;
        }
    }
    // The comparison ends the round trip: setting a point changes its marker's time, and that
    // change is reported here again. Once marker and point agree, nothing more is set.
    if ((flags & CTUSeqPlayer::kLoopStart) != 0 && time != GetABStartPositionAsSecond())
        SetABStartPositionBySecond(time);
    if ((flags & CTUSeqPlayer::kLoopEnd) != 0 && time != GetABEndPositionAsSecond())
    {
        // A song that has passed the new end goes back to A, whether or not the loop is on. At 50,
        // with A at 10 and the end moved to 40, it goes to 10, and the call below then finds that
        // position before the end.
        if (time < CurrentPosition())
            QueueSeek(GetABStartPositionAsSecond());
        SetABEndPositionBySecond(time, true);
    }
    Notify([&](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerSeqDataChanged(this, index, id); });
}

void CTUAudioPlayerManager::OnTUSeqPlayerSelectedDataChanged(CTUSeqPlayer*, int index, juce::Uuid id)
{
    Notify([&](CTUAudioPlayerManagerListener& l) { l.OnTUAudioPlayerSelectedSeqDataChanged(this, index, id); });
}

// --- the sequencer's host

bool CTUAudioPlayerManager::IsSongPositionSliderDragging()
{
    auto* host = m_pHost.load();
    return host != nullptr && host->IsSongPositionSliderDragging();
}

juce::Uuid CTUAudioPlayerManager::GetCurrentGuitarProgramID()
{
    return m_pEffectManager != nullptr ? m_switcher.GetCurrentProgramID(false) : juce::Uuid::null();
}

juce::Uuid CTUAudioPlayerManager::GetCurrentQXRProgramID()
{
    return m_pEffectManager != nullptr ? m_switcher.GetCurrentProgramID(true) : juce::Uuid::null();
}

void CTUAudioPlayerManager::StartProgramChanger(CTUItemData* item, bool)
{
    if (m_pEffectManager != nullptr)
        CTUEffectChanger::Start(item, &m_switcher);
}

void CTUAudioPlayerManager::MarkersAreFull()
{
    // Later, with no lock held: a modal alert under the class lock would
    // starve the player thread and with it the song.
    if (IsMessageThread())
        juce::MessageManager::callAsync([] { CTUSeqPlayer::ShowMarkersFullAlert(); });
}

// --- saving into the library

template <typename Work>
void CTUAudioPlayerManager::WithLibrarySong(const juce::Uuid& songId, Work&& work)
{
    // The callback runs with the provider locked and the item held, and only for a song that is in
    // the library and has its XML; otherwise nothing happens. SetSong and ClearSong come here with
    // the class lock held, so the provider's lock nests inside it and should not be held when the
    // class lock is asked for.
    CTUDataProvider* provider = m_pDataProvider;
    if (provider == nullptr || songId.isNull())
        return;
    provider->GetDataProviderLock();
    if (CTUItemData* item = provider->DataProviderGetItem(songId, juce::Uuid::null()))
    {
        if (auto* song = dynamic_cast<CTUSongData*>(item->GetOriginal(true)); song != nullptr && song->GetXml())
            work(*song);
        provider->DataProviderReleaseItem(item);
    }
    provider->ReleaseDataProviderLock();
}

void CTUAudioPlayerManager::SaveSeqData(const juce::Uuid& songId, CTUSeqPlayer* seq)
{
    if (seq == nullptr)
        return;
    // Both points are read before the library is locked, which keeps the player lock out of the
    // provider's section.
    const double a = GetABStartPositionAsSecond();
    const double b = GetABEndPositionAsSecond();
    WithLibrarySong(songId, [&](CTUSongData& song) {
        song.GetXml()->setAttribute("StartTime", a);
        song.GetXml()->setAttribute("EndTime", b);
        song.ReplaceSeq(seq->createXml());
    });
}

void CTUAudioPlayerManager::savePitchRatio(const juce::Uuid& songId)
{
    const double ratio = GetPitchRatio();
    WithLibrarySong(songId, [ratio](CTUSongData& song) { song.GetXml()->setAttribute("PitchChange", ratio); });
}

void CTUAudioPlayerManager::saveTempoRatio(const juce::Uuid& songId)
{
    const double ratio = GetTempoRatio();
    WithLibrarySong(songId, [ratio](CTUSongData& song) { song.GetXml()->setAttribute("TempoChange", ratio); });
}

// --- song information

void CTUAudioPlayerManager::updateSongAttributes(CTUItemData* source)
{
    static const char* const kAttributes[] = { "Name",     "Artist",     "Guitarist", "Year",     "AlbumArtist",
                                               "TrackNumber", "TotalTracks", "Album",   "DiscNumber", "TotalDiscs",
                                               "Grouping", "BPM",        "Composer",  "Comment",  "Genre",
                                               "Description" };
    {
        const juce::ScopedLock lock(sm_mCritical);
        if (source == nullptr || source->GetXml() == nullptr || m_pSongNode == nullptr
            || m_pSongNode->GetXml() == nullptr)
            return;
        const juce::XmlElement& from = *source->GetXml();
        juce::XmlElement& to = *m_pSongNode->GetXml();
        // An attribute the source lacks is written as an empty text, so an old value does not
        // survive the update.
        for (const char* attribute : kAttributes)
            to.setAttribute(attribute, from.getStringAttribute(attribute));
    }
    Notify([](CTUAudioPlayerManagerListener& l) { l.currentSongAttributesUpdated(); });
}

CTUItemData* CTUAudioPlayerManager::saveInformation()
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pSongNode == nullptr || m_pSongNode->GetXml() == nullptr || m_pSeqPlayer == nullptr)
        return nullptr;
    // The loop points and ratios go to the item being played, the markers to its original, and the
    // ratios also to the song in the library. The copy is made last so that it carries all of it.
    juce::XmlElement& xml = *m_pSongNode->GetXml();
    xml.setAttribute("StartTime", GetABStartPositionAsSecond());
    xml.setAttribute("EndTime", GetABEndPositionAsSecond());
    if (auto* song = dynamic_cast<CTUSongData*>(m_pSongNode->GetOriginal(true)))
        song->ReplaceSeq(m_pSeqPlayer->createXml());
    xml.setAttribute("PitchChange", m_dPitchRatio);
    xml.setAttribute("TempoChange", m_dTempoRatio);
    savePitchRatio(m_songId);
    saveTempoRatio(m_songId);
    CTULibData* copy = CTULibData::CreateCopy(m_pSongNode, juce::Uuid::null());
    auto* item = dynamic_cast<CTUItemData*>(copy);
    // The copy arrives with a reference that passes to the caller. One of another type is released
    // here, since null is returned for it and nobody else could do so.
    if (item == nullptr && copy != nullptr)
        copy->Release();
    return item;
}

// --- settings

void CTUAudioPlayerManager::LoadPlayerSettingsFromPrefs()
{
    auto* preferences = Preferences::sm_pInstance;
    if (preferences == nullptr)
        return;
    const bool shuffle = preferences->GetBoolAttribute(kPlayerSection, kSettings, "Shuffle", false);
    const bool loop = preferences->GetBoolAttribute(kPlayerSection, kSettings, "Loop", false);
    const bool autoChange = preferences->GetBoolAttribute(kPlayerSection, kSettings, "AutoChange", true);
    const int repeat = preferences->GetIntAttribute(kPlayerSection, kSettings, "Repeat", 0);
    // In this order, so that a stored repeat mode wins over the one the
    // loop sets.
    EnableShuffle(shuffle);
    EnableAB(loop);
    EnableAutoChange(autoChange);
    // With Loop stored as on, EnableAB has just set mode 2; a stored mode of 0 takes that back
    // while the loop itself stays on.
    SetRepeatMode(repeat);
}

void CTUAudioPlayerManager::SavePlayerSettingsToPrefs()
{
    auto* preferences = Preferences::sm_pInstance;
    if (preferences == nullptr)
        return;
    preferences->SetAttribute(kPlayerSection, kSettings, "Shuffle", IsShuffleEnabled() ? 1 : 0);
    preferences->SetAttribute(kPlayerSection, kSettings, "Loop", IsABEnabled() ? 1 : 0);
    preferences->SetAttribute(kPlayerSection, kSettings, "AutoChange", IsAutoChangeEnabled() ? 1 : 0);
    preferences->SetAttribute(kPlayerSection, kSettings, "Repeat", GetRepeatMode());
}

void CTUAudioPlayerManager::LoadRecordingSettingsFromPrefs()
{
    auto* preferences = Preferences::sm_pInstance;
    if (preferences == nullptr)
        return;
    const int fallback = preferences->GetIntAttribute(kRecordingSection, kSettings, "DefaultFormatMac", 0);
    // The value is written back at once, so that CreateFileConverter, which falls back to 0 when
    // the setting is missing, finds the same format as is held here.
    m_iRecordingFormat = preferences->GetIntAttribute(kRecordingSection, kSettings, "Format", fallback);
    preferences->SetAttribute(kRecordingSection, kSettings, "Format", m_iRecordingFormat);
}

// --- for the soak and the tests

int CTUAudioPlayerManager::GetDryRingFill()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_pDryRing->GetFill();
}

int CTUAudioPlayerManager::GetProcessedRingFill()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_pProcessedRing->GetFill();
}

int CTUAudioPlayerManager::GetStretchedRingFill()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_pPull->GetStretchedFill();
}

bool CTUAudioPlayerManager::IsBusy()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_transport.busy;
}

bool CTUAudioPlayerManager::IsSeekPending()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    // A refill waiting for CheckTimeChange counts too: it is served in the same step and replaces
    // the audio just as a seek does.
    return m_transport.pendingSeek >= 0.0 || m_bRefillAhead;
}

long long CTUAudioPlayerManager::GetShortCallbacks()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_llShortCallbacks;
}

bool CTUAudioPlayerManager::IsRingSwitchPending()
{
    const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
    return m_pPull->IsSwitchPending();
}

// --- recording

void CTUAudioPlayerManager::InvokeRecorderCommand(int id)
{
    // The recorder holds a plain function without an object, so the command goes through the one
    // instance. Without a player or a host it is dropped.
    if (auto* player = sm_pInstance)
        if (auto* host = player->m_pHost.load())
            host->InvokeCommand(id);
}

CTUAudioRecorder* CTUAudioPlayerManager::DetachRecorder()
{
    // The caller owns the result, which may be null. This exchange and the load of the mark keep
    // the default memory order, as do their counterparts in masterOutputRecording: with weaker
    // ones the callback could read the old recorder while the mark still looked down here. Once
    // the loop ends, no pass is using the recorder any more.
    CTUAudioRecorder* recorder = m_pRecorder.exchange(nullptr);
    // A pass that read the recorder before it went finishes its push first.
    while (m_bPushing.load())
        std::this_thread::yield();
    return recorder;
}

juce::File CTUAudioPlayerManager::getFilePathForNewRecording() const
{
    return Tumbra::PlayerTempFolder().getNonexistentChildFile("Capture", ".pcm", false);
}

juce::File CTUAudioPlayerManager::GetFilePathForNewConverting(const juce::String& formatWord)
{
    const juce::ScopedLock lock(sm_mCritical);
    const juce::String name = m_pSongNode != nullptr ? m_pSongNode->GetName(true) : juce::String();
    return TUNewConversionFile(Tumbra::PlayerTempFolder(), name, juce::Time::getCurrentTime(), formatWord);
}

void CTUAudioPlayerManager::StandByRecording(bool)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pEffectManager != nullptr)
        m_pEffectManager->startCountingStart();
    // A recorder that is already there is kept, so standing by twice does not start a second
    // capture. If none can be created, the status stays as it was.
    if (m_pRecorder.load() == nullptr)
    {
        Tumbra::PlayerTempFolder().createDirectory();
        auto recorder = TUCreateAudioRecorder("PCM", getFilePathForNewRecording().getFullPathName(), kRate,
                                              kChannels, kCaptureMaxMinutes);
        if (recorder != nullptr)
        {
            // Heard on the recorder's writer thread, at once: the user learns
            // while still playing that the take is not being kept whole.
            const juce::String name = juce::File(recorder->GetPath()).getFileName();
            recorder->SetFailureListener([this, name](const juce::String& reason) {
                if (auto* host = m_pHost.load())
                    host->AlertRecordingNotSaved(name, reason);
            });
            // The count starts at 0 and the failure listener is in place before the recorder
            // becomes visible to the callback. Ownership goes into the atomic pointer, and
            // DetachRecorder is the way to get it back.
            m_llRecordingDropped.store(0);
            m_pRecorder.store(recorder.release());
            SetRecordingStatus(1);
        }
    }
    // With the song standing, the rings are filled now at the present position, so that Play can
    // start the song and the take together.
    if (GetPlayingStatus() != kPlaying)
        PrimeAt(CurrentPosition());
}

void CTUAudioPlayerManager::PrimeAt(double p)
{
    // Does the work of a seek on the calling thread, which must hold the class lock; FillRings
    // then enters that lock a second time. The caller passes CurrentPosition, which is already the
    // target of any queued seek, so dropping that seek below loses nothing.
    SetBusy(true);
    {
        const juce::ScopedLock fill(m_mFillLock);
        if (m_pInput != nullptr)
            m_pFilePlayer->SetCurTimeSecond(p);
        ClearPlayerBuffer();
        m_pTimePitch->ClearBuffer();
        const CTUPlayerLock::ScopedLock player(m_mPlayerLock);
        m_transport.curTime = p;
        // The position is applied here; the thread has no seek left to do.
        m_transport.pendingSeek = -1.0;
        m_transport.reprime = false;
        m_transport.endReached = false;
        m_bSounded = false;
    }
    FillPlayerBuffer(1);
    if (m_pSeqPlayer != nullptr)
        m_pSeqPlayer->SetCurTime(p, true);
    SetBusy(false);
}

void CTUAudioPlayerManager::StartRecording()
{
    const juce::ScopedLock lock(sm_mCritical);
    CTUAudioRecorder* recorder = m_pRecorder.load();
    // Without a capture there is nothing to record: the status stays, so
    // that nothing shows a take that is not being made.
    if (recorder == nullptr || m_iRecordingStatus.load() == 2)
        return;
    // The recorder is started before the status becomes 2, because from that moment the callback
    // pushes frames into it.
    recorder->Start();
    m_dRecordingStartPosition = CurrentPosition();
    SetRecordingStatus(2);
}

void CTUAudioPlayerManager::StopRecording()
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pEffectManager != nullptr)
        m_pEffectManager->stopCountingStart();
    // Detached before Finish is called, so no callback can still add frames while the writer
    // drains the ring.
    std::unique_ptr<CTUAudioRecorder> recorder(DetachRecorder());
    SetRecordingStatus(0);
    if (recorder == nullptr)
        return;
    const juce::File capture(recorder->GetPath());
    // The writer drains the ring first. A capture the disk did not take
    // whole is not converted on that disk now: it stays in the temporary
    // folder, from where the next start recovers what it holds (the user
    // was told when the write failed).
    const bool whole = recorder->Finish();
    // The recorder is destroyed before the capture is measured, deleted or converted, so nothing
    // here works on the file while the recorder still exists.
    recorder.reset();
    if (!whole)
    {
        m_bLastConversionSucceeded = false;
        m_recordedFile = juce::File();
        return;
    }
    // An empty take clears the outcome as well: the last take's success
    // would otherwise stand for one that was not made.
    m_bLastConversionSucceeded = false;
    m_recordedFile = juce::File();
    if (capture.getSize() == 0)
    {
        capture.deleteFile();
        return;
    }
    // The class lock stays held through the conversion and keeps the thread
    // from filling: a song still playing would run dry meanwhile.
    if (GetPlayingStatus() == kPlaying)
        Stop();
    CreateFileConverter(capture);
}

void CTUAudioPlayerManager::ToggleRecording()
{
    const juce::ScopedLock lock(sm_mCritical);
    switch (m_iRecordingStatus.load())
    {
    case 1:
        StopRecording();
        break;
    case 0:
        StandByRecording(isSongEmpty(false));
        // With the song already playing, no call of Play will come to start the waiting take, so
        // it is started here.
        if (GetPlayingStatus() == kPlaying)
            StartRecording();
        break;
    default:
        break;
    }
}

namespace
{
// A file of the folder for the take: its own name, or with "-1", "-2", ...
// before the extension when one of that name is there.
juce::File FreeFileIn(const juce::File& folder, const juce::File& take)
{
    // Each number is put on the take's own name, not on the previous attempt: with Take.wav and
    // Take-1.wav in the folder the result is Take-2.wav.
    juce::File target = folder.getChildFile(take.getFileName());
    for (int n = 1; target.exists(); ++n)
        target = folder.getChildFile(take.getFileNameWithoutExtension() + "-" + juce::String(n)
                                     + take.getFileExtension());
    return target;
}
} // namespace

void CTUAudioPlayerManager::CreateFileConverter(const juce::File& capture)
{
    auto* preferences = Preferences::sm_pInstance;
    const auto setting = [preferences](const char* name) {
        // Without preferences, or with the setting missing, the value is 0.
        return preferences != nullptr ? preferences->GetIntAttribute(kRecordingSection, kSettings, name, 0) : 0;
    };
    const int format = setting("Format");
    const int bitRate = setting("BitRate");
    // The take carries the song's tags; without a song it has none.
    const MetadataTag* tags = m_pInput != nullptr && m_pSongNode != nullptr ? m_pInput->GetMetadataTagPtr() : nullptr;
    const juce::String name = m_pSongNode != nullptr ? m_pSongNode->GetName(true) : juce::String();
    auto* host = m_pHost.load();
    // A progress window is asked for only on the message thread and with a host that can show one;
    // otherwise the conversion runs without it.
    const bool window = IsMessageThread() && host != nullptr && host->CanShowProgressWindow();

    const TUCaptureConversion outcome =
        TUConvertCapture(capture, format, bitRate, tags, name, Tumbra::PlayerTempFolder(), window);
    // Only a failure that leaves no file ends here. A failure that comes with a result goes on
    // with that result.
    if (outcome.failure.isNotEmpty() && outcome.result == juce::File())
    {
        // The capture stays in the temporary folder, from where the next
        // start recovers it.
        if (host != nullptr)
            host->AlertRecordingNotSaved(outcome.failedFile.getFileName(), outcome.failure);
        return;
    }
    if (outcome.cancelled || outcome.result == juce::File())
        return;

    // The player's temporary folder is emptied at every start, so a take the
    // library lists lives in the recordings folder. A move that could not
    // write it whole leaves it where it is (the next start recovers it) and
    // says so: the framework's move called a copy cut short a success and
    // deleted the take.
    juce::File take = outcome.result;
    const juce::File folder(CTUUtilities::GetMyRecordingsFolderPath(true));
    // Without a usable recordings folder the take stays where the conversion put it and still
    // counts as made.
    if (folder.isDirectory())
    {
        const juce::File target = FreeFileIn(folder, take);
        juce::String failure;
        if (!platform::moveFileWhole(take, target, &failure))
        {
            if (host != nullptr)
                host->AlertRecordingNotSaved(target.getFileName(), failure);
            return;
        }
        take = target;
    }
    // Set before the import: the take exists from here on, whether or not the library accepts it.
    m_bLastConversionSucceeded = true;
    m_recordedFile = take;

    if (auto* library = CTULibraryManager::sm_pInstance)
    {
        CTUListData* list = library->GetSpecialSourceListByID(CTULibraryManager::kMyRecordingsID, true);
        if (auto* item = dynamic_cast<CTUItemData*>(library->importASong(take, list, false, true)))
        {
            Stop();
            enterPreview(item);
        }
    }
    // Posted, so that the preview control opens on the message thread after this call has returned
    // and the class lock is free.
    PostToSelf(kMessagePreviewControl);
}

bool CTUAudioPlayerManager::IsLastConversionSucceeded()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_bLastConversionSucceeded;
}

juce::Array<juce::File> CTUAudioPlayerManager::TakeRecoveredTakes()
{
    const juce::ScopedLock lock(sm_mCritical);
    juce::Array<juce::File> takes;
    // Swapping hands the list out once; a second call gets an empty one, so the same takes are not
    // reported twice.
    takes.swapWith(m_aRecoveredTakes);
    return takes;
}

juce::StringArray CTUAudioPlayerManager::TakeUnrecoveredTakes(juce::StringArray& reasons)
{
    const juce::ScopedLock lock(sm_mCritical);
    juce::StringArray takes;
    takes.swapWith(m_aUnrecoveredTakes);
    reasons.clear();
    reasons.swapWith(m_aUnrecoveredReasons);
    return takes;
}

juce::File CTUAudioPlayerManager::GetRecordedFile()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_recordedFile;
}

double CTUAudioPlayerManager::GetRecordingStartPosition()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_dRecordingStartPosition;
}

void CTUAudioPlayerManager::SetRecordingStatus(int status)
{
    const juce::ScopedLock lock(sm_mCritical);
    // 0 is idle, 1 standing by and 2 recording. Listeners hear only of real changes, so
    // StopRecording can set 0 without checking first.
    if (m_iRecordingStatus.exchange(status) != status)
        Notify([this, status](CTUAudioPlayerManagerListener& l) {
            l.OnTUAudioPlayerRecordingStatusChanged(this, status);
        });
}

// --- the preview

void CTUAudioPlayerManager::enterPreview(CTUItemData* recording)
{
    {
        const juce::ScopedLock lock(sm_mCritical);
        // A second call during a preview is ignored; otherwise the ids remembered below would be
        // those of the preview instead of the song to return to.
        if (m_bPreview || recording == nullptr)
            return;
        m_bPreview = true;
        m_previewSongId = m_songId;
        m_previewOriginalId = m_songOriginalId;
        // Remembered before the bypass goes on, so that exitPreview can bring back the state found
        // here.
        m_bPreviewQXROn = m_pEffectManager != nullptr && !m_pEffectManager->GetQXRSettings().isBypass();
        if (m_bPreviewQXROn)
            m_pEffectManager->EnableQXRBypass(false);
    }
    SetSong(recording, false);
    Notify([](CTUAudioPlayerManagerListener& l) { l.previewStatusChanged(); });
}

void CTUAudioPlayerManager::exitPreview()
{
    juce::Uuid id, originalId;
    bool qxrOn = false;
    {
        const juce::ScopedLock lock(sm_mCritical);
        if (!m_bPreview)
            return;
        m_bPreview = false;
        id = m_previewSongId;
        originalId = m_previewOriginalId;
        qxrOn = m_bPreviewQXROn;
    }
    CTUItemData* previous = nullptr;
    if (auto* library = CTULibraryManager::sm_pInstance)
    {
        CTUListData* music = library->GetMasterSourceList("Music");
        // Looked for by its own id first and then by that of its original, in case the item itself
        // has left the library. If neither is found, SetSong gets null and clears the player.
        if (!id.isNull())
            previous = library->GetItem(id, "Music", music, true);
        if (previous == nullptr && !originalId.isNull())
            previous = library->GetItem(originalId, "Music", music, true);
    }
    if (m_pEffectManager != nullptr)
    {
        // The state from before the preview is set in both directions, so a switch made during the
        // preview does not outlast it.
        if (qxrOn)
            m_pEffectManager->DisableQXRBypass(false);
        else
            m_pEffectManager->EnableQXRBypass(false);
    }
    Stop();
    SetSong(previous, false);
    Notify([](CTUAudioPlayerManagerListener& l) { l.previewStatusChanged(); });
}

bool CTUAudioPlayerManager::IsInPreview()
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_bPreview;
}

bool CTUAudioPlayerManager::isAutoChangeAssigned()
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pSongNode == nullptr)
        return false;
    // The demonstration song's markers are its own show, not the user's.
    const juce::XmlElement* xml = m_pSongNode->GetXml();
    if (m_pSongNode->GetName(true) == "Tumbra Blues" && xml != nullptr
        && xml->getStringAttribute("Author") == "Norb")
        return false;
    if (m_pSeqPlayer == nullptr)
        return false;
    // The loop markers are looked at too, but the ones added here carry null ids: a song with
    // nothing but its loop points gives false.
    for (int i = 0, n = m_pSeqPlayer->GetNumData(false); i < n; ++i)
        if (const tagTUSeqData* data = m_pSeqPlayer->GetDataByIndex(i))
            if (!data->effectID.isNull() || !data->qxrID.isNull())
                return true;
    return false;
}
