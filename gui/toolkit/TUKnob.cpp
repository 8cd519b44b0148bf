/*
 * Draws knobs and sliders from images and adds arrow keys, fine dragging and tooltips to the
 * framework's slider. Painting turns the value into a proportion of the range, which selects a
 * frame of the knob's strip or places the slider's fill and thumb. Arrow keys pass through shared
 * helpers that find direction and step, then set the value with an asynchronous notification.
 * Drags and wheel turns go to the framework first and then bring up the tooltip.
 */
#include "gui/toolkit/TUKnob.h"

#include "app/core/TUUtilities.h"

#include <cmath>

namespace
{
// Arrow keys: +1 raise, -1 lower, 0 not an arrow; coarse for up and down.
int arrowDirection(const juce::KeyPress& key, bool& coarse)
{
    const int code = key.getKeyCode();
    coarse = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey;
    if (code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey)
        return 1;
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey)
        return -1;
    return 0;
}

// Only raising is limited here; the framework's setValue brings a value below the minimum back
// into range. From 0 to 10 with a step of 1, 9.5 rises to 10, while 0.5 falls to -0.5 and ends up
// as 0.
double steppedValue(const juce::Slider& slider, int direction, double step)
{
    const double value = slider.getValue();
    if (direction > 0)
        return juce::jmin(slider.getMaximum(), value + step);
    return value - step;
}

// The keys reach a control only while it is enabled and wants the focus.
bool takesKeys(const juce::Component& component)
{
    return component.isEnabled() && component.getWantsKeyboardFocus();
}

void keepTooltipAfterKey(juce::Component& control, TooltipCustomizer& customizer)
{
    // With the pointer elsewhere no hover would bring up the tooltip, so it is forced for a key
    // press. A pointer over the control or one of its children needs no forcing.
    if (!control.isMouseOver(true))
        customizer.ShowTooltipForciblyIfNotUnuderMouseComp(CTUKnob::kForcedTooltipTicks);
}

double proportionOf(const juce::Slider& slider, double value)
{
    // Linear over the range, without regard to any skew: 0 in -50 to 50 gives 0.5. An empty range
    // gives 0 instead of a division by zero.
    const double range = slider.getMaximum() - slider.getMinimum();
    return range > 0.0 ? (value - slider.getMinimum()) / range : 0.0;
}
} // namespace

CTUKnob::CTUKnob(const juce::String& name, const juce::Image& strip, int numFrames) : juce::Slider(name)
{
    SetImage(strip, numFrames);
    setWantsKeyboardFocus(true);
}

void CTUKnob::SetImage(const juce::Image& strip, int numFrames)
{
    // The frames are stacked vertically: a strip 40 wide and 2020 high with 101 frames makes a
    // knob of 40 by 20. An invalid strip or a frame count below 1 leaves the size alone, and
    // paint() falls back on the framework's drawing.
    m_strip = strip;
    m_iNumFrames = numFrames;
    if (strip.isValid() && numFrames > 0)
        setSize(strip.getWidth(), strip.getHeight() / numFrames);
}

void CTUKnob::setValue(double value, bool notify, bool synchronous)
{
    // The synchronous flag matters only when notify is true.
    juce::Slider::setValue(value, !notify ? juce::dontSendNotification
                                          : (synchronous ? juce::sendNotificationSync : juce::sendNotificationAsync));
}

void CTUKnob::SetHint(const juce::String& hint)
{
    m_sHint = CTUUtilities::TranslateLinefeed(hint);
    // Without a text of its own the control still shows the hint. If a tooltip is already set, the
    // new hint is joined in at the next setTooltip call.
    if (getTooltip().isEmpty())
        setTooltip({});
}

void CTUKnob::setTooltip(const juce::String& text)
{
    juce::Slider::setTooltip(Tumbra::joinHintAndTooltip(m_sHint, text));
}

void CTUKnob::setEnabled(bool enabled)
{
    // The framework's setEnabled is not virtual, so a call through a juce::Component pointer does
    // not reach this one and leaves the tooltip's visibility unchanged.
    juce::Component::setEnabled(enabled);
    SetTooltipVisible(enabled);
}

