// The pedal calibration sheet and the pedal meter over the real device
// manager (no interface attached: readings are fed as the interface's thread
// would feed them).
#include "engine/TUAudioDeviceManager.h"
#include "foundation/GRVResource.h"
#include "effects/TUEffectAttributes.h"
#include "gui/effects/BundleAssets.h"
#include "gui/effects/PedalCalibrationPane.h"
#include "gui/effects/PedalSettingsPane.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/effects/manager/PreferencesScope.h"
#include "tests/gui/effects/ChainFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <thread>

using chaintest::pump;

namespace
{
// Drives the calibration pane through its four steps and the settings pane through its menus,
// knobs and LEDs, calling their handlers directly and reading back what they show. Calibration has
// a fixed order: step 0 waits, step 1 takes the toe-down reading, step 2 the heel-down one, and
// the press that leads to step 3 either writes minimum, maximum and polarity to the device or ends
// in an error. The calibration fixture creates the shared device manager before the pane and
// destroys it after. Settings tests that change the effect manager call Refresh before they read
// the controls.
class CalibrationTest : public chaintest::ChainTest
{
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        // The device manager has to exist first, because the pane is constructed with its pointer.
        device = CTUAudioDeviceManager::CreateInstance();
        pane = std::make_unique<CTUPedalCalibrationPane>(device);
        pane->initialize("00000000000000000000000000000000");
        // Read before any press, so it holds the values a test must find again when nothing was
        // applied. Polarity becomes 1 or 0 so that all three compare as one array.
        before = { device->GetExPedalCalibrationMinValue(), device->GetExPedalCalibrationMaxValue(),
                   device->GetExPedalCalibrationPolarity() ? 1 : 0 };
    }
    void TearDown() override
    {
        // The reverse of SetUp: the pane goes before the device manager whose pointer it was
        // given.
        pane.reset();
        CTUAudioDeviceManager::DestroyInstance();
        ChainTest::TearDown();
    }

    // Calls the click handler and then the pane's update step, so a test can read the step, the
    // note and the button texts straight afterwards without running the message loop.
    void press(juce::Button* button)
    {
        pane->buttonClicked(button);
        pane->CheckUpdates();
    }
    void next() { press(pane->getNextButton()); }
    // A reading from the interface's own thread.
    void feed(unsigned raw)
    {
        std::thread usb([this, raw] { pane->OnTUAudioDeviceExPedalChanged(device, 0, raw); });
        // Joining here means the reading has been delivered before the test goes on, so a
        // following next() cannot overtake it.
        usb.join();
    }
    // Asks the device and not the pane, in the same layout as before: minimum, maximum, polarity.
    std::array<int, 3> calibration() const
    {
        return { device->GetExPedalCalibrationMinValue(), device->GetExPedalCalibrationMaxValue(),
                 device->GetExPedalCalibrationPolarity() ? 1 : 0 };
    }
    juce::String note() const { return pane->getNote()->getText(); }
    // Expected texts are looked up by key, so the tests hold in whichever language is loaded. The
    // resource instance must exist by then.
    static juce::String text(const char* key) { return CGRVResource::sm_pInstance->GetLocalizedString(key); }

    CTUAudioDeviceManager* device = nullptr;
    std::unique_ptr<CTUPedalCalibrationPane> pane;
    std::array<int, 3> before {};
};
} // namespace

TEST_F(CalibrationTest, SkippingThePedalGivesTheErrorAndNoChange)
{
    EXPECT_EQ(note(), text("Calibration_Message_Step1_BeforeStarting"));
    next();
    EXPECT_EQ(note(), text("Calibration_Message_Step2_SetMaxValue"));
    next();
    // Neither step 1 nor step 2 was fed a reading, so step 3 is reached with nothing to calibrate
    // from.
    next();
    EXPECT_EQ(pane->getStep(), 3);
    EXPECT_EQ(note(), text("Calibration_Message_Step4_Error"));
    EXPECT_EQ(pane->getNextButton()->getButtonText(), text("Common_Action_Quit"));
    EXPECT_EQ(calibration(), before);
}

