/*
 * Checks the toolkit's buttons, labels, knobs, sliders, table list and modal sheets by building
 * each one directly, calling its mouse, key, wheel and tick handlers, and reading back its values,
 * listener calls or painted pixels. Time is mostly not waited for: blinking and auto-scrolling
 * advance by one step per hand-made tick, so the tests count ticks exactly. A widget is put on the
 * desktop where it needs keyboard focus or a text editor. Tests that use a manager singleton
 * create it before the objects that register with it and destroy it after they are gone or
 * removed.
 */
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "gui/toolkit/SharedComponents.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTableListBox.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/gui/toolkit/ToolkitFixture.h"

using toolkittest::ToolkitTest;

namespace
{
// Adds nothing to the toolkit fixture; it gives the tests their suite name and is the base of the
// table fixture further down.
class ControlsTest : public ToolkitTest
{
};

const juce::Colour kOn = Tumbra::SelectedColour;
const juce::Colour kOff = Tumbra::TextColour;
} // namespace

// --- text button, image button, toggle button

TEST_F(ControlsTest, AStripSizesTheButtonToOneCellAndANullStripKeepsTheSize)
{
    // The size of 7 by 9 is unlike any cell size used here, so a null image that reset the bounds
    // would be noticed.
    CTUTextButton button("b", {});
    button.setSize(7, 9);
    button.SetImage({}, 2);
    EXPECT_EQ(button.getBounds().getWidth(), 7);
    // The strip holds three columns and one row per state: 90 / 3 gives a width of 30, and 40 / 2
    // states a height of 20.
    button.SetImage(juce::Image(juce::Image::ARGB, 90, 40, true), 2);
    EXPECT_EQ(button.getWidth(), 30);
    EXPECT_EQ(button.getHeight(), 20);
}

// A press shows the colour of the other state at half opacity, so a lit two-state button turns to
// the off colour while it is held. Disabling halves the opacity too but leaves the colour alone. A
// button with a single state is always off and lights up under the press.
TEST_F(ControlsTest, CaptionColourFollowsStateAndPress)
{
    struct Case
    {
        int states, state;
        bool down, enabled;
        juce::Colour colour;
        float alpha;
    };
    const Case cases[] = {
        { 1, 0, false, true, kOff, 1.0f },  { 1, 0, true, true, kOn, 0.5f },
        { 2, 0, false, true, kOff, 1.0f },  { 2, 1, false, true, kOn, 1.0f },
        { 2, 1, true, true, kOff, 0.5f },   { 2, 0, true, true, kOn, 0.5f },
        { 2, 1, false, false, kOn, 0.5f },  { 1, 0, false, false, kOff, 0.5f },
    };
    for (const auto& c : cases)
    {
        CTUTextButton button("b", "Caption");
        button.setNumState(c.states);
        button.SetState(c.state);
        button.setEnabled(c.enabled);
        const auto colour = button.captionColour(c.down);
        // The opacity is taken out so that the colour can be compared exactly. It is then checked
        // with a tolerance, because an 8-bit alpha cannot hold 0.5 precisely.
        EXPECT_EQ(colour.withAlpha(1.0f), c.colour) << c.states << c.state << c.down << c.enabled;
        EXPECT_NEAR(colour.getFloatAlpha(), c.alpha, 0.01) << c.states << c.state << c.down << c.enabled;
    }
}

TEST_F(ControlsTest, AButtonWithoutStripPaintsThePlateAndStillItsCaption)
{
    CTUTextButton button("b", "OK");
    button.setSize(60, 24);
    const auto image = button.createComponentSnapshot(button.getLocalBounds(), true);
    EXPECT_EQ(argb(image, 2, 1), 0xFF606060u) << "the look's plate";
    // The plate's grey, 0x60, has a brightness of about 0.38, so pixels above 0.6 belong to the
    // caption. A low count is enough and does not depend on the font's exact shapes.
    int caption = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.6f)
                ++caption;
    EXPECT_GT(caption, 5);
}

