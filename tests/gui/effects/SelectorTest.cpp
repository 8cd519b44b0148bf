// The effect model selector over the real effect manager.
#include "tests/gui/effects/ChainFixture.h"

#include "effects/TUEffectAttributes.h"
#include "gui/effects/EffectModelSelector.h"
#include "gui/toolkit/Palette.h"

using chaintest::ChainTest;

namespace
{
// Runs the model selector in a real desktop window and checks that it and the effect manager
// follow each other. Each test selects a slot through the manager, lets the selector take up the
// notification, and then works its buttons or menu. Results are read from the manager for models
// and from the selector for colours and button states. The selector is created after the base
// fixture is set up and destroyed before it is torn down, so the manager is there for its whole
// life.
class SelectorTest : public ChainTest
{
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        selector = std::make_unique<Tumbra::EffectModelSelector>();
        selector->initialize();
        window.setSize(selector->getWidth() + 20, selector->getHeight() + 20);
        window.addAndMakeVisible(*selector);
        selector->setTopLeftPosition(10, 10);
        // The window needs a native peer: the holding test sends real mouse input to screen
        // coordinates.
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible(true);
        chaintest::pump(100);
    }
    void TearDown() override
    {
        // The window leaves the desktop first, so it is no longer shown while its child is
        // destroyed.
        window.removeFromDesktop();
        selector.reset();
        ChainTest::TearDown();
    }
    void select(int slot)
    {
        // The selection goes through the manager, and pumping gives the selector time to react
        // before a test reads it.
        manager->SetSelectedModule(slot, true);
        chaintest::pump(40);
    }

    // Declared before the selector, so it is destroyed after it and the child never outlives its
    // parent.
    juce::Component window;
    std::unique_ptr<Tumbra::EffectModelSelector> selector;
};
} // namespace

TEST_F(SelectorTest, TheCatalogButtonOpensTheSlotsCatalogAndTheAmplifierGetsTheCombinationOne)
{
    const std::pair<int, int> kinds[] = { { 3, 2 }, { 1, 0 }, { 8, 7 } };
    for (const auto& [slot, kind] : kinds)
    {
        select(slot);
        selector->buttonClicked(selector->getCatalogButton());
        EXPECT_EQ(gui->getCurrentCatalog(), kind) << slot;
        chaintest::pump(40);
        EXPECT_EQ(selector->getCatalogButton()->GetState(), 1);
        selector->buttonClicked(selector->getCatalogButton());
        EXPECT_FALSE(gui->isCatalogShown()) << slot;
    }
    // Slot 4 can be selected through the manager even though the strip does not offer it, so the
    // button has to cope with it.
    select(4);
    selector->buttonClicked(selector->getCatalogButton());
    EXPECT_FALSE(gui->isCatalogShown()) << "the cabinet maps to no catalog";
}

TEST_F(SelectorTest, PreviousAndNextStepInDisplayOrderAndStopAtTheEnds)
{
    const int slot = 8;
    select(slot);
    const int start = model(slot);
    const int position = CTUEffectAttributes::GetOrderOfModelByActualModel(slot, start);
    selector->buttonClicked(selector->getNextButton());
    EXPECT_EQ(model(slot), CTUEffectAttributes::ConvertModelOrder(slot, position + 1));
    // One step back undoes the step forward and the second goes below the start. This needs a
    // starting model with a neighbour on either side.
    selector->buttonClicked(selector->getPreviousButton());
    selector->buttonClicked(selector->getPreviousButton());
    EXPECT_EQ(model(slot), CTUEffectAttributes::ConvertModelOrder(slot, position - 1));

    manager->SetSelectedModel(0, slot, true, true, true, true, false); // display position 0
    // Already at the first display position, so the step must leave the model alone and not wrap
    // round to the last.
    selector->buttonClicked(selector->getPreviousButton());
    EXPECT_EQ(model(slot), CTUEffectAttributes::ConvertModelOrder(slot, 0));
}

