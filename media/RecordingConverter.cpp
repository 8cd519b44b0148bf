/*
 * Turns a finished recording into a WAVE, AIFF, AAC or MP3 file and decides afterwards which of
 * the files involved stay on disk. A converter opens its source and its writer in its constructor,
 * Run or RunWithProgressWindow pumps blocks from one to the other on a second thread, Finish
 * closes the writer, and the destructor deletes what is no longer wanted. Callers keep to that
 * order, reading GetFailure after Finish and looking at the destination after the converter is
 * destroyed. TUExportRecording wraps this in a temporary file and a rename, TUConvertCapture in a
 * second attempt as WAVE.
 */
#include "media/RecordingConverter.h"

#include "app/core/TUUtilities.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "media/AiffFileWrite.h"
#include "media/JuceAudioFileWrite.h"
#include "media/MetadataTag.h"
#include "media/TUConversionSource.h"
#include "media/WavFileWrite.h"
#include "platform/FileSystem.h"
#include "platform/Temporary.h"
#include "platform/codec/AacFileEncoder.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

namespace
{
juce::String localized(const char* key)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String();
}

// Each format word with the extension its files get and another one that
// names it too; written: whether a converter writes it.
struct FormatExtension
{
    const char* word;
    const char* extension;
    const char* alias;
    // TUFormatWordForExtension passes over rows where this is false; TUNewConversionFile takes the
    // extension from any row.
    bool written;
};
constexpr FormatExtension kFormatExtensions[] = {
    { "PCM", ".pcm", nullptr, false }, { "AIFF", ".aif", ".aiff", true }, { "WAVE", ".wav", ".wave", true },
    { "AAC", ".m4a", nullptr, true },  { "WMA", ".wma", nullptr, false }, { "MP3", ".mp3", nullptr, true },
};

// Why no converter could be made: the system's reason when its file cannot
// be created (a name too long, a folder gone or not writable), else that the
// format's writer did not start.
juce::String whyNoConverter(const juce::String& formatWord, const juce::String& destinationPath)
{
    const juce::File destination(destinationPath);
    // Creates the file just to learn the system's error. O_EXCL leaves an existing file untouched
    // and ensures that the one deleted below was made here. An existing path, such as the
    // temporary of an export, gives EEXIST and falls through to the message about the writer.
    const int fd = ::open(destinationPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Saved at once, before a later call can change errno.
    const int error = errno;
    if (fd >= 0)
    {
        ::close(fd);
        destination.deleteFile();
    }
    else if (error != EEXIST)
        return juce::String::fromUTF8(std::strerror(error));
    if (formatWord == "MP3" || formatWord == "AAC" || formatWord == "AIFF" || formatWord == "WAVE")
        return "the " + formatWord + " writer could not start";
    return "no converter for the format " + formatWord.quoted();
}

// The extension is compared with its case, so ".WAV" goes to the decoding player. The result can
// be an object that failed to open, which is why TUCanExportFrom tests IsSuccessfullyCreated as
// well as the pointer.
std::unique_ptr<CTUAudioPlayer> openSource(const juce::String& path)
{
    std::unique_ptr<CTUAudioPlayer> source;
    const juce::String extension = juce::File(path).getFileExtension();
    if (extension == ".pcm")
        source = std::make_unique<CTURawPcmAudioPlayer>(path, CTUAudioFileConverter::kSampleRate, nullptr);
    else if (extension == ".wav")
        source = std::make_unique<CTUWavAudioPlayer>(path, CTUAudioFileConverter::kSampleRate, nullptr);
    else
        source = std::make_unique<CTUDecodedAudioPlayer>(path, CTUAudioFileConverter::kSampleRate, nullptr);
    if (source != nullptr && source->IsSuccessfullyCreated())
        source->Initialize();
    return source;
}

// The fallback serves both for missing settings and for settings without the attribute.
int bitRateSetting(const juce::XmlElement* settings, int fallback)
{
    return settings != nullptr ? settings->getIntAttribute("BitRate", fallback) : fallback;
}

std::wstring wide(const juce::String& text)
{
    return text.toWideCharPointer();
}

juce::String textOf(const MetadataTag& record, MetadataTag::MetadataText key)
{
    return juce::String::fromUTF8(record.GetMetadataText(key).c_str());
}
} // namespace