// A double hash in a hint becomes a line break, and the hint is put in front when the tooltip is
// set, not when the hint is. The order of the two calls therefore matters: a hint given later has
// no effect until setTooltip is called again, as is done for the label below.
TEST_F(ControlsTest, HintAndTooltipMakeTheLinesOfTheTooltip)
{
    CTUTextButton button("b", {});
    button.SetHint("Record##Take");
    EXPECT_EQ(button.getTooltip(), "Record\nTake");
    button.setTooltip("Shift");
    EXPECT_EQ(button.getTooltip(), "Record\nTake\nShift");

    CTUTextButton later("b", {});
    later.setTooltip("Text");
    later.SetHint("Hint");
    EXPECT_EQ(later.getTooltip(), "Text") << "a hint does not rewrite an existing tooltip";

    CTULabel label("Tempo", {});
    label.setTooltip("120");
    EXPECT_EQ(label.getTooltip(), "Tempo\n120") << "the name heads a label's tooltip without a hint";
    label.SetHint("Beats##per minute");
    label.setTooltip("120");
    EXPECT_EQ(label.getTooltip(), "Beats\nper minute\n120");

    CTUKnob knob("k", {}, 0);
    knob.SetHint("Gain");
    knob.setTooltip("5.0");
    EXPECT_EQ(knob.getTooltip(), "Gain\n5.0");
    // Disabling the knob keeps the tooltip's text but stops it from being shown.
    knob.setEnabled(false);
    EXPECT_FALSE(knob.IsTooltipVisible());
}

TEST_F(ControlsTest, BlinkingAlternatesTwelveStateTicksAndThirteenBlinkTicks)
{
    CTUTextButton button("b", {});
    button.setNumState(2);
    // Two states mean rows 0 and 1, so row 2 lies outside and the button stays on its state row.
    button.SetBlink(2, 500);
    button.guiIdle200();
    EXPECT_EQ(button.getShownRow(), 0) << "a blink state outside the strip never shows";

    button.SetBlink(1, 500);
    EXPECT_EQ(button.getShownRow(), 1) << "at once";
    juce::String rows;
    // The first tick already goes back to the state row, and one cycle is 12 + 13 = 25 ticks,
    // which is 500 at 20 a tick. Fifty ticks cover two full cycles, so a count that drifted after
    // the first would show.
    for (int tick = 0; tick < 50; ++tick)
    {
        button.guiIdle200();
        rows << button.getShownRow();
    }
    const juce::String cycle = juce::String::repeatedString("0", 12) + juce::String::repeatedString("1", 13);
    EXPECT_EQ(rows, cycle + cycle);

    // Minus one ends the blinking, and the next tick shows the state row again.
    button.SetBlink(-1, 500);
    button.guiIdle200();
    EXPECT_EQ(button.getShownRow(), 0);
}

TEST_F(ControlsTest, SimpleImageButtonFrames)
{
    // An offset is the frame's index times the frame size: with 18-pixel frames, frame 1 begins at
    // 18 and frame 2 at 36.
    juce::SimpleImageButton button("r", frameStrip(18, 18, 3), 3, 1, 2, 0, 0, 1.0f);
    EXPECT_EQ(button.getWidth(), 18);
    EXPECT_EQ(button.getHeight(), 18);
    EXPECT_EQ(button.sourceOffset(true, false), 18);
    EXPECT_EQ(button.sourceOffset(true, true), 36);

    juce::SimpleImageButton toggled("t", frameStrip(10, 10, 4), 4, 1, 2, 3, 1, 0.5f);
    // The toggle state is looked at before the disabled state. Switched on, the disabled button
    // uses frame 1 at offset 10; switched off, it uses frame 3 at offset 30.
    toggled.setToggleState(true, juce::dontSendNotification);
    toggled.setEnabled(false);
    EXPECT_EQ(toggled.sourceOffset(false, false), 10) << "the on frame while disabled";
    toggled.setToggleState(false, juce::dontSendNotification);
    EXPECT_EQ(toggled.sourceOffset(false, false), 30) << "the disabled frame";
    const auto image = toggled.createComponentSnapshot(toggled.getLocalBounds(), true);
    // The last constructor argument, 0.5, is the opacity with which the disabled button is
    // painted.
    EXPECT_NEAR(image.getPixelAt(5, 5).getFloatAlpha(), 0.5f, 0.01f);
}

// --- drag-value label

