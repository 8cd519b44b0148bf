#pragma once

#include "foundation/StateChangeNotifier.h"
#include "gui/player/SidebarTemplate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTUSlider;
class CTUTextButton;
class DrumPlayer;

// The drum-loop panel: on/off, the selected pattern on a wide button that
// opens the pattern list, and the loop's level in the final mixer. The
// patterns, the selection and the playing state are the drum player's; the
// panel shows them again after each of the player's state notices.
class DrumPlayerView : public SidebarTemplateView, public juce::Slider::Listener, public StateChangeListener
{
public:
    // The drum channel's "VOLUME" in the final mixer.
    static constexpr int kLevelGroup = 8;
    static constexpr int kLevelParam = 16;
    static constexpr int kMaxMenuColumns = 30;

    DrumPlayerView();
    ~DrumPlayerView() override;

    void customize() override;
    void update() override;
    void updatePowerButton() override;
    void powerButtonClicked(juce::Button*) override;
    int getDefaultHeight() const override { return 100; }

    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;
    void stateChanged() override;
    void resized() override;

    // The pattern menu's choice: a menu id above 0 selects that pattern,
    // playing on only when the loop was playing; 0 or less (dismissed)
    // changes nothing.
    void applyPatternMenuResult(int result);

    // For the tests.
    CTUTextButton& rhythmButton() { return *m_pRhythmButton; }
    CTUSlider& levelSlider() { return *m_pLevelSlider; }

private:
    DrumPlayer* m_pDrumPlayer;
    std::unique_ptr<CTUTextButton> m_pRhythmButton;
    std::unique_ptr<CTUSlider> m_pLevelSlider;
};
