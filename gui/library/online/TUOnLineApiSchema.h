#pragma once

#include <juce_core/juce_core.h>

// The request document of the online exchange service.
class CTUOnLineApiSchema
{
public:
    // A new, empty root "tumbra_api" with "version" = "1.0.0.0"; the caller
    // owns it.
    [[nodiscard]] static juce::XmlElement* CreateTumbraApiXmlConstructure();
};
