/*
 * Records float audio to a file on a background thread. Push copies the caller's planes into one
 * ring per channel; the writer thread takes blocks out and hands them to the virtual Write, which
 * stores 16-bit PCM, uses a file writer or feeds the AAC encoder. The two sides share an atomic
 * fill count and limit flag, while each keeps its own ring index. Finish belongs after the last
 * Push: it stops the thread, which first drains the ring unless a write fails, then closes the
 * file and tells whether a failure was noted.
 */
#include "media/AudioRecorder.h"

#include "app/core/TUUtilities.h"
#include "media/AiffFileWrite.h"
#include "media/JuceAudioFileWrite.h"
#include "media/WavFileWrite.h"
#include "platform/FileSystem.h"
#include "platform/codec/AacFileEncoder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace
{
// One function for all recorders, atomic because writer threads read it while another thread may
// set it.
std::atomic<CTUAudioRecorder::CommandFunction> commandFunction { nullptr };

constexpr int kPollMs = 10;

// The limit in frames, where 0 means unlimited. One minute at 44,100 Hz gives 2,646,000; longer
// limits stop at the largest int. The negated comparison also turns a NaN rate into 0.
long long lengthLimit(int maxMinutes, double sampleRate)
{
    if (maxMinutes <= 0 || !(sampleRate > 0.0))
        return 0;
    const double frames = static_cast<double>(maxMinutes) * 60.0 * sampleRate;
    return static_cast<long long>(std::min(frames, static_cast<double>(std::numeric_limits<int>::max())));
}

std::wstring widePath(const juce::String& path)
{
    return path.toWideCharPointer();
}
} // namespace

void CTUAudioRecorder::SetCommandFunction(CommandFunction function)
{
    commandFunction = function;
}

std::int16_t CTUAudioRecorder::ToCaptureSample(float sample)
{
    // Only NaN differs from itself. It would pass through the clamp, and converting it to an
    // integer is undefined, so it becomes silence.
    if (!(sample == sample))
        return 0;
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    // The cast cuts towards zero: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16383.
    return static_cast<std::int16_t>(clamped * 32767.9f);
}

CTUAudioRecorder::CTUAudioRecorder(const juce::String& path, double sampleRate, int channels, int maxMinutes)
    : juce::Thread("CTUAudioRecorder"), m_sPath(path), m_dSampleRate(sampleRate), m_iChannels(std::max(1, channels)),
      m_llLimit(lengthLimit(maxMinutes, sampleRate)),
      m_aRing(static_cast<std::size_t>(m_iChannels), std::vector<float>(kRingFrames)),
      m_aBlocks(static_cast<std::size_t>(m_iChannels), std::vector<float>(kBlockFrames))
{
    // These pointers go to Write as its planes, so the block vectors must not be resized after
    // this.
    for (auto& block : m_aBlocks)
        m_aBlockPlanes.push_back(block.data());
}

// The derived part is already gone here, so the derived destructors call Finish themselves while
// their CloseFile and Write can still be reached.
CTUAudioRecorder::~CTUAudioRecorder()
{
    StopWriter();
}

void CTUAudioRecorder::Start()
{
    if (isThreadRunning())
        return;
    // Cleared before the thread starts; clearing it afterwards could wipe out the mark of a writer
    // that has already ended, and StopWriter would wait forever.
    m_bWriterEnded.store(false);
    m_bWriterStarted = startThread();
}

void CTUAudioRecorder::Stop()
{
    StopWriter();
}

// The writer is stopped first, so CloseFile never runs alongside Write. Repeated calls close only
// once, which matters because the destructors of a derived recorder and its base both come through
// here.
bool CTUAudioRecorder::Finish()
{
    StopWriter();
    if (!m_bClosed)
    {
        m_bClosed = true;
        CloseFile();
    }
    return GetFailure().isEmpty();
}

juce::String CTUAudioRecorder::GetFailure() const
{
    const juce::ScopedLock lock(m_mFailureLock);
    return m_sFailure;
}

// The first reason wins, since later failures are often only its consequences. An empty reason
// becomes "write failed", so a noted failure never looks like success.
void CTUAudioRecorder::NoteFailure(const juce::String& reason)
{
    const juce::ScopedLock lock(m_mFailureLock);
    if (m_sFailure.isEmpty())
        m_sFailure = reason.isNotEmpty() ? reason : juce::String("write failed");
}

