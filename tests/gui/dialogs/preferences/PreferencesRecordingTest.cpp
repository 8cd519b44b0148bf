/*
 * Checks how the recording page shows the stored format, bit rate and automatic stop, and how
 * choices made in its controls are written back as zero-based indices. Values are put into the
 * store, or removed from it, before a page is built, because the page reads them as it is
 * constructed.
 */
#include "gui/dialogs/preferences/PreferencesRecording.h"

#include "tests/gui/dialogs/preferences/PageFixture.h"

#include <gtest/gtest.h>

namespace
{
class PreferencesRecordingTest : public preferencestest::PageTest
{
protected:
    static int stored(const char* attribute)
    {
        // The fallback lies outside the indices used here, -1 included, so a missing attribute
        // cannot pass for a stored one.
        return Preferences::sm_pInstance->GetIntAttribute("Recording3", "Settings", attribute, -100);
    }

    // Chooses as the user does: the change goes out, the refresh comes back
    // through the page's queue.
    static void choose(juce::ComboBox& box, int index)
    {
        box.setSelectedItemIndex(index, juce::sendNotificationSync);
        pump(30);
    }
};

TEST_F(PreferencesRecordingTest, WithoutASectionItShowsWavAtADisabledLowestRateAndAutomaticStop)
{
    // Removes what the template supplied, so the page has to fall back on its own defaults.
    Preferences::sm_pInstance->GetRoot()->deleteAllChildElementsWithTagName("Recording3");
    PreferencesRecording page;
    EXPECT_EQ(page.getName(), "TUPreferencesRecordingPane");
    EXPECT_EQ(page.getBounds(), juce::Rectangle<int>(0, 0, 610, 181));
    auto& format = child<juce::ComboBox>(page, "ComboBoxFormat");
    auto& bitRate = child<juce::ComboBox>(page, "ComboBoxBitRate");
    // The leading space is part of the item's text.
    EXPECT_EQ(format.getText(), " WAV");
    EXPECT_EQ(format.getNumItems(), 4);
    EXPECT_EQ(bitRate.getText(), " 64 kbps");
    EXPECT_EQ(bitRate.getNumItems(), 7);
    EXPECT_FALSE(bitRate.isEnabled());
    EXPECT_TRUE(child<juce::ToggleButton>(page, "ButtonAutoRecStop").getToggleState());
}

TEST_F(PreferencesRecordingTest, ChoicesStoreIndicesAndOnlyCompressedFormatsOfferTheRate)
{
    PreferencesRecording page;
    auto& format = child<juce::ComboBox>(page, "ComboBoxFormat");
    auto& bitRate = child<juce::ComboBox>(page, "ComboBoxBitRate");

    choose(format, 2);
    EXPECT_EQ(stored("Format"), 2);
    EXPECT_TRUE(bitRate.isEnabled());
    choose(bitRate, 5);
    EXPECT_EQ(stored("BitRate"), 5);

    // Formats 2 and 3 offer the rate; 0 and 1 do not.
    choose(format, 3);
    EXPECT_TRUE(bitRate.isEnabled());
    choose(format, 1);
    EXPECT_EQ(stored("Format"), 1);
    EXPECT_FALSE(bitRate.isEnabled());
    // Turning the rate box off neither clears nor resets the rate: index 5, the sixth of seven
    // items, stays stored and shown.
    EXPECT_EQ(stored("BitRate"), 5);
    EXPECT_EQ(bitRate.getText(), " 256 kbps");

    auto& autoStop = child<juce::ToggleButton>(page, "ButtonAutoRecStop");
    autoStop.setToggleState(false, juce::sendNotificationSync);
    EXPECT_EQ(stored("AutoRecStop"), 0);
}

TEST_F(PreferencesRecordingTest, StoredIndicesOutOfRangeLeaveTheChoicesEmpty)
{
    struct Case
    {
        int format, bitRate;
        bool rateEnabled;
    };
    // There are four formats and seven rates, so 9 and 7 are past the end, 7 by just one. An
    // unknown format, 9 or -1, leaves the rate box enabled. The last case pairs the valid format 0
    // with a bad rate, so only the rate is empty.
    for (const auto& c : { Case { 9, 7, true }, Case { -1, -1, true }, Case { 0, 40, false } })
    {
        Preferences::sm_pInstance->SetAttribute("Recording3", "Settings", "Format", c.format);
        Preferences::sm_pInstance->SetAttribute("Recording3", "Settings", "BitRate", c.bitRate);
        PreferencesRecording page;
        auto& format = child<juce::ComboBox>(page, "ComboBoxFormat");
        auto& bitRate = child<juce::ComboBox>(page, "ComboBoxBitRate");
        // Id 0 means no selection; it is expected for 9 and -1 but not for format 0.
        EXPECT_EQ(format.getSelectedId() == 0, c.format != 0) << c.format;
        EXPECT_EQ(bitRate.getSelectedId(), 0) << c.bitRate;
        EXPECT_EQ(bitRate.isEnabled(), c.rateEnabled) << c.format;
    }
}
} // namespace