// The stored value 2 has no case of its own: it reaches AAC through the default, like any unknown
// value.
TURecordingFormat TURecordingFormatForSetting(int format)
{
    switch (format)
    {
    case 0:
        return { "WAVE", ".wav" };
    case 1:
        return { "AIFF", ".aif" };
    case 3:
        return { "MP3", ".mp3" };
    default:
        return { "AAC", ".m4a" };
    }
}

// The ending is compared with its dot: ".WAVE" gives "WAVE", while "wav" gives an empty string, as
// does ".pcm", whose row is not written.
juce::String TUFormatWordForExtension(const juce::String& extension)
{
    for (const auto& format : kFormatExtensions)
        if (format.written)
            for (const char* ending : { format.extension, format.alias })
                if (ending != nullptr && extension.equalsIgnoreCase(ending))
                    return format.word;
    return {};
}

bool TUCanExportFrom(const juce::File& recording)
{
    // Any take the program keeps, in whichever format the user chose to
    // keep takes in, as long as it reads back whole at the rate of takes.
    const auto source = openSource(recording.getFullPathName());
    return source != nullptr && source->IsSuccessfullyCreated() && source->GetLength() > 0;
}

// The converter writes to a temporary in the target's own folder, so the last step is a rename
// within one folder, and the target is untouched until then. A cancel returns false with an empty
// reason, which is how the caller tells it from a failure.
bool TUExportRecording(const juce::File& recording, const juce::File& target, const juce::String& formatWord,
                       int bitRateSetting, bool withWindow, juce::String* failure)
{
    const auto fail = [failure](const juce::String& reason) {
        if (failure != nullptr)
            *failure = reason;
        return false;
    };
    platform::OwnTemporary temporary(target.getParentDirectory());
    // Closed before the converter starts, since the converter opens the same path by name. A
    // failed creation reports the error kept by the temporary, a failed close reports errno.
    if (!temporary.made() || !temporary.close())
        return fail(juce::String::fromUTF8(std::strerror(temporary.made() ? errno : temporary.error())));
    const juce::File partial = temporary.file();
    juce::XmlElement settings("Settings");
    settings.setAttribute("BitRate", TURecordingBitRateForSetting(bitRateSetting));
    juce::String reason;
    auto converter = TUCreateAudioFileConverter(formatWord, recording.getFullPathName(), partial.getFullPathName(),
                                                &settings, nullptr, false, &reason);
    if (converter == nullptr)
        return fail(reason);
    // The MP3 converter removes its source by default: the take stays.
    converter->KeepSource();
    const bool ended = withWindow ? converter->RunWithProgressWindow() : converter->Run();
    // Closing can fail too, and for MP3 the encoder runs here, so the reason is read after this
    // call.
    converter->Finish();
    reason = converter->GetFailure();
    // The destructor deletes a destination whose writing failed, so it has to run before the size
    // is checked and the file renamed.
    converter.reset();
    if (ended && reason.isEmpty() && partial.getSize() == 0)
        reason = "the " + formatWord + " writer wrote nothing";
    // A temporary not renamed over the target goes with its object.
    if (!ended || reason.isNotEmpty())
        return fail(ended ? reason : juce::String());
    if (!temporary.replace(target))
        return fail(juce::String::fromUTF8(std::strerror(errno)));
    return true;
}

// Index 4 gives 192; -1 and 7 lie outside the table and give 128.
int TURecordingBitRateForSetting(int index)
{
    static constexpr std::array<int, 7> kRates { 64, 96, 128, 160, 192, 256, 320 };
    return index >= 0 && index < static_cast<int>(kRates.size()) ? kRates[static_cast<std::size_t>(index)] : 128;
}

// Only exact rates match: 192 stands at index 10 and gives 20, 320 at index 13 gives 23, and 100
// is not in the table and gives 10. The loop starts at 1 because the final return already covers
// index 0.
int TUMp3QualityIndexForBitRate(int kbps)
{
    // The encoder's options 10 to 23 are its constant rates, lowest first.
    static constexpr std::array<int, 14> kRates { 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 };
    for (std::size_t i = 1; i < kRates.size(); ++i)
        if (kRates[i] == kbps)
            return 10 + static_cast<int>(i);
    return 10;
}

