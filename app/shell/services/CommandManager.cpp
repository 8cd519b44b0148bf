/*
 * Builds the menu bar and the application commands from one XML tree, where an element's name,
 * hashed, is its command id. Gathering the ids also fills the map from id back to name, and the
 * later lookups go from id to name to tree element, so the gathering has to come first. What a
 * command shows and whether it is active is worked out on request from the player, the
 * dispatcher's state and the GUI. Running a command goes by name through a table to an action
 * operation. Recent files, program import and export and text editing use fixed item ids instead,
 * which are handled when the item is selected.
 */
#include "app/shell/services/CommandManager.h"

#include "app/core/GRVMessage.h"
#include "app/core/TUUtilities.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "app/shell/services/StoredSettings.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"

#include <limits>

namespace
{
// These are the same bits as JUCE's isDisabled and isTicked, so the tree's "Flags" value can be
// passed to setInfo unchanged.
constexpr int kFlagInactive = 1 << 0;
constexpr int kFlagTicked = 1 << 1;

// The name must equal the "Name" attribute in the menu tree letter for letter, with both halves
// for a toggle such as "Play|Pause". A command without a row shows in the menu but runs nothing.
struct DispatchEntry
{
    const char* name;
    const char* actionClass;
    const char* operation;
    // Lets two commands share one operation: "Rewind" runs rewind with 0 and "Quick Rewind" runs
    // it with 1.
    int argument;
};

// The command names and the action operation each one runs.
constexpr DispatchEntry kDispatchTable[] = {
    { "New Sulo Set", "ActionFile", "newSulo", -1 },
    { "Open Sulo Set", "ActionFile", "openSulo", -1 },
    { "Open Audio File", "ActionFile", "importAudioFile", -1 },
    { "Import iTunes", "ActionFile", "importiTunes", -1 },
    { "Import Audio CD", "ActionFile", "importAudioCD", -1 },
    { "Save Sulo Set", "ActionFile", "saveSulo", -1 },
    { "Save Sulo Set As", "ActionFile", "saveAsSulo", -1 },
    { "Quit", "ActionFile", "quit", -1 },
    { "Migration Assistant", "ActionFile", "convertToSuloSet", -1 },
    { "Play|Pause", "ActionControls", "playPause", -1 },
    { "Stop", "ActionControls", "stop", -1 },
    { "Recording", "ActionControls", "recording", 0 },
    { "Recording Only Guitar", "ActionControls", "recordingOnlyGuitar", -1 },
    { "Recording With Metronome", "ActionControls", "recordingWithMetronome", -1 },
    { "Recording With Drum", "ActionControls", "recordingWithDrum", -1 },
    { "Rewind", "ActionControls", "rewind", 0 },
    { "Forward", "ActionControls", "forward", 0 },
    { "Quick Rewind", "ActionControls", "rewind", 1 },
    { "Quick Forward", "ActionControls", "forward", 1 },
    { "Set Loop Start", "ActionControls", "setLoopStart", -1 },
    { "Set Loop End", "ActionControls", "setLoopEnd", -1 },
    { "Loop On|Loop Off", "ActionControls", "loop", -1 },
    { "QXR On|QXR Off", "ActionControls", "qxrOnOff", -1 },
    { "Auto Change On|Auto Change Off", "ActionControls", "autoChangeOnOff", -1 },
    { "Effect", "ActionView", "effect", -1 },
    { "QXR", "ActionView", "qxr", -1 },
    { "Zoom In", "ActionView", "zoomIn", -1 },
    { "Zoom Out", "ActionView", "zoomOut", -1 },
    { "Zoom Loop Area", "ActionView", "zoomLoop", -1 },
    { "Full Screen", "ActionView", "fullScreen", -1 },
    { "Tumbra-Online", "ActionOnline", "tumbraOnline", -1 },
    { "Sign Up", "ActionOnline", "signup", -1 },
    { "Log In", "ActionOnline", "login", -1 },
    { "My Page", "ActionOnline", "myPage", -1 },
    { "Preferences", "ActionOnline", "preferences", -1 },
    { "Minimize", "ActionWindow", "minimise", -1 },
    { "Zoom", "ActionWindow", "zoom", -1 },
    { "Welcome to Tumbra", "ActionWindow", "welcomeToTumbra", -1 },
    { "Pedal Settings", "ActionWindow", "pedalSettings", -1 },
    { "Manual", "ActionHelp", "manual", -1 },
    { "Shortcut", "ActionHelp", "shortcut", -1 },
    { "FAQ", "ActionHelp", "faq", -1 },
    { "Contact NORB", "ActionHelp", "contact", -1 },
    { "Forum", "ActionHelp", "forum", -1 },
    { "Check Update", "ActionHelp", "checkUpdate", -1 },
    { "NORB Website", "ActionHelp", "norbWebsite", -1 },
    { "NORB Facebook", "ActionHelp", "norbFacebook", -1 },
    { "NORB Twitter", "ActionHelp", "norbTwitter", -1 },
    { "About Tumbra", "ActionHelp", "about", -1 },
};

// Inactive while no song is loaded, whatever else holds.
const juce::StringArray kNeedASong {
    "Zoom In", "Zoom Out", "Zoom Loop Area", "Save Sulo Set", "Save Sulo Set As", "Rewind", "Forward",
    "Quick Rewind", "Quick Forward", "Play Loop", "Clear Loop", "Set Loop Start", "Set Loop End",
    "Previous Marker", "Next Marker", "Tempo Up", "Tempo Down", "Original Tempo", "Pitch Up", "Pitch Down",
    "Original Pitch", "Loop On|Loop Off", "QXR On|QXR Off", "Auto Change On|Auto Change Off", "New Sulo Set"
};

// Inactive while a take is recorded or previewed.
const juce::StringArray kIdleWhileBusy { "New Sulo Set", "Open Sulo Set", "Save Sulo Set", "Save Sulo Set As",
                                         "Open Audio File", "Import iTunes", "Import Audio CD" };

bool isSeparator(const juce::XmlElement& element)
{
    return element.getBoolAttribute("Separator", false);
}

// Menus read the tree as the macOS build does: "Win" elements do not exist.
bool isWindowsOnly(const juce::XmlElement& element)
{
    return element.getStringAttribute("OS") == "Win";
}

juce::String captionOf(const juce::XmlElement& element)
{
    return CTUUtilities::localizeMenuBar(element);
}

int keyCodeOf(const juce::String& shortcut)
{
    if (shortcut == "space")
        return juce::KeyPress::spaceKey;
    if (shortcut == "left")
        return juce::KeyPress::leftKey;
    if (shortcut == "right")
        return juce::KeyPress::rightKey;
    if (shortcut == "return")
        return juce::KeyPress::returnKey;
    // Any other text counts by its first character alone, so "o" gives the code of the letter o.
    // The caller has already ruled out an empty shortcut.
    return (int) shortcut[0];
}

Tumbra::ShellSongPlayer* player()
{
    return Tumbra::ShellNeighbours::songPlayer;
}

bool songLoaded()
{
    auto* p = player();
    return p != nullptr && !p->isSongEmpty(false);
}

// True during a running take and during its preview. It greys the file commands and keeps the
// recent file lists out of the menus.
bool playerBusy()
{
    auto* p = player();
    return p != nullptr
        && (p->GetRecordingStatus() == Tumbra::ShellSongPlayer::kRecordingRunning || p->IsInPreview());
}
} // namespace