// Must not run on the writer thread, and so not from m_onFailure or the command function, because
// it would wait for itself. The notify cuts a poll wait short, the -1 waits without a time limit,
// and the loop holds until run has set its last flag. That flag stays set, so a second call passes
// straight through.
void CTUAudioRecorder::StopWriter()
{
    signalThreadShouldExit();
    notify();
    stopThread(-1);
    while (m_bWriterStarted && !m_bWriterEnded.load(std::memory_order_acquire))
        juce::Thread::yield();
}

// Returns the frames taken, which are fewer than offered when the ring is nearly full or the limit
// is close, and 0 when nothing fits. It never waits for the writer. Only one thread at a time may
// call it, as m_iWriteIndex is not atomic.
int CTUAudioRecorder::Push(const float* const* planes, int frames)
{
    if (planes == nullptr || frames <= 0)
        return 0;
    long long wanted = frames;
    const long long accepted = m_llAccepted.load(std::memory_order_relaxed);
    if (m_llLimit > 0)
        wanted = std::min(wanted, m_llLimit - accepted);
    if (wanted <= 0)
        return 0;
    const int n = static_cast<int>(std::min<long long>(wanted, kRingFrames - m_iFill.load(std::memory_order_acquire)));
    if (n <= 0)
        return 0;

    // The copy may wrap: in a ring of 1,000 frames with the write index at 900, 300 frames go as
    // 100 at the end and 200 at the start.
    const int first = std::min(n, kRingFrames - m_iWriteIndex);
    for (int c = 0; c < m_iChannels; ++c)
    {
        float* ring = m_aRing[static_cast<std::size_t>(c)].data();
        std::copy_n(planes[c], first, ring + m_iWriteIndex);
        std::copy_n(planes[c] + first, n - first, ring);
    }
    m_iWriteIndex = (m_iWriteIndex + n) % kRingFrames;
    // Raised only after the copy, so the writer never counts frames that are not in the ring yet.
    m_iFill.fetch_add(n, std::memory_order_acq_rel);

    m_llAccepted.store(accepted + n, std::memory_order_relaxed);
    // Set after the fill count, so a writer that sees the flag also sees the last accepted frames
    // and drains them.
    if (m_llLimit > 0 && accepted + n >= m_llLimit)
        m_bLimitReached.store(true, std::memory_order_release);
    return n;
}

// Joins the two parts of a wrapped stretch into one continuous block. The caller must ask for no
// more than kBlockFrames and no more than the ring holds.
bool CTUAudioRecorder::TakeAndWrite(int frames)
{
    const int first = std::min(frames, kRingFrames - m_iReadIndex);
    for (int c = 0; c < m_iChannels; ++c)
    {
        const float* ring = m_aRing[static_cast<std::size_t>(c)].data();
        float* block = m_aBlockPlanes[static_cast<std::size_t>(c)];
        std::copy_n(ring + m_iReadIndex, first, block);
        std::copy_n(ring, frames - first, block + first);
    }
    m_iReadIndex = (m_iReadIndex + frames) % kRingFrames;
    // The room is given back after the copy, so Push cannot overwrite frames still being read, but
    // before Write, so a slow disk does not hold it.
    m_iFill.fetch_sub(frames, std::memory_order_acq_rel);
    return Write(m_aBlockPlanes.data(), frames);
}

void CTUAudioRecorder::run()
{
    WriteUntilStopped();
    // Set last and on every path out of WriteUntilStopped, as StopWriter waits for it.
    m_bWriterEnded.store(true, std::memory_order_release);
}

void CTUAudioRecorder::WriteUntilStopped()
{
    while (!threadShouldExit())
    {
        if (m_bLimitReached.load(std::memory_order_acquire))
        {
            // The command goes out once, on this thread and before the rest is written; the break
            // then leads to the drain below.
            if (const auto invoke = commandFunction.load())
                invoke(kLimitReachedCommand);
            break;
        }
        // A block is taken only when more than one block is buffered.
        if (m_iFill.load(std::memory_order_acquire) <= kBlockFrames)
        {
            wait(kPollMs);
            continue;
        }
        if (!TakeAndWrite(kBlockFrames))
            return ReportFailure();
    }
    // Empties the ring in full blocks and a remainder: with blocks of 1,000, a fill of 2,300 goes
    // out as 1,000, 1,000 and 300. A failed write leaves the rest unwritten.
    for (int n; (n = std::min(m_iFill.load(std::memory_order_acquire), kBlockFrames)) > 0;)
        if (!TakeAndWrite(n))
            return ReportFailure();
}