namespace
{
// The conversion behind the framework's modal progress window.
class WindowedConversion : public juce::ThreadWithProgressWindow
{
public:
    // The two true arguments ask for a progress bar and a cancel button.
    explicit WindowedConversion(CTUAudioFileConverter& converter)
        : juce::ThreadWithProgressWindow({}, true, true, CTUAudioFileConverter::kCancelTimeOutMs,
                                         localized("Common_Action_Cancel"), nullptr),
          m_Converter(converter)
    {
    }
    // The window is itself the thread, so it is passed in both roles.
    void run() override { m_Converter.Convert(*this, this); }

private:
    CTUAudioFileConverter& m_Converter;
};

class PlainConversion : public juce::Thread
{
public:
    explicit PlainConversion(CTUAudioFileConverter& converter)
        : juce::Thread("CTUAudioFileConverter"), m_Converter(converter)
    {
    }
    void run() override { m_Converter.Convert(*this, nullptr); }

private:
    CTUAudioFileConverter& m_Converter;
};
} // namespace

// The source is opened here, but a source that fails does not stop construction: Convert finds no
// length and returns. The plane pointers refer to the storage inside m_aBlocks, so those vectors
// must not be resized afterwards.
CTUAudioFileConverter::CTUAudioFileConverter(const juce::String& sourcePath, const juce::String& destinationPath,
                                             bool deleteSource)
    : m_sSourcePath(sourcePath), m_sDestinationPath(destinationPath), m_bDeleteSource(deleteSource),
      m_pSource(openSource(sourcePath)), m_aBlocks(kChannels, std::vector<int>(kBlockFrames))
{
    for (auto& block : m_aBlocks)
        m_aBlockPlanes.push_back(block.data());
}

CTUAudioFileConverter::~CTUAudioFileConverter()
{
    // CloseWriter is pure virtual in this class and the derived part is already gone, so a derived
    // destructor must have called Finish before. Its flag then makes this call return at once.
    Finish();
    // Lets go of the source before its file may be deleted below.
    m_pSource.reset();
    // The take goes only when it is no longer needed: the user threw it away,
    // or the destination now holds it.
    const juce::File destination(m_sDestinationPath);
    if (m_bWriteFailed && juce::File::isAbsolutePath(m_sDestinationPath))
        destination.deleteFile();
    // Evaluated after a failed destination was deleted. An empty or missing destination does not
    // count as kept, so the source then stays unless the user cancelled.
    const bool kept = !m_bWriteFailed && destination.existsAsFile() && destination.getSize() > 0;
    if (m_bDeleteSource && (m_bCancelled || kept) && juce::File::isAbsolutePath(m_sSourcePath))
        juce::File(m_sSourcePath).deleteFile();
}

void CTUAudioFileConverter::Finish()
{
    if (m_bFinished)
        return;
    // Set before the work, so a further call returns at once instead of closing the writer twice.
    m_bFinished = true;
    // A conversion still running elsewhere ends before the writer goes.
    Cancel();
    // m_pRunning is cleared after the conversion thread has ended, so the writer is not closed
    // under a Write in progress. The comparison with the current thread keeps a call made on the
    // conversion thread from waiting for itself.
    while (m_pRunning.load() != nullptr && m_pRunning.load() != juce::Thread::getCurrentThread())
        juce::Thread::sleep(1);
    CloseWriter();
}

// A converter's Write notes the detailed reason first, then Convert calls this with an empty one.
// Since the first reason is kept, "write failed" appears just when the writer gave none.
void CTUAudioFileConverter::NoteFailure(const juce::String& reason)
{
    m_bWriteFailed = true;
    if (m_sFailure.isEmpty())
        m_sFailure = reason.isNotEmpty() ? reason : juce::String("write failed");
}

bool CTUAudioFileConverter::CopyMetadata(const MetadataTag*)
{
    return true;
}

bool CTUAudioFileConverter::RunWithProgressWindow()
{
    WindowedConversion window(*this);
    // Points to an object on this stack frame, so it must be cleared again before the function
    // returns. Until then Cancel can reach the thread through it.
    m_pRunning = &window;
    const bool ended = window.runThread(juce::Thread::Priority::normal);
    // A timeout of -1 waits without limit, so the thread has ended before the pointer is cleared
    // and the window destroyed.
    window.stopThread(-1);
    m_pRunning = nullptr;
    if (!ended)
        m_bCancelled = true;
    return ended;
}

bool CTUAudioFileConverter::Run()
{
    PlainConversion thread(*this);
    return RunOn(thread);
}

