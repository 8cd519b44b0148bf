#pragma once

#include <juce_core/juce_core.h>

namespace artwork
{
constexpr int kDemoSampleRate = 44100;

// Twelve bars of a shuffle blues in A at 96 beats per minute, stereo, 16 bit:
// a plucked rhythm part, a bass line and a hi-hat, all from fixed seeds so
// every build makes the same samples. Interleaved left/right.
std::vector<juce::int16> demoSongSamples();

// The samples as a WAV file.
juce::MemoryBlock demoSongWav(const std::vector<juce::int16>& samples);
} // namespace artwork