void CTUAudioRecorder::ReportFailure()
{
    // Takes effect only when Write gave no reason of its own, so the callback never gets an empty
    // text.
    NoteFailure({});
    if (m_onFailure)
        m_onFailure(GetFailure());
}

CTURecorderFile::CTURecorderFile(const juce::File& file)
    : m_iFd(platform::openRegularFile(file.getFullPathName().toRawUTF8(), true))
{
}

CTURecorderFile::~CTURecorderFile()
{
    close();
}

void CTURecorderFile::close()
{
    if (m_iFd < 0)
        return;
    if (::close(m_iFd) != 0)
        fail(errno);
    // Dropped even when closing failed, so the descriptor, whose number the system may reuse, is
    // not closed twice.
    m_iFd = -1;
}

void CTURecorderFile::fail(int errorNumber)
{
    // Keeps the first error. An error number of 0 is reported as EIO, so a failure always has a
    // text.
    if (m_sFailure.isEmpty())
        m_sFailure = juce::String::fromUTF8(std::strerror(errorNumber != 0 ? errorNumber : EIO));
}

bool CTURecorderFile::setPosition(juce::int64 position)
{
    if (m_iFd < 0 || ::lseek(m_iFd, static_cast<off_t>(position), SEEK_SET) < 0)
        return false;
    m_llPosition = position;
    return true;
}

bool CTURecorderFile::write(const void* data, size_t bytes)
{
    if (m_iFd < 0)
        return false;
    // Cleared so that a failed write which sets no error number is not blamed on an older error.
    errno = 0;
    if (!platform::writeWhole(m_iFd, data, bytes))
    {
        fail(errno);
        // The next write goes where this one stopped.
        m_llPosition = std::max<juce::int64>(0, ::lseek(m_iFd, 0, SEEK_CUR));
        return false;
    }
    m_llPosition += static_cast<juce::int64>(bytes);
    return true;
}

juce::int64 CTURecorderFile::size() const
{
    struct stat info {};
    if (m_iFd < 0 || ::fstat(m_iFd, &info) != 0)
        return -1;
    return static_cast<juce::int64>(info.st_size);
}

bool CTURecorderFile::truncate(juce::int64 size)
{
    // Cutting the file does not move the write position, so a caller that writes on must seek
    // first.
    return m_iFd >= 0 && ::ftruncate(m_iFd, static_cast<off_t>(size)) == 0;
}

CTURawPcmAudioRecorder::CTURawPcmAudioRecorder(const juce::String& path, double sampleRate, int channels,
                                               int maxMinutes)
    : CTUAudioRecorder(path, sampleRate, channels, maxMinutes),
      m_aInterleaved(static_cast<std::size_t>(kBlockFrames * GetNumChannels()))
{
    const juce::File file(path);
    // A relative path, a directory or a failed open leaves m_pStream null.
    if (!juce::File::isAbsolutePath(path) || file.isDirectory())
        return;
    auto stream = std::make_unique<CTURecorderFile>(file);
    if (stream->openedOk())
        m_pStream = std::move(stream);
}

CTURawPcmAudioRecorder::~CTURawPcmAudioRecorder()
{
    Finish();
}

void CTURawPcmAudioRecorder::CloseFile()
{
    if (m_pStream == nullptr)
        return;
    // Closed before the failure is looked at, because closing can itself report a write error.
    m_pStream->close();
    if (m_pStream->failure().isNotEmpty())
        NoteFailure(m_pStream->failure());
    m_pStream.reset();
}

bool CTURawPcmAudioRecorder::Write(float** planes, int frames)
{
    const int channels = GetNumChannels();
    std::uint16_t* out = m_aInterleaved.data();
    // Samples are interleaved frame by frame, in stereo left 0, right 0, left 1, right 1, each as
    // a little-endian 16-bit word.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            *out++ = juce::ByteOrder::swapIfBigEndian(static_cast<std::uint16_t>(ToCaptureSample(planes[c][i])));
    const auto bytes = static_cast<std::size_t>(frames * channels) * sizeof(std::uint16_t);
    // The count follows what the file took, so that a header written at the
    // end never claims data the disk refused.
    if (!m_pStream->write(m_aInterleaved.data(), bytes))
    {
        NoteFailure(m_pStream->failure());
        return false;
    }
    m_uiDataBytes += static_cast<std::uint32_t>(bytes);
    return true;
}

