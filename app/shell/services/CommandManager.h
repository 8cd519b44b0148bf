#pragma once

#include "app/shell/services/TaskDispatcher.h"
#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

class CommandManager;

class CommandManagerListener
{
public:
    virtual ~CommandManagerListener() = default;
    virtual void OnTUCommandManagerAboutToSelectNextMarker(CommandManager*) {}
    virtual void OnTUCommandManagerAboutToSelectPrevMarker(CommandManager*) {}
    // The menu bar was enabled or disabled.
    virtual void menuBarChanged() {}
};

// The application's menu bar and commands. The menu tree comes from the
// bundle resource "MenuBar"; every named leaf is a command whose id is the
// absolute value of the JUCE hash of its name ("Name" is also its English
// caption). It answers the framework's questions about each command (caption,
// shortcut, tick, activity), builds the menus, and runs a command by naming
// an operation of an action class (through ShellNeighbours::actions).
// Activity follows the task dispatcher's states, the song player and a few
// view flags.
//
// Message thread only, except invokeCommand.
class CommandManager : public CGRVSingleton<CommandManager>,
                       public CGRVListenerOwner<CommandManagerListener>,
                       public juce::MessageListener,
                       public juce::MenuBarModel
{
public:
    // Commands with fixed ids (not in the tree).
    static constexpr int kAboutCommandID = 100;
    static constexpr int kPreferencesCommandID = 101;
    // Plain menu items of the submenus built here.
    static constexpr int kRecentSuloSetBase = 10000;
    static constexpr int kRecentAudioFileBase = 20000;
    static constexpr int kClearRecentSuloSets = 91801276;
    static constexpr int kClearRecentAudioFiles = 43841035;
    static constexpr int kImportEffectProgram = 1000;
    static constexpr int kImportQXRProgram = 1001;
    static constexpr int kImportKestraLEProgram = 1002;
    static constexpr int kExportEffectProgram = 2000;
    static constexpr int kExportQXRProgram = 2001;
    // The plain Edit menu's items while a text field edits.
    enum GenericEditItem : int
    {
        kEditUndo = 31001,
        kEditRedo,
        kEditCut,
        kEditCopy,
        kEditPaste,
        kEditDelete,
        kEditSelectAll
    };

    ~CommandManager() override;

    juce::CriticalSection* ObtainCriticalSection() override { return &sm_mCritical; }

    juce::ApplicationCommandManager* getCommandManager() noexcept { return &m_commandManager; }
    void setDispatcher(Tumbra::TaskDispatcher* dispatcher) noexcept { m_pDispatcher = dispatcher; }

    void getAllCommandIDs(juce::Array<juce::CommandID>& ids);
    void getAllCommandIDs(juce::Array<juce::CommandID>& ids, juce::XmlElement* element);
    bool isMenuItemValid(const juce::XmlElement* element) const;
    static int getCommandID(const juce::String& name);
    juce::String getCommandName(int id) const;
    juce::XmlElement* getCommandElement(juce::XmlElement* element, const juce::String& name) const;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info);
    bool performAction(int id);
    bool isCommandTicked(int id) const;
    bool isCommandActive(int id) const;
    void setCommandFlags(int id, int flags);
    void setCommandActive(int id, bool active);
    // Safe from any thread: posts the id; the message thread then asks the
    // framework to invoke the command asynchronously.
    void invokeCommand(int id);
    // The framework asks every command's state again.
    void update();
    void enableMenuBar(bool enabled);
    bool isMenuBarEnabled() const noexcept { return m_bMenuBarEnabled; }

    // The caption shown for a two-state command in the current state.
    juce::String getCommandMultipleName(const juce::String& name, const juce::String& caption) const;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected(int menuItemID, int topLevelMenuIndex) override;

    void handleMessage(const juce::Message& message) override;

    juce::XmlElement* getMenuTree() const noexcept { return m_pMenuTree.get(); }
    int getNumTopLevelMenus() const { return getTopLevelMenus().size(); }

    // While shown, the third menu is a plain Edit menu (Undo ... Select All)
    // acting on the focused text editor, and every other menu and command is
    // disabled: a text field edits and the application's commands wait.
    void setGenericEditMenuShown(bool shown);
    bool isGenericEditMenuShown() const noexcept { return m_bGenericEditMenu; }
    // Runs a plain Edit menu item on the focused text editor.
    static void performGenericEdit(int item);

private:
    friend class CGRVSingleton<CommandManager>;
    CommandManager();

    // The top-level elements that carry a menu, in menu-bar order.
    juce::Array<juce::XmlElement*> getTopLevelMenus() const;
    void createMenu(juce::XmlElement* first, juce::PopupMenu& menu, bool busy);
    void addRecentFilesMenu(juce::XmlElement& element, juce::PopupMenu& menu,
                            const juce::RecentlyOpenedFilesList& files, int base, int clearId);
    bool isState(const char* state) const;
    bool isStateGroup(const char* group) const;
    bool firstActivityAnswer(const juce::String& name, bool songLoaded) const;
    void runAction(const char* actionClass, const char* operation, int argument = -1) const;
    juce::PopupMenu createGenericEditMenu() const;

    juce::ApplicationCommandManager m_commandManager;
    std::unique_ptr<juce::XmlElement> m_pMenuTree;
    bool m_bMenuBarEnabled = true;
    bool m_bGenericEditMenu = false;
    juce::NamedValueSet m_commandNames;
    juce::Array<juce::CommandID> m_cachedIds;
    bool m_bIdsCached = false;
    Tumbra::TaskDispatcher* m_pDispatcher = nullptr;
};
