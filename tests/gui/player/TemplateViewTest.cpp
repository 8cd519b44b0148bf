/*
 * Runs TemplateView through set-up, painting, refreshing and command messages, and checks the
 * order of the steps as well as the resulting size and pixels. Recorder overrides the steps the
 * base calls and logs them in calls, while command ids go to commands. Tests clear the log after
 * initialize when only later calls matter, and pump the message loop before looking for posted
 * work.
 */
#include "gui/player/TemplateView.h"
#include "tests/app/shell/window/WindowFixture.h"

#include <vector>

namespace
{
// Writes down what the base calls, in order.
class Recorder : public Tumbra::TemplateView
{
public:
    explicit Recorder(juce::String background = {}) : m_background(std::move(background)) {}

    // The width is logged to show whether the view had been sized by then; initialize is expected
    // to give 0 here.
    void customize() override { calls.push_back("customize:" + juce::String(getWidth())); }
    void update() override { calls.push_back("update"); }
    void staticPlacement() override { calls.push_back("place:" + juce::String(getWidth()) + "x" + juce::String(getHeight())); }
    void resized() override { calls.push_back("resized"); }
    void paintChildren(juce::Graphics&) override { calls.push_back("paintChildren"); }
    void commandMessageReceived(int id) override { commands.push_back(id); }
    int getDefaultWidth() override
    {
        // Logged and then passed on to the base, so the view still gets its real default size.
        calls.push_back("width");
        return Tumbra::TemplateView::getDefaultWidth();
    }
    int getDefaultHeight() override
    {
        calls.push_back("height");
        return Tumbra::TemplateView::getDefaultHeight();
    }
    juce::String getBackgroundName() override { return m_background; }

    std::vector<juce::String> calls;
    std::vector<int> commands;

private:
    juce::String m_background;
};

using TemplateViewTest = shelltest::WindowFixture;

TEST_F(TemplateViewTest, InitializeLoadsBuildsFillsSizesAndPlacesInThatOrder)
{
    Recorder view("BackgroundTimeScale");
    // Switched on first, so that finding it off afterwards shows that initialize did it.
    view.setWantsKeyboardFocus(true);
    view.initialize();
    const auto& image = view.getBackgroundImage();
    ASSERT_TRUE(image.isValid());
    // Sized from the picture, after the children exist and hold values.
    const std::vector<juce::String> expected { "customize:0", "update", "width", "height", "resized",
                                               "place:" + juce::String(image.getWidth()) + "x"
                                                   + juce::String(image.getHeight()) };
    EXPECT_EQ(view.calls, expected);
    EXPECT_FALSE(view.getWantsKeyboardFocus());
    EXPECT_FALSE(view.getMouseClickGrabsKeyboardFocus());
    EXPECT_FALSE(view.isOpaque());
}

TEST_F(TemplateViewTest, WithoutABackgroundAViewIsOnePixelAndStillPaintsItsChildren)
{
    Recorder view;
    view.initialize();
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(0, 0, 1, 1));
    // Drops the entries from initialize, so what remains comes from paint alone.
    view.calls.clear();
    // The canvas starts out transparent, so an alpha of 0 after painting shows that no background
    // was filled in.
    juce::Image canvas(juce::Image::ARGB, 4, 4, true);
    juce::Graphics g(canvas);
    view.paint(g);
    EXPECT_EQ(view.calls, std::vector<juce::String> { "paintChildren" });
    EXPECT_EQ(canvas.getPixelAt(0, 0).getAlpha(), 0);
}

TEST_F(TemplateViewTest, AMissingBackgroundPictureGivesASizeOfNothing)
{
    Recorder view("NoSuchPicture");
    view.initialize();
    EXPECT_FALSE(view.getBackgroundImage().isValid());
    EXPECT_EQ(view.getWidth(), 0);
    EXPECT_EQ(view.getHeight(), 0);
}

TEST_F(TemplateViewTest, TheBackgroundIsStretchedOverTheWholeView)
{
    Recorder view("BackgroundTimeScale");
    view.initialize();
    // Resized after initialize, which had taken the picture's own size, so the picture has to be
    // scaled to 40 by 60.
    view.setSize(40, 60);
    const auto picture = view.createComponentSnapshot(view.getLocalBounds(), false);
    const auto& image = view.getBackgroundImage();
    // The picture's middle lands in the view's middle, its corners in the
    // view's corners.
    EXPECT_EQ(picture.getPixelAt(20, 30), image.getPixelAt(image.getWidth() / 2, image.getHeight() / 2));
    // The last pixel of the view; it would stay transparent if a smaller picture were drawn
    // unscaled.
    EXPECT_NE(picture.getPixelAt(39, 59).getAlpha(), 0);
    EXPECT_NE(picture.getPixelAt(0, 0).getAlpha(), 0);
}

TEST_F(TemplateViewTest, RefreshRunsRepaintLayoutAndUpdateNowOrLaterOnTheMessageThread)
{
    Recorder view;
    view.initialize();
    view.calls.clear();
    // No pump follows, so both steps must have run inside the call.
    view.refresh(false);
    EXPECT_EQ(view.calls, (std::vector<juce::String> { "resized", "update" }));

    view.calls.clear();
    view.refresh(true);
    view.refresh(true);
    view.invokeUpdateByMessage();
    // Still empty, as these three calls only post their work.
    EXPECT_TRUE(view.calls.empty());
    pump(50);
    // Posts are not merged.
    EXPECT_EQ(view.calls, (std::vector<juce::String> { "resized", "update", "resized", "update", "update" }));
    // The view's own messages must be used up by the base and not passed on as commands.
    EXPECT_TRUE(view.commands.empty());
}

TEST_F(TemplateViewTest, OtherCommandIdsReachTheSubclassUnchanged)
{
    Recorder view;
    view.initialize();
    // Zero, a negative id and the direct neighbour of RefreshMessageId would expose a range check
    // or a loose comparison in the base. The list compared below also fixes the order of arrival.
    for (int id : { 0, 1, 3, -7, Tumbra::TemplateView::RefreshMessageId + 1 })
        view.postCommandMessage(id);
    pump(50);
    EXPECT_EQ(view.commands, (std::vector<int> { 0, 1, 3, -7, Tumbra::TemplateView::RefreshMessageId + 1 }));
}

TEST_F(TemplateViewTest, ABlankViewIsTwoHundredWideAndOneHigh)
{
    Tumbra::BlankView blank;
    blank.initialize();
    EXPECT_EQ(blank.getWidth(), 200);
    EXPECT_EQ(blank.getHeight(), 1);
}
} // namespace