namespace
{
// Writes down the callbacks in the order they arrive, so one comparison checks the order as well
// as the number of calls.
struct Recorder : DragValueEditLabelListener
{
    void dragValueChanged(DragValueEditLabel*) override { events.add("changed"); }
    void dragStarted(DragValueEditLabel*) override { events.add("started"); }
    void dragEnded(DragValueEditLabel*) override { events.add("ended"); }
    void textEditEntered(DragValueEditLabel*) override { events.add("entered"); }
    void textEditExit(DragValueEditLabel*) override { events.add("exit"); }
    juce::StringArray events;
};
} // namespace

TEST_F(ControlsTest, DecimalsComeFromTheInterval)
{
    // The result is the number of decimals needed to write the interval: 0.25 needs two, 0.5 one.
    // Zero, meaning no step, gives 7, and 10 gives -1, so the result can be negative and is not
    // directly usable as a digit count.
    const std::pair<double, int> cases[] = { { 0.0, 7 }, { 1.0, 0 }, { 0.5, 1 },  { 0.1, 1 },
                                             { 0.01, 2 }, { 0.001, 3 }, { 10.0, -1 }, { 0.25, 2 } };
    for (const auto& [interval, decimals] : cases)
        EXPECT_EQ(DragValueEditLabel::decimalsOfInterval(interval), decimals) << interval;

    DragValueEditLabel label("0");
    label.setRange(0.0, 10.0, 0.5, 0.1);
    label.setValue(3.0, false);
    EXPECT_EQ(label.getText(), "3.0");
    // Setting a range rewrites the text at once with the new number of decimals; the value stays 3
    // and setValue is not called.
    label.setRange(0.0, 10.0, 1.0, 1.0);
    EXPECT_EQ(label.getText(), "3");
    label.setValue(42.0, false);
    EXPECT_EQ(label.getValue(), 10.0) << "limited to the range";
}

// A drag changes the value by one interval plus an acceleration that grows with the distance, and
// upwards is positive. The figures fit d * d / 200 - 0.01: 3 pixels give 0.035 and 50 pixels give
// 12.49. With an interval of 1 the acceleration is rounded to whole numbers, so 50 goes down to
// 49.
TEST_F(ControlsTest, DraggingAcceleratesAndWholeStepsRound)
{
    DragValueEditLabel label("0");
    label.setSize(60, 20);
    label.setRange(0.0, 100.0, 1.0, 1.0);
    label.setValue(50.0, false);
    Recorder recorder;
    label.setListener(&recorder);
    label.mouseDown(mouse(label, 10, 10));
    label.mouseDrag(mouse(label, 10, 13));
    EXPECT_EQ(label.getValue(), 49.0) << "3 px down: acceleration 0.035 rounds to 0";
    EXPECT_TRUE(label.isDragging());
    label.mouseUp(mouse(label, 10, 13));
    EXPECT_FALSE(label.isDragging());
    // The exit calls arrive although no editor was opened here, so a listener must accept an exit
    // without an entry before it. The change is reported between the start and the end of the
    // drag.
    EXPECT_EQ(recorder.events, juce::StringArray({ "exit", "started", "exit", "changed", "ended" }));

    // With so fine an interval the acceleration is no longer rounded away: 0.001 + 12.49 makes the
    // 12.491 below.
    label.setRange(0.0, 100.0, 0.001, 0.001);
    label.setValue(10.0, false);
    label.mouseDown(mouse(label, 10, 60));
    label.mouseDrag(mouse(label, 10, 10));
    EXPECT_NEAR(label.getValue(), 10.0 + 12.491, 1e-9) << "50 px up at once";
    label.mouseUp(mouse(label, 10, 10));
}

