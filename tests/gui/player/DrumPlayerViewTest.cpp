#include "effects/manager/TUEffectManager.h"
#include "engine/DrumPlayer.h"
#include "gui/player/DrumPlayerView.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/PanelEvents.h"
#include "tests/support/TestSupport.h"

namespace
{
int menuIdOf(const char* id)
{
    return CTULoopPlayer::MenuIdOf(id);
}

const char* const kRock1 = "3f9e2d1c0b4a59687766554430000001";
const char* const kRock2 = "3f9e2d1c0b4a59687766554430000002";

// The drum panel over the real drum player, its pattern list in the test's
// home: the bundle's template unless a test writes its own first.
class DrumPlayerViewTest : public shelltest::WindowFixture
{
protected:
    DrumPlayerViewTest()
    {
        effects = CTUEffectManager::CreateInstance();
        initialized = effects->initialize();
        patternList().deleteFile();
    }
    ~DrumPlayerViewTest() override
    {
        view.reset();
        DrumPlayer::deleteInstance();
        patternList().deleteFile();
        CTUEffectManager::DestroyInstance();
    }

    static juce::File patternList() { return juce::File(DrumPlayer::getXmlFilePath()); }

    void open()
    {
        view = std::make_unique<DrumPlayerView>();
        view->initialize();
        drums = DrumPlayer::getInstance();
    }

    int power() const { return view->getPowerButton()->GetState(); }

    CTUEffectManager* effects = nullptr;
    bool initialized = false;
    DrumPlayer* drums = nullptr;
    std::unique_ptr<DrumPlayerView> view;
};
} // namespace