// The tree is never null once this has run, and getTopLevelMenus relies on that.
CommandManager::CommandManager()
{
    if (auto* resources = CGRVResource::sm_pInstance)
        m_pMenuTree.reset(resources->LoadXml("MenuBar", "xml"));
    // Without its resource the program runs with an empty menu bar.
    if (m_pMenuTree == nullptr)
        m_pMenuTree = std::make_unique<juce::XmlElement>("MenuBar");
    // From here on, a status change in the command manager also refreshes the menu bar.
    setApplicationCommandManagerToWatch(&m_commandManager);
}

CommandManager::~CommandManager()
{
    // The model must stop listening before the command manager, a member of this object, is
    // destroyed.
    setApplicationCommandManagerToWatch(nullptr);
    m_pMenuTree.reset();
}

// The id depends on the name alone, so renaming an element changes its id. A hash of -5 becomes 5
// and 7 stays 7. The smallest int cannot be negated without overflow, so it becomes the largest.
// Two names whose hashes differ only in sign would share an id.
int CommandManager::getCommandID(const juce::String& name)
{
    const int hash = name.hashCode();
    // The one hash without a positive counterpart.
    if (hash == std::numeric_limits<int>::min())
        return std::numeric_limits<int>::max();
    return hash < 0 ? -hash : hash;
}