TEST_F(ControlsTest, TypingEscapeRestoresAndReturnReadsTheLeadingNumber)
{
    DragValueEditLabel label("0");
    label.setBounds(10, 10, 60, 20);
    label.setRange(0.0, 100.0, 1.0, 1.0);
    label.setValue(7.0, false);
    // The label must be on the desktop for its editor to work with the keyboard.
    toolkittest::OnDesktop desktop(label);

    // Opens the editor with a click, replaces its text and sends the closing key. It returns false
    // when no editor appeared, so that the caller's assertion ends the test before the values are
    // checked.
    const auto typeAndPress = [&](const juce::String& text, int key) {
        label.mouseDown(mouse(label, 5, 5));
        label.mouseUp(mouse(label, 5, 5)); // a click without movement opens the editor
        auto* editor = label.getCurrentTextEditor();
        if (editor == nullptr)
            return false;
        editor->setText(text, true);
        editor->keyPressed(juce::KeyPress(key));
        pump(50); // the editor hands its keys on as posted messages
        return true;
    };
    ASSERT_TRUE(typeAndPress("55", juce::KeyPress::escapeKey));
    EXPECT_EQ(label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ(label.getValue(), 7.0);
    EXPECT_EQ(label.getText(), "7");

    // Reading stops at the first character that does not belong to a number, so the letters are
    // ignored and the entry is not rejected.
    ASSERT_TRUE(typeAndPress("12abc", juce::KeyPress::returnKey));
    EXPECT_EQ(label.getValue(), 12.0);
    EXPECT_EQ(label.getText(), "12");

    // The range has an interval of 1, yet 12.7 is kept: a typed value is not rounded to the step.
    ASSERT_TRUE(typeAndPress("  12.7x", juce::KeyPress::returnKey));
    EXPECT_DOUBLE_EQ(label.getValue(), 12.7) << "leading spaces are dropped";
}

// The size of the wheel movement does not matter, only its sign: 0.3 and -0.2 each move by the
// interval of 0.5, not by the last range argument of 0.1. In the second call deltaX is still 0.3,
// so the value going down shows that the vertical movement wins when both are present.
TEST_F(ControlsTest, TheWheelStepsByOneIntervalAlsoWhenOnlyHorizontal)
{
    DragValueEditLabel label("0");
    label.setRange(0.0, 10.0, 0.5, 0.1);
    label.setValue(2.0, false);
    juce::MouseWheelDetails wheel {};
    wheel.deltaX = 0.3f;
    wheel.deltaY = 0.0f;
    label.mouseWheelMove(mouse(label, 1, 1), wheel);
    EXPECT_EQ(label.getValue(), 2.5);
    wheel.deltaY = -0.2f;
    label.mouseWheelMove(mouse(label, 1, 1), wheel);
    EXPECT_EQ(label.getValue(), 2.0);
}

TEST_F(ControlsTest, TimeModeReadsTimesAndRestrictsTheEditor)
{
    DragValueEditLabel label("0");
    // Time mode is set before the click, so the editor opened below is created with its
    // restrictions.
    label.timeMode(true);
    // Minutes count sixty seconds each: 1 * 60 + 2.5 = 62.5, and the leading space is skipped.
    EXPECT_DOUBLE_EQ(label.valueOfText(" 1:02.5"), 62.5);
    label.setRange(0.0, 600.0, 0.1, 0.1);
    label.setSize(60, 20);
    label.mouseDown(mouse(label, 5, 5));
    label.mouseUp(mouse(label, 5, 5));
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText({}, false);
    // Inserting at the caret passes through the editor's input filter. The letter is dropped
    // first, and the rest is cut to nine characters, counting the colon and the point.
    editor->insertTextAtCaret("1:2a3.45678901");
    EXPECT_EQ(editor->getText(), "1:23.4567") << "nine characters at most";
}

// --- knob and slider

TEST_F(ControlsTest, KnobFramesCoverTheRange)
{
    // The index is the position times (frames - 1), rounded to the nearest: with 10 frames, 0.9
    // gives 8.1 and so frame 8, and 0.95 gives 8.55 and so frame 9. Position 1.0 gives the last
    // frame, never one beyond it.
    const std::tuple<int, double, int> cases[] = { { 101, 0.0, 0 }, { 101, 0.5, 50 }, { 101, 1.0, 100 },
                                                   { 10, 0.9, 8 },  { 10, 0.95, 9 },  { 10, 1.0, 9 } };
    for (const auto& [frames, p, index] : cases)
        EXPECT_EQ(CTUKnob::frameIndex(frames, p), index) << frames << " " << p;

    CTUKnob knob("k", frameStrip(20, 20, 10), 10);
    EXPECT_EQ(knob.getBounds(), juce::Rectangle<int>(0, 0, 20, 20));
    knob.setRange(0.0, 1.0, 0.01);
    knob.setValue(0.95, false, false);
    const auto image = knob.createComponentSnapshot(knob.getLocalBounds(), true);
    // In the test strip a frame's grey level is 10 plus its index, so the colour of one pixel
    // tells which frame was painted.
    EXPECT_EQ(image.getPixelAt(10, 10).getRed(), 10 + 9);
}

TEST_F(ControlsTest, AFocusedKnobThatIsDisabledDrawsNoFocusMarksAtHalfOpacity)
{
    CTUKnob knob("k", frameStrip(20, 20, 10), 10);
    knob.setRange(0.0, 1.0, 0.01);
    toolkittest::OnDesktop desktop(knob);
    knob.grabKeyboardFocus();
    // Focus is granted by the window system some time after the request, so it has to be waited
    // for; painting earlier could show the knob without its marks.
    ASSERT_TRUE(tumbra::test::pumpUntil([&] { return knob.hasKeyboardFocus(true); }));

    // Calls paint directly on an image of its own, so what is examined is just what the knob
    // itself draws.
    const auto paintKnob = [&] { return render(20, 20, [&](juce::Graphics& g) { knob.paint(g); }); };
    const auto focused = paintKnob();
    // The knob stands at its minimum and shows frame 0, whose grey level is 10. Any other colour
    // at the edge comes from the focus marks.
    EXPECT_NE(focused.getPixelAt(0, 10), juce::Colour::greyLevel(10 / 255.0f)) << "the blue focus overlay";
    EXPECT_GT(focused.getPixelAt(10, 10).getBlue(), focused.getPixelAt(10, 10).getRed());

    knob.setEnabled(false);
    const auto disabled = paintKnob();
    const auto pixel = disabled.getPixelAt(10, 10);
    EXPECT_NEAR(pixel.getFloatAlpha(), 0.5f, 0.01f);
    // The frame is pure grey, so equal red and blue mean that no tint is left over it.
    EXPECT_EQ(pixel.getRed(), pixel.getBlue()) << "no focus colour";
}

// Up and down move by ten intervals, right by one: 0.5 goes to 0.6, then 0.61, then 0.51.
TEST_F(ControlsTest, ArrowKeysStepKnobsCoarselyUpAndDownAndStopAtTheMaximum)
{
    CTUKnob knob("k", {}, 0);
    knob.setRange(0.0, 1.0, 0.01);
    knob.setValue(0.5, false, false);
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_NEAR(knob.getValue(), 0.6, 1e-9);
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_NEAR(knob.getValue(), 0.61, 1e-9);
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_NEAR(knob.getValue(), 0.51, 1e-9);
    knob.setValue(1.0, false, false);
    // The key is reported as handled even when the value cannot change, so it is not passed on to
    // another component at the end of the range.
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::rightKey))) << "consumed at the maximum";
    EXPECT_EQ(knob.getValue(), 1.0);
    EXPECT_FALSE(knob.keyPressed(juce::KeyPress('a')));
}

