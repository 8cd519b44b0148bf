#include "media/JuceAudioFileWrite.h"

#include "app/core/TUUtilities.h"
#include "media/AudioRecorder.h"
#include "media/PcmDataWindow.h"
#include "platform/Temporary.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include <unistd.h>

namespace
{
constexpr unsigned kDefaultSampleRate = 44100;
constexpr unsigned short kDefaultBitsPerSample = 16;
constexpr unsigned short kDefaultChannels = 2;
constexpr int kEncoderWaitMs = 10000;

// Collects the PCM in a temporary WAV file and, when it is deleted, runs the
// encoder program on it and copies the encoded file into the target stream.
// A run that leaves no output is tried once more; when both fail the target
// stays empty. A copy that does not reach the target whole (a full disk) is
// told through the failure function: the cut file must not pass for the take.
class LameProcessWriter : public juce::AudioFormatWriter
{
public:
    using FailureFunction = std::function<void(const std::string&)>;

    LameProcessWriter(juce::OutputStream* stream, const juce::String& format, const juce::File& target,
                      juce::StringArray arguments, double rate, unsigned channels, int bits,
                      const juce::StringPairArray& metadata, FailureFunction onFailure)
        : AudioFormatWriter(stream, format, rate, channels, static_cast<unsigned>(bits)),
          m_TempWav(target.getParentDirectory(), ".wav"), m_TempMp3(target.getParentDirectory(), ".mp3"),
          m_Arguments(std::move(arguments)), m_OnFailure(std::move(onFailure))
    {
        // Both are written by path: the WAV writer's stream and the encoder.
        m_TempWav.close();
        m_TempMp3.close();
        juce::WavAudioFormat wav;
        if (!m_TempWav.made() || !m_TempMp3.made())
            return;
        // A stream that goes on after a short write and keeps the system's
        // reason for the write it could not finish: a disk that fills up in
        // the middle of a block is told as full, not as a bare failure. It
        // empties the temporary in place, which keeps the file the one its
        // record names.
        auto out = std::make_unique<CTURecorderFile>(m_TempWav.file());
        if (out->openedOk())
        {
            m_pWav.reset(wav.createWriterFor(out.get(), rate, channels, bits, metadata, 0));
            if (m_pWav != nullptr)
                m_pWavStream = out.release(); // the WAV writer owns it
        }
    }

    ~LameProcessWriter() override
    {
        if (m_pWav == nullptr)
            return;
        // What the buffer still held reaches the disk only here: a PCM file
        // cut short must not be encoded and pass for the take.
        if (!m_bAbandoned)
            m_pWav->flush();
        const auto reason = failure();
        m_pWav.reset();
        m_pWavStream = nullptr;
        if (m_bAbandoned)
            return;
        if (!reason.empty())
        {
            m_OnFailure(reason);
            return;
        }
        if (!encode())
            encode();
    }

    // The system's reason when the PCM file refused a write.
    std::string failure() const
    {
        return m_pWavStream != nullptr ? m_pWavStream->failure().toStdString() : std::string();
    }

    // The file is thrown away: closing it runs no encoder.
    void abandon() { m_bAbandoned = true; }

    bool isOpen() const { return m_pWav != nullptr; }
    // Gives the target stream back to a caller that will not use this writer.
    void releaseStream() { output = nullptr; }