// Japanese has no spaces to wrap at: a line the note wrapped on its own
// would break wherever it ran full, inside a word. Each step's text marks
// its lines between phrases, and each of them fits the note.
class JapaneseCalibrationTest : public CalibrationTest
{
protected:
    // Fixture members are constructed before SetUp runs, so the variable is set by the time the
    // pane is built, and it stays set until after TearDown.
    tumbra::test::ScopedEnvironment language { "LANGUAGE", "ja" };
};

TEST_F(JapaneseCalibrationTest, EachStepsTextBreaksOnlyWhereItsLinesAreMarked)
{
    // Stops here when other strings are loaded, since measuring another language's lines would
    // prove nothing about the Japanese ones.
    ASSERT_EQ(text("Language"), "ja");
    const auto* label = pane->getNote();
    // The width left for text once the label's border is taken off both sides.
    const int room = label->getBorderSize().subtractedFrom(label->getLocalBounds()).getWidth();
    // No readings are fed, so the text measured at step 3 is the error text.
    for (int step = 0; step < 4; ++step, next())
    {
        EXPECT_EQ(pane->getStep(), step);
        const auto lines = juce::StringArray::fromLines(note());
        // More than one line shows that the text brings its own breaks; the width check then shows
        // that the label has no need to add others.
        EXPECT_GT(lines.size(), 1) << note();
        for (const auto& line : lines)
            EXPECT_LE(label->getFont().getStringWidthFloat(line), (float) room) << line;
    }
}

TEST_F(CalibrationTest, ReadingsBecomeTheCalibrationWhenFarEnoughApart)
{
    struct Case
    {
        unsigned maximum; // step 2's reading (toe down)
        unsigned minimum; // step 3's reading (heel down)
        bool applied;
        std::array<int, 3> expected; // minimum, maximum, polarity
    };
    // Both ends move 5 inwards. 200 and 20 give 200 - 5 = 195 and 20 + 5 = 25. The reversed pedal
    // gives a minimum of 200 - 5 = 195, a maximum of 20 + 5 = 25 and polarity 0. 111 and 100 end
    // at 106 and 105, just apart. 110 and 100 would both end at 105, and 100 and 109 would cross
    // at 105 and 104, so these two are refused.
    const Case cases[] = {
        { 200, 20, true, { 25, 195, 1 } },
        { 20, 200, true, { 195, 25, 0 } }, // a reversed pedal
        { 111, 100, true, { 105, 106, 1 } },
        { 110, 100, false, {} },           // both ends would meet
        { 100, 109, false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.maximum << " and " << c.minimum);
        // Taken anew for each case, because an applied case leaves its values in the device. The
        // two refused cases must keep 105, 106, 1 from the case before them.
        const auto start = calibration();
        press(pane->getCancelButton()); // back to the start from step 3
        // In the first case the pane is still at step 0, and Cancel must leave it there.
        ASSERT_EQ(pane->getStep(), 0);
        next();
        // Two readings in one step: the later one counts. 203 followed by 200 gives 195, where 203
        // would have given 198.
        feed(c.maximum + 3);
        feed(c.maximum);
        next();
        feed(c.minimum);
        next();
        EXPECT_EQ(note(), text(c.applied ? "Calibration_Message_Step4_Completed" : "Calibration_Message_Step4_Error"));
        EXPECT_EQ(calibration(), c.applied ? c.expected : start);
    }
}

