#pragma once

#include "foundation/GRVResource.h"

#include <juce_core/juce_core.h>

namespace Tumbra
{
// The localized text of a key; the key itself before the resources exist.
inline juce::String preferencesText(const char* key)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String(key);
}
} // namespace Tumbra
