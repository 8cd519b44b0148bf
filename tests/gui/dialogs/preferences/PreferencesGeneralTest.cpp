/*
 * Drives the general settings page through its child controls and checks what reaches the settings
 * store and the listeners of GuiManager. Changes are also made from outside the page, through the
 * store or the manager, to see when the page reads its values again. Changes sent synchronously
 * can be checked at once, while a triggered click needs the message queue pumped first.
 */
#include "gui/dialogs/preferences/PreferencesGeneral.h"

#include "app/shell/services/GuiManager.h"
#include "tests/gui/dialogs/preferences/PageFixture.h"

#include <gtest/gtest.h>

namespace
{
// Counts the notifications, so a test can tell one change from none or from a repeated one.
class KnobViews : public GuiManagerListener
{
public:
    void knobModeChanged() override { ++knobChanges; }
    void tooltipOnOffChanged() override { ++hintChanges; }
    int knobChanges = 0;
    int hintChanges = 0;
};

class PreferencesGeneralTest : public preferencestest::PageTest
{
protected:
    // The base class has already created and loaded the settings by now, and it releases them
    // after this class has released the manager.
    PreferencesGeneralTest() { GuiManager::CreateInstance()->AddListener(&views); }
    ~PreferencesGeneralTest() override
    {
        // The listener is a member of the fixture, so it is taken off the list before it dies.
        GuiManager::sm_pInstance->RemoveListener(&views);
        GuiManager::DestroyInstance();
    }


    static juce::String storedAddress()
    {
        // The fallback tells a missing address from a stored empty one, which would otherwise both
        // read as "".
        return Preferences::sm_pInstance->GetStringAttribute(PrefsWebsiteSection, {}, PrefsWebsiteURL, "<none>");
    }

    KnobViews views;
};

TEST_F(PreferencesGeneralTest, TheAddressIsEmptyWithoutASectionTheButtonRestoresItAnEmptyEditIsStored)
{
    Preferences::sm_pInstance->GetRoot()->deleteAllChildElementsWithTagName(PrefsWebsiteSection);
    Tumbra::PreferencesGeneral page;
    EXPECT_EQ(page.getBounds(), juce::Rectangle<int>(0, 0, 610, 190));
    auto& address = child<juce::Label>(page, "LabelURL");
    EXPECT_EQ(address.getText(), "");

    child<juce::Button>(page, "ButtonInitializeURL").triggerClick();
    // triggerClick only posts the click; it is handled while messages are pumped.
    pump(30);
    EXPECT_EQ(storedAddress(), PrefsWebsiteURLDefault.toString(false));
    EXPECT_EQ(address.getText(), PrefsWebsiteURLDefault.toString(false));

    address.setText("", juce::sendNotificationSync);
    EXPECT_EQ(storedAddress(), "");
    EXPECT_EQ(address.getText(), "");
}

TEST_F(PreferencesGeneralTest, TheKnobModeAndHintsGoThroughTheGuiManagerWhichTellsItsViews)
{
    Tumbra::PreferencesGeneral page;
    auto& mode = child<juce::ComboBox>(page, "ComboBoxKnobMode");
    EXPECT_EQ(mode.getSelectedItemIndex(), 0);
    mode.setSelectedItemIndex(1, juce::sendNotificationSync);
    EXPECT_EQ(Preferences::sm_pInstance->GetIntAttribute("BasicOperation", "Settings", "KnobMode", -1), 1);
    EXPECT_EQ(views.knobChanges, 1);

    GuiManager::sm_pInstance->SetTooltipEnabled(false);
    page.update();
    auto& hints = child<juce::ToggleButton>(page, "ButtonShowHints");
    EXPECT_FALSE(hints.getToggleState());
    hints.setToggleState(true, juce::sendNotificationSync);
    EXPECT_TRUE(GuiManager::sm_pInstance->IsTooltipEnabled());
    // One change came from switching the hints off through the manager, the other from the button
    // switching them on.
    EXPECT_EQ(views.hintChanges, 2);

    // A knob mode no item names leaves the box without a selection.
    Preferences::sm_pInstance->SetAttribute("BasicOperation", "Settings", "KnobMode", 5);
    EXPECT_EQ(mode.getSelectedId(), 0);
}

TEST_F(PreferencesGeneralTest, AChangeOfAnyOtherSettingMakesThePageReadItsValuesAgain)
{
    Tumbra::PreferencesGeneral page;
    // Changed behind the store's back: no one is told.
    Preferences::sm_pInstance->GetSection(PrefsWebsiteSection, true)->setAttribute(PrefsWebsiteURL, "https://a.invalid/");
    auto& address = child<juce::Label>(page, "LabelURL");
    EXPECT_NE(address.getText(), "https://a.invalid/");
    // This goes through the store, which tells the page at once. The setting has nothing to do
    // with the address, yet the page picks up the address too.
    Preferences::sm_pInstance->SetAttribute("Recording3", "Settings", "Format", 2);
    EXPECT_EQ(address.getText(), "https://a.invalid/");
}
} // namespace