TEST_F(CalibrationTest, RetryForgetsBothReadingsAndReadingsOutsideTheirStepsAreIgnored)
{
    feed(90); // step 0 ignores the pedal
    EXPECT_EQ(pane->getMaximumReading(), CTUPedalCalibrationPane::kNoMaximum);
    next();
    feed(200);
    next();
    feed(20);
    next();
    feed(77); // step 3 ignores it too
    EXPECT_EQ(pane->getMinimumReading(), 20);
    EXPECT_EQ(pane->getMaximumReading(), 200);
    EXPECT_EQ(pane->getCancelButton()->getButtonText(), text("Common_Action_Retry"));
    // The press must clear both readings, or a new run without touching the pedal could be
    // completed with the old ones.
    press(pane->getCancelButton());
    EXPECT_EQ(pane->getStep(), 0);
    EXPECT_EQ(pane->getMinimumReading(), CTUPedalCalibrationPane::kNoMinimum);
    EXPECT_EQ(pane->getMaximumReading(), CTUPedalCalibrationPane::kNoMaximum);
    EXPECT_EQ(note(), text("Calibration_Message_Step1_BeforeStarting"));
}

// The steps' pictures show what each asks (they were grey plates reading
// "STEP N"): four different drawings, each marked in the accent colour, the
// press at the toe for the toe-down step and at the heel for the heel-down
// one.
TEST_F(CalibrationTest, EachStepsPictureShowsWhatTheStepAsks)
{
    // Red 255, green 172, blue 0. The comparison below accepts red from 244, green from 161 to 183
    // and blue under 40, which leaves room for slightly blended pixels.
    const auto accent = juce::Colour(0xFFFFAC00);
    std::array<juce::Image, 4> steps;
    std::array<float, 4> accentX {};
    for (int step = 0; step < 4; ++step)
    {
        SCOPED_TRACE(step + 1);
        steps[(size_t) step] = Tumbra::loadBundleImage(CTUPedalCalibrationPane::sm_asImageStepNames[step]);
        const auto& picture = steps[(size_t) step];
        ASSERT_TRUE(picture.isValid());
        int marked = 0;
        float sumX = 0.0f;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (const auto pixel = picture.getPixelAt(x, y);
                    std::abs(pixel.getRed() - accent.getRed()) < 12 && std::abs(pixel.getGreen() - accent.getGreen()) < 12
                    && pixel.getBlue() < 40)
                {
                    ++marked;
                    sumX += (float) x;
                }
        EXPECT_GE(marked, 60);
        // The mean x of the marked pixels: marks at 10, 20 and 30 give 20. EXPECT_GE does not end
        // the test, so a picture without marks still gets here and must not divide by zero.
        accentX[(size_t) step] = marked > 0 ? sumX / (float) marked : 0.0f;
        // Compares with the pictures loaded so far, which covers each of the six pairs once.
        for (int earlier = 0; earlier < step; ++earlier)
        {
            int differing = 0;
            for (int y = 0; y < picture.getHeight(); ++y)
                for (int x = 0; x < picture.getWidth(); ++x)
                    differing += picture.getPixelAt(x, y) != steps[(size_t) earlier].getPixelAt(x, y) ? 1 : 0;
            EXPECT_GE(differing, 500) << "unlike step " << earlier + 1;
        }
    }
    // Index 1 is the toe-down step and index 2 the heel-down step.
    EXPECT_GT(accentX[1], accentX[2] + 40.0f) << "toe down is pressed right of heel down";
}

TEST_F(CalibrationTest, ClosingTellsTheOwnerOnce)
{
    struct Owner : PedalCalibrationOwner
    {
        void ExitModal() override { ++exits; }
        int exits = 0;
    } owner;
    pane->setOwner(&owner);
    // Closes from step 1, so the last check also shows that an unfinished run leaves the
    // calibration alone.
    next();
    press(pane->getCloseButton());
    press(pane->getCloseButton());
    EXPECT_EQ(owner.exits, 1);
    EXPECT_EQ(calibration(), before);
}

TEST(ExpPedalMeterTest, LitSegmentsFollowTheValue)
{
    // There is no fixture here, so the test starts JUCE itself. Declared before the meter, it is
    // destroyed after it.
    const juce::ScopedJuceInitialiser_GUI gui;
    CTUExpPedalMeter meter;
    // 45 segments cover 0 to 127, and values outside are held to the ends. 63 * 45 / 127 is 22.3
    // and lights 22; 3 * 45 / 127 is 1.06 and lights 1.
    const std::pair<int, int> cases[] = { { 127, 45 }, { 500, 45 }, { 0, 0 }, { -3, 0 }, { 63, 22 }, { 3, 1 } };
    for (const auto& [value, lit] : cases)
    {
        meter.SetValue(value);
        EXPECT_EQ(meter.getNumLitSegments(), lit) << value;
    }
}

