#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

namespace Tumbra
{
// One file dialog the file actions ask for.
struct FileChoice
{
    bool save = false;
    juce::String title;
    // The folder the dialog opens at, or the file it proposes.
    juce::File initial;
    // Patterns joined with ";" ("*.tug;*.xml").
    juce::String patterns;
};

// Every file dialog of the program goes through here: a synchronous JUCE file
// chooser (the desktop's dialog when one is installed), or, when an answerer
// is set, that answerer, so the tests and the test hook can answer with a
// path or a cancel (an empty optional). The menu bar is disabled while the
// dialog is open, whatever the outcome.
std::optional<juce::File> chooseFile(const FileChoice& choice);

using FileChoiceAnswerer = std::function<std::optional<juce::File>(const FileChoice&)>;
void setFileChoiceAnswerer(FileChoiceAnswerer answerer);
} // namespace Tumbra
