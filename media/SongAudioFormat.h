#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Every song file the players open (compressed songs, WAV, AIFF, AIFC), as a
// read-only format of the framework, opened through the players' own reader
// factory: framework parts such as the waveform thumbnail then see the same
// length and samples as the song player, also where a file's length field is
// wrong or the file was cut short.
//
// Only a stream over a local file is accepted: the reader opens the file by
// its path and the stream is merely kept, and deleted with the reader.
// Samples come as floats at the file's own rate.
class SongAudioFormat : public juce::AudioFormat
{
public:
    SongAudioFormat();

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }

    juce::AudioFormatReader* createReaderFor(juce::InputStream* sourceStream,
                                             bool deleteStreamIfOpeningFails) override;
    // Read-only: always null.
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                             const juce::StringPairArray&, int) override;
};
