#pragma once

#include "library/TULibData.h"
#include "library/TULibraryManager.h"

namespace playertest
{
// A song item of the library's "Music" master list for the audio file.
inline CTUItemData* addLibrarySong(CTULibraryManager& library, const juce::File& file, const juce::String& name)
{
    juce::XmlElement xml("Item");
    xml.setAttribute("ID", juce::Uuid().toString());
    xml.setAttribute("OriginalID", xml.getStringAttribute("ID"));
    xml.setAttribute("Type", "Music");
    xml.setAttribute("Name", name);
    xml.setAttribute("Path", file.getFullPathName());
    return dynamic_cast<CTUItemData*>(library.AddItem(xml, library.GetMasterSourceList("Music"), false, false));
}
} // namespace playertest
