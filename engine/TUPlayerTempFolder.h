#pragma once

#include <juce_core/juce_core.h>

namespace Tumbra
{
// Where the song player writes recordings and converted songs before they
// are moved into place: the user's own cache folder, never the shared
// system temporary folder, which other users and programs also write to.
juce::File PlayerTempFolder();

// Deletes what an earlier run left in the folder and creates it again
// empty; false when that failed (the folder is then left as it was).
bool ResetPlayerTempFolder();
} // namespace Tumbra
