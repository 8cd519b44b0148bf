#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "gui/toolkit/TooltipCustomizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A text button that paints itself from an image strip: three columns
// (normal, mouse over, pressed) and one row per state. The owner picks the
// state shown; the button can blink between its state and another on the
// GUI manager's 200 ms tick, carries a hint that heads its tooltip and draws
// an optional caption over the picture. Without a strip the look and feel
// paints the plate and the button still draws its caption.
//
// Message thread only.
class CTUTextButton : public juce::TextButton, public TooltipCustomizer, public GuiManagerListener
{
public:
    CTUTextButton(const juce::String& name, const juce::String& caption);
    ~CTUTextButton() override;

    // Resizes the button to one cell when the strip is set and states > 0.
    void SetImage(const juce::Image& strip, int numStates);
    void setNumState(int numStates) { m_iNumStates = numStates; }
    int getNumState() const noexcept { return m_iNumStates; }
    const juce::Image& getImageStrip() const noexcept { return m_imageStrip; }
    float getDisabledOpacity() const noexcept { return m_fDisabledOpacity; }
    void SetState(int state);
    int GetState() const noexcept { return m_iState; }
    // A blink state outside 0 .. states - 1 (the owner passes -1) stops it.
    void SetBlink(int blinkState, int periodMs);
    bool isBlinking() const noexcept { return m_iBlinkState >= 0 && m_iBlinkState < m_iNumStates; }
    // The row painted now.
    int getShownRow() const;
    void SetJustificationType(juce::Justification justification);
    void offsetTextPosition(juce::Point<int> offset) { m_captionOffset = offset; }
    void setDisabledOpacity(float opacity) { m_fDisabledOpacity = opacity; }
    void setCaptionFont(const juce::Font& font) { m_captionFont = font; }
    const juce::Font& getCaptionFont() const noexcept { return m_captionFont; }

    virtual void SetHint(const juce::String& hint);
    virtual juce::String GetHint() const { return m_sHint; }
    void setTooltip(const juce::String& text) override;
    // Owners call this one: the hint follows the enabled state.
    virtual void setEnabled(bool enabled);

    juce::Component* GetComponentForTooltip() override { return this; }
    void guiIdle200() override;

    // The caption's colour for the current state and press.
    juce::Colour captionColour(bool isButtonDown) const;

protected:
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void paintCaption(juce::Graphics&, bool isButtonDown);

    juce::Image m_imageStrip;
    int m_iState = 0;
    int m_iNumStates = 1;
    juce::String m_sHint;
    float m_fDisabledOpacity = 0.5f;
    juce::Font m_captionFont { 12.0f, juce::Font::plain };
    juce::Justification m_justification { 12 };
    int m_iBlinkState = -1;
    int m_iBlinkPeriod = 500;
    int m_iBlinkCounter = 0;
    bool m_bRegistered = false;
    juce::Point<int> m_captionOffset;
};

namespace juce
{
// A plain button painted from a vertical strip of frames; the indices of the
// mouse-over, pressed, disabled and on frames are given at construction and
// frame 0 is the normal look.
class SimpleImageButton : public juce::Button
{
public:
    SimpleImageButton(const juce::String& name, const juce::Image& strip, int numFrames, int mouseOverFrame,
                      int pressedFrame, int disabledFrame, int onFrame, float disabledOpacity);

    // The strip row painted for these conditions, in pixels.
    int sourceOffset(bool isMouseOver, bool isButtonDown) const;

protected:
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image m_strip;
    int m_iFrameHeight = 0;
    int m_iMouseOverOffset = 0;
    int m_iPressedOffset = 0;
    int m_iDisabledOffset = 0;
    int m_iOnOffset = 0;
    float m_fDisabledOpacity = 1.0f;
};
} // namespace juce

// The framework's check box with a hint that follows its enabled state; the
// look and feel draws its box and text.
class CTUToggleButton : public juce::ToggleButton, public TooltipCustomizer
{
public:
    explicit CTUToggleButton(const juce::String& name);

    virtual void setEnabled(bool enabled);
    juce::Component* GetComponentForTooltip() override { return this; }
    virtual juce::Font getFont() const { return m_font; }

private:
    juce::Font m_font { 14.0f, juce::Font::plain };
};
