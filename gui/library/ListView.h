#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "library/TULibraryManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTUComboBox;
class CTUTextButton;
class GuiManager;
class ListSearchBox;

namespace Tumbra
{
// Makes the table of a library list: the local list for a list whose place
// is "Local", the online list for "Online"; nothing for a folder, no list or
// any other place.
class ListFactory
{
public:
    static std::unique_ptr<juce::Component> create(CTUListData* library, const juce::Uuid& itemToShow,
                                                   const juce::String& searchWords);
};
} // namespace Tumbra

// The library panel over the main pane (the program list, the set list and
// the iTunes list): a frame with tabs for the local, online and iTunes
// libraries, a close button, the online order, the search box and the table
// of the selected library, which it replaces whenever the selection changes.
//
// Message thread only; a selection change reported from another thread is
// posted to the panel first.
class ListView : public juce::Component,
                 public juce::MessageListener,
                 public juce::Button::Listener,
                 public juce::ComboBox::Listener,
                 public GuiManagerListener,
                 public CTULibraryListener
{
public:
    enum Tab
    {
        kTabLocal = 0,
        kTabOnline,
        kTabiTunes,
        kNumTabs
    };
    enum FrameImage
    {
        kTopLeft = 0,
        kTopMiddle,
        kTopRight,
        kBottomLeft,
        kBottomMiddle,
        kBottomRight,
        kMiddleLeft,
        kMiddleRight,
        kNumFrameImages
    };
    static constexpr int kSelectedLibraryChanged = 0x1233210;
    // Mouse-downs this far down the panel belong to the timeline under it.
    static constexpr int kTimelineTop = 409;
    static constexpr juce::uint32 kInsideColour = 0xFFB4B4B4;
    static const char* const sm_asPlainFrame[kNumFrameImages];
    static const char* const sm_asGreyFrame[kNumFrameImages];

    // Where the "Search" section keeps the online order (identifier - 1 of
    // the order box's items).
    static constexpr const char* kSearchSection = "Search";
    static constexpr const char* kOrderAttribute = "OrderOnline";

    ListView();
    ~ListView() override;

    // GrayColour 0 takes the plain frame, any other value the grey one.
    void initialize(int GrayColour);
    void update(const juce::Uuid& itemToShow);
    bool isiTunes() const;
    bool isSuloSet() const;

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent&) override;

    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    void editorChanged() override;
    void OnTULibrarySelectedLibraryChanged(CTULibraryManager*) override;
    void handleMessage(const juce::Message&) override;

    juce::Component* GetList() const noexcept { return m_pList.get(); }
    ListSearchBox* GetSearchBox() const noexcept { return m_pSearchBox.get(); }
    CTUTextButton* GetTab(int index) const { return m_apTabs[index]; }
    CTUTextButton* GetCloseButton() const noexcept { return m_pCloseButton.get(); }
    CTUComboBox* GetOrderBox() const noexcept { return m_pOrderBox.get(); }

private:
    void selectProgramLibrary() const;
    void selectOrderFromPreferences();

    CTULibraryManager* m_pLibraryManager;
    GuiManager* m_pGuiManager;
    std::unique_ptr<juce::Component> m_pList;
    std::unique_ptr<ListSearchBox> m_pSearchBox;
    juce::Image m_aFrame[kNumFrameImages];
    juce::OwnedArray<CTUTextButton> m_apTabs;
    std::unique_ptr<CTUTextButton> m_pCloseButton;
    std::unique_ptr<CTUComboBox> m_pOrderBox;
    bool m_bRegistered = false;
};