namespace
{
class PedalSettingsTest : public chaintest::ChainTest
{
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        preferences = std::make_unique<PreferencesScope>();
        pane = std::make_unique<CTUPedalSettingsPane>();
    }
    void TearDown() override
    {
        pane.reset();
        // Lets pending messages run while the preferences are still in place, before they are
        // reset.
        pump(20);
        preferences.reset();
        ChainTest::TearDown();
    }
    // Tells whether a click on the named area would bring up a menu. The menu is built but not
    // shown, so nothing has to be dismissed.
    bool opens(const char* clickArea)
    {
        juce::PopupMenu menu;
        return pane->buildMenu(pane->findControl(clickArea), menu);
    }

    std::unique_ptr<PreferencesScope> preferences;
    std::unique_ptr<CTUPedalSettingsPane> pane;
};
} // namespace

// The title the background carries stands clear of every control on it.
TEST_F(PedalSettingsTest, TheTitleStandsClearOfTheControls)
{
    const auto background = Tumbra::loadBundleImage("BackgroundPedalSettings");
    ASSERT_TRUE(background.isValid());
    // With equal bounds a pixel of the picture has the same coordinates as a point in the pane,
    // which the intersection test below relies on.
    EXPECT_EQ(background.getBounds(), pane->getLocalBounds());
    // The title's ink: what differs from the plate inside its 1-pixel rim.
    const auto plate = background.getPixelAt(background.getWidth() / 2, 2);
    // Grows to the smallest rectangle around the differing pixels: ink at (10, 5) and (14, 8)
    // gives x 10, y 5, width 5, height 4. The plate has to be one flat colour, or its shading
    // would count as ink.
    juce::Rectangle<int> title;
    for (int y = 1; y < background.getHeight() - 1; ++y)
        for (int x = 1; x < background.getWidth() - 1; ++x)
        {
            if (background.getPixelAt(x, y) != plate)
                title = title.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : title.getUnion({ x, y, 1, 1 });
        }
    ASSERT_FALSE(title.isEmpty());
    for (auto* child : pane->getChildren())
    {
        // Hidden children may overlap the title, since they are not drawn.
        EXPECT_FALSE(child->isVisible() && child->getBounds().intersects(title))
            << child->getName() << " " << child->getBounds().toString() << " on " << title.toString();
    }
}

TEST_F(PedalSettingsTest, WithoutAPedalTargetTheRangeIsZeroToHundredAndOff)
{
    manager->SetExpPedalTarget(-1, -1, -1, false);
    pane->Refresh();
    EXPECT_EQ(pane->getExpPedalTargetText()->getText(), "OFF");
    for (auto* knob : { pane->getMinKnob(), pane->getMaxKnob() })
    {
        EXPECT_EQ(knob->getMinimum(), 0.0);
        EXPECT_EQ(knob->getMaximum(), 100.0);
        EXPECT_FALSE(knob->isEnabled());
    }
    EXPECT_FALSE(pane->getPedalKnob()->isEnabled());
    EXPECT_FALSE(pane->getMeter()->isEnabled());
    // The target menu still opens, so a target can be chosen.
    EXPECT_TRUE(opens("MenuExpPedalTarget"));

    // Choosing the first assignable parameter makes it the target.
    pane->UpdateExpPedalTargets();
    int module = -1;
    int parameter = -1;
    pane->ConvertExpPedalTargetToModuleParam(1, module, parameter);
    // Both numbers start at -1, so this shows that the conversion filled them in before they go
    // into a menu id.
    ASSERT_GE(module, 1);
    // The item id packs both numbers as 100 * module + parameter, so module 1 with parameter 2 is
    // 102.
    pane->menuChosen(pane->findControl("MenuExpPedalTarget"), 100 * module + parameter);
    EXPECT_EQ(program().m_iPedalTargetSlot, module);
    EXPECT_EQ(program().m_iPedalTargetParam, parameter);
    pane->Refresh();
    EXPECT_TRUE(pane->getMinKnob()->isEnabled());
    EXPECT_EQ(pane->getExpPedalTargetText()->getText(), manager->GetParameterName(0, parameter, module));
}