// Shift during a drag raises the sensitivity figure tenfold, from 250 to 2500, so the same mouse
// travel changes the value a tenth as much. Once entered, the fine mode belongs to the drag and
// not to the key: it ends with mouseUp, which also restores the 250 set here.
TEST_F(ControlsTest, AFineKnobDragKeepsItsSensitivityAfterShiftIsReleased)
{
    CTUKnob knob("k", {}, 0);
    knob.setBounds(50, 50, 40, 40);
    knob.setRange(0.0, 1.0, 0.001);
    knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob.SetMouseDragSensitivity(250);
    toolkittest::OnDesktop desktop(knob);

    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys button(juce::ModifierKeys::leftButtonModifier);
    knob.mouseDown(mouse(knob, 20, 20, button));
    knob.mouseDrag(mouse(knob, 20, 18, shift));
    EXPECT_TRUE(knob.isFineDrag());
    EXPECT_EQ(knob.getMouseDragSensitivity(), 2500);
    knob.mouseDrag(mouse(knob, 20, 10, button));
    EXPECT_TRUE(knob.isFineDrag()) << "Shift let go";
    EXPECT_EQ(knob.getMouseDragSensitivity(), 2500);
    knob.mouseUp(mouse(knob, 20, 10));
    EXPECT_FALSE(knob.isFineDrag());
    EXPECT_EQ(knob.getMouseDragSensitivity(), 250);
    EXPECT_TRUE(knob.IsTooltipShownForciblyIfInterval()) << "the drag keeps its value hint up";
}