CTUWavAudioRecorder::CTUWavAudioRecorder(const juce::String& path, double sampleRate, int channels, int maxMinutes)
    : CTURawPcmAudioRecorder(path, sampleRate, channels, maxMinutes)
{
    // The header goes in before any sample, so the audio data starts right behind it.
    if (m_pStream != nullptr)
        CreateHeader();
}

CTUWavAudioRecorder::~CTUWavAudioRecorder()
{
    Finish();
}

void CTUWavAudioRecorder::CloseFile()
{
    if (m_pStream != nullptr)
    {
        // A refused write may have left part of its block in the file (a
        // disk fills up in the middle of a write), which no count of whole
        // writes knows of: the header counts exactly the whole frames the
        // file holds, and a cut frame at its end goes.
        if (m_pStream->failure().isNotEmpty())
            NoteFailure(m_pStream->failure());
        const juce::int64 frameBytes = 2 * GetNumChannels();
        // The RIFF size field holds the data size plus 36 and must itself fit in 32 bits.
        constexpr juce::int64 kMaxData = std::numeric_limits<std::uint32_t>::max() - 36;
        const auto size = m_pStream->size();
        // Falls back to the counted bytes when the size is unknown (-1) or smaller than the
        // header. For stereo, 1,002 bytes behind the header are cut to 1,000, a multiple of the
        // 4-byte frame, and the size fields get 1,036 and 1,000.
        juce::int64 held = size >= kHeaderBytes ? size - kHeaderBytes : juce::int64(m_uiDataBytes);
        held = std::min(held, kMaxData);
        held -= held % frameBytes;
        if (size >= kHeaderBytes && size != kHeaderBytes + held)
            m_pStream->truncate(kHeaderBytes + held);
        const auto data = static_cast<std::uint32_t>(held);
        m_pStream->setPosition(4);
        m_pStream->writeInt(static_cast<int>(data + 36));
        m_pStream->setPosition(40);
        m_pStream->writeInt(static_cast<int>(data));
    }
    // Runs last, as it releases the stream; it also notes an error from the header writes above.
    CTURawPcmAudioRecorder::CloseFile();
}

// Writes the 44-byte PCM header with zeros for the sizes at bytes 4 and 40, which CloseFile fills
// in. At 44,100 Hz in stereo the byte rate is 176,400 and the frame size 4. Changing the layout
// means changing those offsets too.
void CTUWavAudioRecorder::CreateHeader()
{
    const auto channels = static_cast<short>(GetNumChannels());
    const auto rate = static_cast<int>(GetSampleRate());
    juce::OutputStream& out = *m_pStream;
    out.write("RIFF", 4);
    out.writeInt(0);
    out.write("WAVEfmt ", 8);
    out.writeInt(16);
    out.writeShort(1);
    out.writeShort(channels);
    out.writeInt(rate);
    out.writeInt(rate * channels * 2);
    out.writeShort(static_cast<short>(channels * 2));
    out.writeShort(16);
    out.write("data", 4);
    out.writeInt(0);
}

CTUPcmAudioRecorder::CTUPcmAudioRecorder(const juce::String& formatWord, const juce::String& path, double sampleRate,
                                         int channels, int maxMinutes)
    : CTUAudioRecorder(path, sampleRate, channels, maxMinutes)
{
    // Any other word opens nothing; the MP3 recorder passes an empty one and opens its own writer
    // afterwards.
    if (formatWord == "AIFF")
        OpenWriter(std::make_unique<CAiffFileWrite>(), 0);
    else if (formatWord == "WAVE")
        OpenWriter(std::make_unique<CWavFileWrite>(), 0);
}

CTUPcmAudioRecorder::~CTUPcmAudioRecorder()
{
    Finish();
}

void CTUPcmAudioRecorder::CloseFile()
{
    if (m_pWriter == nullptr)
        return;
    m_pWriter->CloseFile();
    // Asked after closing, so that errors from finishing the file count as well.
    if (!m_pWriter->GetWriteFailure().empty())
        NoteFailure(juce::String::fromUTF8(m_pWriter->GetWriteFailure().c_str()));
    m_pWriter.reset();
}

