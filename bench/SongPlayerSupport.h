#pragma once

#include "engine/TUAudioPlayerManager.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace tumbra::bench
{
// A stereo WAV at 44,100 Hz: two slowly beating tones and a little noise,
// so that the canceler has a centre and sides to tell apart.
inline bool writeToneSong(const juce::File& file, double seconds)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), 44100.0, 2, 16, {}, 0));
    if (writer == nullptr)
        return false;
    const int block = 44100;
    juce::AudioBuffer<float> buffer(2, block);
    juce::Random noise(1);
    const auto frames = static_cast<long long>(seconds * 44100.0);
    for (long long at = 0; at < frames; at += block)
    {
        const int n = static_cast<int>(std::min<long long>(block, frames - at));
        for (int k = 0; k < n; ++k)
        {
            const double t = static_cast<double>(at + k) / 44100.0;
            const float centre = 0.25f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 220.0 * t));
            buffer.setSample(0, k, centre + 0.05f * (noise.nextFloat() - 0.5f));
            buffer.setSample(1, k, centre + 0.05f * (noise.nextFloat() - 0.5f));
        }
        if (!writer->writeFromAudioSampleBuffer(buffer, 0, n))
            return false;
    }
    return true;
}

// Hands the file to the player as a library song and waits until the
// player's thread has switched to it and applied its start position.
inline bool loadSong(CTUAudioPlayerManager& player, const juce::File& file, bool play)
{
    juce::XmlElement xml("Item");
    xml.setAttribute("ID", Tumbra::IdentifierToText(CTUGuidManager::NewID()));
    xml.setAttribute("Type", "Music");
    xml.setAttribute("Path", file.getFullPathName());
    auto* song = new CTUSongData(xml);
    const juce::Uuid id = song->GetID();
    const bool set = player.SetSong(song, play);
    song->Release(); // the player holds its own
    if (!set)
        return false;
    for (int i = 0; i < 5000; ++i)
    {
        if (player.GetSongID() == id && !player.IsBusy() && !player.IsSeekPending())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
} // namespace tumbra::bench
