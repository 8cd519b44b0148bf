#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// The compressed song formats (MP3, AAC, Apple Lossless in MP4) as a
// read-only format of the framework, so that framework parts such as the
// waveform thumbnail read them through the same decoder as the song player.
//
// Only a stream over a local file is accepted: the decoder opens the file by
// its path (regular files only) and the stream is merely kept, and deleted
// with the reader. Samples come as 32-bit integers at the file's own rate.
class CompressedAudioFormat : public juce::AudioFormat
{
public:
    CompressedAudioFormat();

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    juce::AudioFormatReader* createReaderFor(juce::InputStream* sourceStream,
                                             bool deleteStreamIfOpeningFails) override;
    // Read-only: always null.
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                             const juce::StringPairArray&, int) override;
};
