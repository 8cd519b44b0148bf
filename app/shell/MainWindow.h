#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "app/shell/services/TaskDispatcher.h"
#include "engine/TUAudioDeviceListener.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace Tumbra
{
class CTUMainPane;
}

// The program's one document window: the window manager's title bar, the
// command manager's menus as an in-window menu bar, and the main pane as its
// content. It passes the keys nobody else takes to the key handler and the
// commands to the command manager, keeps its size in the preferences and runs
// the launch check that opens the welcome view.
class CTUMainWindow : public juce::DocumentWindow,
                      public juce::ApplicationCommandTarget,
                      public juce::KeyListener,
                      public CTUAudioDeviceListener,
                      public GuiManagerListener,
                      public juce::MessageListener,
                      public juce::MenuBarModel::Listener,
                      public Tumbra::TaskFirer
{
public:
    static constexpr int kTitleBarHeight = 22;
    // The main pane's smallest size; the menu bar's height comes on top.
    static constexpr int kMinPaneWidth = 970;
    static constexpr int kMinPaneHeight = 680;
    static constexpr int kWelcomeMessage = 57356184;
    static constexpr int kCheckDeviceMessage = 92968719;
    static constexpr const char* kPrefsSection = "Window";
    static constexpr const char* kPrefsParam = "Settings";
    static constexpr const char* kPrefsAttribute = "PosAndSize";
    static constexpr const char* kDefaultWindowState = "DefaultBoundsMac";

    CTUMainWindow();
    ~CTUMainWindow() override;

    // A restored window narrower than the pane's minimum gets the minimum
    // width, and one no higher than it a pixel more.
    static juce::Rectangle<int> withSizeFloors(juce::Rectangle<int> bounds, int menuBarHeight);
    // The top-left corner of a window of size w x h in the user area: centred
    // across, 22 px below the centre down, never above 44 px.
    static juce::Point<int> launchPosition(juce::Rectangle<int> userArea, int w, int h);

    Tumbra::CTUMainPane& getMainPane() { return *m_pMainPane; }
    int getMenuBarHeightInUse() const noexcept { return m_iMenuBarHeight; }

    // Installs the command manager's menu model with the plain Edit menu
    // paused meanwhile.
    void setMenuBar(juce::MenuBarModel* model, const juce::PopupMenu* extraAppMenuItems, int);
    void registerMenuBar();
    // The limits of the pane with the menu bar and the window's own title
    // bar; the window manager's frame, once it is known, is added on top.
    void setResizeLimits(int minW, int minH, int maxW, int maxH);
    void setDispatcher(Tumbra::TaskDispatcher* dispatcher) override;
    void SavePosition();
    void checkLaunchDialogs();
    // Called when a menu of the menu bar opens.
    virtual void menuAboutToBeOpened() {}

    juce::BorderSize<int> getBorderThickness() override { return {}; }
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& result) override;
    bool perform(const InvocationInfo& info) override;

    using juce::DocumentWindow::keyPressed;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    bool keyStateChanged(bool, juce::Component*) override { return false; }

    void moved() override;
    void activeWindowStatusChanged() override;
    void minimisationStateChanged(bool isNowMinimised) override;
    void closeButtonPressed() override;
    void mouseDrag(const juce::MouseEvent&) override;
    void guiIdle500() override;
    void OnTUAudioDeviceDisconnected(CTUAudioDeviceManager*) override {}
    void handleMessage(const juce::Message&) override;
    void menuBarItemsChanged(juce::MenuBarModel*) override {}
    void menuCommandInvoked(juce::MenuBarModel*, const juce::ApplicationCommandTarget::InvocationInfo&) override {}
    void menuBarActivated(juce::MenuBarModel*, bool isActive) override;

private:
    static bool inKioskMode();
    void restoreSize();
    bool restoreSavedBounds(const juce::String& state);
    void applyResizeLimits();
    void followFrame();
    juce::BorderSize<int> currentFrame() const;

    Tumbra::CTUMainPane* m_pMainPane = nullptr; // owned as the content component
    juce::MenuBarModel* m_pMenuModel = nullptr;
    int m_iMenuBarHeight = 0;
    juce::Rectangle<int> m_paneLimits; // minimum width and height, maximum width and height
    juce::BorderSize<int> m_appliedFrame;

    JUCE_DECLARE_NON_COPYABLE(CTUMainWindow)
};
