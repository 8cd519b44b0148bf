#pragma once

#include "media/AudioFileReadBase.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>

// Puts one of the framework's audio-format writers behind our own writer
// interface. The framework writer owns the output stream on the target; the
// path stays in the file layer's path field while the file is open.
class CJuceAudioFileWriteBase : public CAudioFileWriteBase
{
public:
    static constexpr int kStreamBufferBytes = 32768;

    CJuceAudioFileWriteBase() = default;
    ~CJuceAudioFileWriteBase() override;

    // Writes over the file at the path (emptied, the same file) or a new one.
    // 0 on success, 2 when the file cannot
    // be created or the format gives no writer (nothing is then left open).
    int OpenFile(const wchar_t* path, unsigned sampleRate, unsigned short bitsPerSample, unsigned short channels,
                 int option) override;
    // Finishes the file; harmless when nothing is open.
    void CloseFile() override;
    // Abandons the file: nothing more is encoded, and the target is deleted.
    void RemoveFile() override;
    bool IsFileOpen() override { return m_pWriter != nullptr; }
    long long GetFileSize() override;
    long long GetCurSamplePosition() override { return m_llSamplePosition; }
    // The open writer's values; 44,100, 16 and 2 when none is open.
    unsigned GetSampleRate() override;
    unsigned short GetBitsPerSample() override;
    unsigned short GetNumChannels() override;
    // Integer planes carry the sample in their upper bits. All frames or 0.
    unsigned WriteAudioData(int** planes, unsigned frames) override;
    // Converts the caller's planes in place to integers, then writes them.
    unsigned WriteAudioData(float** planes, unsigned frames) override;
    using CAudioFileWriteBase::WriteAudioData;

protected:
    // The format to write with; isMember tells that the derived object owns it.
    virtual juce::AudioFormat* CreateAudioFormat(bool& isMember) = 0;
    // After the file is finished.
    virtual void UpdateMetaData() {}
    // Before an abandoned file is closed: the writer need not finish it.
    virtual void AbandonWriter() {}
    virtual void SetupWriterMetadata(juce::StringPairArray&) {}
    // Why the writer refused a write when the target's stream took all it
    // was given (a writer that writes elsewhere first); empty when unknown.
    virtual std::string WriterFailure() { return {}; }

    // The file being written, while open.
    const juce::File& TargetFile() const { return m_TargetFile; }

private:
    juce::File m_TargetFile;
    juce::AudioFormat* m_pFormat = nullptr;
    bool m_bFormatIsMember = false;
    std::unique_ptr<juce::AudioFormatWriter> m_pWriter;
    // The writer's stream on the target, for the reason of a failed write.
    juce::FileOutputStream* m_pStream = nullptr;
    long long m_llSamplePosition = 0;
};

// MP3 files through the external encoder program: the PCM goes into a
// temporary WAV file, and finishing the file runs the encoder on it, with the
// song's title, artist, album, date, genre and track number as tag arguments.
//
// The encoder is started as a program with an argument list, never through a
// shell, so no text of a tag can change what runs. Its temporary input and
// output lie hidden beside the target, never in the shared temporary folder,
// and go away with the writer.
class CJuceLAMEMP3FileWrite : public CJuceAudioFileWriteBase, public juce::LAMEEncoderAudioFormat
{
public:
    static const char* const m_sMp3ID;

    // The callers construct it only when the encoder program exists.
    explicit CJuceLAMEMP3FileWrite(const juce::File& encoder);
    ~CJuceLAMEMP3FileWrite() override;

    const char* GetFormatUniqueID() override { return m_sMp3ID; }

    // The encoder's writer: quality options holding "VBR" give "--vbr-new -V
    // <level>", the others "--cbr -b <kbit/s>".
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream* stream, double sampleRate, unsigned numChannels,
                                             int bitsPerSample, const juce::StringPairArray& metadata,
                                             int qualityOptionIndex) override;
    using juce::LAMEEncoderAudioFormat::createWriterFor;

protected:
    juce::AudioFormat* CreateAudioFormat(bool& isMember) override;
    void UpdateMetaData() override;
    void SetupWriterMetadata(juce::StringPairArray& metadata) override;
    void AbandonWriter() override;
    std::string WriterFailure() override;

private:
    juce::File m_Encoder;
    // The writer of the open file (owned by the base), to abandon it.
    juce::AudioFormatWriter* m_pOpenWriter = nullptr;
    bool m_bID3Written = false;
};
