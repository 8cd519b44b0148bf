#pragma once

#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/TemplateView.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_events/juce_events.h>

#include <array>
#include <memory>

class DragValueEditLabel;

namespace Tumbra
{
// One editor of the song's tempo or pitch: minus, zero and plus buttons and
// a value label that can be typed into or dragged. Minus and plus step to
// the next round value; zero toggles between the neutral ratio and the last
// other one.
class TempoPitchEditHolder : public juce::Component,
                             public juce::MessageListener,
                             public juce::Button::Listener,
                             public juce::Label::Listener,
                             public PlayerAreaPlayerListener
{
public:
    enum ButtonIndex : int
    {
        kMinus = 0,
        kZero = 1,
        kPlus = 2
    };

    TempoPitchEditHolder();
    ~TempoPitchEditHolder() override;

    // Builds the buttons and the label; the owner calls it once.
    void initialize();
    void update();

    void resized() override;
    void buttonClicked(juce::Button*) override;
    void labelTextChanged(juce::Label*) override;
    void OnTUAudioPlayerManagerSongChanged() override;
    void handleMessage(const juce::Message&) override;

    CTUTextButton& getButton(int index) { return *m_apButtons[(size_t) index]; }
    DragValueEditLabel& getValueLabel() { return *m_pValueLabel; }

    virtual void customize() { m_dRememberedRatio = 1.0; }
    virtual void songChanged() { m_dRememberedRatio = 1.0; }
    virtual juce::String getButtonImage(int index) = 0;
    virtual double getValueMin() = 0;
    virtual double getValueMax() = 0;
    virtual double getValueInterval() = 0;

protected:
    // The shown value for a ratio and back, and the label's text for it.
    virtual double valueOfRatio(double ratio) = 0;
    virtual double ratioOfValue(double value) = 0;
    virtual juce::String textOfValue(double value) = 0;
    // The round value a minus or plus press goes to from v.
    virtual int steppedValue(int v, bool up) = 0;
    virtual double getRatio() = 0;
    virtual void setRatio(double ratio) = 0;

    void minusButtonClicked(juce::Button*) { step(false); }
    void zeroButtonClicked(juce::Button*);
    void plusButtonClicked(juce::Button*) { step(true); }
    void valueLabelChanged(juce::Label*);
    void updateButtons();
    void updateValue();

    PlayerAreaPlayer* m_pPlayer;
    double m_dRememberedRatio = 1.0;

private:
    void step(bool up);

    std::array<std::unique_ptr<CTUTextButton>, 3> m_apButtons;
    std::unique_ptr<DragValueEditLabel> m_pValueLabel;
};

// Tempo in percent of the song's own, 50 to 150, stepping by tens.
class TempoEditHolder : public TempoPitchEditHolder
{
public:
    juce::String getButtonImage(int index) override;
    double getValueMin() override { return 50.0; }
    double getValueMax() override { return 150.0; }
    double getValueInterval() override { return 1.0; }

protected:
    double valueOfRatio(double ratio) override { return ratio * 100.0; }
    double ratioOfValue(double value) override { return value * 0.01; }
    juce::String textOfValue(double value) override;
    int steppedValue(int v, bool up) override;
    double getRatio() override;
    void setRatio(double ratio) override;
};

// Pitch in cents, -500 to +500, stepping by semitones.
class PitchEditHolder : public TempoPitchEditHolder
{
public:
    juce::String getButtonImage(int index) override;
    double getValueMin() override { return -500.0; }
    double getValueMax() override { return 500.0; }
    double getValueInterval() override { return 1.0; }

protected:
    double valueOfRatio(double ratio) override;
    double ratioOfValue(double value) override;
    juce::String textOfValue(double value) override;
    int steppedValue(int v, bool up) override;
    double getRatio() override;
    void setRatio(double ratio) override;
};

class TempoPitchEditHolderFactory
{
public:
    // 0 tempo, 1 pitch, anything else null; the caller initializes it.
    static std::unique_ptr<TempoPitchEditHolder> createTempoPitch(int kind);
};

// The tempo and pitch editors, one shown at a time, with the two buttons
// that choose it.
class TempoPitchView : public TemplateView, public juce::Button::Listener, public PlayerAreaPlayerListener
{
public:
    TempoPitchView();
    ~TempoPitchView() override;

    void customize() override;
    void staticPlacement() override;
    void update() override;
    juce::String getBackgroundName() override { return "BackgroundTempoPitch"; }
    void buttonClicked(juce::Button*) override;
    void OnTUAudioPlayerManagerSongChanged() override { invokeUpdateByMessage(); }

    int getSelectedIndex() const noexcept { return m_iSelected; }
    CTUTextButton& getSelector(int index) { return *m_apButtons[(size_t) index]; }
    TempoPitchEditHolder& getEditor(int index) { return *m_apEditors[(size_t) index]; }

private:
    PlayerAreaPlayer* m_pPlayer;
    std::array<std::unique_ptr<CTUTextButton>, 2> m_apButtons;
    std::array<std::unique_ptr<TempoPitchEditHolder>, 2> m_apEditors;
    int m_iSelected = 0;
};
} // namespace Tumbra
