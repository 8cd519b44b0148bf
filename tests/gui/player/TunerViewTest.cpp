#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/player/TunerView.h"
#include "gui/toolkit/SharedComponents.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/gui/player/FixedTunerReadings.h"
#include "tests/app/shell/window/WindowFixture.h"

namespace
{
class TunerViewTest : public shelltest::WindowFixture
{
protected:
    TunerViewTest()
    {
        effects = CTUEffectManager::CreateInstance();
        initialized = effects->initialize();
        tuner = CTUTunerManager::CreateInstance();
        tuner->stopTimer();
        tuner->SetTunerModule(&module);
        tuner->SetSmoothingEnabled(false);
        view = std::make_unique<TunerView>();
        view->initialize();
    }
    ~TunerViewTest() override
    {
        view.reset();
        CTUTunerManager::DestroyInstance();
        CTUEffectManager::DestroyInstance();
    }

    // One reading of the tuner manager at a deviation in cents.
    void read(int note, double cents)
    {
        module.note = static_cast<float>(note);
        module.deviation = static_cast<float>(cents / 100.0);
        tuner->timerCallback();
    }

    std::vector<int> visibleLeds()
    {
        std::vector<int> lit;
        for (int i = 0; i < TunerView::kNumLeds; ++i)
            if (view->led(i).isVisible())
                lit.push_back(i);
        return lit;
    }

    double calibration() const { return effects->GetParameter(11, 0, -1); }

    CTUEffectManager* effects = nullptr;
    bool initialized = false;
    CTUTunerManager* tuner = nullptr;
    playertest::FixedTunerReadings module;
    std::unique_ptr<TunerView> view;
};
} // namespace

TEST_F(TunerViewTest, TheDeviationLightsOneLedAndAGapKeepsTheLastOne)
{
    ASSERT_TRUE(initialized);
    EXPECT_EQ(view->getBounds(), juce::Rectangle<int>(0, 0, 200, 104));
    EXPECT_TRUE(visibleLeds().empty());
    struct Case
    {
        std::vector<double> cents;
        int lit;
    };
    const Case cases[] = {
        { { 3.0 }, 5 },           // the centre only
        { { 3.0, 12.0 }, 6 },     // R1, the centre fading
        { { -45.0 }, 0 },         // L5
        { { -45.0, -40.5 }, 0 },  // between two ranges: the last stays
        { { -38.0, -40.5 }, 1 },
        { { 3.0, 7.5 }, 5 },
        { { 60.0 }, 10 },         // the manager clamps to 50: R5
    };
    for (const auto& c : cases)
    {
        read(-1, 0.0); // lose the note: everything goes dark
        EXPECT_TRUE(visibleLeds().empty());
        for (double cents : c.cents)
            read(9, cents);
        EXPECT_EQ(visibleLeds(), (std::vector<int> { c.lit })) << c.cents.back();
        EXPECT_EQ(view->currentLed(), c.lit);
    }
    // The LEDs sit side by side from x 9, each at its own offset.
    EXPECT_EQ(view->led(0).getPosition(), juce::Point<int>(10, 50));
    EXPECT_EQ(view->led(1).getX(), 9 + 1 + view->led(0).getWidth());
    EXPECT_EQ(view->led(5).getY(), 46);
}

