#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A sheet that dims the main pane and holds a dialog-like view over it.
// While one exists the application's menu bar is off; the owner closes it
// by deleting it.
class CTUModalBasePane : public juce::Component
{
public:
    static constexpr int kHeight = 480;
    static constexpr int kFadeInMs = 500;

    // Opens a sheet over the main pane with the content (owned by the sheet;
    // may be null); the sheet is a child of the main pane. The second
    // argument is not used. Null when there is no main pane.
    static CTUModalBasePane* Create(juce::Component* content, juce::Component* unused = nullptr);

    ~CTUModalBasePane() override;

    juce::Component* getContent() const noexcept { return m_pContent.get(); }
    void paint(juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;

private:
    CTUModalBasePane() = default;

    std::unique_ptr<juce::Component> m_pContent;
};

// A transparent dark sheet behind temporary views that swallows every key,
// so nothing behind it reacts. The owner sizes it to cover the area.
class TransparentBlackSheet : public juce::Component
{
public:
    TransparentBlackSheet();
    void paint(juce::Graphics&) override;
    bool keyPressed(const juce::KeyPress&) override { return true; }
};

// One image with an opacity, a scale and an offset; the owner may change the
// numbers after construction, they apply at the next paint. The offsets act
// only when the image is scaled.
class CTUGeneralImageComponent : public juce::Component
{
public:
    explicit CTUGeneralImageComponent(const juce::Image& image);

    void paint(juce::Graphics&) override;

    juce::Image m_image;
    float m_fOpacity = 1.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
};
