/*
 * Reads finished recordings back as blocks of two planes, straight to a caller or ahead of time
 * into a time/pitch stage on the player's own thread. The base class keeps the read position,
 * range and loop flag under one lock; the subclasses seek, measure and read a raw stream or a song
 * reader. Initialize must run first, because the range is empty until then and Prepare finds
 * nothing to read. Changing the range or the loop goes through Reseek, which drops the buffered
 * blocks, returns the file to the stage's position and wakes the thread.
 */
#include "media/TUConversionSource.h"

#include "engine/TimePitch.h"
#include "media/AudioFileReadBase.h"
#include "media/ReaderFactories.h"
#include "media/WavFileRead.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// Two channels of two bytes. Byte counts are divided by it and round down, so 10 bytes count as 2
// frames.
constexpr int kFrameBytes = 4;
// The longest pause between two pre-fill passes, 22050 frames or over five blocks at 44100 Hz; a
// notify ends it early.
constexpr int kIdleWaitMs = 500;
} // namespace

CTUAudioPlayer::CTUAudioPlayer(const juce::String& path, double sampleRate, CTUAudioPlayerListener* listener)
    : juce::Thread("CTUAudioPlayer"), m_sPath(path), m_dSampleRate(sampleRate), m_pListener(listener),
      m_pTimePitch(std::make_unique<CTimePitch>(kChannels)),
      m_aBlocks(kChannels, std::vector<float>(kBlockFrames))
{
    // The planes point into the blocks, which keep their size until the destructor, so the
    // pointers stay valid.
    for (auto& block : m_aBlocks)
        m_aBlockPlanes.push_back(block.data());
}

CTUAudioPlayer::~CTUAudioPlayer()
{
    StopReaderThread();
    const juce::ScopedLock lock(m_mLock);
    m_pTimePitch.reset();
    m_aBlockPlanes.clear();
    m_aBlocks.clear();
}

void CTUAudioPlayer::StopReaderThread()
{
    // Waits without a time limit. This must happen while the subclass is still whole, because
    // Prepare on that thread calls its virtual seek and read.
    stopThread(-1);
}

// The length comes from a virtual call, which the base constructor could not make. It is set
// before the end, which is clamped to it; the setters lock again, which the re-entrant lock
// allows.
void CTUAudioPlayer::Initialize()
{
    const juce::ScopedLock lock(m_mLock);
    m_llReadPosition = 0;
    m_llLength = std::max(0LL, GetStreamLengthAsSampleFrame());
    SetStartPositionBySampleFrame(0);
    SetEndPositionBySampleFrame(m_llLength);
    m_pTimePitch->m_llLoopStart = m_llStart;
    m_pTimePitch->m_llLoopEnd = m_llEnd;
}

long long CTUAudioPlayer::SetStartPositionBySampleFrame(long long frame)
{
    const juce::ScopedLock lock(m_mLock);
    m_llStart = std::min(frame, m_llEnd);
    Reseek();
    m_pTimePitch->m_llLoopStart = m_llStart;
    return m_llStart;
}

// With length 1000 and start 200, frame 5000 gives 1000, and frame 0 is raised to 1 and then to
// 200. An empty stream with start 0 gives 0.
long long CTUAudioPlayer::SetEndPositionBySampleFrame(long long frame)
{
    const juce::ScopedLock lock(m_mLock);
    m_llEnd = std::max(std::min(std::max(frame, 1LL), m_llLength), m_llStart);
    Reseek();
    m_pTimePitch->m_llLoopEnd = m_llEnd;
    return m_llEnd;
}

void CTUAudioPlayer::EnableLoop(bool on)
{
    const juce::ScopedLock lock(m_mLock);
    m_bLoop = on;
    Reseek();
}

void CTUAudioPlayer::Stop()
{
    const juce::ScopedLock lock(m_mLock);
    m_bPlaying = false;
}

// Callers hold the lock. The file is ahead of the stage by what is still buffered, so reading
// resumes from the stage's position, not from the read position.
void CTUAudioPlayer::Reseek()
{
    // The stage's position is in frames; going through seconds and back
    // keeps it on a frame the file can seek to.
    const auto staged = static_cast<long long>(m_pTimePitch->m_dStreamPosition);
    const double seconds = m_dSampleRate > 0.0 ? static_cast<double>(staged) / m_dSampleRate : 0.0;
    const auto frame = static_cast<long long>(seconds * m_dSampleRate);
    m_llReadPosition = SetStreamPositionBySampleFrame(frame);
    m_pTimePitch->ClearBuffer();
    m_pTimePitch->m_dStreamPosition = static_cast<double>(m_llReadPosition);
    // The woken thread still waits in Prepare for the caller's lock, so it refills only after the
    // caller has set the new loop bound.
    notify();
}

