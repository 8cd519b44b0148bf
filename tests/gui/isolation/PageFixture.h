#pragma once

#include "gui/isolation/QXRMediator.h"
#include "tests/gui/isolation/PageEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace qxrpage
{
// The page's environment over the build tree's bundle, for one test.
class PageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        environment = std::make_unique<PageEnvironment>(juce::File(TUMBRA_APP_BUNDLE_DIR));
        ASSERT_TRUE(environment->chain.ready);
        manager = environment->chain.manager;
    }
    void TearDown() override { environment.reset(); }

    juce::ScopedJuceInitialiser_GUI juceGui;
    std::unique_ptr<PageEnvironment> environment;
    CTUEffectManager* manager = nullptr;
};

// A component on the screen in a window of its own.
class OnScreen
{
public:
    explicit OnScreen(juce::Component& content)
    {
        window.setSize(content.getWidth(), content.getHeight());
        window.addAndMakeVisible(content);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition(30, 30);
        window.setVisible(true);
        window.toFront(true);
        pump(200);
    }
    ~OnScreen() { window.removeFromDesktop(); }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

    juce::Component window;
};

// The ARGB of a component's pixel as it paints itself, children included.
inline juce::uint32 pixel(juce::Component& component, int x, int y)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f).getPixelAt(x, y).getARGB();
}

inline juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent(source, position, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(),
                            1, false);
}
} // namespace qxrpage