// True means not cancelled, not that the file is good: a failed write and a source without frames
// also return true. Callers look at GetFailure and the size of the destination as well.
bool CTUAudioFileConverter::RunOn(juce::Thread& thread)
{
    m_pRunning = &thread;
    thread.startThread(juce::Thread::Priority::normal);
    thread.waitForThreadToExit(-1);
    m_pRunning = nullptr;
    return !m_bCancelled;
}

// The notify wakes the thread from the wait at the end of Convert, so a cancel there takes effect
// at once.
void CTUAudioFileConverter::Cancel()
{
    if (auto* thread = m_pRunning.load())
    {
        thread->signalThreadShouldExit();
        thread->notify();
    }
}

// Copies blocks until one comes back short. A source of 40,000 frames, read as 16,384, 16,384 and
// 7,232, moves the progress to about 0.41, 0.82 and 1. If the length is an exact multiple of the
// block, a further read giving 0 frames ends the loop, and nothing is written for it.
void CTUAudioFileConverter::Convert(juce::Thread& thread, juce::ThreadWithProgressWindow* window)
{
    const long long length = m_pSource != nullptr ? m_pSource->GetLength() : 0;
    // Leaves without a failure, without marking a cancel and without calling the listeners; the
    // callers notice the empty destination instead.
    if (length <= 0)
        return;
    if (window != nullptr)
        window->setStatusMessage(localized("ImportData_Title"));
    long long done = 0;
    while (!thread.threadShouldExit())
    {
        const int n = m_pSource->FillBuffers(m_aBlockPlanes.data(), kBlockFrames);
        if (n > 0 && !Write(m_aBlockPlanes.data(), n))
        {
            NoteFailure({});
            break;
        }
        // A negative count must not move the progress back. It also ends the loop below, being
        // less than a full block.
        done += std::max(n, 0);
        m_dProgress = static_cast<double>(done) / static_cast<double>(length);
        if (window != nullptr)
            window->setProgress(m_dProgress);
        if (n < kBlockFrames)
        {
            // Holds the thread for up to half a second after the last block. A cancel in that time
            // still counts, although the source has been written in full.
            thread.wait(kEndWaitMs);
            break;
        }
    }
    // A failed write takes precedence, so an exit request arriving after it does not turn the
    // failure into a cancel.
    if (thread.threadShouldExit() && !m_bWriteFailed)
        m_bCancelled = true;
    // Listeners are called after a cancel or a failed write too, and before Finish has closed the
    // file, so GetFailure may still be incomplete. The lock is held throughout, so another thread
    // that wants it waits until the last listener returns.
    const juce::ScopedLock lock(*ObtainCriticalSection());
    for (int i = 0; i < GetNumListeners(); ++i)
        GetListener(i)->OnTUAudioFileConverterFinished(this);
}

// The song is copied first and five texts are then set over it, so the order matters: copying last
// would bring back the song's own artist and album.
void CTUAudioFileConverter::FillRecordingMetadata(MetadataTag& target, const MetadataTag& song)
{
    target = song;
    const auto now = juce::Time::getCurrentTime();
    const std::pair<MetadataTag::MetadataText, juce::String> texts[] = {
        { MetadataTag::EncodingDevice, CTUUtilities::getApplicationDescription(false) },
        { MetadataTag::Artist, CTUUtilities::getApplicationUsername() },
        { MetadataTag::Album, CTUUtilities::getApplicationDescription(true) },
        { MetadataTag::RecDate, now.formatted("%Y-%m-%d") },
        { MetadataTag::RecTime, now.formatted("%H:%M:%S") },
    };
    for (const auto& [key, text] : texts)
        target.SetMetadataTextW(key, wide(text), true);
}

// Any other word leaves the writer null, which IsSuccessfullyCreated reports.
CTUPcmFileConverter::CTUPcmFileConverter(const juce::String& formatWord, const juce::String& sourcePath,
                                         const juce::String& destinationPath, const MetadataTag* record,
                                         bool deleteSource)
    : CTUAudioFileConverter(sourcePath, destinationPath, deleteSource)
{
    if (formatWord == "AIFF")
        OpenWriter(std::make_unique<CAiffFileWrite>(), record, 0);
    else if (formatWord == "WAVE")
        OpenWriter(std::make_unique<CWavFileWrite>(), record, 0);
}

