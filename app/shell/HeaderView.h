#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "effects/manager/TUEffectListener.h"
#include "gui/player/LevelMeterHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTUTextButton;
class CTUKnob;

namespace Tumbra
{
// The 970 x 40 bar at the top of the main pane: the guitar level meter, the
// guitar's pan in the final mix with the QXR link beside it, the two buttons
// that switch the editor between the effect and the QXR page, the music level
// with its label, the master level meter and the panic button. With the link
// on, the guitar's pan follows the direction in which the isolation finds the
// song's guitar, so the guitar played along sits where the song's guitar sat.
class HeaderView : public juce::Component,
                   public juce::Button::Listener,
                   public juce::Slider::Listener,
                   public GuiManagerListener,
                   public CTUEffectListener
{
public:
    static constexpr int kWidth = 970;
    static constexpr int kHeight = 40;
    // The final mixer (effect manager group 8): the guitar's pan and the
    // music's level.
    static constexpr int kMixerGroup = 8;
    static constexpr int kGuitarPanParam = 1;
    static constexpr int kMusicLevelParam = 8;
    // The isolation processor (group 4): its mode and its direction.
    static constexpr int kIsolationGroup = 4;
    static constexpr int kIsolationModeParam = 2;
    static constexpr int kIsolationDirectionParam = 4;

    HeaderView();
    ~HeaderView() override;

    // Builds the children, joins the GUI and effect managers, sizes the view
    // and refreshes it. Called once by the main pane.
    void initialize();
    // Every control from the current state.
    void update();

    // The pan (0 to 127) that puts the guitar where the isolation finds the
    // song's guitar: direction -2 (left) to 2 (right) for mode 3, mirrored
    // for mode 2, the centre for every other mode.
    static int panLinkValue(double direction, int mode);

    void paint(juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage(int) override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;
    void editorChanged() override;
    void knobModeChanged() override;
    void OnTUEffectQXRDirectionChanged(CTUEffectManager*, double direction) override;
    void OnTUEffectQXRCurveChanged(CTUEffectManager*, double) override;
    void OnTUEffectQXRProgramChanged(CTUEffectManager*) override;

    // For the tests and the test hook.
    LevelMeterHolderBase& guitarMeter() { return *m_apLevelMeters[0]; }
    LevelMeterHolderBase& masterMeter() { return *m_apLevelMeters[1]; }
    CTUTextButton& effectButton() { return *m_apEditorButtons[0]; }
    CTUTextButton& qxrButton() { return *m_apEditorButtons[1]; }
    CTUKnob& panKnob() { return *m_pPanKnob; }
    CTUKnob& musicKnob() { return *m_pMusicKnob; }
    CTUTextButton& linkButton() { return *m_pLinkButton; }
    CTUTextButton& panicButton() { return *m_pPanicButton; }
    static bool isPanLinkOn();

private:
    void applyPanLink(double direction);
    double isolationDirection() const;

    std::unique_ptr<LevelMeterHolderBase> m_apLevelMeters[2];
    std::unique_ptr<CTUTextButton> m_apEditorButtons[2];
    std::unique_ptr<CTUKnob> m_pPanKnob;
    std::unique_ptr<CTUKnob> m_pMusicKnob;
    std::unique_ptr<CTUTextButton> m_pLinkButton;
    juce::Image m_backgroundImage;
    juce::Image m_musicLabelImage;
    std::unique_ptr<CTUTextButton> m_pPanicButton;
    bool m_bInitialized = false;

    JUCE_DECLARE_NON_COPYABLE(HeaderView)
};
} // namespace Tumbra
