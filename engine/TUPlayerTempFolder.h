#pragma once

#include <juce_core/juce_core.h>

namespace Tumbra
{
// Where the song player writes recordings and converted songs before they
// are moved into place: the user's own cache folder, never the shared
// system temporary folder, which other users and programs also write to.
juce::File PlayerTempFolder();

// The start of a name that says a take was saved from what an earlier run
// left behind, cut short.
constexpr const char* kRecoveredTakeName = "Recovered take";

// Brings into the folder recordings what an earlier run that ended in the
// middle of a take left in the player's folder: each capture (".pcm")
// holding data is converted to WAVE, and each converted take that never
// reached the recordings folder is moved there, under names starting with
// kRecoveredTakeName, cut so that every name made fits the file system.
// Returns the files made; what could not be recovered (a full disk) stays
// where it is and is added to left, with the system's reason at the same
// place of reasons.
juce::Array<juce::File> RecoverPlayerTempFolder(const juce::File& recordings, juce::Array<juce::File>* left = nullptr,
                                                juce::StringArray* reasons = nullptr);

// Deletes what an earlier run left in the folder and creates it again
// empty; false when that failed (the folder is then left as it was). A file
// named in keep stays: a take that could not be recovered is not deleted.
bool ResetPlayerTempFolder(const juce::Array<juce::File>& keep = {});
} // namespace Tumbra
