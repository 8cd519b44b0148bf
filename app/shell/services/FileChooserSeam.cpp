/*
 * Asks for a file and returns the chosen path, or an empty optional on cancel. chooseFile puts its
 * question between two menu bar calls and sends it to the stored answerer if there is one,
 * otherwise to runChooser.
 */
#include "app/shell/services/FileChooserSeam.h"

#include "app/shell/services/CommandManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tumbra
{
namespace
{
FileChoiceAnswerer& answerer()
{
    static FileChoiceAnswerer s_answerer;
    return s_answerer;
}

void enableMenuBar(bool enable)
{
    if (auto* commands = CommandManager::sm_pInstance)
        commands->enableMenuBar(enable);
}

std::optional<juce::File> runChooser(const FileChoice& choice)
{
    juce::FileChooser chooser(choice.title, choice.initial, choice.patterns, true, false, nullptr);
    // The true argument makes the save dialog warn before an existing file is overwritten.
    const bool chosen = choice.save ? chooser.browseForFileToSave(true) : chooser.browseForFileToOpen();
    if (!chosen || chooser.getResult() == juce::File())
        return std::nullopt;
    return chooser.getResult();
}
} // namespace

void setFileChoiceAnswerer(FileChoiceAnswerer newAnswerer)
{
    answerer() = std::move(newAnswerer);
}

std::optional<juce::File> chooseFile(const FileChoice& choice)
{
    enableMenuBar(false);
    const auto result = answerer() ? answerer()(choice) : runChooser(choice);
    enableMenuBar(true);
    return result;
}
} // namespace Tumbra
