#pragma once

#include "app/shell/services/ShellNeighbours.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "platform/Bundle.h"
#include "tests/support/GuiWait.h"
#include "tests/support/MapState.h"
#include "tests/support/ScriptNames.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace toolkittest
{
// The look and feel over the built bundle's images, made the default look.
class ToolkitTest : public testing::Test
{
protected:
    ToolkitTest()
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        look = std::make_unique<CTULookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel(look.get());
    }

    ~ToolkitTest() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        look.reset();
        FontManager::release();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    // A transparent picture of the given size drawn by the function.
    static juce::Image render(int w, int h, const std::function<void(juce::Graphics&)>& draw)
    {
        juce::Image image(juce::Image::ARGB, w, h, true);
        juce::Graphics g(image);
        draw(g);
        return image;
    }

    static juce::uint32 argb(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getARGB(); }

    static bool isBlank(const juce::Image& image) { return tumbra::test::isBlank(image); }
    static bool samePixels(const juce::Image& a, const juce::Image& b) { return tumbra::test::samePixels(a, b); }

    // A strip of frames, each filled with its own grey (frame i: 10 + i).
    static juce::Image frameStrip(int width, int frameHeight, int frames)
    {
        juce::Image strip(juce::Image::ARGB, width, frameHeight * frames, true);
        juce::Graphics g(strip);
        for (int i = 0; i < frames; ++i)
        {
            g.setColour(juce::Colour::greyLevel((float) (10 + i) / 255.0f));
            g.fillRect(0, i * frameHeight, width, frameHeight);
        }
        return strip;
    }

    // A mouse event on the component from the main mouse source.
    static juce::MouseEvent mouse(juce::Component& component, int x, int y, juce::ModifierKeys mods = {},
                                  int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), juce::Point<float>((float) x, (float) y),
                                mods, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                                &component, now, juce::Point<float>((float) x, (float) y), now, clicks, false);
    }

    juce::ScopedJuceInitialiser_GUI juceGui;
    std::unique_ptr<CTULookAndFeel> look;
};

// A window on the display holding the component, so that it can take the
// keyboard focus; the window itself holds the focus at first. Returns once
// the window is on the screen and the window manager has given it the focus
// (a user of the fixture links tumbra_test_mapstate).
class OnDesktop
{
public:
    explicit OnDesktop(juce::Component& component, int width = 300, int height = 200)
    {
        window.setSize(width, height);
        window.setWantsKeyboardFocus(true);
        window.addAndMakeVisible(component);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible(true);
        window.toFront(true);
        EXPECT_TRUE(tumbra::test::isOnScreen(window));
        EXPECT_TRUE(tumbra::test::pumpUntilFocused(window)) << "the window manager gives the window the focus";
        window.grabKeyboardFocus();
    }
    ~OnDesktop() { window.removeFromDesktop(); }

    juce::Component window;
};

// A main pane for the services' window door.
class PaneWindows : public Tumbra::ShellWindows
{
public:
    juce::Component* getMainPane() override { return &pane; }
    void setOverlayShown(bool) override {}
    void refreshMainPane() override {}
    bool hasMainWindow() override { return false; }
    void registerMenuBar() override {}
    void hidePreferencesWindow() override {}
    std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView) override { return nullptr; }

    juce::Component pane;
};
} // namespace toolkittest
