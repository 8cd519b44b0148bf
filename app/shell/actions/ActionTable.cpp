/*
 * Turns the name of a menu command into a call. performAction() joins class and operation into a
 * key, looks it up in a table built once, and runs the stored function with the argument. The
 * helpers on(), onFlag() and onRecent() wrap methods of different shapes into the one Operation
 * signature. Each run makes its own action object, so nothing is carried in an action from one
 * command to the next.
 */
#include "app/shell/actions/Actions.h"
#include "app/shell/services/StoredSettings.h"

#include <functional>
#include <map>

namespace Tumbra
{
namespace
{
// An operation on a fresh action object; argument is the dispatch table's
// parameter (-1 when it has none).
using Operation = std::function<void(int argument)>;

// Binds a method without parameters; the table's argument is ignored. The action is made inside
// the lambda, when the command runs and not when the table is built, so it picks up the singletons
// that exist at that moment.
template <typename Action>
Operation on(void (Action::*operation)())
{
    return [operation](int) {
        Action action;
        (action.*operation)();
    };
}

// For methods taking a flag. Only a positive argument counts as true: 1 gives true, while 0 and
// the -1 of an entry without parameter give false.
template <typename Action>
Operation onFlag(void (Action::*operation)(bool))
{
    return [operation](int argument) {
        Action action;
        (action.*operation)(argument > 0);
    };
}

// The recent-set and recent-audio-file menus pass the list index.
Operation onRecent(bool suloSet)
{
    // The flag is captured by value because the lambda lives on in the table long after onRecent()
    // has returned.
    return [suloSet](int index) {
        auto* settings = StoredSettings::getInstance();
        if (settings == nullptr)
            return;
        auto& list = suloSet ? settings->recentSuloSetFiles : settings->recentAudioFiles;
        // With three files in the list 0 to 2 are valid; -1 or the index of an entry no longer
        // there does nothing.
        if (index < 0 || index >= list.getNumFiles())
            return;
        // getFile() returns a File by value, so the action keeps a valid file even while it
        // reorders the very list the index came from.
        ActionFile action;
        if (suloSet)
            action.openRecentSulo(list.getFile(index));
        else
            action.openRecentAudioFile(list.getFile(index));
    };
}

// Built on the first call and kept until the program ends. Keys are case-sensitive and must match
// the dispatch table's names letter for letter; a new operation cannot be reached by name until it
// has an entry here.
const std::map<juce::String, Operation>& operations()
{
    static const std::map<juce::String, Operation> table {
        { "ActionFile::newSulo", on(&ActionFile::newSulo) },
        { "ActionFile::openSulo", on(&ActionFile::openSulo) },
        { "ActionFile::openRecentSulo", onRecent(true) },
        { "ActionFile::openRecentAudioFile", onRecent(false) },
        { "ActionFile::importAudioFile", on(&ActionFile::importAudioFile) },
        { "ActionFile::importiTunes", on(&ActionFile::importiTunes) },
        { "ActionFile::importAudioCD", on(&ActionFile::importAudioCD) },
        { "ActionFile::saveSulo", on(&ActionFile::saveSulo) },
        { "ActionFile::saveAsSulo", on(&ActionFile::saveAsSulo) },
        { "ActionFile::quit", on(&ActionFile::quit) },
        { "ActionFile::convertToSuloSet", on(&ActionFile::convertToSuloSet) },
        { "ActionFile::importEffectProgram", on(&ActionFile::importEffectProgram) },
        { "ActionFile::exportEffectProgram", on(&ActionFile::exportEffectProgram) },
        { "ActionFile::importQXRProgram", on(&ActionFile::importQXRProgram) },
        { "ActionFile::exportQXRProgram", on(&ActionFile::exportQXRProgram) },
        { "ActionFile::importKestraLEProgram", on(&ActionFile::importKestraLEProgram) },
        { "ActionControls::playPause", on(&ActionControls::playPause) },
        { "ActionControls::stop", on(&ActionControls::stop) },
        { "ActionControls::recording", onFlag(&ActionControls::recording) },
        { "ActionControls::recordingOnlyGuitar", on(&ActionControls::recordingOnlyGuitar) },
        { "ActionControls::recordingWithMetronome", on(&ActionControls::recordingWithMetronome) },
        { "ActionControls::recordingWithDrum", on(&ActionControls::recordingWithDrum) },
        { "ActionControls::rewind", onFlag(&ActionControls::rewind) },
        { "ActionControls::forward", onFlag(&ActionControls::forward) },
        { "ActionControls::setLoopStart", on(&ActionControls::setLoopStart) },
        { "ActionControls::setLoopEnd", on(&ActionControls::setLoopEnd) },
        { "ActionControls::loop", on(&ActionControls::loop) },
        { "ActionControls::qxrOnOff", on(&ActionControls::qxrOnOff) },
        { "ActionControls::autoChangeOnOff", on(&ActionControls::autoChangeOnOff) },
        { "ActionView::effect", on(&ActionView::effect) },
        { "ActionView::qxr", on(&ActionView::qxr) },
        { "ActionView::zoomIn", on(&ActionView::zoomIn) },
        { "ActionView::zoomOut", on(&ActionView::zoomOut) },
        { "ActionView::zoomLoop", on(&ActionView::zoomLoop) },
        { "ActionView::fullScreen", on(&ActionView::fullScreen) },
        { "ActionWindow::minimise", on(&ActionWindow::minimise) },
        { "ActionWindow::zoom", on(&ActionWindow::zoom) },
        { "ActionWindow::welcomeToTumbra", on(&ActionWindow::welcomeToTumbra) },
        { "ActionWindow::pedalSettings", on(&ActionWindow::pedalSettings) },
        { "ActionHelp::manual", on(&ActionHelp::manual) },
        { "ActionHelp::shortcut", on(&ActionHelp::shortcut) },
        { "ActionHelp::faq", on(&ActionHelp::faq) },
        { "ActionHelp::contact", on(&ActionHelp::contact) },
        { "ActionHelp::forum", on(&ActionHelp::forum) },
        { "ActionHelp::checkUpdate", on(&ActionHelp::checkUpdate) },
        { "ActionHelp::norbWebsite", on(&ActionHelp::norbWebsite) },
        { "ActionHelp::norbFacebook", on(&ActionHelp::norbFacebook) },
        { "ActionHelp::norbTwitter", on(&ActionHelp::norbTwitter) },
        { "ActionHelp::about", on(&ActionHelp::about) },
        { "ActionOnline::tumbraOnline", on(&ActionOnline::tumbraOnline) },
        { "ActionOnline::signup", on(&ActionOnline::signup) },
        { "ActionOnline::login", on(&ActionOnline::login) },
        { "ActionOnline::myPage", on(&ActionOnline::myPage) },
        { "ActionOnline::preferences", on(&ActionOnline::preferences) },
    };
    return table;
}
} // namespace

bool performAction(const juce::String& actionClass, const juce::String& operation, int argument)
{
    const auto& table = operations();
    // "ActionControls" and "rewind" give "ActionControls::rewind"; with argument 1 that calls
    // rewind(true).
    const auto found = table.find(actionClass + "::" + operation);
    if (found == table.end())
        return false;
    // The operations return nothing, so true says only that the name was known and its operation
    // was run, not that it achieved anything.
    found->second(argument);
    return true;
}
} // namespace Tumbra
