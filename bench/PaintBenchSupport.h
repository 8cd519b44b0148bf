#pragma once

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tumbra::bench
{
// One paint of the whole component, children included, into an image of its
// size per iteration.
inline void paintRepeatedly(benchmark::State& state, juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        component.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelData());
    }
}
} // namespace tumbra::bench