// For derived converters that choose their own writer: until they call OpenWriter,
// IsSuccessfullyCreated is false.
CTUPcmFileConverter::CTUPcmFileConverter(const juce::String& sourcePath, const juce::String& destinationPath,
                                         bool deleteSource)
    : CTUAudioFileConverter(sourcePath, destinationPath, deleteSource)
{
}

CTUPcmFileConverter::~CTUPcmFileConverter()
{
    // Called here because CloseWriter still resolves to this class; in the base destructor it no
    // longer would.
    Finish();
}

// The writer is stored first because CopyMetadata fills the tag of m_pWriter, and the tags are in
// place before OpenFile runs. A writer that does not open is dropped, and the null pointer is what
// marks the converter as not created.
void CTUPcmFileConverter::OpenWriter(std::unique_ptr<CAudioFileWriteBase> writer, const MetadataTag* record,
                                     int option)
{
    m_pWriter = std::move(writer);
    CopyMetadata(record);
    const auto path = wide(GetDestinationPath());
    if (m_pWriter->OpenFile(path.c_str(), static_cast<unsigned>(kSampleRate), 16, kChannels, option) != 0)
        m_pWriter.reset();
}

bool CTUPcmFileConverter::CopyMetadata(const MetadataTag* record)
{
    if (record == nullptr || m_pWriter == nullptr)
        return false;
    FillRecordingMetadata(*m_pWriter->GetMetadataTagPtr(), *record);
    return true;
}

bool CTUPcmFileConverter::Write(int** planes, int frames)
{
    const unsigned written = m_pWriter->WriteAudioData(planes, static_cast<unsigned>(frames));
    const auto& failure = m_pWriter->GetWriteFailure();
    if (!failure.empty())
        NoteFailure(juce::String::fromUTF8(failure.c_str()));
    // Both tests are needed: a short count fails even without a message, and a message fails even
    // when the count is right.
    return written == static_cast<unsigned>(frames) && failure.empty();
}

void CTUPcmFileConverter::CloseWriter()
{
    // A cancelled file is thrown away at once: no header to finish, and no
    // encoder run over a take nobody wants.
    if (m_pWriter != nullptr && WasCancelled())
        m_pWriter->RemoveFile();
    else if (m_pWriter != nullptr)
    {
        // Data can still fail to reach the disk at this point. Noting the failure makes the base
        // destructor delete the file and keep the source. The text is read before the writer is
        // reset, since it belongs to the writer.
        m_pWriter->CloseFile();
        if (!m_pWriter->GetWriteFailure().empty())
            NoteFailure(juce::String::fromUTF8(m_pWriter->GetWriteFailure().c_str()));
    }
    m_pWriter.reset();
}

// Passes true for deleting the source, so a caller that needs the source must call KeepSource
// before destruction. Without the encoder program no writer is opened and the converter counts as
// not created.
CTUMP3FileConverter::CTUMP3FileConverter(const juce::String& sourcePath, const juce::String& destinationPath,
                                         const juce::XmlElement* settings, const MetadataTag* record)
    : CTUPcmFileConverter(sourcePath, destinationPath, true)
{
    const juce::File encoder(CTUUtilities::getLAMEApplicationPath());
    if (encoder.existsAsFile())
        OpenWriter(std::make_unique<CJuceLAMEMP3FileWrite>(encoder), record,
                   TUMp3QualityIndexForBitRate(bitRateSetting(settings, kDefaultBitRate)));
}

CTUMP3FileConverter::~CTUMP3FileConverter()
{
    // The encoder runs as the writer closes.
    Finish();
}

CTUAACFileConverter::CTUAACFileConverter(const juce::String& sourcePath, const juce::String& destinationPath,
                                         const juce::XmlElement* settings, const MetadataTag* record,
                                         bool deleteSource)
    : CTUAudioFileConverter(sourcePath, destinationPath, deleteSource),
      m_pEncoder(platform::codec::AacFileEncoder::create(destinationPath.toRawUTF8(), kSampleRate, kChannels))
{
    if (m_pEncoder == nullptr)
        return;
    // Computed in 64 bits because the setting is not bounded here: 192 becomes 192,000, while
    // 3,000,000 would become 3,000,000,000, more than an int holds, and takes the default rate
    // instead.
    const long long bitsPerSecond = static_cast<long long>(bitRateSetting(settings, kDefaultBitRate)) * 1000;
    if (bitsPerSecond > std::numeric_limits<int>::max() || !m_pEncoder->setBitRate(static_cast<int>(bitsPerSecond)))
        m_pEncoder->setBitRate(platform::codec::AacFileEncoder::kDefaultBitRate);
    CopyMetadata(record);
}

