#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "effects/manager/TUEffectListener.h"
#include "engine/TUAudioDeviceListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

class CGRVResource;
class CTUAudioDeviceManager;
class CTUEffectManager;
class CTULabel;
class CTUTextButton;
class GuiManager;

// What closes the calibration: the pane that opened it deletes it and its
// sheet.
class PedalCalibrationOwner
{
public:
    virtual ~PedalCalibrationOwner() = default;
    virtual void ExitModal() = 0;
};

// A bar of LED segments showing the expression pedal's position 0 to 127.
class CTUExpPedalMeter : public juce::Component
{
public:
    static constexpr int kWidth = 7;
    static constexpr int kHeight = 94;
    static constexpr int kSegments = 45;

    CTUExpPedalMeter();
    void SetValue(int value);
    int getNumLitSegments() const noexcept { return m_iNumLit; }
    void paint(juce::Graphics&) override;

private:
    juce::Image m_led;
    int m_iNumLit = 0;
    juce::Image m_background;
};

// The four-step sheet that learns the pedal's two end readings and hands the
// device manager a calibrated minimum, maximum and polarity. Readings arrive
// on the interface's thread and are only stored; everything else runs on the
// message thread. The calibration is applied only when the two readings lie
// more than kMinimumSpan raw units apart, since each end moves five units
// inwards and the device's scaling divides by what is left.
class CTUPedalCalibrationPane : public juce::Component,
                                public GuiManagerListener,
                                public CTUEffectListener,
                                public CTUAudioDeviceListener,
                                public juce::Button::Listener
{
public:
    static constexpr int kNoMinimum = 255;
    static constexpr int kNoMaximum = 0;
    static constexpr int kEndMargin = 5;
    static constexpr int kMinimumSpan = 10;
    static constexpr const char* sm_asImageStepNames[4] = { "CalibrationStep1", "CalibrationStep2",
                                                            "CalibrationStep3", "CalibrationStep4" };

    explicit CTUPedalCalibrationPane(CTUAudioDeviceManager* device = nullptr);
    ~CTUPedalCalibrationPane() override;

    void initialize(const juce::String& itemIdentifier);
    void uninitialize();
    void setOwner(PedalCalibrationOwner* owner) noexcept { m_pOwner = owner; }

    int getStep() const noexcept { return m_iStep.load(); }
    int getMinimumReading() const noexcept { return m_iMinimum.load(); }
    int getMaximumReading() const noexcept { return m_iMaximum.load(); }
    bool isClosed() const noexcept { return m_bClosed; }
    CTULabel* getNote() const { return m_pNote.get(); }
    CTUTextButton* getNextButton() const { return m_pNext.get(); }
    CTUTextButton* getCancelButton() const { return m_pCancel.get(); }
    CTUTextButton* getCloseButton() const { return m_pClose.get(); }
    // Whether the readings make a calibration.
    bool readingsUsable() const;

    void OnTUAudioDeviceExPedalChanged(CTUAudioDeviceManager*, int value, unsigned raw) override;
    void OnTUGuiRefresh(int code) override;
    void buttonClicked(juce::Button*) override;
    bool keyPressed(const juce::KeyPress&) override;
    void resized() override;
    void paint(juce::Graphics&) override;

private:
    void showStep();
    void goTo(int step);
    void resetReadings();
    void applyCalibration();
    void close();
    juce::String text(const char* key) const;

    CGRVResource* m_pResource;
    GuiManager* m_pGuiManager;
    CTUEffectManager* m_pEffectManager;
    CTUAudioDeviceManager* m_pDevice;
    PedalCalibrationOwner* m_pOwner = nullptr;
    juce::Image m_background;
    juce::Image m_cancelStrip;
    std::array<juce::Image, 4> m_aStepImages;
    std::atomic<int> m_iStep { 0 };
    std::atomic<int> m_iMinimum { kNoMinimum };
    std::atomic<int> m_iMaximum { kNoMaximum };
    std::unique_ptr<CTULabel> m_pNote;
    std::unique_ptr<CTUTextButton> m_pNext;
    std::unique_ptr<CTUTextButton> m_pClose;
    std::unique_ptr<CTUTextButton> m_pCancel;
    bool m_bInitialized = false;
    bool m_bClosed = false;
};
