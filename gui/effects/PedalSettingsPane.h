#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "effects/manager/TUEffectListener.h"
#include "gui/effects/PedalCalibrationPane.h"
#include "gui/toolkit/TULookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class CTUEffectManager;
class CTUGuitarProgram;
class CTUKnob;
class CTULabel;
class CTUModalBasePane;
class CTUTextButton;
class GuiManager;

// The look of the pedal pane's pop-up menus.
class CTULookAndFeelPedal : public CTULookAndFeel
{
public:
    juce::Font getPopupMenuFont() override;
};

// The floating window that sets up the interface's expression pedal and its
// two foot switches for the working program: the pedal's target parameter
// and range, each switch's target and tap factor, and whether the switches
// change effects or step through programs. It shows the pedal's position,
// an LED per switch, lets the mouse press the switches and opens the
// calibration. Every setting lives in the effect manager; the pane keeps
// only its drag state and its LED countdowns. Effect notifications only set
// a countdown, swap an LED strip and ask for a refresh at the next GUI tick.
// Message thread only.
class CTUPedalSettingsPane : public juce::Component,
                             public juce::ApplicationCommandTarget,
                             public GuiManagerListener,
                             public CTUEffectListener,
                             public juce::DragAndDropContainer,
                             public juce::Slider::Listener,
                             public juce::Button::Listener,
                             public PedalCalibrationOwner
{
public:
    static constexpr int kWidth = 396;
    static constexpr int kHeight = 334;
    static constexpr int kNumTargets = 16;
    static constexpr int kNumFactors = 12;
    static constexpr int kLedTicks = 10;

    struct FootSWParam
    {
        const char* m_sLongName;
        const char* m_sShortName;
        int m_iModule;
    };
    static const FootSWParam sm_amFootSWParams[kNumTargets];
    static const char* const sm_asFootSWFactors[kNumFactors];

    explicit CTUPedalSettingsPane(juce::Component* owner = nullptr);
    ~CTUPedalSettingsPane() override;

    void Refresh();
    juce::String GetFootSWTargetName(int target, bool shortForm) const;
    juce::String GetExpPedalTargetName(int module, int parameter);
    void UpdateExpPedalTargets();
    void ConvertExpPedalTargetToModuleParam(int position, int& module, int& parameter);
    void ConvertExpPedalMenuItemIdToModuleParam(int itemId, int& module, int& parameter);
    void ExitModal() override;

    // The menu of a click area as it would open now; false when the area
    // does not open one (disabled, or no click area).
    bool buildMenu(juce::Component* clickArea, juce::PopupMenu& menu);
    // What a choice in that menu does.
    void menuChosen(juce::Component* clickArea, int itemId);

    juce::Component* findControl(const juce::String& name) const;
    CTUKnob* getMinKnob() const { return m_pKnobMin.get(); }
    CTUKnob* getMaxKnob() const { return m_pKnobMax.get(); }
    CTUKnob* getPedalKnob() const { return m_pPedal.get(); }
    CTUExpPedalMeter* getMeter() const { return m_pMeter.get(); }
    CTUTextButton* getLed(int footSwitch) const { return m_apLeds[(size_t) footSwitch].get(); }
    CTUTextButton* getFootSWButton(int footSwitch) const { return m_apFootSWButtons[(size_t) footSwitch].get(); }
    CTULabel* getExpPedalTargetText() const { return m_pTextExpTarget.get(); }
    CTUPedalCalibrationPane* getCalibrationPane() const { return m_pCalibration; }
    int getLedCountdown(int footSwitch) const { return m_aiCountdown[(size_t) footSwitch]; }

    // Command target: the command manager's commands work while the floating
    // window has the focus.
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>&) override;
    void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override;
    bool perform(const InvocationInfo&) override;

    void resized() override { Refresh(); }
    void paint(juce::Graphics&) override;
    bool keyPressed(const juce::KeyPress&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void sliderValueChanged(juce::Slider*) override;
    void buttonClicked(juce::Button*) override;

    void OnTUGuiRefresh(int) override { Refresh(); }
    void guiIdle100() override;
    void knobModeChanged() override { RequireRefresh(0); }

    void OnTUEffectFootSWProgramChanged(CTUEffectManager*, int footSwitch) override;
    void OnTUEffectFlangerLfoTriggerChanged(CTUEffectManager*) override;
    void OnTUEffectFootSWTapStarted(CTUEffectManager*, int footSwitch) override;
    void OnTUEffectFootSWTapStopped(CTUEffectManager*, int footSwitch) override;
    void OnTUEffectFootSWTapCanceled(CTUEffectManager*, int footSwitch) override;
    void OnTUEffectFootSWAssignmentChanged(CTUEffectManager*) override;
    void OnTUEffectSelectedModelChanged(CTUEffectManager*, int, int) override { RequireRefresh(0); }
    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override { RequireRefresh(0); }
    void OnTUEffectModuleConnected(CTUEffectManager*, int) override { RequireRefresh(0); }
    void OnTUEffectModuleDisconnected(CTUEffectManager*, int) override { RequireRefresh(0); }
    void OnTUEffectModulePassed(CTUEffectManager*, int) override { RequireRefresh(0); }
    void OnTUEffectModuleBypassed(CTUEffectManager*, int) override { RequireRefresh(0); }
    void OnTUEffectExpPedalStateChanged(CTUEffectManager*) override { RequireRefresh(0); }
    void OnTUEffectExpPedalValueChanged(CTUEffectManager*) override { RequireRefresh(0); }
    void OnTUEffectFootSWStateChanged(CTUEffectManager*) override { RequireRefresh(0); }

private:
    struct ExpTarget
    {
        int id;
        juce::String text;
        bool moduleStart;
        int module;
        int parameter;
    };
    void initialize();
    const CTUGuitarProgram* program() const;
    bool isFootSWUsable(int footSwitch, int target) const;
    void setLedStrip(int footSwitch, bool red);
    void openCalibration();
    void showMenu(juce::Component* clickArea);

    GuiManager* m_pGuiManager;
    CTUEffectManager* m_pEffectManager;
    std::unique_ptr<CTULookAndFeelPedal> m_pLookAndFeel;
    juce::Component* m_pOwner;
    CTUPedalCalibrationPane* m_pCalibration = nullptr;
    CTUModalBasePane* m_pSheet = nullptr;
    std::unique_ptr<CTUPedalCalibrationPane> m_pCalibrationWithoutSheet;
    juce::Image m_background;
    juce::Image m_assignmentStrip;
    juce::Image m_ledRed;
    juce::Image m_ledGreen;
    std::vector<ExpTarget> m_aExpTargets;
    int m_iDragStartX = 0;
    int m_iDragStartY = 0;
    bool m_bDragging = false;
    std::array<int, 2> m_aiCountdown {};

    std::array<std::unique_ptr<CTULabel>, 2> m_apTextTarget;
    std::array<std::unique_ptr<CTULabel>, 2> m_apMenuTarget;
    std::array<std::unique_ptr<CTULabel>, 2> m_apTextFactor;
    std::array<std::unique_ptr<CTULabel>, 2> m_apMenuFactor;
    std::unique_ptr<CTULabel> m_pTextExpTarget;
    std::unique_ptr<CTULabel> m_pMenuExpTarget;
    std::unique_ptr<CTUKnob> m_pPedal;
    std::unique_ptr<CTUKnob> m_pKnobMin;
    std::unique_ptr<CTUKnob> m_pKnobMax;
    std::array<std::unique_ptr<CTUTextButton>, 2> m_apLeds;
    std::unique_ptr<CTUTextButton> m_pClose;
    std::array<std::unique_ptr<CTUTextButton>, 2> m_apFootSWButtons;
    std::unique_ptr<CTUExpPedalMeter> m_pMeter;
    std::unique_ptr<CTUTextButton> m_pCalib;
    std::unique_ptr<CTUTextButton> m_pAssignProgUpDown;
    std::unique_ptr<CTUTextButton> m_pAssignParameter;
    std::unique_ptr<CTULabel> m_pLabelProgUpDown;
    std::unique_ptr<CTULabel> m_pLabelParameter;
};
