#pragma once

#include "foundation/GRVListenerOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

class CAudioFileWriteBase;
class CTUAudioPlayer;
class MetadataTag;
namespace platform::codec
{
class AacFileEncoder;
}

class CTUAudioFileConverter;

class CTUAudioFileConverterListener
{
public:
    virtual ~CTUAudioFileConverterListener() = default;
    // On the conversion thread, once the whole source was written.
    virtual void OnTUAudioFileConverterFinished(CTUAudioFileConverter* converter) = 0;
};

// What the recording preferences choose: the converter's format word and the
// file extension. 0 "WAVE", 1 "AIFF", 2 "AAC", 3 "MP3"; any other value AAC.
struct TURecordingFormat
{
    juce::String word;
    juce::String extension;
};
TURecordingFormat TURecordingFormatForSetting(int format);
// The format word a file's extension names ("WAVE" for ".wav" or ".wave",
// "AIFF" for ".aif" or ".aiff", "AAC" for ".m4a", "MP3" for ".mp3", in any
// case); empty for any other extension.
juce::String TUFormatWordForExtension(const juce::String& extension);
// Writes the recording (a WAV or a capture) as the format word into target,
// through a temporary beside it renamed over it once whole, so that a file
// that was there stays as it was when the conversion fails or is cancelled.
// False, with the reason (empty when the user cancelled), when nothing was
// written.
bool TUExportRecording(const juce::File& recording, const juce::File& target, const juce::String& formatWord,
                       int bitRateSetting, bool withWindow, juce::String* failure);
// Whether TUExportRecording can read the recording: a WAV or a capture.
bool TUCanExportFrom(const juce::File& recording);
// The kbit/s of the bit-rate choice: 64, 96, 128, 160, 192, 256 or 320; any
// other index 128.
int TURecordingBitRateForSetting(int index);
// The external encoder's quality option of a constant MP3 bit rate in kbit/s;
// a rate it has no option for gets the lowest, 32 kbit/s.
int TUMp3QualityIndexForBitRate(int kbps);

// Turns a finished recording (a raw capture ".pcm" or a ".wav") into a file
// of the chosen format on a thread of its own, in blocks of 16,384 frames of
// 44,100 Hz stereo: behind a modal progress window with a cancel button when
// the user waits for it, or without one.
//
// Destruction finishes the destination and then removes the source, when
// asked to, but never at the cost of the take: the source stays unless the
// conversion was cancelled, or every block was written, the file was closed
// without error and came out holding data, so a full disk or a failed
// encoder leaves the recording to be converted another way. A destination
// whose writing failed is removed: a cut file is no recording.
class CTUAudioFileConverter : public CGRVListenerOwner<CTUAudioFileConverterListener>
{
public:
    static constexpr int kBlockFrames = 16384;
    static constexpr double kSampleRate = 44100.0;
    static constexpr int kChannels = 2;
    static constexpr int kCancelTimeOutMs = 10000;
    static constexpr int kEndWaitMs = 500;

    ~CTUAudioFileConverter() override;

    juce::CriticalSection* ObtainCriticalSection() override { return &m_mLock; }
    virtual bool IsSuccessfullyCreated() = 0;
    // Copies the song's texts for the destination's tags; false when there
    // is nothing to copy or no writer.
    virtual bool CopyMetadata(const MetadataTag* record);

    // Runs the conversion behind the modal progress window (message thread)
    // at normal priority: true when it ended by itself, false when the user
    // cancelled.
    bool RunWithProgressWindow();
    // The same on a thread without a window, waiting for it; Cancel from
    // another thread ends it early.
    bool Run();
    // Asks a running conversion to end at the next block; harmless when
    // none runs.
    void Cancel();
    // Counts the conversion as cancelled, as the progress window's cancel
    // button does; the caller then removes the destination.
    void MarkCancelled() { m_bCancelled = true; }
    bool WasCancelled() const { return m_bCancelled; }
    // Why the destination could not be written whole (a write, the encoder,
    // the flush or the close failed); empty while it could. Complete once
    // the converter has finished its file.
    const juce::String& GetFailure() const { return m_sFailure; }
    // Finishes the destination (once; later calls do nothing), so that
    // GetFailure is complete; every converter calls it first in its
    // destructor.
    void Finish();
    // Leaves the source in place whatever happens.
    void KeepSource() { m_bDeleteSource = false; }

    const juce::String& GetSourcePath() const { return m_sSourcePath; }
    const juce::String& GetDestinationPath() const { return m_sDestinationPath; }
    // Frames written over the source's length, 0 to 1.
    double GetProgressValue() const { return m_dProgress.load(); }
    CTUAudioPlayer* GetSource() const { return m_pSource.get(); }

    // The conversion thread's body: thread is the thread it runs on; the
    // window (or null) shows the progress.
    void Convert(juce::Thread& thread, juce::ThreadWithProgressWindow* window);

protected:
    CTUAudioFileConverter(const juce::String& sourcePath, const juce::String& destinationPath, bool deleteSource);

    // Integer planes with the sample in the upper bits; false when the
    // destination refused them, which ends the conversion.
    virtual bool Write(int** planes, int frames) = 0;
    virtual void CloseWriter() = 0;
    // The destination failed for the reason; the first reason is kept.
    void NoteFailure(const juce::String& reason);

