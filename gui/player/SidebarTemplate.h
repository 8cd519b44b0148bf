#pragma once

#include "effects/manager/TUEffectListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTUEffectManager;
class CTULabel;
class CTUTextButton;
class CTUSlider;
class DragValueEditLabel;

// Shared pieces of the panels' number editors: the label's look (typed into
// after a single click), the repeating up/down step buttons, and the
// panels' own arrow cursor (none when its image is missing).
namespace SidebarParts
{
// A bundle picture; a null image when it or the resources are missing.
juce::Image loadImage(const juce::String& name);
void styleValueLabel(DragValueEditLabel& label);
std::unique_ptr<CTUTextButton> makeStepButton(const char* imageName, juce::Button::Listener& listener);
juce::MouseCursor standardCursor();
// A horizontal sidebar slider over one effect parameter: its range, its
// default on double-click or Alt-click, velocity dragging with a modifier.
void setUpParameterSlider(CTUSlider& slider, int group, int param, juce::Slider::Listener& listener);
// The parameter's value on the slider (without a notice) and its display
// text as the tooltip.
void showParameter(CTUSlider& slider, int group, int param);
// The slider's value into the parameter, and the new display text as the
// tooltip.
void sendParameter(CTUSlider& slider, int group, int param);
} // namespace SidebarParts

// The common frame of the sidebar's practice panels: the life cycle
// (construct, initialize once, refresh), the power button in the top-left
// corner, and the panel's place in the effect manager's listener list.
// Effect-manager callbacks arrive on any thread's behalf, so panels turn them
// into an asynchronous refresh handled on the message thread.
class SidebarTemplateView : public juce::Component,
                            public juce::Button::Listener,
                            public juce::MessageListener,
                            public CTUEffectListener
{
public:
    SidebarTemplateView();
    ~SidebarTemplateView() override;

    void initialize();
    // Asynchronous: one posted message, one repaint-layout-update pass
    // later; several posts give as many passes.
    void refresh(bool asynchronous);

    virtual void customize() = 0;
    virtual void update();
    virtual void powerButtonClicked(juce::Button*) = 0;
    virtual void updatePowerButton() = 0;
    virtual int getDefaultWidth() const { return 200; }
    virtual int getDefaultHeight() const { return 100; }
    virtual juce::String getBackgroundName() const { return {}; }

    void handleMessage(const juce::Message&) override;
    void buttonClicked(juce::Button*) override;
    void paint(juce::Graphics&) override {}
    void resized() override;

    CTUTextButton* getPowerButton() const noexcept { return m_pPowerButton.get(); }

protected:
    CTUEffectManager* m_pEffectManager;

private:
    std::unique_ptr<CTUTextButton> m_pPowerButton;
    bool m_bListening = false;
};

// A small popup selector inside a panel: the current choice as a face
// picture and/or a text, and a menu of named entries on a click.
class SidebarTemplateSelector : public juce::Component, public juce::MessageListener, private CTUEffectListener
{
public:
    struct NameSet
    {
        juce::String menuText;
        juce::String labelText;
        juce::String faceImageName;
        juce::String menuIconName;
        juce::String highlightedMenuIconName;
    };

    SidebarTemplateSelector();
    ~SidebarTemplateSelector() override;

    void initialize();
    void setNames(const juce::Array<NameSet>& names);
    void setLabelVisible(bool visible);
    void update();
    // The menu of the entries offered: icon rows where an entry has an icon,
    // plain items otherwise; item ids are entry indices plus one.
    std::unique_ptr<juce::PopupMenu> createPopupMenu();

    virtual void customize() {}
    virtual int getSelectedItem() const = 0;
    virtual int getNumItems() const = 0;
    virtual void newItemSelected(int itemId) = 0;

    void handleMessage(const juce::Message&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    CTULabel* getValueLabel() const noexcept { return m_pValueLabel.get(); }

protected:
    // The menu's choice: 1 or more selects that item, 0 (dismissed) nothing.
    void applyMenuResult(int result);

    CTUEffectManager* m_pEffectManager;

private:
    // Entries offered: getNumItems(), never more than are held.
    int numOffered() const;

    std::unique_ptr<CTULabel> m_pValueLabel;
    juce::Array<juce::Image> m_faceImages;
    juce::Array<NameSet> m_names;
    bool m_bListening = false;
};

// A popup-menu row with a two-frame icon (normal above, highlighted 26
// pixels down) and a text; a click on it chooses its item.
class CTUCustomMenuItem : public juce::PopupMenu::CustomComponent
{
public:
    static constexpr int kHighlightFrameY = 26;

    CTUCustomMenuItem(const juce::Image& normal, const juce::Image& highlighted, const juce::String& text, int kind);

    void getIdealSize(int& idealWidth, int& idealHeight) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;

    bool isRowHighlighted() const noexcept { return m_bHighlighted; }
    const juce::String& getText() const noexcept { return m_text; }

private:
    void InitializeSkin();
    void PaintPickupType(juce::Graphics&);
    void setRowHighlighted(bool on);

    juce::Image m_normalImage;
    juce::Image m_highlightedImage;
    juce::String m_text;
    juce::Font m_font;
    int m_iIdealWidth = 0;
    int m_iIdealHeight = 0;
    int m_iKind;
    bool m_bHighlighted = false;
};
