#pragma once

#include "foundation/GRVResource.h"

#include <juce_graphics/juce_graphics.h>

// The effect views' reads of the bundle: a PNG by name and a localized text
// by key; a null image or an empty text while no resource store exists.
namespace Tumbra
{
inline juce::Image loadBundleImage(const char* name)
{
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->LoadImage(name, "png") : juce::Image();
}

inline juce::String localizedText(const char* key)
{
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->GetLocalizedString(key) : juce::String();
}
} // namespace Tumbra