CTUAACFileConverter::~CTUAACFileConverter()
{
    Finish();
}

// Also 0 once Finish has run, since CloseWriter releases the encoder.
int CTUAACFileConverter::GetBitRate() const
{
    return m_pEncoder != nullptr ? m_pEncoder->bitRate() : 0;
}

// Builds its own list of texts instead of using FillRecordingMetadata, because the encoder takes
// pairs of key and text rather than a MetadataTag.
bool CTUAACFileConverter::CopyMetadata(const MetadataTag* record)
{
    if (record == nullptr || m_pEncoder == nullptr)
        return false;
    const auto year = textOf(*record, MetadataTag::Year);
    const std::pair<const char*, juce::String> texts[] = {
        { "title", textOf(*record, MetadataTag::Title) },
        { "genre", textOf(*record, MetadataTag::Genre) },
        { "track", textOf(*record, MetadataTag::TrackNumber) },
        { "composer", textOf(*record, MetadataTag::Composer) },
        { "album", CTUUtilities::getApplicationDescription(true) },
        { "artist", CTUUtilities::getApplicationUsername() },
        // The file has one date: the song's year when it has one, else today.
        { "date", year.trim().isNotEmpty() ? year : juce::Time::getCurrentTime().formatted("%Y-%m-%d") },
    };
    for (const auto& [key, text] : texts)
        m_pEncoder->setText(key, text.trimEnd().toStdString());
    return true;
}

bool CTUAACFileConverter::Write(int** planes, int frames)
{
    if (m_pEncoder->write(planes, frames))
        return true;
    NoteFailure(juce::String::fromUTF8(m_pEncoder->failure().c_str()));
    return false;
}

void CTUAACFileConverter::CloseWriter()
{
    // finish runs after a cancel as well, but its error is then not noted. TUConvertCapture counts
    // an outcome as cancelled only while the failure is empty, so a noted error would turn the
    // user's cancel into a failed write.
    if (m_pEncoder != nullptr && !m_pEncoder->finish() && !WasCancelled())
        NoteFailure(juce::String::fromUTF8(m_pEncoder->failure().c_str()));
    m_pEncoder.reset();
}

// The MP3 converter is not given deleteSource, so for that format the argument has no effect. An
// unknown word leaves the converter null and takes the same path to a reason as one that could not
// start.
std::unique_ptr<CTUAudioFileConverter> TUCreateAudioFileConverter(const juce::String& formatWord,
                                                                  const juce::String& sourcePath,
                                                                  const juce::String& destinationPath,
                                                                  const juce::XmlElement* settings,
                                                                  const MetadataTag* record, bool deleteSource,
                                                                  juce::String* failure)
{
    std::unique_ptr<CTUAudioFileConverter> converter;
    if (formatWord == "AAC")
        converter = std::make_unique<CTUAACFileConverter>(sourcePath, destinationPath, settings, record, deleteSource);
    else if (formatWord == "MP3")
        converter = std::make_unique<CTUMP3FileConverter>(sourcePath, destinationPath, settings, record);
    else if (formatWord == "AIFF" || formatWord == "WAVE")
        converter = std::make_unique<CTUPcmFileConverter>(formatWord, sourcePath, destinationPath, record,
                                                          deleteSource);
    // Tests the writer or encoder, not the source: a source that cannot be read shows up later as
    // an empty destination.
    if (converter != nullptr && !converter->IsSuccessfullyCreated())
    {
        // Nothing was converted: the take stays for another attempt.
        converter->KeepSource();
        converter.reset();
    }
    // Asked after the converter is gone, as the probe tries to create the destination itself.
    if (converter == nullptr && failure != nullptr)
        *failure = whyNoConverter(formatWord, destinationPath);
    return converter;
}