void CTUKnob::SetMouseDragSensitivity(int sensitivity)
{
    // Remembered because a fine drag changes the framework's sensitivity for a while and mouseUp
    // restores it from here.
    m_iNormalSensitivity = sensitivity;
    juce::Slider::setMouseDragSensitivity(sensitivity);
}

int CTUKnob::frameIndex(int numFrames, double proportion)
{
    if (numFrames < 2)
        return 0;
    // The small subtraction keeps the full value on the last frame: with 101 frames, 1.0 gives
    // 100.99 and so 100, and 0.5 gives 50.49 and so 50. With 2 frames the term is 1, so the second
    // frame appears only at the full value. A result below 0 is limited to 0.
    const int index = (int) (numFrames * proportion - 1.0 / (numFrames - 1));
    return juce::jlimit(0, numFrames - 1, index);
}

void CTUKnob::paint(juce::Graphics& g)
{
    if (!m_strip.isValid() || m_iNumFrames < 1)
    {
        juce::Slider::paint(g);
        return;
    }
    const int frameHeight = m_strip.getHeight() / m_iNumFrames;
    const int index = frameIndex(m_iNumFrames, proportionOf(*this, getValue()));
    // The adjustment shifts the corner and is added to the size: -2, -2, 4, 4 around a 40 by 20
    // frame at the origin gives -2, -2, 44, 24.
    const juce::Rectangle<float> focus((float) (m_imagePosition.x + m_focusAdjust.getX()),
                                       (float) (m_imagePosition.y + m_focusAdjust.getY()),
                                       (float) (m_strip.getWidth() + m_focusAdjust.getWidth()),
                                       (float) (frameHeight + m_focusAdjust.getHeight()));
    const bool focused = hasKeyboardFocus(true);
    // A disabled knob is drawn at half strength and without a focus mark.
    if (!isEnabled())
    {
        g.setOpacity(0.5f);
        g.drawImage(m_strip, m_imagePosition.x, m_imagePosition.y, m_strip.getWidth(), frameHeight, 0,
                    index * frameHeight, m_strip.getWidth(), frameHeight);
        return;
    }
    if (focused)
    {
        g.setColour(m_focusColour.withAlpha(m_fFocusAlpha));
        g.fillRoundedRectangle(focus, 5.0f);
    }
    // Images are drawn with the opacity of the current colour, so the focus colour's alpha must be
    // cleared before the frame is drawn.
    g.setOpacity(1.0f);
    g.drawImage(m_strip, m_imagePosition.x, m_imagePosition.y, m_strip.getWidth(), frameHeight, 0,
                index * frameHeight, m_strip.getWidth(), frameHeight);
    if (focused)
    {
        // A second, fainter wash lies over the image: a focus alpha of 0.5 gives 0.1 here.
        g.setColour(m_focusColour.withAlpha(0.2f * m_fFocusAlpha));
        g.fillRect(focus);
    }
}

bool CTUKnob::keyPressed(const juce::KeyPress& key)
{
    bool coarse = false;
    const int direction = arrowDirection(key, coarse);
    // An unused key returns false, so the framework can offer it to the parent components.
    if (direction == 0 || !takesKeys(*this))
        return false;
    const double step = getInterval() * (coarse ? m_dCoarseKeyFactor : 1.0);
    // The step goes through snapValue as a change outside a drag, so a subclass's snapping rule
    // also applies to the keys.
    const double value = snapValue(steppedValue(*this, direction, step), notDragging);
    setValue(value, true, false);
    keepTooltipAfterKey(*this, *this);
    return true;
}

void CTUKnob::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isShiftDown() && !m_bFineDrag)
    {
        // Ending the framework's drag and starting a new one at the present point makes the value
        // continue from where it is; changing the sensitivity in mid-drag would make it jump.
        // Listeners therefore hear a drag end and another begin.
        juce::Slider::mouseUp(event);
        // Ten times the pixels for the full range: a sensitivity of 250 becomes 2500. Unbounded
        // movement gives the pointer room for that distance.
        juce::Slider::setMouseDragSensitivity(10 * m_iNormalSensitivity);
        event.source.enableUnboundedMouseMovement(true);
        juce::Slider::mouseDown(event);
        // Keeps the restart to once per drag. Letting go of Shift does not end the fine drag;
        // mouseUp does.
        m_bFineDrag = true;
        m_fineDragStart = event.getPosition();
    }
    juce::Slider::mouseDrag(event);
    ShowTooltipForciblyIfInterval(true);
}