TEST_F(DrumPlayerViewTest, APatternChoiceKeepsThePlayingStateAndThePowerButtonFollowsThePlayer)
{
    ASSERT_TRUE(initialized);
    open();
    EXPECT_EQ(view->getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    EXPECT_EQ(view->getPowerButton()->getPosition(), juce::Point<int>(11, 14));
    EXPECT_EQ(view->rhythmButton().getBounds(), juce::Rectangle<int>(56, 41, 129, 20));
    EXPECT_EQ(view->levelSlider().getBounds(), juce::Rectangle<int>(56, 68, 129, 15));
    EXPECT_EQ(view->rhythmButton().getButtonText(), "Rock 1  [120]");
    EXPECT_EQ(power(), 0);

    // Stopped: the new pattern is selected and the loop stays stopped.
    view->applyPatternMenuResult(menuIdOf(kRock2));
    EXPECT_EQ(drums->getSelectedID(), juce::Uuid(kRock2));
    EXPECT_FALSE(drums->isPlaying());
    EXPECT_EQ(view->rhythmButton().getButtonText(), "Rock 2  [100]");
    EXPECT_EQ(power(), 0);

    view->buttonClicked(view->getPowerButton());
    EXPECT_TRUE(drums->isPlaying());
    EXPECT_EQ(power(), 1);

    // Playing: the new pattern plays on.
    view->applyPatternMenuResult(menuIdOf(kRock1));
    EXPECT_EQ(drums->getSelectedID(), juce::Uuid(kRock1));
    EXPECT_TRUE(drums->isPlaying());
    EXPECT_EQ(power(), 1);

    // A dismissed menu, or a result that is no menu id, changes nothing.
    for (const int nothing : { 0, -1 })
    {
        view->applyPatternMenuResult(nothing);
        EXPECT_EQ(drums->getSelectedID(), juce::Uuid(kRock1));
        EXPECT_TRUE(drums->isPlaying());
    }

    // The power button stops a playing loop and goes dark on the notice;
    // a stop made elsewhere darkens it as well.
    view->buttonClicked(view->getPowerButton());
    EXPECT_FALSE(drums->isPlaying());
    EXPECT_EQ(power(), 0);
    drums->play();
    EXPECT_EQ(power(), 1);
    drums->stop();
    EXPECT_EQ(power(), 0);
}

TEST_F(DrumPlayerViewTest, ThePatternMenuOnTheScreenChoosesAPattern)
{
    ASSERT_TRUE(initialized);
    open();
    juce::DocumentWindow window("drums", juce::Colours::black, 0);
    window.setContentNonOwned(view.get(), true);
    window.setBounds(100, 100, 200, 100);
    window.setVisible(true);
    window.toFront(true);
    ASSERT_TRUE(playertest::readyForMenus(window));

    // The list as the player has it: the second entry is "Rock 2".
    {
        const playertest::KeysIntoTheMenu typing("Down Down Return");
        view->buttonClicked(&view->rhythmButton());
    }
    EXPECT_EQ(drums->getSelectedID(), juce::Uuid(kRock2));
    EXPECT_EQ(view->rhythmButton().getButtonText(), "Rock 2  [100]");

    {
        const playertest::KeysIntoTheMenu typing("Escape");
        view->buttonClicked(&view->rhythmButton());
    }
    EXPECT_EQ(drums->getSelectedID(), juce::Uuid(kRock2));
    window.setContentNonOwned(nullptr, false);
}

TEST_F(DrumPlayerViewTest, NoSelectionShowsNoTextAndAnUnreadablePatternLeavesTheLoopStopped)
{
    ASSERT_TRUE(initialized);
    tumbra::test::writeFile(
        patternList(),
        juce::String("<DrumPatterns><Settings SelectedID=\"\"/><Patterns>")
            + "<Item ID=\"" + kRock1 + "\" Name=\"Rock 1\" BPM=\"120\" Path=\"Rock/Rock1.wav\" EndOffset=\"0\"/>"
            + "<Item ID=\"" + kRock2 + "\" Name=\"Gone\" BPM=\"90\" Path=\"Rock/NoSuchFile.wav\" EndOffset=\"0\"/>"
            + "</Patterns></DrumPatterns>");
    open();
    EXPECT_EQ(view->rhythmButton().getButtonText(), "");
    EXPECT_EQ(power(), 0);

    view->applyPatternMenuResult(menuIdOf(kRock1));
    view->buttonClicked(view->getPowerButton());
    ASSERT_TRUE(drums->isPlaying());
    EXPECT_EQ(power(), 1);

    // The file cannot be opened: the player stops and the panel shows it.
    view->applyPatternMenuResult(menuIdOf(kRock2));
    EXPECT_FALSE(drums->isPlaying());
    EXPECT_EQ(power(), 0);
    EXPECT_EQ(view->rhythmButton().getButtonText(), "Gone  [90]");
}

TEST_F(DrumPlayerViewTest, TheLevelSliderSetsTheDrumChannelAndReturnsToTheMixersDefault)
{
    ASSERT_TRUE(initialized);
    open();
    auto& level = view->levelSlider();
    EXPECT_DOUBLE_EQ(level.getMinimum(), effects->GetMinValue(8, 16, -1, -1));
    EXPECT_DOUBLE_EQ(level.getMaximum(), effects->GetMaxValue(8, 16, -1, -1));
    EXPECT_DOUBLE_EQ(level.getInterval(), effects->GetIntervalValue(8, 16, -1, -1));
    // The mixer's default lies between two steps; the slider holds the
    // nearer one.
    const double initial = effects->GetInitValue(8, 16, -1, -1);
    const double halfStep = 0.0005;
    EXPECT_NEAR(initial, 0.795, halfStep);
    EXPECT_NEAR(level.getValue(), effects->GetParameter(8, 16, -1), halfStep);

    level.setValue(0.25, juce::sendNotificationSync);
    EXPECT_NEAR(effects->GetParameter(8, 16, -1), 0.25, 1e-6);
    EXPECT_EQ(level.getTooltip(), effects->GetParameterString(8, 16, -1));

    level.mouseDoubleClick(playertest::mouseAt(level, 5, 5, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_NEAR(level.getValue(), initial, halfStep);
    EXPECT_NEAR(effects->GetParameter(8, 16, -1), level.getValue(), 1e-6);

    // A change made elsewhere shows at the player's next notice.
    effects->SetParameter(8, 16, 0.5, -1, true);
    drums->stop();
    EXPECT_NEAR(level.getValue(), 0.5, 1e-6);
    EXPECT_EQ(level.getTooltip(), effects->GetParameterString(8, 16, -1));
}
