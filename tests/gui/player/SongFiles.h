#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace playertest
{
// A 16-bit WAV of a 220 Hz tone that swells from silence to full scale over
// the song, so that the waveform's height tells where in the song it is.
inline juce::File writeTone(const juce::File& file, double seconds, int channels = 2, double rate = 44100.0)
{
    file.deleteFile();
    file.getParentDirectory().createDirectory();
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return {};
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(stream.release(), rate, static_cast<unsigned>(channels), 16, {}, 0));
    if (writer == nullptr)
        return {};
    const auto total = static_cast<juce::int64>(std::llround(seconds * rate));
    juce::AudioBuffer<float> block(channels, 4096);
    for (juce::int64 done = 0; done < total;)
    {
        const int n = static_cast<int>(std::min<juce::int64>(4096, total - done));
        for (int i = 0; i < n; ++i)
        {
            const double t = static_cast<double>(done + i) / rate;
            const auto v = static_cast<float>(0.95 * (t / seconds) * std::sin(2.0 * juce::MathConstants<double>::pi * 220.0 * t));
            for (int c = 0; c < channels; ++c)
                block.setSample(c, i, v);
        }
        writer->writeFromAudioSampleBuffer(block, 0, n);
        done += n;
    }
    return file;
}

// The WAV encoded by an external tool ("lame" for MP3, "ffmpeg" with a codec
// for MP4); an invalid file when the tool failed.
inline juce::File encode(const juce::File& wav, const juce::String& extension, const juce::String& codec = "aac")
{
    const auto out = wav.withFileExtension(extension);
    out.deleteFile();
    juce::StringArray command;
    if (extension == "mp3")
        command = { "lame", "--quiet", "-b", "128", wav.getFullPathName(), out.getFullPathName() };
    else
        command = { "ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", wav.getFullPathName(), "-c:a", codec,
                    out.getFullPathName() };
    juce::ChildProcess process;
    if (!process.start(command, 0) || !process.waitForProcessToFinish(120000) || process.getExitCode() != 0)
        return {};
    return out.existsAsFile() ? out : juce::File();
}
} // namespace playertest
