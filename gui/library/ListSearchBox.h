#pragma once

#include "foundation/gui/HbkComponent.h"
#include "library/TULibraryManager.h"
#include "library/TUSearchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTUTextButton;
class LabelWithInlineEditor;

// The search field of the library panel. It mirrors and edits the search
// words the search manager keeps for every list and never searches itself:
// the lists hear the words change. In a local list or a folder every
// keystroke hands the words on; in the online list only Return does, so
// that typing does not send a request per letter.
//
// Notifications may come from any thread; the box then only posts a command
// message and changes its label and button on the message thread.
class ListSearchBox : public juce::Component,
                      public juce::Button::Listener,
                      public CHbkComponentListener,
                      public CTUSearchListener,
                      public CTULibraryListener
{
public:
    ListSearchBox();
    ~ListSearchBox() override;

    void initialize();
    // The cancel button follows the words; the label takes them unless it
    // already shows them (an open editor stays open while its text is the
    // words).
    void update();
    void refresh();

    void paint(juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage(int commandId) override;

    void buttonClicked(juce::Button*) override;
    void OnHbkComponentEditorTextChanged(juce::Component*) override;
    void OnHbkComponentEditorReturnKeyPressed(juce::Component*) override;
    void OnTULibrarySelectedLibraryChanged(CTULibraryManager*) override;
    void OnTUSearchSearchWordsChanged(CTUSearchManager*, const juce::String& words) override;

    LabelWithInlineEditor* GetLabel() const noexcept { return m_pLabel.get(); }
    CTUTextButton* GetCancelButton() const noexcept { return m_pCancelButton.get(); }

private:
    void setWordsFromLabel();

    std::unique_ptr<LabelWithInlineEditor> m_pLabel;
    std::unique_ptr<CTUTextButton> m_pCancelButton;
    juce::Image m_background;
    CTUSearchManager* m_pSearchManager;
    CTULibraryManager* m_pLibraryManager;
    bool m_bRegistered = false;
};