    // The record as the destination's tags carry it: the song's texts, with
    // the application as encoder and album, the user as artist, and now as
    // the recording date and time.
    static void FillRecordingMetadata(MetadataTag& target, const MetadataTag& song);

private:
    bool RunOn(juce::Thread& thread);

    juce::String m_sSourcePath;
    juce::String m_sDestinationPath;
    bool m_bDeleteSource;
    std::atomic<bool> m_bCancelled { false };
    bool m_bWriteFailed = false;
    juce::String m_sFailure;
    bool m_bFinished = false;
    std::unique_ptr<CTUAudioPlayer> m_pSource;
    std::vector<std::vector<int>> m_aBlocks;
    std::vector<int*> m_aBlockPlanes;
    std::atomic<double> m_dProgress { 0.0 };
    std::atomic<juce::Thread*> m_pRunning { nullptr };
    juce::CriticalSection m_mLock;
};

// "AIFF" or "WAVE" through our PCM writers at 16 bits.
class CTUPcmFileConverter : public CTUAudioFileConverter
{
public:
    CTUPcmFileConverter(const juce::String& formatWord, const juce::String& sourcePath,
                        const juce::String& destinationPath, const MetadataTag* record, bool deleteSource);
    ~CTUPcmFileConverter() override;

    bool IsSuccessfullyCreated() override { return m_pWriter != nullptr; }
    bool CopyMetadata(const MetadataTag* record) override;

protected:
    CTUPcmFileConverter(const juce::String& sourcePath, const juce::String& destinationPath, bool deleteSource);
    bool Write(int** planes, int frames) override;
    void CloseWriter() override;
    // Copies the record and opens the writer; keeps it only when it opened.
    void OpenWriter(std::unique_ptr<CAudioFileWriteBase> writer, const MetadataTag* record, int option);

private:
    std::unique_ptr<CAudioFileWriteBase> m_pWriter;
};

// MP3 at a constant bit rate ("BitRate" in kbit/s, default 192) through the
// external encoder program; the source goes whatever the caller asked.
class CTUMP3FileConverter : public CTUPcmFileConverter
{
public:
    static constexpr int kDefaultBitRate = 192;

    CTUMP3FileConverter(const juce::String& sourcePath, const juce::String& destinationPath,
                        const juce::XmlElement* settings, const MetadataTag* record);
    ~CTUMP3FileConverter() override;
};

// AAC in an MPEG-4 audio file at "BitRate" kbit/s (default 128; 128 when
// the encoder refuses the rate asked for).
class CTUAACFileConverter : public CTUAudioFileConverter
{
public:
    static constexpr int kDefaultBitRate = 128;

    CTUAACFileConverter(const juce::String& sourcePath, const juce::String& destinationPath,
                        const juce::XmlElement* settings, const MetadataTag* record, bool deleteSource);
    ~CTUAACFileConverter() override;

    bool IsSuccessfullyCreated() override { return m_pEncoder != nullptr; }
    // The song's title, genre, track, year and composer, the application as
    // album, the user as artist; before the first block only.
    bool CopyMetadata(const MetadataTag* record) override;
    int GetBitRate() const;

protected:
    bool Write(int** planes, int frames) override;
    void CloseWriter() override;

private:
    std::unique_ptr<platform::codec::AacFileEncoder> m_pEncoder;
};

// Where a converted recording goes: in the folder, the song's name without
// its audio extension ("My Recording" without a song), a space and the date
// and time to the minute, with none of \ / : * ? " < > | left in them, and
// the format's extension; "-1", "-2", ... before the extension while such a
// file exists.
juce::File TUNewConversionFile(const juce::File& folder, const juce::String& songName, juce::Time when,
                               const juce::String& formatWord);

// The outcome of turning a capture into the user's recording.
struct TUCaptureConversion
{
    // The converted file; none when cancelled or when nothing could be made.
    juce::File result;
    // The format it was written in: the chosen one, or "WAVE" when that one
    // could not be made or came out empty.
    juce::String formatWord;
    bool cancelled = false;
    // Nothing could be written whole: the file it was written as (already
    // removed) and why. The capture then stays where it is.
    juce::File failedFile;
    juce::String failure;
};

// Converts a capture into the format of the recording preferences ("Format"
// and "BitRate" as stored), with the song's texts as tags, into the folder,
// named after the song. A format whose converter cannot be made, or whose
// file comes out empty (the encoder program missing or failing), is replaced
// by WAVE, so the take is never lost. The capture is removed once a file
// holds it whole, or when the user cancelled (the partial file goes too); a
// failed write (a full disk) removes the partial file and keeps the capture. With a
// window the conversion runs behind the modal progress window (message
// thread), otherwise on a thread of its own.
TUCaptureConversion TUConvertCapture(const juce::File& capture, int formatSetting, int bitRateSetting,
                                     const MetadataTag* song, const juce::String& songName,
                                     const juce::File& folder, bool withWindow);

// The converter for the format word ("AAC", "MP3", "AIFF", "WAVE"), or null
// for another word or when its destination cannot be written; a converter
// that could not be made leaves the source where it is, and says why in
// failure (the system's reason when the file itself cannot be created).
std::unique_ptr<CTUAudioFileConverter> TUCreateAudioFileConverter(const juce::String& formatWord,
                                                                  const juce::String& sourcePath,
                                                                  const juce::String& destinationPath,
                                                                  const juce::XmlElement* settings,
                                                                  const MetadataTag* record, bool deleteSource,
                                                                  juce::String* failure = nullptr);