TEST_F(TunerViewTest, TheNoteShowsItsLetterRowAndTheSharpOnlyForSharps)
{
    ASSERT_TRUE(initialized);
    struct Case
    {
        int note;
        int row;
        bool sharp;
    };
    const Case cases[] = { { 0, 0, false }, { 1, 0, true }, { 4, 2, false }, { 6, 3, true },
                           { 10, 5, true }, { 11, 6, false }, { 12, 0, false }, { -3, 0, false } };
    for (const auto& c : cases)
    {
        EXPECT_EQ(TunerView::noteRow(c.note), c.row) << c.note;
        EXPECT_EQ(TunerView::noteHasSharp(c.note), c.sharp) << c.note;
    }

    // The letter's own rows of the note image, and where the sign follows it.
    const auto noteImage = CGRVResource::sm_pInstance->LoadImage("TunerLedNote", "png");
    ASSERT_TRUE(noteImage.isValid());
    const juce::Rectangle<int> letter(TunerView::kNoteX, TunerView::kNoteY, noteImage.getWidth(),
                                      noteImage.getHeight() / 7);
    const auto sharpArea = [this, letter] {
        const auto picture = view->createComponentSnapshot({ letter.getRight(), letter.getY() - 1, 12, 12 }, false);
        int opaque = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                opaque += picture.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        return opaque;
    };
    const auto noteArea = [this, letter] { return view->createComponentSnapshot(letter, false); };
    // The rows the letter's ink spans.
    const auto inkHeight = [](const juce::Image& picture) {
        int top = picture.getHeight(), bottom = -1;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt(x, y).getAlpha() > 128)
                {
                    top = juce::jmin(top, y);
                    bottom = juce::jmax(bottom, y);
                }
        return bottom < 0 ? 0 : bottom - top + 1;
    };
    read(6, 0.0); // F sharp
    EXPECT_GT(sharpArea(), 0);
    const auto fSharp = noteArea();
    // Read at a glance on the 104-pixel panel: a letter as tall as the
    // calibration's text and more.
    EXPECT_GE(inkHeight(fSharp), 14);
    EXPECT_TRUE(view->getLocalBounds().contains(letter.withWidth(letter.getWidth() + 12)));
    read(5, 0.0); // F: the same letter, no sharp
    EXPECT_EQ(sharpArea(), 0);
    EXPECT_EQ(noteArea().getPixelAt(letter.getWidth() / 2, letter.getHeight() / 2),
              fSharp.getPixelAt(letter.getWidth() / 2, letter.getHeight() / 2));
    read(4, 0.0); // E alone
    EXPECT_EQ(sharpArea(), 0);
    read(-1, 0.0); // lost: no letter at the next paint
    const auto none = noteArea();
    for (int y = 0; y < none.getHeight(); ++y)
        for (int x = 0; x < none.getWidth(); ++x)
            ASSERT_EQ(none.getPixelAt(x, y).getAlpha(), 0);

    // Switched off while a note stands, the tuner module no longer runs and
    // keeps its last reading: the letter and the LEDs go all the same.
    read(9, 0.0);
    ASSERT_FALSE(visibleLeds().empty());
    view->buttonClicked(view->getPowerButton());
    ASSERT_TRUE(effects->IsTunerBypassed());
    tuner->timerCallback(); // the next tick, the module still reading A
    EXPECT_TRUE(visibleLeds().empty());
    EXPECT_EQ(inkHeight(noteArea()), 0);
    view->buttonClicked(view->getPowerButton()); // the setting outlives the manager
    EXPECT_FALSE(effects->IsTunerBypassed());
}

TEST_F(TunerViewTest, TheCalibrationStepsIsTypedAndClamped)
{
    ASSERT_TRUE(initialized);
    auto& label = view->calibrationLabel();
    EXPECT_EQ(label.getText(), "440Hz");

    view->buttonClicked(&view->downButton());
    EXPECT_DOUBLE_EQ(calibration(), 439.0);
    EXPECT_EQ(label.getText(), "439Hz");

    effects->SetParameter(11, 0, 480.0, -1, true);
    view->update();
    view->buttonClicked(&view->upButton());
    EXPECT_DOUBLE_EQ(calibration(), 480.0);

    struct Case
    {
        const char* typed;
        double hz;
        const char* shown;
    };
    const Case cases[] = {
        { "445Hz", 445.0, "445Hz" }, { "445", 445.0, "445Hz" }, { "500", 480.0, "480Hz" },
        { "abc", 410.0, "410Hz" },   { "nan", 410.0, "410Hz" }, { "inf", 410.0, "410Hz" },
    };
    for (const auto& c : cases)
    {
        label.setText(c.typed, juce::sendNotificationSync);
        pump(50);
        EXPECT_DOUBLE_EQ(calibration(), c.hz) << c.typed;
        EXPECT_EQ(label.getText(), c.shown) << c.typed;
    }

    // A wheel step moves from the typed value.
    label.setText("445Hz", juce::sendNotificationSync);
    pump(50);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent event(source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &label, &label,
                                 juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);
    label.mouseWheelMove(event, wheel);
    pump(50);
    EXPECT_DOUBLE_EQ(calibration(), 446.0);
    EXPECT_EQ(label.getText(), "446Hz");
}

TEST_F(TunerViewTest, TheLitPowerButtonMeansTheTunerRuns)
{
    ASSERT_TRUE(initialized);
    auto& power = *view->getPowerButton();
    EXPECT_EQ(power.GetState(), 1);
    EXPECT_FALSE(effects->IsTunerBypassed());
    view->buttonClicked(&power);
    EXPECT_TRUE(effects->IsTunerBypassed());
    EXPECT_EQ(power.GetState(), 0);
    view->buttonClicked(&power);
    EXPECT_FALSE(effects->IsTunerBypassed());
    EXPECT_EQ(power.GetState(), 1);
}

TEST_F(TunerViewTest, TheGlowShowsWhenThePanelFirstComesOnScreen)
{
    ASSERT_TRUE(initialized);
    auto& glow = view->glow();
    EXPECT_TRUE(glow.isVisible()); // not used up by the layout in initialize
    juce::DocumentWindow window("tuner", juce::Colours::black, 0);
    window.setContentNonOwned(view.get(), true);
    window.setVisible(true);
    pump(300);
    // On screen, it fades over ten seconds: hidden, its picture fading.
    EXPECT_FALSE(glow.isVisible());
    EXPECT_FLOAT_EQ(glow.getAlpha(), 1.0f);
    window.setContentNonOwned(nullptr, false);
}