TEST_F(SelectorTest, TheNameFollowsTheModelAndItsColourTheConnection)
{
    select(7);
    const CTUEffectAttributes table(*manager);
    auto* label = selector->getNameLabel();
    EXPECT_EQ(label->getText(), table.GetModelFullName(7, model(7)));
    EXPECT_EQ(label->findColour(juce::Label::textColourId), Tumbra::SelectedColour);
    selector->buttonClicked(selector->getPowerButton());
    // The colour and the button state change with the manager's notification, so messages must run
    // before they are read.
    chaintest::pump(40);
    EXPECT_FALSE(on(7));
    EXPECT_EQ(label->findColour(juce::Label::textColourId), Tumbra::TextColour);
    EXPECT_EQ(selector->getPowerButton()->GetState(), 0);
    selector->buttonClicked(selector->getPowerButton());
    chaintest::pump(40);
    EXPECT_TRUE(on(7));
    EXPECT_EQ(label->findColour(juce::Label::textColourId), Tumbra::SelectedColour);
}

TEST_F(SelectorTest, TheMenuListsDisplayOrderAndGainAndNoiseReductionHaveNone)
{
    select(6);
    // Answer 3 is the third row, which is display position 2, and that position is converted to
    // the model number.
    chaintest::answerNextMenu(3);
    selector->showModelMenu();
    EXPECT_EQ(model(6), CTUEffectAttributes::ConvertModelOrder(6, 2));

    for (const int slot : { 0, 5 })
    {
        select(slot);
        EXPECT_FALSE(selector->getNextButton()->isEnabled()) << slot;
        EXPECT_FALSE(selector->getPreviousButton()->isEnabled()) << slot;
        EXPECT_FALSE(selector->getCatalogButton()->isEnabled()) << slot;
        selector->showModelMenu(); // returns at once: nothing to answer
        // No modal component means that no menu was opened. An open one would wait for an answer
        // that was never set up.
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}

TEST_F(SelectorTest, AProgramChangeFlashesTheName)
{
    EXPECT_FALSE(selector->getFlash()->isVisible());
    selector->OnTUEffectGuitarProgramChanged(manager);
    chaintest::pump(60);
    // After 60 ms the flash may be showing or the animator may be at work on it, so either counts.
    EXPECT_TRUE(selector->getFlash()->isVisible() || juce::Desktop::getInstance().getAnimator().isAnimating());
}

TEST_F(SelectorTest, HoldingNextKeepsSteppingAfterHalfASecond)
{
    const int slot = 1;
    select(slot);
    manager->SetSelectedModel(0, slot, true, true, true, true, false); // display position 0
    window.toFront(true);
    chaintest::pump(200);
    // Screen coordinates are needed because xdotool moves the real pointer and knows nothing of
    // the window.
    const auto centre = selector->getNextButton()->getScreenBounds().getCentre();
    auto hold = [&](const char* seconds) {
        juce::ChildProcess process;
        ASSERT_TRUE(process.start(juce::StringArray { "xdotool", "mousemove", juce::String(centre.x),
                                                      juce::String(centre.y), "sleep", "0.2", "mousedown", "1",
                                                      "sleep", seconds, "mouseup", "1" },
                                  0));
        // Messages must be pumped while the tool runs, or neither the press nor the repeats would
        // be handled. The wait ends after about 5 seconds at most.
        for (int i = 0; i < 500 && process.isRunning(); ++i)
            chaintest::pump(10);
        chaintest::pump(100);
    };
    auto position = [&] { return CTUEffectAttributes::GetOrderOfModelByActualModel(slot, model(slot)); };
    hold("0.3");
    EXPECT_EQ(position(), 1) << "a short press steps once";
    hold("1.3");
    // Of 1300 ms held, 800 remain after the first 500, enough for 5 repeats at 150 ms. Only 3 are
    // required, so from position 1 at least 5 must be reached.
    EXPECT_GE(position(), 1 + 1 + 3) << "one step, then repeats after 500 ms every 150 ms";
}