TEST_F(ControlsTest, SliderPaintsFromItsThreeImages)
{
    // The background is red and the thumb white, so a single pixel tells which of the two was
    // painted on top.
    juce::Image back(juce::Image::ARGB, 100, 10, true);
    back.clear(back.getBounds(), juce::Colours::red);
    juce::Image thumb(juce::Image::ARGB, 10, 10, true);
    thumb.clear(thumb.getBounds(), juce::Colours::white);
    CTUSlider slider("s", thumb, back, {});
    EXPECT_EQ(slider.getWidth(), 100) << "sized by the background";
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setRange(0.0, 1.0);
    slider.setValue(-5.0, juce::dontSendNotification);
    // Paints afresh on each call, so each check sees the value set just before it.
    const auto paint = [&] { return render(100, 10, [&](juce::Graphics& g) { slider.paint(g); }); };
    EXPECT_EQ(paint().getPixelAt(5, 5), juce::Colours::white) << "below the minimum paints as the minimum";
    slider.setValue(1.0, juce::dontSendNotification);
    const auto full = paint();
    // The 10-pixel thumb moves inside the 100-pixel background: at the minimum it covers x 0 to 9,
    // at the maximum x 90 to 99, where it uncovers the left end.
    EXPECT_EQ(full.getPixelAt(95, 5), juce::Colours::white);
    EXPECT_EQ(full.getPixelAt(5, 5), juce::Colours::red);
}

