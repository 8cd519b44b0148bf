#pragma once

#include "gui/toolkit/TooltipCustomizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary control painted from a vertical film strip of pre-rendered
// positions; without a strip the look and feel draws a ring. Arrow keys step
// it (up and down by a coarse factor), the hint heads its tooltip, the
// tooltip keeps showing while it is dragged or wheeled, and holding Shift
// during a drag switches to a fine drag that lasts until the button is
// released.
class CTUKnob : public juce::Slider, public TooltipCustomizer
{
public:
    static constexpr int kForcedTooltipTicks = 100;

    CTUKnob(const juce::String& name, const juce::Image& strip, int numFrames);

    using juce::Slider::setValue;
    virtual void setValue(double value, bool notify, bool synchronous);
    void setTooltip(const juce::String& text) override;
    virtual void setEnabled(bool enabled);
    juce::Component* GetComponentForTooltip() override { return this; }

    void SetImage(const juce::Image& strip, int numFrames);
    void SetHint(const juce::String& hint);
    void SetMouseDragSensitivity(int sensitivity);
    void setCoarseKeyFactor(double factor) { m_dCoarseKeyFactor = factor; }
    void setFocusColour(juce::Colour colour, float alpha)
    {
        m_focusColour = colour;
        m_fFocusAlpha = alpha;
    }
    void setFocusAdjustment(int x, int y, int width, int height) { m_focusAdjust = { x, y, width, height }; }
    void setImagePosition(int x, int y) { m_imagePosition = { x, y }; }
    void setCentreOrigin(bool on) { m_bCentreOrigin = on; }
    bool isCentreOrigin() const noexcept { return m_bCentreOrigin; }
    void setDragHint(bool on) { m_bDragHint = on; }
    bool isDragHint() const noexcept { return m_bDragHint; }
    bool isFineDrag() const noexcept { return m_bFineDrag; }

    // The strip frame shown for a position 0..1 of the range.
    static int frameIndex(int numFrames, double proportion);

    void paint(juce::Graphics&) override;
    void valueChanged() override { repaint(); }
    bool keyPressed(const juce::KeyPress&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void focusGained(FocusChangeType) override;

private:
    juce::Image m_strip;
    int m_iNumFrames = 0;
    juce::String m_sHint;
    double m_dCoarseKeyFactor = 10.0;
    juce::Colour m_focusColour { juce::Colours::blue };
    float m_fFocusAlpha = 0.35f;
    juce::Rectangle<int> m_focusAdjust;
    juce::Point<int> m_imagePosition;
    bool m_bFineDrag = false;
    juce::Point<int> m_fineDragStart;
    int m_iNormalSensitivity = 250;
    bool m_bCentreOrigin = false;
    bool m_bDragHint = false;
};

// A fader painted from up to three images: a track (background), a fill that
// grows with the value and a thumb. Keys, hint and tooltip behave as the
// knob's; Shift during a drag switches the framework's velocity mode on.
class CTUSlider : public juce::Slider, public TooltipCustomizer
{
public:
    CTUSlider(const juce::String& name, const juce::Image& thumb, const juce::Image& background,
              const juce::Image& fill);

    void setTooltip(const juce::String& text) override;
    virtual void setEnabled(bool enabled);
    juce::Component* GetComponentForTooltip() override { return this; }

    void SetImage(const juce::Image& thumb, const juce::Image& background, const juce::Image& fill, bool resize);
    void SetSizeByImage();
    void SetHint(const juce::String& hint);
    void SetMouseDragSensitivity(int sensitivity);
    void setCoarseKeyFactor(double factor) { m_dCoarseKeyFactor = factor; }
    void setThumbXPosition(int x) { m_iThumbX = x; }
    void setMouseInput(bool on) { m_bMouseInput = on; }
    void setStepUntilTextChanges(bool on) { m_bStepUntilTextChanges = on; }

    void paint(juce::Graphics&) override;
    void valueChanged() override { repaint(); }
    bool keyPressed(const juce::KeyPress&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void focusGained(FocusChangeType) override;

private:
    juce::Image m_background;
    juce::Image m_thumb;
    juce::Image m_fill;
    juce::String m_sHint;
    double m_dCoarseKeyFactor = 10.0;
    int m_iThumbX = 1;
    bool m_bMouseInput = true;
    int m_iSensitivity = 250;
    bool m_bStepUntilTextChanges = false;
};
