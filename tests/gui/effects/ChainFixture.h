#pragma once

#include "gui/effects/RoutingView.h"
#include "tests/gui/effects/ChainEnvironment.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace chaintest
{
inline void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// The strip's environment around every test.
class ChainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        environment = std::make_unique<ChainEnvironment>(juce::File(TUMBRA_APP_BUNDLE_DIR));
        ASSERT_TRUE(environment->ready);
        gui = environment->gui;
        manager = environment->manager;
        // The strip's tests start from every slot switched in, whatever the
        // bundle's default program leaves switched out.
        for (int slot = 0; slot < kTUNumChainSlots; ++slot)
            manager->ConnectModule(slot, false);
    }

    void TearDown() override { environment.reset(); }

    const CTUGuitarProgram& program() const { return *manager->GetCurrentGuitarProgram(); }
    std::vector<int> order() const { return program().m_aiOrder; }
    bool on(int module) const { return program().m_aModules[(size_t) module].m_bOn; }
    int model(int module) const { return program().m_aModules[(size_t) module].m_iModel; }

    juce::ScopedJuceInitialiser_GUI juceGui;
    std::unique_ptr<ChainEnvironment> environment;
    GuiManager* gui = nullptr;
    CTUEffectManager* manager = nullptr;
};

// The strip in a window of its own on the display, laid out and settled.
class StripWindow
{
public:
    StripWindow()
    {
        view.initialize();
        window.setSize(RoutingView::kWidth, RoutingView::kHeight);
        window.addAndMakeVisible(view);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        window.toFront(true);
        settle();
    }
    ~StripWindow()
    {
        view.getAnimator().cancelAllAnimations(false);
        window.removeFromDesktop();
    }

    // Delivers the posted commands and lets every glide end.
    void settle(int atLeastMs = 60)
    {
        pump(atLeastMs);
        for (int i = 0; i < 200 && view.getAnimator().isAnimating(); ++i)
            pump(20);
        pump(20);
    }

    juce::Component window;
    RoutingView view;
};

// Answers the next modal pop-up menu with keys once it is up: `downs`
// presses of the down key, then return (or escape when downs is negative).
inline void answerNextMenu(int downs)
{
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [downs, attempt](int tries) {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
        if (modal == nullptr)
        {
            if (tries < 200)
                juce::Timer::callAfterDelay(20, [attempt, tries] { (*attempt)(tries + 1); });
            return;
        }
        if (downs < 0)
        {
            modal->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
            return;
        }
        for (int i = 0; i < downs; ++i)
            modal->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
        modal->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    };
    juce::Timer::callAfterDelay(50, [attempt] { (*attempt)(0); });
}

// A mouse event from the main mouse source on the component.
inline juce::MouseEvent mouseOn(juce::Component& component, int x, int y)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), juce::Point<float>((float) x, (float) y),
                            {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                            now, juce::Point<float>((float) x, (float) y), now, 1, false);
}
} // namespace chaintest