TEST_F(PedalSettingsTest, ProgramModeKeepsTheSwitchMenusShutAndLightsTheLed)
{
    // Assignment 0 is the program mode; assignment 1, set at the end, lets the switch menus open
    // again.
    manager->SetFootSWAssignment(0);
    pane->Refresh();
    for (const char* area : { "MenuFootSW1Target", "MenuFootSW2Target", "MenuFootSW1Factor", "MenuFootSW2Factor" })
        EXPECT_FALSE(opens(area)) << area;
    pane->OnTUEffectFootSWProgramChanged(manager, 1);
    // The LED stays lit for kLedTicks - 1 idle calls and goes out on the next one. Calling
    // guiIdle100 by hand keeps the count independent of real time.
    for (int tick = 0; tick < CTUPedalSettingsPane::kLedTicks - 1; ++tick)
    {
        pane->guiIdle100();
        EXPECT_EQ(pane->getLed(1)->GetState(), 1) << tick;
    }
    pane->guiIdle100();
    EXPECT_EQ(pane->getLed(1)->GetState(), 0);
    EXPECT_EQ(pane->getLed(0)->GetState(), 0);

    manager->SetFootSWAssignment(1);
    pane->Refresh();
    EXPECT_TRUE(opens("MenuFootSW1Target"));
}

TEST_F(PedalSettingsTest, HoldDelayTargetNeedsTheHoldDelayModel)
{
    manager->SetFootSWAssignment(1);
    // Target 15 on the first switch is the hold delay, as its name in the next test shows.
    manager->SetFootSWTarget(0, 15);
    struct Case
    {
        int delayModel;
        bool usable;
    };
    // Model 9 makes the target usable. Model 3 comes after it to show that the button and LED are
    // disabled again, not just disabled at the start.
    for (const Case c : { Case { 0, false }, Case { 9, true }, Case { 3, false } })
    {
        SCOPED_TRACE(c.delayModel);
        manager->SetSelectedModel(c.delayModel, kTUSlotDelay, true, false, false, true, false);
        pane->Refresh();
        EXPECT_EQ(pane->getFootSWButton(0)->isEnabled(), c.usable);
        EXPECT_EQ(pane->getLed(0)->isEnabled(), c.usable);
    }
}

TEST_F(PedalSettingsTest, TargetNamesCarryTheCurrentModels)
{
    const CTUEffectAttributes attributes(*manager);
    // Builds the expected name from the model now in the slot, so the test does not depend on
    // which models the fixture loads.
    const auto upper = [&](int slot) { return attributes.GetModelFullName(slot, model(slot)).toUpperCase(); };
    EXPECT_EQ(pane->GetFootSWTargetName(15, true), "HOLD DLY");
    EXPECT_EQ(pane->GetFootSWTargetName(0, false), "OFF");
    EXPECT_EQ(pane->GetFootSWTargetName(2, false), "PEDAL FX 1  (" + upper(1) + ")");
    // This target switches two slots together, so its name carries both models.
    EXPECT_EQ(pane->GetFootSWTargetName(5, false), "AMP & CABINET  (" + upper(3) + " & " + upper(4) + ")");
    EXPECT_EQ(pane->GetFootSWTargetName(9, false), "DELAY  (" + upper(7) + ")");
    EXPECT_EQ(pane->GetFootSWTargetName(12, false), "DELAY TAP (TIME)");
    // The number after the last target checked here has no name and gives an empty text.
    EXPECT_EQ(pane->GetFootSWTargetName(16, false), "");
}