void CTUKnob::mouseUp(const juce::MouseEvent& event)
{
    if (m_bFineDrag)
    {
        m_bFineDrag = false;
        juce::Slider::setMouseDragSensitivity(m_iNormalSensitivity);
        event.source.enableUnboundedMouseMovement(false);
    }
    juce::Slider::mouseUp(event);
}

void CTUKnob::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove(event, wheel);
    ShowTooltipForciblyIfInterval(true);
}

void CTUKnob::mouseDoubleClick(const juce::MouseEvent& event)
{
    juce::Slider::mouseDoubleClick(event);
}

void CTUKnob::focusGained(FocusChangeType cause)
{
    // Asks for the focus on the knob itself, not on a child of it.
    if (cause == focusChangedByTabKey && hasKeyboardFocus(false))
        UpdateTooltipWithoutTimer(getTooltip());
}

// ---------------------------------------------------------------------------

CTUSlider::CTUSlider(const juce::String& name, const juce::Image& thumb, const juce::Image& background,
                     const juce::Image& fill)
    : juce::Slider(name), m_background(background), m_thumb(thumb), m_fill(fill)
{
    SetSizeByImage();
    setWantsKeyboardFocus(true);
}

void CTUSlider::SetImage(const juce::Image& thumb, const juce::Image& background, const juce::Image& fill,
                         bool resize)
{
    m_thumb = thumb;
    m_background = background;
    m_fill = fill;
    if (resize)
        SetSizeByImage();
    repaint();
}

void CTUSlider::SetSizeByImage()
{
    // The first valid image in the order background, fill, thumb sets the size. With none valid
    // the size stays as it was.
    for (const auto* image : { &m_background, &m_fill, &m_thumb })
        if (image->isValid())
        {
            setSize(image->getWidth(), image->getHeight());
            return;
        }
}

void CTUSlider::SetHint(const juce::String& hint)
{
    m_sHint = CTUUtilities::TranslateLinefeed(hint);
    if (getTooltip().isEmpty())
        setTooltip({});
}

void CTUSlider::setTooltip(const juce::String& text)
{
    juce::Slider::setTooltip(Tumbra::joinHintAndTooltip(m_sHint, CTUUtilities::TranslateLinefeed(text)));
    UpdateTooltipWithoutTimer(getTooltip());
}

void CTUSlider::setEnabled(bool enabled)
{
    juce::Component::setEnabled(enabled);
    SetTooltipVisible(enabled);
}

void CTUSlider::SetMouseDragSensitivity(int sensitivity)
{
    m_iSensitivity = sensitivity;
    juce::Slider::setMouseDragSensitivity(sensitivity);
}

void CTUSlider::paint(juce::Graphics& g)
{
    if (!m_background.isValid() && !m_thumb.isValid() && !m_fill.isValid())
    {
        juce::Slider::paint(g);
        return;
    }
    const double p = proportionOf(*this, juce::jlimit(getMinimum(), getMaximum(), getValue()));
    const int travelWidth = m_background.isValid() ? m_background.getWidth() : getWidth();
    const int travelHeight = m_background.isValid() ? m_background.getHeight() : getWidth();
    const bool enabled = isEnabled();
    if (m_background.isValid())
    {
        g.setOpacity(enabled ? 1.0f : 0.5f);
        g.drawImageAt(m_background, 0, 0);
    }
    if (m_fill.isValid())
    {
        g.setOpacity(enabled ? 0.8f : 0.4f);
        // The fill is cropped from the left, not squeezed: 200 pixels at a proportion of 0.25 show
        // the first 50. A width of 0 draws nothing.
        const int width = (int) (m_fill.getWidth() * p);
        if (width > 0)
            g.drawImage(m_fill, 0, 0, width, m_fill.getHeight(), 0, 0, width, m_fill.getHeight());
    }
    if (m_thumb.isValid())
    {
        g.setOpacity(enabled ? 1.0f : 0.5f);
        // The thumb's own size is taken off its travel so that it stays on the background: 200
        // wide with a thumb of 20 puts the middle at 90. The vertical travel is reversed, with the
        // maximum at the top: 100 high with a thumb of 10 gives 0 at full value and 90 at the
        // minimum.
        if (getSliderStyle() == LinearHorizontal)
            g.drawImageAt(m_thumb, (int) (p * (travelWidth - m_thumb.getWidth())), 0);
        else if (getSliderStyle() == LinearVertical)
            g.drawImageAt(m_thumb, m_iThumbX, (int) ((1.0 - p) * (travelHeight - m_thumb.getHeight())));
    }
}

