/*
 * Keeps a short file looping into the audio callback. The decoder thread tops up the ring through
 * DecodePass whenever the fill is at or below kLowWater, and Process copies frames out on the
 * audio side. The pass lock is taken before the ring lock where both are held, and Process takes
 * the ring lock alone. Loading, starting and stopping the loop hold the pass lock, so each waits
 * for a running pass to finish.
 */
#include "engine/TULoopPlayer.h"

#include "foundation/GRVResource.h"
#include "media/ReaderFactories.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
constexpr int kWaitMs = 5000;
} // namespace

CTULoopPlayer::CTULoopPlayer(const juce::String& name, juce::CriticalSection& passLock)
    : juce::Thread(name), m_mPassLock(passLock), m_afBlock(static_cast<std::size_t>(kChannels) * kBlockFrames, 0.0f)
{
    // The planes lie end to end in m_afBlock; resizing the vector would leave these pointers
    // dangling.
    for (int c = 0; c < kChannels; ++c)
        m_apBlock[c] = m_afBlock.data() + static_cast<std::size_t>(c) * kBlockFrames;
    m_Player.SetOutputSampleRate(static_cast<float>(kRate));
    m_Player.SetContinuousPlayback(true);
}

CTULoopPlayer::~CTULoopPlayer()
{
    ShutDown();
}

void CTULoopPlayer::StartDecoder(int decoderPriority)
{
    startThread(decoderPriority >= 6 ? juce::Thread::Priority::high : juce::Thread::Priority::normal);
}

void CTULoopPlayer::ShutDown()
{
    // run() sleeps on m_wake rather than on the thread's own event, so the flag alone could go
    // unseen for up to kWaitMs. It is set before the post so that the woken loop finds it.
    signalThreadShouldExit();
    m_wake.post();
    stopThread(-1);
    SetHold(true);
    m_Player.Stop();
    m_Player.EjectInputFile();
    // The player was given a bare pointer to the source, so the source goes only after the eject.
    m_pSource.reset();
}

int CTULoopPlayer::GetRingFill() const
{
    const juce::ScopedLock lock(m_mRingLock);
    return m_Ring.GetFill();
}

void CTULoopPlayer::SetHold(bool hold)
{
    // Under the ring lock the change waits for a read in progress: once SetHold(true) returns, the
    // callback takes nothing more from the ring.
    const juce::ScopedLock lock(m_mRingLock);
    m_bHold.store(hold);
}

void CTULoopPlayer::Process(float** planes, int frames)
{
    frames = std::max(0, frames);
    int taken = 0;
    {
        const juce::ScopedLock lock(m_mRingLock);
        if (!m_bHold.load() && m_bPlaying.load())
            taken = m_Ring.Read(planes, frames);
    }
    for (int c = 0; c < kChannels; ++c)
        std::fill(planes[c] + taken, planes[c] + frames, 0.0f);
    // Silent frames count too, so a stopped player still wakes its decoder. With 512-frame
    // callbacks every second one reaches 1024 and posts.
    m_uFramesSinceWake += static_cast<unsigned>(frames);
    if (m_uFramesSinceWake >= kWakeFrames)
    {
        m_uFramesSinceWake = 0;
        m_wake.post();
    }
}

void CTULoopPlayer::StartLoop()
{
    RestartLoop(true);
    m_wake.post();
}

void CTULoopPlayer::StopLoop()
{
    RestartLoop(false);
}

// Both start and stop go back to the loop's start with an empty ring; the
// hold flag keeps the callback out meanwhile.
void CTULoopPlayer::RestartLoop(bool playing)
{
    // Without the pass lock, a pass already decoding could write frames from the old position into
    // the emptied ring.
    const juce::ScopedLock pass(m_mPassLock);
    SetHold(true);
    {
        const juce::ScopedLock lock(m_mRingLock);
        m_Ring.Reset();
    }
    m_Player.SetCurTimeSecond(0.0);
    m_bPlaying.store(playing);
    SetHold(false);
}

juce::XmlElement* CTULoopPlayer::FindByMenuId(const juce::XmlElement* list, int menuId)
{
    if (list != nullptr)
        for (auto* entry : list->getChildIterator())
            if (MenuIdOf(entry->getStringAttribute("ID")) == menuId)
                return entry;
    return nullptr;
}

juce::XmlElement* CTULoopPlayer::FindById(const juce::XmlElement* list, const juce::String& tag, const juce::Uuid& id)
{
    if (list != nullptr)
        for (auto* entry : list->getChildWithTagNameIterator(tag))
            if (juce::Uuid(entry->getStringAttribute("ID")) == id)
                return entry;
    return nullptr;
}

