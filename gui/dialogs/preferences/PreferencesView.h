#pragma once

#include "gui/dialogs/preferences/TUTabButtonComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The preferences window's content: a row of four tabs (General, Hardware,
// Recording, online account) over the page of the selected one. The view is
// as high as the tabs plus that page, so the window, which fits its content,
// takes each page's height.
class PreferencesView : public juce::Component, public CTUTabButtonComponentListener
{
public:
    static constexpr int kNumTabs = 4;
    static constexpr int kWidth = 620;
    static constexpr int kInitialHeight = 70;
    static constexpr int kHardwareTab = 1;

    struct TabAttributes
    {
        const char* captionKey;
        const char* imageName;
        int width;
    };
    static const TabAttributes m_tabAttributes[kNumTabs];

    // Makes the page of a tab; each page sets its own height.
    using PageFactory = std::function<std::unique_ptr<juce::Component>(int tab)>;

    // The tab is clamped to 0..3.
    PreferencesView(int tab, PageFactory pages);
    ~PreferencesView() override;

    static int clampTab(int tab) noexcept { return juce::jlimit(0, kNumTabs - 1, tab); }

    void setTab(int tab);
    int getTab() const noexcept { return m_iTab; }
    // The page area's height: the view's height less the tabs'.
    int getContentHeight() const;
    // Shows the selected page under the tabs and takes its height. Pages that
    // change their own height call it too.
    void refresh();

    CTUTabButtonComponent* getTabButton(int tab) const { return m_tabButtons[(size_t) tab].get(); }
    juce::Component* getPage(int tab) const { return m_pages[(size_t) tab].get(); }

    void OnTUTabButtonComponentClicked(CTUTabButtonComponent* button) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void initialize(const PageFactory& pages);

    std::array<std::unique_ptr<CTUTabButtonComponent>, kNumTabs> m_tabButtons;
    std::array<std::unique_ptr<juce::Component>, kNumTabs> m_pages;
    juce::Image m_header;
    int m_iTab = 0;
};
