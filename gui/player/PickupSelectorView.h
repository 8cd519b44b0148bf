#pragma once

#include "effects/manager/TUEffectListener.h"
#include "gui/player/SidebarTemplate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTULabel;
class CTUSlider;
class CTUTextButton;

// The pickup conversion as a face picture that opens a menu of the four
// types with icons. The menu is built once and reused.
class PickupTypeSelector : public juce::Component, private CTUEffectListener
{
public:
    static constexpr int kGroup = 2;
    static constexpr int kTypeParam = 0;
    static constexpr int kNumTypes = 4;
    static const SidebarTemplateSelector::NameSet m_names[kNumTypes];

    PickupTypeSelector();
    ~PickupTypeSelector() override;

    juce::PopupMenu& getPopupMenu() noexcept { return m_menu; }
    // The menu's choice: 1 or more selects that type, 0 (dismissed) nothing.
    void applyMenuResult(int result);
    void update();

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void createPopupMenu();
    int numTypes() const;
    int currentType() const;
    void OnTUEffectPickupTypeChanged(CTUEffectManager*, int) override;

    CTUEffectManager* m_pEffectManager;
    juce::Array<juce::Image> m_faceImages;
    juce::PopupMenu m_menu;
    std::unique_ptr<CTULabel> m_pNameLabel;
};

// The pickup simulator's panel: on/off, the conversion and its tone.
class PickupSelectorView : public juce::Component,
                           public juce::Button::Listener,
                           public juce::Slider::Listener,
                           public CTUEffectListener
{
public:
    static constexpr int kGroup = 2;
    static constexpr int kToneParam = 1;

    PickupSelectorView();
    ~PickupSelectorView() override;

    void update();
    void paint(juce::Graphics&) override {}
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;
    void OnTUEffectPickupPassed(CTUEffectManager*) override;
    void OnTUEffectPickupBypassed(CTUEffectManager*) override;

    // For the tests.
    CTUTextButton& powerButton() { return *m_pPowerButton; }
    CTUSlider& toneSlider() { return *m_pToneSlider; }
    PickupTypeSelector& typeSelector() { return *m_pTypeSelector; }

private:
    void initialize();

    CTUEffectManager* m_pEffectManager;
    std::unique_ptr<CTUTextButton> m_pPowerButton;
    std::unique_ptr<CTUSlider> m_pToneSlider;
    std::unique_ptr<PickupTypeSelector> m_pTypeSelector;
};
