/*
 * Checks the pickup panel against a real effect manager: the type menu and the tone slider must
 * write to parameter group 2, and the power button must mirror the manager's bypass flag whichever
 * side changes it. The fixture builds the manager before the view and removes them in the opposite
 * order.
 */
#include "effects/manager/TUEffectManager.h"
#include "gui/player/PickupSelectorView.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/PanelEvents.h"

namespace
{
class PickupViewTest : public shelltest::WindowFixture
{
protected:
    PickupViewTest()
    {
        effects = CTUEffectManager::CreateInstance();
        initialized = effects->initialize();
        view = std::make_unique<PickupSelectorView>();
    }
    ~PickupViewTest() override
    {
        // Reset by hand so that the view is gone before the manager is destroyed; as a member it
        // would otherwise go after it.
        view.reset();
        CTUEffectManager::DestroyInstance();
    }

    CTUEffectManager* effects = nullptr;
    bool initialized = false;
    std::unique_ptr<PickupSelectorView> view;
};
} // namespace

TEST_F(PickupViewTest, TheTypeMenuSetsTheConversionAndItsFace)
{
    ASSERT_TRUE(initialized);
    EXPECT_EQ(view->getBounds(), juce::Rectangle<int>(0, 0, 200, 94));
    EXPECT_EQ(view->powerButton().getPosition(), juce::Point<int>(11, 13));
    auto& selector = view->typeSelector();
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it(selector.getPopupMenu()); it.next();)
    {
        texts.add(it.getItem().text);
        // Each entry carries a component of its own that draws it, beside the plain text compared
        // below.
        EXPECT_NE(it.getItem().customComponent, nullptr);
    }
    EXPECT_EQ(texts, juce::StringArray({ "Humbucker > Single", "Single > Humbucker", "Half Tone", "Phase Out" }));

    // JUCE reports a dismissed menu as 0, so real results start at 1 while the stored conversion
    // starts at 0: result 3, "Half Tone", is stored as 2.
    selector.applyMenuResult(0); // dismissed
    EXPECT_EQ(effects->GetParameter(2, 0, -1), 0.0);
    selector.applyMenuResult(3);
    EXPECT_EQ(effects->GetParameter(2, 0, -1), 2.0);
    const auto face = CGRVResource::sm_pInstance->LoadImage("ComboBoxPickupHalfTone", "png");
    const auto other = CGRVResource::sm_pInstance->LoadImage("ComboBoxPickupSingle", "png");
    const auto picture = selector.createComponentSnapshot(selector.getLocalBounds(), false);
    bool same = true, differsFromOther = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 127; ++x)
        {
            same = same && picture.getPixelAt(x, y) == face.getPixelAt(x, y);
            // Guards the comparison above: if the two pictures were alike, a match would not show
            // that the right face was drawn.
            differsFromOther = differsFromOther || picture.getPixelAt(x, y) != other.getPixelAt(x, y);
        }
    EXPECT_TRUE(same);
    EXPECT_TRUE(differsFromOther);
}

TEST_F(PickupViewTest, ThePowerButtonFollowsTheBypassAndTheToneItsDefault)
{
    ASSERT_TRUE(initialized);
    auto& power = view->powerButton();
    ASSERT_TRUE(effects->GetPickupSettings().m_bBypass);
    // The button is the inverse of the flag: bypassed means state 0.
    EXPECT_EQ(power.GetState(), 0);
    view->buttonClicked(&power);
    EXPECT_FALSE(effects->GetPickupSettings().m_bBypass);
    EXPECT_EQ(power.GetState(), 1);
    view->buttonClicked(&power);
    EXPECT_TRUE(effects->GetPickupSettings().m_bBypass);
    EXPECT_EQ(power.GetState(), 0);
    // Changed elsewhere: the button follows the manager's notice.
    effects->DisablePickupBypass(false);
    // No message loop runs in between, so the button must already have changed when
    // DisablePickupBypass() returns.
    EXPECT_EQ(power.GetState(), 1);

    auto& tone = view->toneSlider();
    tone.setValue(20.0, juce::sendNotificationSync);
    EXPECT_NEAR(effects->GetParameter(2, 1, -1), 20.0, 1e-4);
    EXPECT_EQ(tone.getTooltip(), effects->GetParameterString(2, 1, -1));
    // The slider was moved to 20 first, so that the return to its default of 50 can be seen.
    tone.mouseDoubleClick(playertest::mouseAt(tone, 5, 5, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_NEAR(effects->GetParameter(2, 1, -1), 50.0, 1e-4);
}