void CommandManager::getAllCommandIDs(juce::Array<juce::CommandID>& ids)
{
    // The tree is walked once. That walk also fills m_commandNames, so until it has happened
    // getCommandName returns an empty string for every id.
    if (!m_bIdsCached)
    {
        m_cachedIds.clear();
        getAllCommandIDs(m_cachedIds, m_pMenuTree.get());
        m_cachedIds.add(kAboutCommandID);
        m_cachedIds.add(kPreferencesCommandID);
        m_bIdsCached = true;
    }
    // Replaces whatever the caller's array held.
    ids = m_cachedIds;
}

void CommandManager::getAllCommandIDs(juce::Array<juce::CommandID>& ids, juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    const juce::String name = element->getStringAttribute("Name");
    // Only named leaves are commands. An element with children is a submenu and gets no id.
    if (isMenuItemValid(element) && element->getNumChildElements() == 0 && name.isNotEmpty())
    {
        const int id = getCommandID(name);
        ids.add(id);
        const juce::Identifier key { juce::String(id) };
        // If an id turns up again, the first name keeps it, although the id is added to the list
        // once more.
        if (!m_commandNames.contains(key))
            m_commandNames.set(key, name);
    }
    // Children are visited whether or not the element itself counted, since a submenu fails the
    // leaf test but holds the commands.
    for (auto* child : element->getChildIterator())
        getAllCommandIDs(ids, child);
}

bool CommandManager::isMenuItemValid(const juce::XmlElement* element) const
{
    if (element == nullptr)
        return false;
    const juce::String name = element->getStringAttribute("Name");
    if (name.isEmpty() || isWindowsOnly(*element))
        return false;
    // Zero is no usable command id in JUCE. A named separator passes in any case.
    return getCommandID(name) > 0 || isSeparator(*element);
}

juce::String CommandManager::getCommandName(int id) const
{
    // Ids that the tree walk did not produce give an empty name, which callers use as the sign of
    // an unknown command.
    if (const auto* value = m_commandNames.getVarPointer(juce::Identifier(juce::String(id))))
        return value->toString();
    return {};
}

// Searches depth first and returns the first match, so of two elements with one name only the
// earlier is ever found. An empty name would match the first element that has no "Name", which is
// why getCommandInfo and setCommandFlags turn empty names away. The tree keeps ownership of the
// result.
juce::XmlElement* CommandManager::getCommandElement(juce::XmlElement* element, const juce::String& name) const
{
    if (element == nullptr)
        return nullptr;
    if (element->getStringAttribute("Name") == name)
        return element;
    for (auto* child : element->getChildIterator())
        if (auto* found = getCommandElement(child, name))
            return found;
    return nullptr;
}

