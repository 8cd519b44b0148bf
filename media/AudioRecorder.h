#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CAudioFileWriteBase;
namespace platform::codec
{
class AacFileEncoder;
}

// A recorder takes float planes from one producer thread (the audio callback
// or the CD import), buffers them in a lock-free ring and writes them to its
// file on a writer thread of its own, in blocks of 1,024 frames.
//
// The ring's fill count is the one value both sides change: the producer adds
// to it after copying (release) and the writer subtracts from it after taking
// (release), each reading it with acquire before its copy. The write index
// belongs to the producer and the read index to the writer, so neither side
// ever derives its position from a count the other side is changing.
//
// The owner starts the recorder, makes sure no Push runs once it calls Stop,
// and then destroys it; destruction finishes the file. One recording each.
//
// A file that refuses data (a full disk) ends the writer: the failure
// listener hears of it at once, on the writer thread (never on the
// producer's, which may be the audio callback), and Finish then says the
// file is not whole.
class CTUAudioRecorder : public juce::Thread
{
public:
    static constexpr int kBlockFrames = 1024;
    static constexpr int kRingFrames = 65536;
    // The application command asked for once when the length limit is reached.
    static constexpr int kLimitReachedCommand = 200;

    // How the writer thread asks the application to run a command; installed
    // by the application at start-up. Without it nothing is asked.
    using CommandFunction = void (*)(int commandID);
    static void SetCommandFunction(CommandFunction function);

    ~CTUAudioRecorder() override;

    virtual bool IsSuccessfullyCreated() = 0;

    // Called once, on the writer thread, with the system's reason when the
    // file refuses data. Set before Start.
    using FailureListener = std::function<void(const juce::String& reason)>;
    void SetFailureListener(FailureListener listener) { m_onFailure = std::move(listener); }

    void Start();
    // Tells the writer to end and waits until it has drained the ring.
    void Stop();
    // Stops the writer and finishes the file (once; destruction does it
    // otherwise). False when a write, the finishing or the close failed:
    // the file then does not hold the whole recording.
    bool Finish();
    // Why the file is not whole; empty while it is. Complete after Finish.
    juce::String GetFailure() const;

    // Copies up to frames frames of the channel planes into the ring and
    // returns how many it took: never more than the free room, and never
    // beyond the length limit. Real-time safe: no lock, no allocation.
    int Push(const float* const* planes, int frames);

    int GetFreeRoom() const { return kRingFrames - m_iFill.load(std::memory_order_acquire); }
    long long GetFramesAccepted() const { return m_llAccepted.load(std::memory_order_relaxed); }
    const juce::String& GetPath() const { return m_sPath; }
    double GetSampleRate() const { return m_dSampleRate; }
    int GetNumChannels() const { return m_iChannels; }

    // The capture conversion of a float sample to 16 bits: clamped to
    // [-1, 1], times 32767.9 in single precision, truncated toward zero; so
    // -1.0 gives -32767 and a NaN gives 0.
    static std::int16_t ToCaptureSample(float sample);

protected:
    CTUAudioRecorder(const juce::String& path, double sampleRate, int channels, int maxMinutes);

    // Writes frames frames of the block buffers (owned by the writer thread,
    // free to change). False when the file refused them: the writer thread
    // then ends, and the file keeps what was written before.
    virtual bool Write(float** planes, int frames) = 0;
    // Finishes the file (headers, the encoder, the flush); Finish calls it
    // once, after the writer has ended. Failures go to NoteFailure.
    virtual void CloseFile() = 0;

    // Ends the writer thread; every concrete recorder calls Finish first in
    // its destructor.
    void StopWriter();
    // The file failed for the reason; the first reason is kept.
    void NoteFailure(const juce::String& reason);

private:
    void run() override;
    void WriteUntilStopped();
    // The writer's end on a refused write: the failure is told at once.
    void ReportFailure();
    // Moves the oldest frames into the block buffers; false when Write failed.
    bool TakeAndWrite(int frames);

    const juce::String m_sPath;
    const double m_dSampleRate;
    const int m_iChannels;
    const long long m_llLimit;

    std::vector<std::vector<float>> m_aRing;
    int m_iWriteIndex = 0; // the producer's
    int m_iReadIndex = 0; // the writer's
    std::atomic<int> m_iFill { 0 };
    std::atomic<long long> m_llAccepted { 0 };
    std::atomic<bool> m_bLimitReached { false };
    // The writer's last word, stored after its last use of this object.
    // The framework's own end-of-thread flag says the same, but from code
    // built without the thread sanitizer, which then cannot see that the
    // object's deletion comes after the writer's last read.
    bool m_bWriterStarted = false;
    std::atomic<bool> m_bWriterEnded { false };

