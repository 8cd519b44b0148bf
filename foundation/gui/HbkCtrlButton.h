#pragma once

#include "foundation/gui/HbkComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A button drawn from one image strip: one frame per state stacked from top
// to bottom, optionally each followed by its pressed-look frame. The button
// never changes its own state on a click: its listener gets the action and
// decides (calling SetState).
class CHbkCtrlButton : public juce::Component, public CHbkComponent
{
public:
    explicit CHbkCtrlButton(const juce::String& name);

    // Trigger modes: fire the action on release inside the clickable area,
    // or on press.
    static constexpr int kTriggerOnRelease = 0;
    static constexpr int kTriggerOnPress = 1;

    // Frame width and height 0 take the image's width and its height divided
    // by the frame count. With resize, the component becomes one frame big.
    void SetImage(const juce::Image& image, int numStates, bool hasPressedFrames, bool resize,
                  int frameWidth = 0, int frameHeight = 0);
    void SetNumStates(int numStates);
    virtual void SetState(int state, bool notify = false, bool force = false);
    void SetTriggerMode(int mode) noexcept { m_iTriggerMode = mode; }
    // The clickable area, x <= px < x + width and y <= py < y + height.
    void SetMouseArea(int x, int y, int width, int height);

    int GetState() const noexcept { return m_iState; }
    int GetNumStates() const noexcept { return m_iNumStates; }
    int GetNumFrames() const noexcept { return m_iNumFrames; }
    bool IsPressed() const noexcept { return m_bPressed; }
    bool IsHover() const noexcept { return m_bHover; }
    // The strip frame paint draws now.
    int GetFrameIndex() const noexcept;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void enablementChanged() override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    bool IsInMouseArea(juce::Point<int> position) const noexcept;
    void UpdateHover(const juce::MouseEvent& e);

    juce::Image m_image;
    int m_iFrameWidth = 0;
    int m_iFrameHeight = 0;
    int m_iNumFrames = 0;
    int m_iState = 0;
    int m_iNumStates = 1;
    int m_iTriggerMode = kTriggerOnRelease;
    juce::Rectangle<int> m_mouseArea;
    bool m_bMouseAreaSet = false;
    bool m_bPressed = false;
    bool m_bHasPressedFrames = false;
    bool m_bHover = false;
};
