/*
 * Checks which frame a CHbkCtrlButton draws and which calls its listener gets, in which order. The
 * fixture gives the button an image of four plain colours, so one pixel tells which frame was
 * drawn. Mouse events are made by hand and passed straight to the button, and the recording
 * listener keeps the calls as words.
 */
#include "foundation/gui/HbkCtrlButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const juce::Colour kFrameColours[] = { juce::Colours::red, juce::Colours::green, juce::Colours::blue,
                                       juce::Colours::yellow };

// A strip of four 10 x 5 frames, each one solid colour.
juce::Image strip()
{
    juce::Image image(juce::Image::ARGB, 10, 20, true);
    juce::Graphics g(image);
    for (int frame = 0; frame < 4; ++frame)
    {
        g.setColour(kFrameColours[frame]);
        g.fillRect(0, frame * 5, 10, 5);
    }
    return image;
}

// Keeps all calls in one list, so a test checks their order as well as their number. Setting
// consumeDown makes the listener claim the press, and the button then does nothing more with it.
class RecordingListener : public CHbkComponentListener
{
public:
    void OnHbkComponentButtonAction(juce::Component*) override { calls.push_back("action"); }
    void OnHbkComponentBeginEdit(juce::Component*) override { calls.push_back("begin"); }
    void OnHbkComponentEndEdit(juce::Component*) override { calls.push_back("end"); }
    bool OnHbkComponentMouseDown(juce::Component*, const juce::MouseEvent&) override
    {
        calls.push_back("offer down");
        return consumeDown;
    }

    std::vector<std::string> calls;
    bool consumeDown = false;
};

class HbkCtrlButtonTest : public ::testing::Test
{
protected:
    HbkCtrlButtonTest()
    {
        button.SetImage(strip(), 2, true, true);
        button.SetListener(&listener);
    }

    // Coordinates are relative to the button, which is 10 x 5, so x = 50 lies outside it.
    juce::MouseEvent event(int x, int y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const juce::Point<float> position(static_cast<float>(x), static_cast<float>(y));
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, &button, &button, juce::Time::getCurrentTime(), position,
                                juce::Time::getCurrentTime(), 1, false);
    }

    // The colour the button draws at its centre, rendered over transparency.
    juce::Colour rendered()
    {
        juce::Image image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        {
            // The inner block ends the Graphics before the pixel is read. The true tells JUCE to
            // ignore the component's own alpha, so any transparency seen comes from the button's
            // painting.
            juce::Graphics g(image);
            button.paintEntireComponent(g, true);
        }
        return image.getPixelAt(button.getWidth() / 2, button.getHeight() / 2);
    }

    // Declared before the button, so that JUCE is running before the button is built and until
    // after it is destroyed.
    juce::ScopedJuceInitialiser_GUI gui;
    CHbkCtrlButton button { "button" };
    RecordingListener listener;
};
} // namespace

TEST_F(HbkCtrlButtonTest, FramesFollowStateAndPressWithThePointerInside)
{
    EXPECT_EQ(button.getWidth(), 10);
    EXPECT_EQ(button.getHeight(), 5);
    EXPECT_EQ(button.GetNumFrames(), 4);
    EXPECT_EQ(rendered(), kFrameColours[0]);

    button.SetState(1);
    EXPECT_EQ(rendered(), kFrameColours[2]);
    button.mouseDown(event(5, 2));
    // Each state has two frames, normal then pressed: state 1 pressed is 1 * 2 + 1 = 3. Dragging
    // out brings back frame 2.
    EXPECT_EQ(button.GetFrameIndex(), 3);
    EXPECT_EQ(rendered(), kFrameColours[3]);

    button.mouseDrag(event(50, 2)); // dragged out
    EXPECT_EQ(rendered(), kFrameColours[2]);
    button.mouseUp(event(50, 2));
    EXPECT_THAT(listener.calls, ::testing::ElementsAre("offer down", "begin", "end"));
    EXPECT_EQ(button.GetState(), 1); // a click never changes the state itself
}

TEST_F(HbkCtrlButtonTest, StatesAreClampedToTheirRange)
{
    button.SetState(-1);
    EXPECT_EQ(button.GetState(), 0);
    button.SetState(7);
    EXPECT_EQ(button.GetState(), 1);
    // Reducing the number of states also pulls the current state back into range, here from 1 to
    // 0.
    button.SetNumStates(1);
    EXPECT_EQ(button.GetState(), 0);
}

TEST_F(HbkCtrlButtonTest, ActionsOnReleaseInsideOrOnPress)
{
    button.mouseDown(event(5, 2));
    button.mouseUp(event(5, 2));
    EXPECT_THAT(listener.calls, ::testing::ElementsAre("offer down", "begin", "end", "action"));

    listener.calls.clear();
    button.SetTriggerMode(CHbkCtrlButton::kTriggerOnPress);
    button.mouseDown(event(5, 2));
    button.mouseUp(event(5, 2));
    // On release the action follows the end of the edit; on press it falls between begin and end.
    EXPECT_THAT(listener.calls, ::testing::ElementsAre("offer down", "begin", "action", "end"));

    listener.calls.clear();
    button.mouseDown(event(5, 2, juce::ModifierKeys::rightButtonModifier));
    listener.consumeDown = true;
    button.mouseDown(event(5, 2));
    // Two presses leave one call: the right button is not even offered, and the left press stops
    // at the offer because the listener claims it.
    EXPECT_THAT(listener.calls, ::testing::ElementsAre("offer down"));
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(HbkCtrlButtonTest, APressOutsideTheClickableAreaDoesNothing)
{
    button.SetMouseArea(0, 0, 4, 5);
    button.mouseDown(event(6, 2));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_FALSE(button.IsHover());
    button.mouseUp(event(6, 2));
    // The release still sends an end, so a listener can receive one without a begin before it.
    EXPECT_THAT(listener.calls, ::testing::ElementsAre("offer down", "end"));
}

TEST_F(HbkCtrlButtonTest, ADisabledButtonDrawsAtHalfOpacityAndSendsNothing)
{
    button.setEnabled(false);
    const auto colour = rendered();
    EXPECT_NEAR(colour.getAlpha(), 128, 2);
    // Sets the alpha back to full so that the colour alone is compared, showing that the frame is
    // still the first.
    EXPECT_EQ(colour.withAlpha(1.0f), kFrameColours[0]);

    button.mouseDown(event(5, 2));
    button.mouseUp(event(5, 2));
    EXPECT_THAT(listener.calls, ::testing::ElementsAre("offer down"));
    EXPECT_EQ(rendered().getAlpha(), colour.getAlpha());
}
