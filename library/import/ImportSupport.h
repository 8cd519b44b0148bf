#pragma once

#include "foundation/GRVResource.h"

namespace Tumbra::Import
{
// The localized text of the key; the key itself while there are no resources.
inline juce::String localized(const char* key)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String(key);
}
} // namespace Tumbra::Import