void CTUPcmAudioRecorder::OpenWriter(std::unique_ptr<CAudioFileWriteBase> writer, int option)
{
    const auto path = widePath(GetPath());
    // Only result 0 keeps the writer; otherwise m_pWriter stays as it was and the new writer is
    // destroyed on return.
    if (writer->OpenFile(path.c_str(), static_cast<unsigned>(GetSampleRate()), 16,
                         static_cast<unsigned short>(GetNumChannels()), option)
        == 0)
        m_pWriter = std::move(writer);
}

bool CTUPcmAudioRecorder::Write(float** planes, int frames)
{
    const unsigned written = m_pWriter->WriteAudioData(planes, static_cast<unsigned>(frames));
    if (!m_pWriter->GetWriteFailure().empty())
        NoteFailure(juce::String::fromUTF8(m_pWriter->GetWriteFailure().c_str()));
    // Both checks are needed: a short count fails the block even without a reason, and a noted
    // reason fails it even at full count.
    return written == static_cast<unsigned>(frames) && m_pWriter->GetWriteFailure().empty();
}

CTUMp3AudioRecorder::CTUMp3AudioRecorder(const juce::String& path, double sampleRate, int channels, int maxMinutes)
    : CTUPcmAudioRecorder({}, path, sampleRate, channels, maxMinutes)
{
    const juce::File encoder(CTUUtilities::getLAMEApplicationPath());
    // Without the encoder program m_pWriter stays null.
    if (encoder.existsAsFile())
        OpenWriter(std::make_unique<CJuceLAMEMP3FileWrite>(encoder), 0);
}

CTUMp3AudioRecorder::~CTUMp3AudioRecorder()
{
    // The encoder runs as the writer closes, on the destroying thread.
    Finish();
}

CTUCAAudioRecorder::CTUCAAudioRecorder(const juce::String& path, double sampleRate, int channels, int maxMinutes)
    : CTUAudioRecorder(path, sampleRate, channels, maxMinutes),
      m_pEncoder(platform::codec::AacFileEncoder::create(path.toRawUTF8(), sampleRate, channels))
{
}

CTUCAAudioRecorder::~CTUCAAudioRecorder()
{
    Finish();
}

void CTUCAAudioRecorder::CloseFile()
{
    // Finishing can still fail after every block was accepted, so its result is noted before the
    // encoder goes.
    if (m_pEncoder != nullptr && !m_pEncoder->finish())
        NoteFailure(juce::String::fromUTF8(m_pEncoder->failure().c_str()));
    m_pEncoder.reset();
}

bool CTUCAAudioRecorder::Write(float** planes, int frames)
{
    if (m_pEncoder->write(planes, frames))
        return true;
    NoteFailure(juce::String::fromUTF8(m_pEncoder->failure().c_str()));
    return false;
}

// Words must match exactly, including case. The result is null for an unknown word or a recorder
// that was not created successfully, so callers must check it. The thread is not running yet; that
// takes Start.
std::unique_ptr<CTUAudioRecorder> TUCreateAudioRecorder(const juce::String& formatWord, const juce::String& path,
                                                        double sampleRate, int channels, int maxMinutes)
{
    std::unique_ptr<CTUAudioRecorder> recorder;
    if (formatWord == "PCM")
        recorder = std::make_unique<CTURawPcmAudioRecorder>(path, sampleRate, channels, maxMinutes);
    else if (formatWord == "WAVE")
        recorder = std::make_unique<CTUWavAudioRecorder>(path, sampleRate, channels, maxMinutes);
    else if (formatWord == "AIFF")
        recorder = std::make_unique<CTUPcmAudioRecorder>(formatWord, path, sampleRate, channels, maxMinutes);
    else if (formatWord == "AAC")
        recorder = std::make_unique<CTUCAAudioRecorder>(path, sampleRate, channels, maxMinutes);
    else if (formatWord == "MP3")
        recorder = std::make_unique<CTUMp3AudioRecorder>(path, sampleRate, channels, maxMinutes);
    if (recorder != nullptr && !recorder->IsSuccessfullyCreated())
        recorder.reset();
    return recorder;
}