void CTUAudioPlayer::Prepare()
{
    const bool onOwnThread = juce::Thread::getCurrentThread() == this;
    for (;;)
    {
        // Taken anew for each block, so a setter can get in between two blocks and the next pass
        // sees its range.
        const juce::ScopedLock lock(m_mLock);
        if (onOwnThread && threadShouldExit())
            return;
        if (m_pTimePitch->GetBlankBufferSamples() < kBlockFrames)
            return;
        // With the end at 10000 and 8192 frames read, 1808 remain. An end moved below the read
        // position gives a negative count and no read.
        const long long remaining = m_llEnd - m_llReadPosition;
        const int wanted = static_cast<int>(std::min<long long>(kBlockFrames, remaining));
        const int n = wanted > 0 ? FillBuffers(m_aBlockPlanes.data(), wanted) : 0;
        // Also ends the loop for an empty range or a failing source, which would otherwise spin
        // here without progress.
        if (n <= 0)
            return;
        m_pTimePitch->SetData(m_aBlockPlanes.data(), n);
        m_llReadPosition += n;
        if (m_llReadPosition >= m_llEnd)
        {
            if (!m_bLoop)
            {
                m_bEndReached = true;
                return;
            }
            // Both the counter and the file go back: the next pass measures from one and reads
            // from the other.
            m_llReadPosition = m_llStart;
            SetStreamPositionBySampleFrame(m_llStart);
        }
    }
}

void CTUAudioPlayer::run()
{
    while (!threadShouldExit())
    {
        Prepare();
        wait(kIdleWaitMs);
    }
}

// At 44100 Hz this is 44100 * 2 * 16 = 1411200; a fraction of the rate is dropped.
unsigned CTUAudioPlayer::GetBitRate()
{
    return static_cast<unsigned>(m_dSampleRate) * kChannels * 16;
}

long long CTUAudioPlayer::GetStartPosition() const
{
    const juce::ScopedLock lock(m_mLock);
    return m_llStart;
}

long long CTUAudioPlayer::GetEndPosition() const
{
    const juce::ScopedLock lock(m_mLock);
    return m_llEnd;
}

long long CTUAudioPlayer::GetLength() const
{
    const juce::ScopedLock lock(m_mLock);
    return m_llLength;
}

long long CTUAudioPlayer::GetReadPosition() const
{
    const juce::ScopedLock lock(m_mLock);
    return m_llReadPosition;
}

bool CTUAudioPlayer::IsEndReached() const
{
    const juce::ScopedLock lock(m_mLock);
    return m_bEndReached;
}

CTURawPcmAudioPlayer::CTURawPcmAudioPlayer(const juce::String& path, double sampleRate,
                                           CTUAudioPlayerListener* listener)
    : CTUAudioPlayer(path, sampleRate, listener)
{
    if (!juce::File::isAbsolutePath(path))
        return;
    auto stream = std::make_unique<juce::FileInputStream>(juce::File(path));
    if (stream->openedOk())
        m_pStream = std::move(stream);
}

CTURawPcmAudioPlayer::~CTURawPcmAudioPlayer()
{
    StopReaderThread();
}

long long CTURawPcmAudioPlayer::GetStreamPositionAsSampleFrame()
{
    return m_pStream != nullptr ? m_pStream->getPosition() / kFrameBytes : 0;
}

long long CTURawPcmAudioPlayer::SetStreamPositionBySampleFrame(long long frame)
{
    if (m_pStream == nullptr)
        return 0;
    m_pStream->setPosition(std::max(0LL, frame) * kFrameBytes);
    return GetStreamPositionAsSampleFrame();
}

long long CTURawPcmAudioPlayer::GetStreamLengthAsSampleFrame()
{
    return m_pStream != nullptr ? m_pStream->getTotalLength() / kFrameBytes : 0;
}

int CTURawPcmAudioPlayer::FillBuffers(float** planes, int frames)
{
    if (planes == nullptr)
        return 0;
    // Read as integers in place, then scaled: a 16-bit sample s in the upper
    // half becomes s / 32768.
    int** words = reinterpret_cast<int**>(planes);
    // Both element types are four bytes wide, so the caller's planes hold the integers first.
    // Sample -32768 becomes -1.0 and 16384 becomes 0.5.
    const int got = FillBuffers(words, frames);
    for (int c = 0; c < kChannels; ++c)
        for (int i = 0; i < got; ++i)
            planes[c][i] = static_cast<float>(words[c][i] >> 16) * (1.0f / 32768.0f);
    return got;
}