    std::vector<std::vector<float>> m_aBlocks;
    std::vector<float*> m_aBlockPlanes;
    FailureListener m_onFailure;
    bool m_bClosed = false;
    mutable juce::CriticalSection m_mFailureLock;
    juce::String m_sFailure;
};

// The recorders' file, written straight through the system: a short write
// is followed by the rest, and a refused one keeps the system's reason (the
// framework's stream has none for a write cut short, as on a full disk).
class CTURecorderFile : public juce::OutputStream
{
public:
    // Created, or emptied when it is there.
    explicit CTURecorderFile(const juce::File& file);
    ~CTURecorderFile() override;
    CTURecorderFile(const CTURecorderFile&) = delete;
    CTURecorderFile& operator=(const CTURecorderFile&) = delete;

    bool openedOk() const noexcept { return m_iFd >= 0; }
    // Why the file refused a write or its close; empty while it took all.
    const juce::String& failure() const noexcept { return m_sFailure; }
    // Closes the file; a refused close is a failure too.
    void close();

    void flush() override {}
    juce::int64 getPosition() override { return m_llPosition; }
    bool setPosition(juce::int64 position) override;
    bool write(const void* data, size_t bytes) override;

    // The bytes the file holds, whatever was counted on the way; -1 when
    // the system cannot tell.
    juce::int64 size() const;
    // Cuts the file to the size given.
    bool truncate(juce::int64 size);

private:
    void fail(int errorNumber);

    int m_iFd = -1;
    juce::int64 m_llPosition = 0;
    juce::String m_sFailure;
};

// Headerless interleaved 16-bit little-endian PCM: the capture format.
class CTURawPcmAudioRecorder : public CTUAudioRecorder
{
public:
    CTURawPcmAudioRecorder(const juce::String& path, double sampleRate, int channels, int maxMinutes);
    ~CTURawPcmAudioRecorder() override;

    bool IsSuccessfullyCreated() override { return m_pStream != nullptr; }

protected:
    bool Write(float** planes, int frames) override;
    void CloseFile() override;

    std::unique_ptr<CTURecorderFile> m_pStream;
    std::uint32_t m_uiDataBytes = 0;

private:
    std::vector<std::uint16_t> m_aInterleaved;
};

// The capture format behind a 44-byte RIFF header whose two sizes are
// patched when the recorder is destroyed.
class CTUWavAudioRecorder : public CTURawPcmAudioRecorder
{
public:
    static constexpr int kHeaderBytes = 44;

    CTUWavAudioRecorder(const juce::String& path, double sampleRate, int channels, int maxMinutes);
    ~CTUWavAudioRecorder() override;

protected:
    void CloseFile() override;

private:
    void CreateHeader();
};

// Through one of our PCM file writers: "AIFF" the AIFF writer, "WAVE" the
// WAV writer, at 16 bits.
class CTUPcmAudioRecorder : public CTUAudioRecorder
{
public:
    CTUPcmAudioRecorder(const juce::String& formatWord, const juce::String& path, double sampleRate, int channels,
                        int maxMinutes);
    ~CTUPcmAudioRecorder() override;

    bool IsSuccessfullyCreated() override { return m_pWriter != nullptr; }

protected:
    bool Write(float** planes, int frames) override;
    void CloseFile() override;
    // Opens the writer on the path, or drops it when that fails.
    void OpenWriter(std::unique_ptr<CAudioFileWriteBase> writer, int option);

    std::unique_ptr<CAudioFileWriteBase> m_pWriter;
};

// MP3 through the external encoder program at its best variable-rate
// quality; there is none when the program is missing.
class CTUMp3AudioRecorder : public CTUPcmAudioRecorder
{
public:
    CTUMp3AudioRecorder(const juce::String& path, double sampleRate, int channels, int maxMinutes);
    ~CTUMp3AudioRecorder() override;
};

// AAC in an MPEG-4 audio file at the encoder's default bit rate.
class CTUCAAudioRecorder : public CTUAudioRecorder
{
public:
    CTUCAAudioRecorder(const juce::String& path, double sampleRate, int channels, int maxMinutes);
    ~CTUCAAudioRecorder() override;

    bool IsSuccessfullyCreated() override { return m_pEncoder != nullptr; }

protected:
    bool Write(float** planes, int frames) override;
    void CloseFile() override;

private:
    std::unique_ptr<platform::codec::AacFileEncoder> m_pEncoder;
};

// The recorder for the format word ("PCM", "WAVE", "AIFF", "AAC", "MP3",
// exact), or null for any other word or when its file cannot be made.
std::unique_ptr<CTUAudioRecorder> TUCreateAudioRecorder(const juce::String& formatWord, const juce::String& path,
                                                        double sampleRate, int channels, int maxMinutes);
