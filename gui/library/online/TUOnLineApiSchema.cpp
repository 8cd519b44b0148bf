/*
 * Builds the versioned root element that a request document starts from.
 */
#include "gui/library/online/TUOnLineApiSchema.h"

juce::XmlElement* CTUOnLineApiSchema::CreateTumbraApiXmlConstructure()
{
    auto* root = new juce::XmlElement("tumbra_api");
    root->setAttribute("version", "1.0.0.0");
    return root;
}