// The name is built once, and the counter is added to that base while the path is taken: base.wav,
// base-1.wav, base-2.wav. Nothing is created here, so the name is free only as of this check.
juce::File TUNewConversionFile(const juce::File& folder, const juce::String& songName, juce::Time when,
                               const juce::String& formatWord)
{
    static const juce::String kRefused = "\\/:*?\"<>|";
    const juce::String song = songName.isNotEmpty() ? CTUUtilities::removeExtention(songName) : "My Recording";
    juce::String extension;
    for (const auto& format : kFormatExtensions)
        if (formatWord == format.word)
            extension = format.extension;
    // The song's name gives way to the date, the extension and two counters
    // (this folder's, and the recordings folder's when the take moves
    // there): a take of a song with a long name is still made.
    const juce::String date = " " + when.toString(true, true, false, true).removeCharacters(kRefused);
    // The second term is the number of bytes to leave free: the date and extension as UTF-8, plus
    // room for two counters. The date is appended outside the call, so shortening affects the
    // song's name alone.
    const juce::String base = CGRVPath::FileNameInFolder(
                                  song.removeCharacters(kRefused), "My Recording",
                                  CGRVPath::UTF8Bytes(date + extension) + 2 * CGRVPath::kNumberingBytes)
                              + date;
    juce::File file = folder.getChildFile(base + extension);
    for (int n = 1; file.exists(); ++n)
        file = folder.getChildFile(base + "-" + juce::String(n) + extension);
    return file;
}

// Makes at most two attempts, the chosen format and then WAVE. The second depends on the capture
// still being there, which holds because a converter deletes its source just after a cancel or
// once the destination holds data.
TUCaptureConversion TUConvertCapture(const juce::File& capture, int formatSetting, int bitRateSetting,
                                     const MetadataTag* song, const juce::String& songName,
                                     const juce::File& folder, bool withWindow)
{
    juce::XmlElement settings("Settings");
    settings.setAttribute("BitRate", TURecordingBitRateForSetting(bitRateSetting));
    // Used for both formats. Each attempt asks for a fresh file name and returns a complete
    // outcome of its own, so nothing from the first carries over into the second.
    const auto attempt = [&](const juce::String& word) {
        TUCaptureConversion outcome;
        outcome.formatWord = word;
        const juce::File destination = TUNewConversionFile(folder, songName, juce::Time::getCurrentTime(), word);
        juce::String notMade;
        auto converter = TUCreateAudioFileConverter(word, capture.getFullPathName(), destination.getFullPathName(),
                                                    &settings, song, true, &notMade);
        if (converter == nullptr)
        {
            // No file to write into is a failure, never a cancelled take.
            outcome.failedFile = destination;
            outcome.failure = notMade;
            return outcome;
        }
        const bool ended = withWindow ? converter->RunWithProgressWindow() : converter->Run();
        converter->Finish(); // the file is complete (the MP3 encoder runs here) ...
        const juce::String failure = converter->GetFailure();
        converter.reset(); // ... and removed when it could not be written whole
        // A failure outweighs a cancel, so an attempt that met both is reported as failed and may
        // still be followed by WAVE.
        outcome.cancelled = !ended && failure.isEmpty();
        if (failure.isNotEmpty())
        {
            // The converter's destructor has already deleted this file; the path is kept for the
            // message to the user.
            outcome.failedFile = destination;
            outcome.failure = failure;
        }
        else if (ended && destination.getSize() > 0)
            outcome.result = destination;
        else
            destination.deleteFile(); // cancelled, or empty: no recording
        return outcome;
    };

    const TURecordingFormat chosen = TURecordingFormatForSetting(formatSetting);
    if (capture.existsAsFile() && capture.getSize() == 0)
    {
        // Nothing was recorded: there is nothing to convert or keep.
        capture.deleteFile();
        // Neither cancelled nor failed: an outcome without a result, a failure or the cancelled
        // flag tells the caller that there was no sound to keep.
        return { {}, chosen.word, false, {}, {} };
    }
    TUCaptureConversion outcome = attempt(chosen.word);
    // No second attempt after a cancel, after success, when WAVE was itself the choice, or when
    // the capture is gone and there is nothing left to read.
    if (outcome.cancelled || outcome.result != juce::File() || chosen.word == "WAVE" || !capture.existsAsFile())
        return outcome;
    TUCaptureConversion plain = attempt("WAVE");
    // Told about is the format the user chose, when that one failed to write.
    if (plain.result == juce::File() && plain.failure.isNotEmpty() && outcome.failure.isNotEmpty())
    {
        // Applies when both attempts failed with a reason. If the chosen format merely came out
        // empty, it has no reason to give and WAVE's own failure stands.
        plain.failedFile = outcome.failedFile;
        plain.failure = outcome.failure;
    }
    return plain;
}