void CommandManager::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    auto* resources = CGRVResource::sm_pInstance;
    // The two fixed ids are answered from the string resources, before any lookup in the tree.
    // Without resources their captions are empty.
    if (id == kPreferencesCommandID)
    {
        const auto caption =
            resources != nullptr ? resources->GetLocalizedString("Menu_System_Options_Preferences") : juce::String();
        info.setInfo(caption, caption, "Category", 0);
        info.addDefaultKeypress(',', juce::ModifierKeys::commandModifier);
        return;
    }
    if (id == kAboutCommandID)
    {
        const auto caption = resources != nullptr ? resources->GetLocalizedString("AboutTumbra") : juce::String();
        info.setInfo(caption, caption, "Category", 0);
        return;
    }

    const juce::String name = getCommandName(id);
    auto* element = getCommandElement(m_pMenuTree.get(), name);
    // For an unknown id or a submenu, info is left as it came in.
    if (name.isEmpty() || element == nullptr || element->getNumChildElements() > 0)
        return;

    const int flags = element->getIntAttribute("Flags", 0);
    const juce::String shortcut = element->getStringAttribute("ShortCut");
    if (shortcut.isNotEmpty())
    {
        const juce::String modifier = element->getStringAttribute("Modifier");
        // The letters may stand in any order and add up: "CS" gives command plus shift.
        int modifiers = 0;
        // "C" is the command key and "T" the control key; on this system both
        // are Ctrl.
        if (modifier.containsChar('C'))
            modifiers |= juce::ModifierKeys::commandModifier;
        if (modifier.containsChar('S'))
            modifiers |= juce::ModifierKeys::shiftModifier;
        if (modifier.containsChar('A'))
            modifiers |= juce::ModifierKeys::altModifier;
        if (modifier.containsChar('T'))
            modifiers |= juce::ModifierKeys::ctrlModifier;
        info.addDefaultKeypress(keyCodeOf(shortcut), juce::ModifierKeys(modifiers));
    }

    // For a toggle this picks the half of the caption that fits the present state, so the dots
    // below are added to that half only.
    juce::String caption = getCommandMultipleName(name, captionOf(*element));
    if (element->getBoolAttribute("ThreeDots", false))
        caption << "...";
    info.setInfo(caption, caption, "Category", flags);
    // Must follow setInfo, which overwrites all flags. The answer of isCommandActive then has the
    // last word over the inactive bit stored in the tree.
    info.setTicked(isCommandTicked(id));
    info.setActive(isCommandActive(id));
    // Stores the flags as they were read, not the state just computed, so activity is worked out
    // afresh on each request.
    element->setAttribute("Flags", flags);
}

// Toggles carry two captions split by a bar, and the one shown names what the command will do
// next. With looping enabled, "Loop On|Loop Off" shows "Loop Off"; otherwise it shows "Loop On". A
// translated caption must keep the bar, because without it the second half is empty. Names outside
// the four toggles get their caption back unchanged.
juce::String CommandManager::getCommandMultipleName(const juce::String& name, const juce::String& caption) const
{
    bool second = false;
    if (name == "Play|Pause")
        second = isStateGroup("AnyPlaying") || isStateGroup("AnyRecording");
    else if (name == "Loop On|Loop Off")
        second = player() != nullptr && player()->IsABEnabled();
    else if (name == "QXR On|QXR Off")
        second = CTUEffectManager::sm_pInstance != nullptr
              && !CTUEffectManager::sm_pInstance->GetQXRSettings().isBypass();
    else if (name == "Auto Change On|Auto Change Off")
        second = player() != nullptr && player()->IsAutoChangeEnabled();
    else
        return caption;

    return second ? caption.fromFirstOccurrenceOf("|", false, false)
                  : caption.upToFirstOccurrenceOf("|", false, false);
}

// Without a dispatcher no state holds, so commands that wait for a state stay inactive, while
// those that only exclude recording remain active.
bool CommandManager::isState(const char* state) const
{
    return m_pDispatcher != nullptr && m_pDispatcher->isState(state);
}

bool CommandManager::isStateGroup(const char* group) const
{
    return m_pDispatcher != nullptr && m_pDispatcher->isStateGroup(group);
}