bool CTULoopPlayer::LoadLoop(const juce::String& path, int endOffset)
{
    std::unique_ptr<CAudioPlayerInput> source;
    // Opened before the pass lock is taken, so the decoder keeps running meanwhile and a failure
    // leaves the current loop untouched.
    if (path.isNotEmpty())
        source.reset(TUCreateAudioPlayerInput(path.toWideCharPointer()));
    if (source == nullptr)
        return false;

    const juce::ScopedLock pass(m_mPassLock);
    SetHold(true);
    m_Player.Stop();
    m_Player.EjectInputFile();
    m_pSource = std::move(source);
    m_Player.SetPlayerInput(m_pSource.get());
    m_Player.Play();
    const unsigned rate = m_pSource->GetSampleRate();
    // endOffset counts frames at the file's own rate: 22050 in a 44100 Hz file gives 0.5 s. A rate
    // of 0 falls back to the whole length.
    m_dLoopEnd = endOffset < 1 || rate == 0 ? m_pSource->GetTotalTimeSecond()
                                            : static_cast<double>(endOffset) / static_cast<double>(rate);
    SetHold(false);
    return true;
}

int CTULoopPlayer::DecodePass()
{
    // Past this test the ring holds at most 32767 frames, so a full block brings it to 40959 of
    // its 49152.
    if (GetRingFill() > kLowWater)
        return -1;
    // Counted in whole frames: the difference of two times in seconds can
    // fall a hair short of a whole frame and end every loop one frame early.
    const long long remaining
        = std::llround(m_dLoopEnd * kRate) - std::llround(m_Player.GetCurTimeSecond() * kRate);
    // A loop of 44100 frames takes five passes of 8192 and a sixth of 3140, which then rewinds. A
    // position at or past the end gives n = 0 and rewinds without asking for frames.
    const int n = remaining < 0 ? 0 : static_cast<int>(std::min<long long>(kBlockFrames, remaining));
    const auto delivered = static_cast<int>(m_Player.Process(nullptr, m_apBlock, static_cast<unsigned>(n)));
    if (delivered > 0)
    {
        const juce::ScopedLock lock(m_mRingLock);
        m_Ring.Write(m_apBlock, delivered);
    }
    // Back to the start once this pass read up to the loop point; a pass
    // that fell short (the file player still filling) reads the rest next
    // time, so the loop is never cut short.
    if (remaining <= kBlockFrames && delivered >= n)
        m_Player.SetCurTimeSecond(0.0);
    if (m_Player.WantsNextSong())
    {
        m_Player.SetCurTimeSecond(0.0);
        m_Player.Play();
    }
    return delivered;
}

void CTULoopPlayer::run()
{
    while (!threadShouldExit())
    {
        int delivered = -1;
        {
            const juce::ScopedLock pass(m_mPassLock);
            delivered = DecodePass();
        }
        // The ring was full enough or the pass got no frames: sleep, with the pass lock released,
        // rather than spin.
        if (delivered <= 0)
            m_wake.wait(kWaitMs);
    }
}

int CTULoopPlayer::MenuIdOf(const juce::String& identifierText)
{
    const int value = identifierText.getHexValue32();
    // Texts ending in 00000002 and FFFFFFFE both give 2. 80000000 is INT_MIN, whose absolute value
    // does not fit an int, so it becomes INT_MAX.
    return value == INT_MIN ? INT_MAX : std::abs(value);
}

bool CTULoopPlayer::IsSafeRelativeName(const juce::String& name)
{
    if (name.startsWithChar('/') || name.startsWithChar('\\') || name.startsWithChar('~') || name.containsChar(':'))
        return false;
    juce::StringArray parts;
    parts.addTokens(name, "/\\", "");
    // Whole parts are compared, split at either slash: a/../b is refused, while a..b passes.
    return !parts.contains("..");
}

void CTULoopPlayer::CopyTemplate(const juce::String& templateName, const juce::File& file)
{
    auto* resources = CGRVResource::sm_pInstance;
    if (resources == nullptr)
        return;
    int size = -1;
    // Without a buffer this call only asks for the size; the second one fills a buffer of that
    // size.
    resources->Load(templateName, "xml", nullptr, 0, &size);
    if (size <= 0)
        return;
    juce::MemoryBlock bytes(static_cast<std::size_t>(size));
    const int read = resources->Load(templateName, "xml", bytes.getData(), size);
    if (read <= 0)
        return;
    // Through a temporary file and a rename, so a failed copy keeps the old
    // list.
    file.getParentDirectory().createDirectory();
    const juce::TemporaryFile temporary(file);
    if (temporary.getFile().replaceWithData(bytes.getData(), static_cast<std::size_t>(read)))
        temporary.overwriteTargetFileWithTemporary();
}
