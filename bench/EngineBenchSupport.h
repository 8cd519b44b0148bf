#pragma once

#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioProcessor.h"
#include "foundation/GRVResource.h"
#include "platform/Bundle.h"

#include <cmath>
#include <cstddef>

namespace tumbra::bench
{
// The effect manager over the build tree's application bundle (next to the
// benchmark programs), initialised once.
inline CTUEffectManager& engineEffectManager()
{
    static CTUEffectManager* manager = [] {
        const juce::File program = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
        platform::Bundle::setMainBundleFolder(
            program.getParentDirectory().getParentDirectory().getChildFile("Tumbra.app"));
        CGRVResource::CreateInstance();
        CTUEffectManager* created = CGRVSingleton<CTUEffectManager>::CreateInstance();
        created->initialize();
        return created;
    }();
    return *manager;
}

// A guitar player's everyday program through the manager's own editing
// operations: drive (TUBE OD), amp (KT24) and its cabinet, stereo chorus,
// stereo delay and hall reverb; gain, pedal 2 and noise reduction off.
// The chain takes it over at the next passes.
inline void chooseTypicalProgram(CTUEffectManager& manager)
{
    constexpr int kModels[CTUEffectManager::kNumChainSlots] = { -1, 10, -1, 2, 6, -1, 2, 5, 10 };
    for (int slot = 0; slot < CTUEffectManager::kNumChainSlots; ++slot)
    {
        if (kModels[slot] < 0)
        {
            manager.DisconnectModule(slot, true);
            continue;
        }
        manager.SetSelectedModel(kModels[slot], slot, true, false, false, false, false);
        manager.ConnectModule(slot, true);
    }
}

// A plucked low E that rings and decays every second, as a guitar input.
class GuitarInput
{
public:
    explicit GuitarInput(double rate) : m_rate(rate) {}

    void fill(float* plane, int frames)
    {
        for (int k = 0; k < frames; ++k, ++m_sample)
        {
            const double t = std::fmod(static_cast<double>(m_sample) / m_rate, 1.0);
            plane[k] = static_cast<float>(0.4 * std::exp(-3.0 * t) * std::sin(2.0 * 3.14159265358979 * 82.41 * t));
        }
    }

private:
    double m_rate;
    long long m_sample = 0;
};

// A song: two slowly beating tones.
struct SongPull : CTUPlayerPull
{
    void Process(float** planes, int frames) override
    {
        for (int k = 0; k < frames; ++k, ++sample)
        {
            const float t = static_cast<float>(sample % 441000) / 44100.0f;
            planes[0][k] = 0.2f * std::sin(6.2831853f * 220.0f * t);
            planes[1][k] = 0.2f * std::sin(6.2831853f * 221.0f * t);
        }
    }
    long long sample = 0;
};

struct SilentPull : CTUPlayerPull
{
    void Process(float** planes, int frames) override
    {
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < frames; ++k)
                planes[c][k] = 0.0f;
    }
};
} // namespace tumbra::bench
