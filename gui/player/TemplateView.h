#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tumbra
{
// The common base of the song player area's views. One life cycle for all
// of them: constructed empty, then initialize() loads the background,
// builds the children (customize), fills them (update), sizes the view and
// places the fixed children (staticPlacement). From then on a view is
// brought up to date only through refresh() or invokeUpdateByMessage(), so
// that notifications from any thread end up as repaint, layout and update
// on the message thread.
class TemplateView : public juce::Component
{
public:
    // The two command message ids the base keeps for itself.
    static constexpr int RefreshMessageId = 0x6A64A761;
    static constexpr int UpdateMessageId = 0x77FEC399;

    TemplateView();
    ~TemplateView() override = default;

    // Called once by the owner after construction, before the view shows.
    void initialize();
    // Asynchronous: posts one refresh and returns (any thread); several
    // posts give as many refreshes. Otherwise repaint, resized and update
    // at once, in that order.
    void refresh(bool asynchronous);
    // Posts one update() (any thread).
    void invokeUpdateByMessage();

    virtual void update() = 0;
    virtual void customize() = 0;
    virtual void staticPlacement() {}
    // Over the background, under the children.
    virtual void paintChildren(juce::Graphics&) {}
    // Every command message but the two the base keeps.
    virtual void commandMessageReceived(int /*commandId*/) {}
    virtual int getDefaultWidth();
    virtual int getDefaultHeight();
    virtual juce::String getBackgroundName() { return {}; }

    void paint(juce::Graphics& g) override;
    void handleCommandMessage(int commandId) override;

    const juce::Image& getBackgroundImage() const noexcept { return m_backgroundImage; }

private:
    juce::Image m_backgroundImage;
};

// An empty placeholder, 200 wide until its owner lays it out.
class BlankView : public TemplateView
{
public:
    void customize() override {}
    void update() override {}
    int getDefaultWidth() override { return 200; }
};
} // namespace Tumbra