int CTURawPcmAudioPlayer::FillBuffers(int** planes, int frames)
{
    if (m_pStream == nullptr || planes == nullptr || frames <= 0
        || frames > std::numeric_limits<int>::max() / kFrameBytes)
        return 0;
    // The words land in the first plane and are split in place, each frame
    // read before it is written back. A trailing partial frame is left.
    auto* words = reinterpret_cast<std::uint32_t*>(planes[0]);
    const long long whole = (m_pStream->getTotalLength() - m_pStream->getPosition()) / kFrameBytes;
    const int wanted = static_cast<int>(std::min<long long>(frames, std::max(0LL, whole)));
    const int bytes = wanted > 0 ? m_pStream->read(words, wanted * kFrameBytes) : 0;
    if (bytes < kFrameBytes)
        return 0;
    const int got = bytes / kFrameBytes;
    for (int i = 0; i < got; ++i)
    {
        // The bytes 01 00 02 00 form the word 0x00020001: plane 0 gets 0x00010000 and plane 1 gets
        // 0x00020000, samples 1 and 2.
        const std::uint32_t word = juce::ByteOrder::swapIfBigEndian(words[i]);
        planes[1][i] = static_cast<int>(word & 0xFFFF0000u);
        planes[0][i] = static_cast<int>(word << 16);
    }
    return got;
}

namespace
{
std::unique_ptr<CAudioPlayerInput> wavReader(const juce::String& path)
{
    auto reader = std::make_unique<CWavFileRead>();
    // Set before the open, because the tags are read during it.
    reader->m_bSkipMetadata = true;
    if (reader->OpenFile(path.toWideCharPointer()) != 0)
        return nullptr;
    return reader;
}
} // namespace

// A reader that does not match is destroyed with the parameter, and IsSuccessfullyCreated then
// answers false. The rates must be exactly equal, so 44100.5 never matches a whole-number rate.
CTUInputAudioPlayer::CTUInputAudioPlayer(const juce::String& path, double sampleRate, CTUAudioPlayerListener* listener,
                                         std::unique_ptr<CAudioPlayerInput> reader)
    : CTUAudioPlayer(path, sampleRate, listener)
{
    // Read as they are: the blocks are of the player's rate and channels.
    if (reader != nullptr && reader->GetNumChannels() == kChannels
        && static_cast<double>(reader->GetSampleRate()) == sampleRate)
        m_pReader = std::move(reader);
}

CTUInputAudioPlayer::~CTUInputAudioPlayer()
{
    StopReaderThread();
    if (auto* file = dynamic_cast<CAudioFileReadBase*>(m_pReader.get()))
        file->CloseFile();
    m_pReader.reset();
}

long long CTUInputAudioPlayer::GetStreamPositionAsSampleFrame()
{
    return m_pReader != nullptr ? m_pReader->GetCurSamplePosition() : 0;
}

long long CTUInputAudioPlayer::SetStreamPositionBySampleFrame(long long frame)
{
    return m_pReader != nullptr ? m_pReader->SetCurSamplePosition(frame) : 0;
}

long long CTUInputAudioPlayer::GetStreamLengthAsSampleFrame()
{
    return m_pReader != nullptr ? m_pReader->GetNumSamples() : 0;
}

int CTUInputAudioPlayer::FillBuffers(float** planes, int frames)
{
    if (m_pReader == nullptr || planes == nullptr || frames <= 0)
        return 0;
    return static_cast<int>(m_pReader->ReadAudioData(planes, static_cast<unsigned>(frames), 0));
}

int CTUInputAudioPlayer::FillBuffers(int** planes, int frames)
{
    if (m_pReader == nullptr || planes == nullptr || frames <= 0)
        return 0;
    return static_cast<int>(m_pReader->ReadAudioData(planes, static_cast<unsigned>(frames), 0));
}

CTUWavAudioPlayer::CTUWavAudioPlayer(const juce::String& path, double sampleRate, CTUAudioPlayerListener* listener)
    : CTUInputAudioPlayer(path, sampleRate, listener, wavReader(path))
{
}

CTUDecodedAudioPlayer::CTUDecodedAudioPlayer(const juce::String& path, double sampleRate,
                                             CTUAudioPlayerListener* listener)
    : CTUInputAudioPlayer(path, sampleRate, listener,
                          std::unique_ptr<CAudioPlayerInput>(TUCreateAudioPlayerInput(path.toWideCharPointer())))
{
}
