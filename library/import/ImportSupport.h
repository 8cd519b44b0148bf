#pragma once

#include "engine/TUAudioProcessor.h"
#include "foundation/GRVResource.h"

namespace Tumbra::Import
{
// The localized text of the key; the key itself while there are no resources.
inline juce::String localized(const char* key)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String(key);
}

// Audio processing on or off: off, the device hears silence while an import
// holds the song player and the library.
inline void setAudioEnabled(bool enabled)
{
    if (auto* processor = CTUAudioProcessor::sm_pInstance)
        processor->SetEnabled(enabled);
}
} // namespace Tumbra::Import