// In this mode one key press repeats the step until the text shown differs. The tooltip here is
// fixed, so that never happens, and the range's end has to stop the repetition: 0.2 runs to 1.0,
// and the next press the other way runs to 0.0.
TEST_F(ControlsTest, ASliderThatStepsUntilItsTextChangesRunsToTheEndWhenTheTextNeverChanges)
{
    CTUSlider slider("s", {}, {}, {});
    slider.setRange(0.0, 1.0, 0.1);
    slider.setValue(0.2, juce::dontSendNotification);
    slider.setTooltip("Zoom");
    slider.setStepUntilTextChanges(true);
    EXPECT_TRUE(slider.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_EQ(slider.getValue(), 1.0);
    EXPECT_TRUE(slider.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    EXPECT_EQ(slider.getValue(), 0.0);
}

// --- table list box

namespace
{
// Thirty rows of 20 pixels need 600, far more than the 180 left under the header, so the list can
// scroll. The cells paint nothing, which keeps row contents out of the pixel checks.
struct Rows : CTUTableListBoxModel
{
    int getNumRows() override { return rows; }
    void paintCell(juce::Graphics&, int, int, int, int, bool) override {}
    int rows = 30;
};

// Refuses every drag but counts the question, so a test can tell that it was asked and then
// overruled.
struct DropListener : CTUTableListBoxListener
{
    bool OnTUTableListBoxIsInterestedInFileDrag(CTUTableListBox*, const juce::StringArray&) override
    {
        ++asked;
        return false;
    }
    void OnTUTableListBoxFilesDropped(CTUTableListBox*, const juce::StringArray& files, int, int) override
    {
        dropped = files;
    }
    int asked = 0;
    juce::StringArray dropped;
};

// Supplies a table with a header and a fixed row height, along with the manager whose timer it
// follows. The table holds pointers to the model and the listener, so both are members declared
// before it.
class TableTest : public ControlsTest
{
protected:
    TableTest()
    {
        gui = GuiManager::CreateInstance();
        box = std::make_unique<CTUTableListBox>("list", &rows);
        box->getHeader().addColumn("Name", 1, 200);
        box->setBounds(0, 0, 220, 200);
        box->setRowHeight(20);
        box->setHeaderHeight(20);
        box->AddListener(&listener);
    }
    ~TableTest() override
    {
        // The table goes first, while the manager still exists; the reverse order would leave it
        // to be destroyed after the manager it works with.
        box.reset();
        GuiManager::DestroyInstance();
    }

    Rows rows;
    DropListener listener;
    GuiManager* gui = nullptr;
    std::unique_ptr<CTUTableListBox> box;
};
} // namespace

TEST_F(TableTest, AFileDragIsTakenEvenWhenNoListenerWantsItAndItsFrameGoesOneTickAfterTheDrop)
{
    const juce::StringArray files { "/music/a.wav" };
    EXPECT_TRUE(box->isInterestedInFileDrag(files));
    EXPECT_EQ(listener.asked, 1);

    box->fileDragEnter(files, 10, 100);
    EXPECT_TRUE(box->isDropHighlighted());
    // The highlight flag changes with the drag call itself, but the cursor is brought up to date
    // on the manager's tick, which is fired by hand.
    gui->timerCallback(GuiManager::kTimer20);
    EXPECT_EQ(box->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::CopyingCursor));
    const auto framed = box->createComponentSnapshot(box->getLocalBounds(), true);
    // The point is on the left border at half height, away from the header and the scroll bar, so
    // white there is the drop frame.
    EXPECT_EQ(framed.getPixelAt(1, 100), juce::Colours::white);

    box->filesDropped(files, 10, 100);
    EXPECT_EQ(listener.dropped, files);
    EXPECT_FALSE(box->isDropHighlighted());
    gui->timerCallback(GuiManager::kTimer20);
    EXPECT_EQ(box->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
    const auto after = box->createComponentSnapshot(box->getLocalBounds(), true);
    EXPECT_NE(after.getPixelAt(1, 100), juce::Colours::white);
}

TEST_F(TableTest, ADragOverTheFirstRowWaitsThenScrollsUpOneRowPerTickUntilTheTop)
{
    // Position 0 is the top of the list and 1 the bottom. Three rows of scrolling bring 0.1 back
    // to the top.
    box->setVerticalPosition(0.1);
    const juce::StringArray files { "/music/a.wav" };
    box->fileDragEnter(files, 10, 100);
    // With a 20-pixel header and 20-pixel rows the first band covers y 20 to 39, and 25 lies in
    // it. A negative step means scrolling up.
    box->fileDragMove(files, 10, 25); // the first row band, under the header
    EXPECT_LT(box->getAutoScrollStep(), 0.0);

    // The delay of 500 ms at the measured 20 ms interval: 25 ticks of waiting.
    for (int tick = 0; tick < 25; ++tick)
        box->guiIdle200();
    EXPECT_DOUBLE_EQ(box->getVerticalPosition(), 0.1);
    // The 26th tick is the first that scrolls, by one row of thirty, from 0.1 to about 0.067.
    box->guiIdle200();
    EXPECT_NEAR(box->getVerticalPosition(), 0.1 - 1.0 / 30, 1e-9);
    // Two of these ten ticks use up what is left; the others must leave the position at 0 instead
    // of taking it below.
    for (int tick = 0; tick < 10; ++tick)
        box->guiIdle200();
    EXPECT_DOUBLE_EQ(box->getVerticalPosition(), 0.0) << "stops at the top";

    box->setVerticalPosition(0.5);
    box->fileDragMove(files, 10, 100); // the middle stops the scrolling at once
    box->guiIdle200();
    EXPECT_DOUBLE_EQ(box->getVerticalPosition(), 0.5);
    box->fileDragExit(files);
}

TEST_F(TableTest, APointOnTheScrollBarIsOutsideOnlyWhenScrollBarsAreExcluded)
{
    // A JUCE list takes up its row count in updateContent, and the scroll bar's visibility depends
    // on that count.
    box->updateContent();
    ASSERT_TRUE(box->getVerticalScrollBar().isVisible());
    // Two pixels from the right border lies on the vertical scroll bar.
    const int x = box->getWidth() - 2;
    EXPECT_TRUE(box->IsInsideOfList(x, 100, false, false));
    EXPECT_FALSE(box->IsInsideOfList(x, 100, true, false));
    // The third argument leaves out the scroll bars and the fourth the header, independently of
    // each other: y 5 is on the 20-pixel header and counts as inside until the last flag is set.
    EXPECT_TRUE(box->IsInsideOfList(10, 5, true, false));
    EXPECT_FALSE(box->IsInsideOfList(10, 5, true, true)) << "on the header";
    EXPECT_FALSE(box->IsInsideOfList(-1, 100, false, false));
}

// --- shared components

namespace
{
// Reads the state from the command manager at the moment of the notice, so the list shows what a
// listener would see at each change.
struct MenuBarRecorder : CommandManagerListener
{
    void menuBarChanged() override { states.add(CommandManager::sm_pInstance->isMenuBarEnabled()); }
    juce::Array<bool> states;
};
} // namespace

// The sheets do not count one another. Creating one switches the menu bar off and deleting one
// switches it on, whatever other sheets are still up, and a notice goes out each time even if the
// state stays the same. Two creations and two deletions therefore make four entries.
TEST_F(ControlsTest, TwoModalSheetsBothTurnTheMenuBarOffAndDeletingTheFirstTurnsItOn)
{
    auto* commands = CommandManager::CreateInstance();
    MenuBarRecorder recorder;
    commands->AddListener(&recorder);
    toolkittest::PaneWindows windows;
    windows.pane.setSize(800, 600);
    // The sheets find the window's pane through this global pointer, so it must be set before the
    // first one is created.
    Tumbra::ShellNeighbours::windows = &windows;

    auto* content = new juce::Component();
    content->setSize(200, 100);
    auto* first = CTUModalBasePane::Create(content);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParentComponent(), &windows.pane);
    EXPECT_EQ(first->getBounds(), juce::Rectangle<int>(0, 0, 800, 480));
    // When created, the content is centred across, (800 - 200) / 2 = 300, and hangs 20 pixels from
    // the top.
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(300, 20, 200, 100));
    EXPECT_FALSE(commands->isMenuBarEnabled());

    // A sheet without content is allowed and simply has no child.
    auto* second = CTUModalBasePane::Create(nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getNumChildComponents(), 0);
    EXPECT_FALSE(commands->isMenuBarEnabled());

    // Resizing the pane lays the sheet out again: it takes the new width but keeps its height of
    // 480. The content is now centred both ways, at (1000 - 200) / 2 = 400 and (480 - 100) / 2 =
    // 190.
    windows.pane.setSize(1000, 700);
    EXPECT_EQ(first->getBounds(), juce::Rectangle<int>(0, 0, 1000, 480));
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(400, 190, 200, 100)) << "centred after a resize";

    delete first;
    EXPECT_TRUE(commands->isMenuBarEnabled());
    delete second;
    EXPECT_EQ(recorder.states, juce::Array<bool>({ false, false, true, true }));

    // The pane and the recorder are local objects, so the global pointer is cleared and the
    // listener removed before they go out of scope, and the manager is destroyed last.
    Tumbra::ShellNeighbours::windows = nullptr;
    commands->RemoveListener(&recorder);
    CommandManager::DestroyInstance();
}

