#pragma once

#include "gui/dialogs/preferences/PreferencesView.h"
#include "gui/toolkit/CaretKeeper.h"
#include "gui/toolkit/TULookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The pages' pop-up lists in the preference menu font.
class TULookAndFeelPrefs : public CTULookAndFeel
{
public:
    juce::Font getPopupMenuFont() override;
};

// The application's one settings window, made once at start-up and only
// shown and hidden afterwards. Its place and last tab are kept in the
// preferences section "PrefsWindow3". While it is in front the menu commands
// and their shortcuts still work: it forwards them to the command manager.
// Each time it is shown the keyboard focus goes to its first control.
class PreferencesWindow : public juce::DialogWindow, public juce::ApplicationCommandTarget
{
public:
    static constexpr const char* kSection = "PrefsWindow3";

    explicit PreferencesWindow(PreferencesView::PageFactory pages);
    // Saves the place and writes the preferences file.
    ~PreferencesWindow() override;

    // The stored place and tab; nothing without a section. A place outside
    // every display is moved onto the main one.
    void RestorePosition();
    void SavePosition();
    // The "PrefsWindow3" section; with create, made when missing.
    static juce::XmlElement* getPreferencesSection(bool create);

    PreferencesView* getView() const;

    void closeButtonPressed() override;
    void activeWindowStatusChanged() override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform(const InvocationInfo& info) override;

private:
    void hide();

    std::unique_ptr<TULookAndFeelPrefs> m_pLookAndFeel;
    CaretKeeper m_caret { *this };
};
