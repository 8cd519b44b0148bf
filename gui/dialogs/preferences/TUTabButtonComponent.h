#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTULabel;
class CTUTabButtonComponent;

class CTUTabButtonComponentListener
{
public:
    virtual ~CTUTabButtonComponentListener() = default;
    virtual void OnTUTabButtonComponentClicked(CTUTabButtonComponent* button) = 0;
};

// One tab of a row: a picture strip of three frames side by side (normal,
// mouse over, pressed) above a caption. A release tells the listener wherever
// the pointer is by then, and so does focus that arrives by the Tab key, so a
// tab can be chosen from the keyboard.
class CTUTabButtonComponent : public juce::Component
{
public:
    CTUTabButtonComponent();
    ~CTUTabButtonComponent() override;

    // The caption's font and keyboard focus.
    void Initialize();

    void setListener(CTUTabButtonComponentListener* listener) noexcept { m_pListener = listener; }
    void setImage(const juce::Image& strip) { m_image = strip; repaint(); }
    void setCaption(const juce::String& caption);
    juce::String getCaption() const;
    void setSelected(bool selected) noexcept { m_bSelected = selected; }
    bool isSelected() const noexcept { return m_bSelected; }
    // 0 normal, 1 mouse over, 2 pressed.
    int getMouseState() const noexcept { return m_iMouseState; }

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void focusGained(FocusChangeType cause) override;

    static constexpr int kLabelHeight = 30;
    static constexpr int kImageTop = 10;

private:
    void setMouseState(int state);

    CTUTabButtonComponentListener* m_pListener = nullptr;
    juce::Image m_image;
    bool m_bSelected = false;
    int m_iMouseState = 0;
    std::unique_ptr<CTULabel> m_pLabel;
};