// Gives the answer that depends on the machine's state, before the song and busy rules of
// isCommandActive. Each recording command is active in "Initial" and in its own recording state,
// but not in that of another kind. In "RecordingWithDrumRecording", for instance, "Recording With
// Drum" is active and "Recording With Metronome" is not.
bool CommandManager::firstActivityAnswer(const juce::String& name, bool loaded) const
{
    // Only the start from "Initial" asks for a loaded song here.
    if (name == "Recording")
        return (isState("Initial") && loaded) || isState("RecordingRecording") || isState("Playing");
    if (name == "Recording Only Guitar")
        return isState("Initial") || isState("RecordingOnlyGuitarRecording");
    if (name == "Recording With Metronome")
        return isState("Initial") || isState("RecordingWithMetronomeRecording");
    if (name == "Recording With Drum")
        return isState("Initial") || isState("RecordingWithDrumRecording");
    // A take can run with no song loaded, and it must still be possible to stop it.
    if (name == "Play|Pause" || name == "Stop")
        return loaded || isStateGroup("AnyRecording");
    if (name == "Welcome to Tumbra" || name == "About Tumbra")
        return !isStateGroup("AnyRecording");
    return true;
}

bool CommandManager::isCommandActive(int id) const
{
    // While the menu bar is off or the generic edit menu is shown, every command is inactive,
    // which covers shortcuts as well as menu items.
    if (!m_bMenuBarEnabled || m_bGenericEditMenu)
        return false;

    const juce::String name = getCommandName(id);
    const bool loaded = songLoaded();
    const bool first = firstActivityAnswer(name, loaded);

    // With no song, the list overrules the state: "Rewind" passes the first test but is inactive,
    // while "Recording Only Guitar" in "Initial" stays active.
    if (!loaded)
        return kNeedASong.contains(name) ? false : first;

    if (playerBusy() && kIdleWhileBusy.contains(name))
        return false;
    if (!first)
        return false;
    // There is an area to zoom to only while the loop is enabled.
    if (name == "Zoom Loop Area")
        return player() != nullptr && player()->IsABEnabled();
    // Importing is pointless while its list is already open. A missing GUI manager does not block
    // it.
    if (name == "Import iTunes")
        return GuiManager::sm_pInstance == nullptr || !GuiManager::sm_pInstance->isiTunesListShown();
    return true;
}

bool CommandManager::isCommandTicked(int id) const
{
    const auto* element = getCommandElement(m_pMenuTree.get(), getCommandName(id));
    // The tick comes from the tree alone. Flags of 3 include bit 2 and count as ticked, flags of 1
    // do not.
    return element != nullptr && (element->getIntAttribute("Flags", 0) & kFlagTicked) != 0;
}

// Replaces the whole flag value and ignores unknown ids. Only the tree changes, so what is on
// screen follows after the next status change, such as the one update sends.
void CommandManager::setCommandFlags(int id, int flags)
{
    const juce::String name = getCommandName(id);
    if (name.isEmpty())
        return;
    if (auto* element = getCommandElement(m_pMenuTree.get(), name))
        element->setAttribute("Flags", flags);
}

void CommandManager::setCommandActive(int id, bool active)
{
    const juce::String name = getCommandName(id);
    auto* element = name.isNotEmpty() ? getCommandElement(m_pMenuTree.get(), name) : nullptr;
    int flags = element != nullptr ? element->getIntAttribute("Flags", 0) : 0;
    // Changes one bit and keeps the tick: flags of 2 become 3 when deactivated and 2 again when
    // activated.
    flags = active ? (flags & ~kFlagInactive) : (flags | kFlagInactive);
    setCommandFlags(id, flags);
}

void CommandManager::runAction(const char* actionClass, const char* operation, int argument) const
{
    // Without an action performer the call quietly does nothing.
    if (auto* actions = Tumbra::ShellNeighbours::actions)
        actions->perform(actionClass, operation, argument);
}