bool CTUSlider::keyPressed(const juce::KeyPress& key)
{
    bool coarse = false;
    const int direction = arrowDirection(key, coarse);
    if (direction == 0)
    {
        if (key.getKeyCode() != 0)
            setVelocityBasedMode(false);
        return false;
    }
    if (!takesKeys(*this))
        return false;
    const double step = getInterval() * (coarse ? m_dCoarseKeyFactor : 1.0);
    // Read before the step for comparison. The loop relies on getTooltip() answering for the new
    // value at once: a text renewed only by the asynchronous notification would not change within
    // this call, and the steps would run on to the end of the range.
    const auto before = getTooltip();
    juce::Slider::setValue(steppedValue(*this, direction, step), juce::sendNotificationAsync);
    if (m_bStepUntilTextChanges && !coarse && step > 0.0)
    {
        // A step too small to change what the tooltip says is repeated.
        while (getTooltip() == before && (direction > 0 ? getValue() < getMaximum() : getValue() > getMinimum()))
        {
            // If setValue no longer moves the value, for instance because the step is snapped
            // away, the loop must stop or it would not end.
            const double previous = getValue();
            juce::Slider::setValue(steppedValue(*this, direction, step), juce::sendNotificationAsync);
            if (getValue() == previous)
                break;
        }
    }
    keepTooltipAfterKey(*this, *this);
    return true;
}

void CTUSlider::mouseDown(const juce::MouseEvent& event)
{
    // Switching mouse input off affects only the mouse handlers; the arrow keys still work.
    if (m_bMouseInput)
        juce::Slider::mouseDown(event);
}

void CTUSlider::mouseUp(const juce::MouseEvent& event)
{
    if (!m_bMouseInput)
        return;
    setVelocityBasedMode(false);
    // The framework's release puts the pointer back on the thumb and ends
    // the unbounded movement.
    event.source.enableUnboundedMouseMovement(true);
    juce::Slider::mouseUp(event);
}

void CTUSlider::mouseMove(const juce::MouseEvent& event)
{
    if (m_bMouseInput)
        juce::Slider::mouseMove(event);
}

void CTUSlider::mouseDrag(const juce::MouseEvent& event)
{
    if (!m_bMouseInput)
        return;
    // Holding one of these keys makes the framework swap between velocity and plain dragging.
    // Shift is left out because it selects the mode itself below.
    const auto swapKeys = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier
                          | juce::ModifierKeys::commandModifier;
    if (event.mods.isShiftDown())
    {
        // The mode is chosen anew at each drag event, so pressing or releasing Shift takes effect
        // in mid-drag, unlike the knob's fine drag. The sensitivity is a tenth of the normal one,
        // and the pointer must move 2 pixels instead of 1 to count.
        setVelocityBasedMode(true);
        setVelocityModeParameters(0.1, 2, 0.0, true, (juce::ModifierKeys::Flags) swapKeys);
    }
    else
    {
        setVelocityBasedMode(false);
        // Though velocity mode is off, these values apply while a swap key turns it on.
        setVelocityModeParameters(1.0, 1, 0.0, true, (juce::ModifierKeys::Flags) swapKeys);
    }
    juce::Slider::mouseDrag(event);
    ShowTooltipForciblyIfInterval(true);
}

void CTUSlider::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (m_bMouseInput)
        juce::Slider::mouseDoubleClick(event);
}

void CTUSlider::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The event is dropped here, so a scrolling parent does not receive it either.
    if (!m_bMouseInput)
        return;
    juce::Slider::mouseWheelMove(event, wheel);
    ShowTooltipForciblyIfInterval(true);
}

void CTUSlider::focusGained(FocusChangeType cause)
{
    if (cause == focusChangedByTabKey)
        UpdateTooltipWithoutTimer(getTooltip());
}
