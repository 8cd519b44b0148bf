#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CTUEffectManager;
class CTUImageManager;
class CTUKnob;
class CTUSlider;
class CTUTextButton;
class GuiManager;

// The parameter panel: the selected chain slot's model picture with one
// knob, slider or switch per parameter laid over it and up to four power
// switches. Control positions come from "EffectControlPositions.xml": the
// user's copy in the application-data folder replaces the bundle's whole,
// and a model missing from the document used takes the effect tables'
// built-in positions. The document is read again at every refresh, so an
// edited copy shows at the next one.
//
// All 34 controls exist from initialize() on; a refresh only shows, hides,
// moves and dresses them. A model with more than ten parameters or four
// power switches shows the first ten and four. Effect notifications only
// post a command; the work runs when it is delivered. Message thread only.
class CTUFXEffectBodyPane : public juce::Component,
                            public juce::KeyListener,
                            public juce::Button::Listener,
                            public juce::Slider::Listener,
                            public CTUEffectListener,
                            public GuiManagerListener
{
public:
    static constexpr int kNumControls = 10;
    static constexpr int kNumPowerSwitches = 4;
    static constexpr int kCommandUpdate = 0x1233210;
    static constexpr int kCommandChangeImage = 0x1233215;
    static constexpr juce::uint32 kSelectedColour = 0xFFFFAC00;
    static constexpr const char* m_charsToRemove = " '/";
    static constexpr const char* kPositionsFile = "EffectControlPositions.xml";

    CTUFXEffectBodyPane();
    ~CTUFXEffectBodyPane() override;

    void initialize();
    void update();
    void updateParameters();
    void changeImage();
    void RepaintAndRefresh();

    // The parameter number of one of the panel's knobs, sliders or switches;
    // -1 for any other component.
    int getParameter(const juce::Component* control) const;

    CTUKnob* getKnob(int parameter) const { return m_apKnobs[(size_t) parameter].get(); }
    CTUSlider* getSlider(int parameter) const { return m_apSliders[(size_t) parameter].get(); }
    CTUTextButton* getSwitch(int parameter) const { return m_apSwitches[(size_t) parameter].get(); }
    CTUTextButton* getPowerSwitch(int index) const { return m_apPowerSwitches[(size_t) index].get(); }

    // A model or parameter name as an XML name: without space, apostrophe
    // and slash, with "_" in front when it could not start one.
    static juce::String filterName(const juce::String& name);
    // The user's copy of the control positions.
    static juce::File userPositionsFile();

    // Whether power switch k shows its state by a lamp on its face (a
    // switch strip of one state cannot), and whether the lamp is lit.
    bool hasPowerLamp(int k) const { return m_aLamps[(size_t) k].shown; }
    bool isPowerLampLit(int k) const { return m_aLamps[(size_t) k].lit; }

    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent&) override {}
    bool keyPressed(const juce::KeyPress&, juce::Component*) override { return false; }
    void handleCommandMessage(int command) override;

    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;
    void buttonClicked(juce::Button*) override;

    void OnTUEffectSelectedModuleChanged(CTUEffectManager*, int, int) override { postRebuild(); }
    void OnTUEffectSelectedModelChanged(CTUEffectManager*, int, int) override { postRebuild(); }
    void OnTUEffectModulePassed(CTUEffectManager*, int) override { postRebuild(); }
    void OnTUEffectModuleBypassed(CTUEffectManager*, int) override { postRebuild(); }
    void OnTUEffectModuleConnected(CTUEffectManager*, int) override { postRebuild(); }
    void OnTUEffectModuleDisconnected(CTUEffectManager*, int) override { postRebuild(); }
    void OnTUEffectCompareStarted(CTUEffectManager*) override { postRebuild(); }
    void OnTUEffectCompareStopped(CTUEffectManager*) override { postRebuild(); }
    void OnTUEffectParamEditStarted(CTUEffectManager*) override { postRebuild(); }
    void OnTUEffectParamEditStopped(CTUEffectManager*) override { postRebuild(); }
    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override { postRebuild(); }
    // The modules' parameter names and ranges are readable once processing
    // has made their instances.
    void effectProcessStarted(CTUEffectManager*) override { postRebuild(); }
    void knobModeChanged() override { postCommandMessage(kCommandUpdate); }

private:
    struct Selection
    {
        int slot = -1;
        int model = 0;
        bool connected = false;
        int cabinetModel = 0;
        bool cabinetConnected = false;
    };
    Selection readSelection() const;
    // The document of positions in use now, or null.
    std::unique_ptr<juce::XmlElement> loadPositions() const;
    const juce::XmlElement* modelElement(const juce::XmlElement* positions, const Selection& selection) const;
    juce::Point<int> getBypassPosition(const juce::XmlElement* positions, const Selection& selection, int k) const;
    juce::Point<int> getParameterPosition(const juce::XmlElement* positions, const Selection& selection, int c,
                                          const juce::String& name) const;
    void updatePowerSwitches(const juce::XmlElement* positions, const Selection& selection);
    void updateParameters(const juce::XmlElement* positions, const Selection& selection);
    void postRebuild() { postCommandMessage(kCommandChangeImage); }

    std::array<std::unique_ptr<CTUKnob>, kNumControls> m_apKnobs;
    std::array<std::unique_ptr<CTUTextButton>, kNumControls> m_apSwitches;
    std::array<std::unique_ptr<CTUSlider>, kNumControls> m_apSliders;
    GuiManager* m_pGuiManager;
    CTUEffectManager* m_pEffectManager;
    CTUImageManager* m_pImageManager;
    std::unique_ptr<CTUEffectAttributes> m_pAttributes;
    juce::Image m_background;
    std::array<std::unique_ptr<CTUTextButton>, kNumPowerSwitches> m_apPowerSwitches;
    struct Lamp
    {
        bool shown = false;
        bool lit = false;
    };
    std::array<Lamp, kNumPowerSwitches> m_aLamps;
    juce::Image m_lamp; // a strip of two rows: off, lit
    bool m_bInitialized = false;
};