// The result is true even when no table row matches, so it does not tell whether anything ran.
bool CommandManager::performAction(int id)
{
    // The two fixed identifiers also carry their names in the menu tree: they
    // run once, here, and not again through the table (both toggle).
    if (id == kPreferencesCommandID)
    {
        runAction("ActionOnline", "preferences");
        return true;
    }
    if (id == kAboutCommandID)
    {
        runAction("ActionHelp", "about");
        return true;
    }
    const juce::String name = getCommandName(id);
    // The loop does not stop at a match. The names in the table are unique, so at most one row
    // runs, and a second row with the same name would run too.
    for (const auto& entry : kDispatchTable)
        if (name == entry.name)
            runAction(entry.actionClass, entry.operation, entry.argument);
    return true;
}

// Only posts a message, so the caller has returned to the message loop before the command runs.
void CommandManager::invokeCommand(int id)
{
    postMessage(new CGRVMessage(id, 0, 0, this));
}

void CommandManager::handleMessage(const juce::Message& message)
{
    if (const auto* posted = dynamic_cast<const CGRVMessage*>(&message))
        m_commandManager.invoke(juce::ApplicationCommandTarget::InvocationInfo(posted->m_iCode), true);
}

void CommandManager::update()
{
    m_commandManager.commandStatusChanged();
}

void CommandManager::enableMenuBar(bool enabled)
{
    // Set before the notifications, because isCommandActive reads it when the menus ask again.
    m_bMenuBarEnabled = enabled;
    m_commandManager.commandStatusChanged();
    menuItemsChanged();
    if (enabled)
        if (auto* windows = Tumbra::ShellNeighbours::windows)
            windows->registerMenuBar();

    // The lock keeps the listener list unchanged during the loop. Listeners are called with it
    // held, so they must not wait for a thread that needs the same lock.
    const juce::ScopedLock lock(*ObtainCriticalSection());
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            listener->menuBarChanged();
}

juce::Array<juce::XmlElement*> CommandManager::getTopLevelMenus() const
{
    // Elements for one system only ("OS") never reach the menu bar here, and
    // a menu's index is its place in this list, so the names and the menus
    // stay paired whatever such elements the tree holds.
    juce::Array<juce::XmlElement*> menus;
    for (auto* child : m_pMenuTree->getChildIterator())
        if (!child->hasAttribute("OS"))
            menus.add(child);
    return menus;
}

juce::StringArray CommandManager::getMenuBarNames()
{
    juce::StringArray names;
    for (auto* menu : getTopLevelMenus())
        names.add(captionOf(*menu));
    return names;
}

juce::PopupMenu CommandManager::getMenuForIndex(int topLevelMenuIndex, const juce::String&)
{
    constexpr int kEditMenuIndex = 2;
    // The index counts the entries of getTopLevelMenus, so adding or removing a menu before the
    // third one means changing this constant.
    if (m_bGenericEditMenu && topLevelMenuIndex == kEditMenuIndex)
        return createGenericEditMenu();

    juce::PopupMenu menu;
    const auto menus = getTopLevelMenus();
    // JUCE's array returns null for an index out of range, which leaves the menu empty.
    if (auto* element = menus[topLevelMenuIndex])
        if (auto* first = element->getFirstChildElement())
            createMenu(first, menu, playerBusy());
    // Commands are already inactive in this mode. This pass also greys plain items such as recent
    // files, submenus included.
    if (m_bGenericEditMenu)
        for (juce::PopupMenu::MenuItemIterator items(menu, true); items.next();)
            items.getItem().isEnabled = false;
    return menu;
}

void CommandManager::setGenericEditMenuShown(bool shown)
{
    // Repeated calls with the same value cause no menu rebuild.
    if (m_bGenericEditMenu == shown)
        return;
    m_bGenericEditMenu = shown;
    m_commandManager.commandStatusChanged();
    menuItemsChanged();
}