    bool write(const int** samples, int numSamples) override
    {
        return m_pWav != nullptr && m_pWav->write(samples, numSamples);
    }

private:
    bool encode()
    {
        // Emptied, not removed: the encoder writes into the file recorded as
        // this run's temporary, so a kill during the run leaves nothing a
        // start cannot remove.
        if (::truncate(m_TempMp3.path().c_str(), 0) != 0)
            return false;
        auto arguments = m_Arguments;
        arguments.add(m_TempWav.file().getFullPathName());
        arguments.add(m_TempMp3.file().getFullPathName());

        juce::ChildProcess child;
        if (!child.start(arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return false;
        child.readAllProcessOutput();
        child.waitForProcessToFinish(kEncoderWaitMs);
        if (m_TempMp3.file().getSize() <= 0)
            return false;

        juce::FileInputStream encoded(m_TempMp3.file());
        if (!encoded.openedOk())
            return false;
        const juce::int64 expected = encoded.getTotalLength();
        const juce::int64 copied = output->writeFromInputStream(encoded, -1);
        output->flush();
        const auto* file = dynamic_cast<juce::FileOutputStream*>(output);
        const juce::Result status = file != nullptr ? file->getStatus() : juce::Result::ok();
        if (copied != expected || status.failed())
        {
            // Part of the file reached the target: encoding again would only
            // append to it. The owner removes the cut file.
            m_OnFailure(status.failed() ? status.getErrorMessage().toStdString() : std::string(std::strerror(ENOSPC)));
        }
        return true;
    }

    // Neither is moved onto the target: each removes its file when it goes.
    platform::OwnTemporary m_TempWav;
    platform::OwnTemporary m_TempMp3;
    juce::StringArray m_Arguments;
    FailureFunction m_OnFailure;
    std::unique_ptr<juce::AudioFormatWriter> m_pWav;
    CTURecorderFile* m_pWavStream = nullptr;
    bool m_bAbandoned = false;
};
} // namespace

CJuceAudioFileWriteBase::~CJuceAudioFileWriteBase()
{
    CloseFile();
}

int CJuceAudioFileWriteBase::OpenFile(const wchar_t* path, unsigned sampleRate, unsigned short bitsPerSample,
                                      unsigned short channels, int option)
{
    CloseFile();
    if (path == nullptr || *path == 0)
        return 2;
    const std::wstring widePath(path);
    const juce::String name(path);
    if (!juce::File::isAbsolutePath(name))
        return 2;
    m_TargetFile = juce::File(name);
    // A file that is there is emptied, never removed and made anew: the
    // caller's temporary stays the very file it recorded.
    if (m_TargetFile.isDirectory() || m_TargetFile.isSymbolicLink()
        || (!m_TargetFile.existsAsFile() && !m_TargetFile.create().wasOk()))
    {
        CloseFile();
        return 2;
    }
    auto stream = std::make_unique<juce::FileOutputStream>(m_TargetFile, kStreamBufferBytes);
    if (!stream->openedOk() || !stream->setPosition(0) || stream->truncate().failed())
    {
        CloseFile();
        return 2;
    }
    m_pFormat = CreateAudioFormat(m_bFormatIsMember);
    juce::StringPairArray metadata(true);
    SetupWriterMetadata(metadata);
    if (m_pFormat != nullptr)
        m_pWriter.reset(m_pFormat->createWriterFor(stream.get(), static_cast<double>(sampleRate), channels,
                                                   bitsPerSample, metadata, option));
    if (m_pWriter == nullptr)
    {
        CloseFile();
        return 2;
    }
    m_pStream = stream.release(); // the writer owns it now
    m_sPath = widePath;
    return 0;
}

void CJuceAudioFileWriteBase::CloseFile()
{
    m_pWriter.reset();
    m_pStream = nullptr;
    if (!m_bFormatIsMember)
        delete m_pFormat;
    m_pFormat = nullptr;
    m_bFormatIsMember = false;
    m_TargetFile = juce::File();
    if (!m_sPath.empty())
    {
        UpdateMetaData();
        m_sPath.clear();
    }
    m_llSamplePosition = 0;
}

void CJuceAudioFileWriteBase::RemoveFile()
{
    if (m_pWriter != nullptr)
        AbandonWriter();
    const juce::File target = m_TargetFile;
    CloseFile();
    if (target != juce::File())
        target.deleteFile();
}

long long CJuceAudioFileWriteBase::GetFileSize()
{
    return m_TargetFile == juce::File() ? 0 : m_TargetFile.getSize();
}

unsigned CJuceAudioFileWriteBase::GetSampleRate()
{
    return m_pWriter != nullptr ? static_cast<unsigned>(m_pWriter->getSampleRate()) : kDefaultSampleRate;
}

unsigned short CJuceAudioFileWriteBase::GetBitsPerSample()
{
    return m_pWriter != nullptr ? static_cast<unsigned short>(m_pWriter->getBitsPerSample()) : kDefaultBitsPerSample;
}

unsigned short CJuceAudioFileWriteBase::GetNumChannels()
{
    return m_pWriter != nullptr ? static_cast<unsigned short>(m_pWriter->getNumChannels()) : kDefaultChannels;
}

unsigned CJuceAudioFileWriteBase::WriteAudioData(int** planes, unsigned frames)
{
    if (m_pWriter == nullptr || planes == nullptr || frames > static_cast<unsigned>(std::numeric_limits<int>::max()))
        return 0;
    if (!m_pWriter->write(const_cast<const int**>(planes), static_cast<int>(frames)))
    {
        const auto status = m_pStream != nullptr ? m_pStream->getStatus() : juce::Result::ok();
        NoteWriteFailure(status.failed() ? status.getErrorMessage().toStdString() : WriterFailure());
        return 0;
    }
    m_llSamplePosition += frames;
    return frames;
}

unsigned CJuceAudioFileWriteBase::WriteAudioData(float** planes, unsigned frames)
{
    if (m_pWriter == nullptr)
        return 0;
    CPcmEncodeBuffer::ToInteger(planes, frames, GetNumChannels());
    return WriteAudioData(reinterpret_cast<int**>(planes), frames);
}

const char* const CJuceLAMEMP3FileWrite::m_sMp3ID = "MP3";

CJuceLAMEMP3FileWrite::CJuceLAMEMP3FileWrite(const juce::File& encoder)
    : juce::LAMEEncoderAudioFormat(encoder), m_Encoder(encoder)
{
}

CJuceLAMEMP3FileWrite::~CJuceLAMEMP3FileWrite()
{
    // The writer reaches back into this object's metadata and format; it is
    // finished while both still exist.
    CloseFile();
}

juce::AudioFormat* CJuceLAMEMP3FileWrite::CreateAudioFormat(bool& isMember)
{
    isMember = true;
    return this;
}

juce::AudioFormatWriter* CJuceLAMEMP3FileWrite::createWriterFor(juce::OutputStream* stream, double sampleRate,
                                                               unsigned numChannels, int bitsPerSample,
                                                               const juce::StringPairArray& metadata,
                                                               int qualityOptionIndex)
{
    if (stream == nullptr || TargetFile() == juce::File())
        return nullptr;

    juce::StringArray arguments { m_Encoder.getFullPathName(), "--quiet" };
    const juce::String quality = getQualityOptions()[qualityOptionIndex];
    if (quality.contains("VBR"))
        arguments.addArray({ "--vbr-new", "-V", juce::String(quality.retainCharacters("0123456789").getIntValue()) });
    else
        arguments.addArray({ "--cbr", "-b", juce::String(quality.getIntValue()) });
    for (const auto& [key, flag] : { std::pair { "id3title", "--tt" }, { "id3artist", "--ta" }, { "id3album", "--tl" },
                                     { "id3comment", "--tc" }, { "id3date", "--ty" }, { "id3genre", "--tg" },
                                     { "id3trackNumber", "--tn" } })
    {
        const juce::String value = metadata.getValue(key, {});
        if (value.isNotEmpty())
            arguments.addArray({ flag, value });
    }

    auto writer = std::make_unique<LameProcessWriter>(stream, getFormatName(), TargetFile(), arguments, sampleRate,
                                                      numChannels, bitsPerSample, metadata,
                                                      [this](const std::string& reason) { NoteWriteFailure(reason); });
    if (!writer->isOpen())
    {
        // The caller keeps the stream when no writer comes back.
        writer->releaseStream();
        return nullptr;
    }
    m_pOpenWriter = writer.get();
    return writer.release();
}

void CJuceLAMEMP3FileWrite::SetupWriterMetadata(juce::StringPairArray& metadata)
{
    const MetadataTag& record = m_MetadataTag;
    for (const auto& [text, key] : { std::pair { MetadataTag::Title, "id3title" }, { MetadataTag::Artist, "id3artist" },
                                     { MetadataTag::Album, "id3album" }, { MetadataTag::RecDate, "id3date" },
                                     { MetadataTag::Genre, "id3genre" }, { MetadataTag::TrackNumber, "id3trackNumber" } })
    {
        // The record's blank date shape is no date: it gives no argument.
        const auto value = juce::String::fromUTF8(record.GetMetadataText(text).c_str());
        if (value.trim().isNotEmpty() && !(text == MetadataTag::RecDate && value.containsOnly(" -")))
            metadata.set(key, value);
    }
    metadata.set("id3comment", CTUUtilities::getApplicationDescription(false));
}

void CJuceLAMEMP3FileWrite::AbandonWriter()
{
    if (auto* writer = dynamic_cast<LameProcessWriter*>(m_pOpenWriter))
        writer->abandon();
}

std::string CJuceLAMEMP3FileWrite::WriterFailure()
{
    const auto* writer = dynamic_cast<LameProcessWriter*>(m_pOpenWriter);
    return writer != nullptr ? writer->failure() : std::string();
}

void CJuceLAMEMP3FileWrite::UpdateMetaData()
{
    m_pOpenWriter = nullptr;
    // The encoder already wrote the tags it was given; the flag keeps this
    // step to once a file.
    m_bID3Written = true;
}
