#pragma once

#include "engine/TUTunerManager.h"
#include "gui/player/SidebarTemplate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CTUGeneralImageComponent;
class DragValueEditLabel;

// The tuner panel at the top of the sidebar: the detected note as a letter
// with an optional sharp, its deviation on eleven cent LEDs that fade in and
// out, and the reference pitch with an editor and up/down buttons. The lit
// power button means the tuner runs.
class TunerView : public SidebarTemplateView,
                  public juce::Label::Listener,
                  public CTUTunerManagerListener,
                  public juce::ComponentListener
{
public:
    // The reference pitch: effect group 11, parameter 0.
    static constexpr int kTunerGroup = 11;
    static constexpr int kCalibrationParam = 0;
    static constexpr int kNumLeds = 11;
    static constexpr int kFadeInMs = 500;
    static constexpr int kFadeOutMs = 1000;
    static constexpr int kGlowFadeMs = 10000;
    // Where the note letter's top left corner goes; the sharp sign follows
    // the letter one pixel higher.
    static constexpr int kNoteX = 157;
    static constexpr int kNoteY = 77;

    struct LedInfo
    {
        int xOffset;
        int y;
        const char* imageName;
        int lowest;
        int highest;
    };
    static const LedInfo tunerInfo[kNumLeds];

    // The note image's row for a note 0 (C) to 11 (B), and whether a sharp
    // follows it; anything else is row 0 without a sharp.
    static int noteRow(int note) noexcept;
    static bool noteHasSharp(int note) noexcept;

    TunerView();
    ~TunerView() override;

    void customize() override;
    void update() override;
    void updatePowerButton() override;
    void powerButtonClicked(juce::Button*) override;
    int getDefaultHeight() const override { return 104; }

    void buttonClicked(juce::Button*) override;
    void labelTextChanged(juce::Label*) override;
    void componentVisibilityChanged(juce::Component&) override;
    void visibilityChanged() override;
    void OnTUTunerDetectionStarted(CTUTunerManager*) override;
    void OnTUTunerDetectionStopped(CTUTunerManager*) override;
    void OnTUTunerNoteChanged(CTUTunerManager*, int, int) override;
    void OnTUTunerCentChanged(CTUTunerManager*, float, float) override;

    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;

    // For the tests.
    juce::ImageComponent& led(int index) { return *m_apLeds[static_cast<size_t>(index)]; }
    int currentLed() const noexcept { return m_iCurrentLed; }
    DragValueEditLabel& calibrationLabel() { return *m_pCalibrationLabel; }
    CTUTextButton& upButton() { return *m_pUpButton; }
    CTUTextButton& downButton() { return *m_pDownButton; }
    CTUGeneralImageComponent& glow() { return *m_pGlow; }

private:
    void updateMeters();
    void changed();
    void setCalibration(double hz);
    void showGlow();

    CTUTunerManager* m_pTunerManager;
    std::vector<std::unique_ptr<juce::ImageComponent>> m_apLeds;
    std::unique_ptr<DragValueEditLabel> m_pCalibrationLabel;
    std::unique_ptr<CTUTextButton> m_pUpButton;
    std::unique_ptr<CTUTextButton> m_pDownButton;
    std::unique_ptr<CTUGeneralImageComponent> m_pGlow;
    juce::Image m_coverImage;
    juce::Image m_noteImage;
    juce::Image m_sharpImage;
    juce::MouseCursor m_cursor;
    int m_iCurrentLed = 0;
    bool m_bGlowShown = false;
    bool m_bListening = false;
};