juce::PopupMenu CommandManager::createGenericEditMenu() const
{
    // The items are enabled for whatever has the focus while the menu is being built. If that is
    // no text editor, all of them are greyed.
    auto* editor = dynamic_cast<juce::TextEditor*>(juce::Component::getCurrentlyFocusedComponent());
    const bool editable = editor != nullptr && !editor->isReadOnly();
    const bool selection = editor != nullptr && !editor->getHighlightedRegion().isEmpty();
    struct Entry
    {
        int id;
        const char* word;
        const char* key;
        bool enabled;
    };
    // A null word marks the separator. Copy needs just a selection, so it also works in a
    // read-only editor, while cut and delete need an editable one too.
    const Entry entries[] = {
        { kEditUndo, "Undo", "Ctrl+Z", editable },
        { kEditRedo, "Redo", "Shift+Ctrl+Z", editable },
        { 0, nullptr, nullptr, false },
        { kEditCut, "Cut", "Ctrl+X", editable && selection },
        { kEditCopy, "Copy", "Ctrl+C", selection },
        { kEditPaste, "Paste", "Ctrl+V", editable },
        { kEditDelete, "Delete", "", editable && selection },
        { kEditSelectAll, "Select All", "Ctrl+A", editor != nullptr },
    };
    auto* resources = CGRVResource::sm_pInstance;
    juce::PopupMenu menu;
    for (const auto& entry : entries)
    {
        if (entry.word == nullptr)
        {
            menu.addSeparator();
            continue;
        }
        juce::String title = resources != nullptr ? resources->GetLocalizedString(entry.word) : juce::String();
        // Falls back to the English word when there is no translation.
        if (title.isEmpty())
            title = entry.word;
        juce::PopupMenu::Item item(title);
        item.itemID = entry.id;
        item.isEnabled = entry.enabled;
        item.shortcutKeyDescription = entry.key;
        menu.addItem(std::move(item));
    }
    return menu;
}

void CommandManager::performGenericEdit(int item)
{
    // The focus is looked up again, since it may have moved after the menu was built. Without a
    // focused text editor the choice is dropped.
    auto* editor = dynamic_cast<juce::TextEditor*>(juce::Component::getCurrentlyFocusedComponent());
    if (editor == nullptr)
        return;
    switch (item)
    {
        case kEditUndo: editor->undo(); break;
        case kEditRedo: editor->redo(); break;
        case kEditCut: editor->cut(); break;
        case kEditCopy: editor->copy(); break;
        case kEditPaste: editor->paste(); break;
        // Inserting empty text replaces the selection with nothing and, unlike cut, leaves the
        // clipboard alone.
        case kEditDelete:
            if (!editor->getHighlightedRegion().isEmpty())
                editor->insertTextAtCaret({});
            break;
        case kEditSelectAll: editor->selectAll(); break;
        default: break;
    }
}

void CommandManager::addRecentFilesMenu(juce::XmlElement& element, juce::PopupMenu& menu,
                                        const juce::RecentlyOpenedFilesList& files, int base, int clearId)
{
    juce::PopupMenu submenu;
    int added = 0;
    for (int n = 0; n < files.getNumFiles(); ++n)
    {
        const juce::File file = files.getFile(n);
        if (!file.exists())
            continue; // a vanished file keeps its index for the others
        // The id carries the position in the full list, so menuItemSelected gets it back by
        // subtracting the base. If file 1 of three has vanished, the items are base + 0 and base +
        // 2.
        submenu.addItem(base + n, file.getFileName());
        ++added;
    }
    submenu.addSeparator();
    auto* clearElement = element.getFirstChildElement();
    // The clearing item takes its caption from the element's first child. It is greyed when no
    // file is shown, even if the list still holds vanished ones.
    submenu.addItem(clearId, clearElement != nullptr ? captionOf(*clearElement) : juce::String(), added > 0);
    menu.addSubMenu(captionOf(element), submenu);
}