TEST_F(ControlsTest, TheDimmingSheetSwallowsEveryKeyAndTheImageComponentScales)
{
    TransparentBlackSheet sheet;
    EXPECT_EQ(sheet.getName(), "TUListShadowPane");
    // Returning true for a key marks it as used, so it does not travel on to the components
    // beneath the sheet.
    for (int key : { (int) juce::KeyPress::escapeKey, (int) juce::KeyPress::upKey, (int) juce::KeyPress::downKey,
                     (int) juce::KeyPress::leftKey, (int) juce::KeyPress::rightKey, (int) 'q' })
        EXPECT_TRUE(sheet.keyPressed(juce::KeyPress(key))) << key;

    juce::Image picture(juce::Image::ARGB, 10, 10, true);
    picture.clear(picture.getBounds(), juce::Colours::red);
    CTUGeneralImageComponent image(picture);
    EXPECT_EQ(image.getWidth(), 10);
    image.m_fOffsetX = 3.0f;
    image.m_fOffsetY = 2.0f;
    const auto unscaled = render(20, 20, [&](juce::Graphics& g) { image.paint(g); });
    EXPECT_EQ(unscaled.getPixelAt(0, 0), juce::Colours::red) << "offsets act only when scaled";
    // One scale factor other than 1 is enough to bring both offsets into play. The 10-pixel
    // picture then covers x 3 to 12 at full width and y 2 to 6 at half height, so (5, 4) is inside
    // while (0, 0) and (5, 8) are not.
    image.m_fScaleY = 0.5f;
    const auto scaled = render(20, 20, [&](juce::Graphics& g) { image.paint(g); });
    EXPECT_EQ(scaled.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(scaled.getPixelAt(5, 4), juce::Colours::red);
    EXPECT_EQ(scaled.getPixelAt(5, 8).getAlpha(), 0) << "half height from y = 2";

    // Without a picture the component still gets a size of one pixel instead of empty bounds.
    CTUGeneralImageComponent empty({});
    EXPECT_EQ(empty.getBounds(), juce::Rectangle<int>(0, 0, 1, 1));
}
