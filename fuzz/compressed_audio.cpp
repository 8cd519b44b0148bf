// A compressed song (MP3, AAC or Apple Lossless) read through the framework
// format the waveform overview uses: opened by its path, read from the start
// and from the middle, as the overview and a seek in the player do.

#include "fuzz/FuzzSupport.h"
#include "media/CompressedAudioFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr int kFrames = 2048;

void readSong(const juce::File& file)
{
    CompressedAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader(format.createReaderFor(new juce::FileInputStream(file), true));
    if (reader == nullptr)
        return;
    if (reader->numChannels == 0 || !(reader->sampleRate > 0.0) || reader->lengthInSamples < 0)
        tumbra::fuzz::fail("a song opened with no channels, rate or length");
    // Stereo as the overview asks, whatever the file has.
    juce::AudioBuffer<float> buffer(2, kFrames);
    reader->read(&buffer, 0, kFrames, 0, true, true);
    reader->read(&buffer, 0, kFrames, reader->lengthInSamples / 2, true, true);
    reader->read(&buffer, 0, kFrames, reader->lengthInSamples - 1, true, true);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tumbra::fuzz::privateHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const char* name : { "song.mp3", "song.m4a" })
    {
        const auto file = tumbra::fuzz::privateHome().getChildFile(name);
        file.replaceWithData(data, size);
        readSong(file);
    }
    return 0;
}