// Adds the given element and all its later siblings to the menu, calling itself for submenus. A
// null first element adds nothing.
void CommandManager::createMenu(juce::XmlElement* first, juce::PopupMenu& menu, bool busy)
{
    for (auto* element = first; element != nullptr; element = element->getNextElement())
    {
        // What the other system alone shows is no command here either.
        if (isWindowsOnly(*element))
            continue;
        if (element->getNumChildElements() == 0)
        {
            if (isSeparator(*element))
            {
                menu.addSeparator();
                continue;
            }
            const juce::String name = element->getStringAttribute("Name");
            if (name == "Pedal Settings")
            {
                auto* device = Tumbra::ShellNeighbours::deviceManager;
                // With no monitor connected the item is left out altogether, not just greyed.
                if (device == nullptr || !device->IsTumbraMonitorConnected())
                    continue;
            }
            // JUCE takes caption, shortcut and state from the registered command, so an id that
            // was never registered adds no item.
            menu.addCommandItem(&m_commandManager, getCommandID(name));
            continue;
        }

        const juce::String name = element->getStringAttribute("Name");
        const bool enabled = m_bMenuBarEnabled;
        // When the menu bar is off or the player is busy, this branch is passed over and the
        // submenu is built from the tree's own children, without any files.
        if (name == "Open Recent Sulo Set" && enabled && !busy)
        {
            addRecentFilesMenu(*element, menu, StoredSettings::getInstance()->recentSuloSetFiles,
                               kRecentSuloSetBase, kClearRecentSuloSets);
            continue;
        }
        if (name == "Open Recent Audio File" && enabled && !busy)
        {
            addRecentFilesMenu(*element, menu, StoredSettings::getInstance()->recentAudioFiles,
                               kRecentAudioFileBase, kClearRecentAudioFiles);
            continue;
        }
        if ((name == "Import Program" || name == "Export Program") && enabled)
        {
            const bool import = name == "Import Program";
            const int base = import ? kImportEffectProgram : kExportEffectProgram;
            // Ids run upwards from the base, so the item id constants must be consecutive and in
            // the order of the tree's children. Import has three, and its second item, base + 1,
            // has to be the QXR one.
            const int count = import ? 3 : 2;
            juce::PopupMenu submenu;
            auto* child = element->getFirstChildElement();
            for (int i = 0; i < count; ++i)
            {
                // If the tree has too few children, the item keeps its id but has an empty
                // caption.
                submenu.addItem(base + i, child != nullptr ? captionOf(*child) : juce::String());
                if (child != nullptr)
                    child = child->getNextElement();
            }
            menu.addSubMenu(captionOf(*element), submenu);
            continue;
        }

        juce::PopupMenu submenu;
        createMenu(element->getFirstChildElement(), submenu, busy);
        menu.addSubMenu(captionOf(*element), submenu);
    }
}

// Handles the items that carry fixed ids instead of commands. For recent files the distance from
// the base is the list index, so kRecentSuloSetBase + 2 opens entry 2. The upper limits keep the
// ranges apart, and an id outside all of them is ignored.
void CommandManager::menuItemSelected(int itemId, int)
{
    if (itemId >= kEditUndo && itemId <= kEditSelectAll)
        performGenericEdit(itemId);
    else if (itemId >= kRecentAudioFileBase && itemId <= 29999)
        runAction("ActionFile", "openRecentAudioFile", itemId - kRecentAudioFileBase);
    else if (itemId >= kRecentSuloSetBase && itemId <= 19999)
        runAction("ActionFile", "openRecentSulo", itemId - kRecentSuloSetBase);
    else if (itemId == kImportEffectProgram)
        runAction("ActionFile", "importEffectProgram");
    else if (itemId == kImportQXRProgram)
        runAction("ActionFile", "importQXRProgram");
    else if (itemId == kImportKestraLEProgram)
        runAction("ActionFile", "importKestraLEProgram");
    else if (itemId == kExportEffectProgram)
        runAction("ActionFile", "exportEffectProgram");
    else if (itemId == kExportQXRProgram)
        runAction("ActionFile", "exportQXRProgram");
    else if (itemId == kClearRecentAudioFiles || itemId == kClearRecentSuloSets)
    {
        auto* settings = StoredSettings::getInstance();
        (itemId == kClearRecentAudioFiles ? settings->recentAudioFiles : settings->recentSuloSetFiles).clear();
        // Flushed after the clearing, and the menus are rebuilt last, so that the submenu no
        // longer shows the old entries.
        settings->flush();
        menuItemsChanged();
    }
}
