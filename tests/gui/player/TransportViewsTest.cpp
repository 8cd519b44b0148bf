#include "gui/player/FooterView.h"
#include "gui/player/PlaybackTime.h"
#include "gui/player/TempoPitchView.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/StandInSongPlayer.h"

#include <cmath>

namespace
{
// The position is relative to the component, which is also the event's origin; used for a press
// and a release at one spot, it makes a click.
juce::MouseEvent mouseOn(juce::Component& c, int x, int y)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> p((float) x, (float) y);
    return juce::MouseEvent(source, p, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p,
                            juce::Time::getCurrentTime(), 1, false);
}

class TransportViewsTest : public shelltest::WindowFixture
{
protected:
    // Opens the label's editor with a click, types and presses Return.
    bool type(DragValueEditLabel& label, const juce::String& text)
    {
        label.mouseDown(mouseOn(label, 3, 3));
        label.mouseUp(mouseOn(label, 3, 3));
        auto* editor = label.getCurrentTextEditor();
        // A disabled label opens no editor. Callers assert the result, because otherwise a test
        // would go on with the old value. True means that the text was entered, not that the value
        // was accepted.
        if (editor == nullptr)
            return false;
        // The flag sends the change notification, as typing would; the key is then handed to the
        // editor directly.
        editor->setText(text, true);
        editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        pump(50);
        return true;
    }

    // A view on the desktop, so that its label's editor can take the keys.
    template <typename View>
    void show(View& view)
    {
        // Initialized first, so the view has its size and its parts before it becomes a window.
        view.initialize();
        view.setTopLeftPosition(20, 20);
        view.addToDesktop(0);
        view.setVisible(true);
        pump(30);
    }

    playertest::StandInSongPlayer player;
};

// --- playback time

TEST_F(TransportViewsTest, WithoutASongTheTimeReadsZeroAndCannotBeEdited)
{
    Tumbra::PlaybackTime time;
    show(time);
    auto& label = time.getTimeLabel();
    // Zero is what the label reads even before the first update.
    EXPECT_EQ(label.getText(), "00:00.000");
    time.update();
    EXPECT_FALSE(label.isEnabled());
    label.mouseDown(mouseOn(label, 3, 3));
    label.mouseUp(mouseOn(label, 3, 3));
    EXPECT_EQ(label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ(time.getWidth(), time.getBackgroundImage().getWidth());
    EXPECT_EQ(label.getBounds().getTopLeft(), juce::Point<int>(3, 8));
}

TEST_F(TransportViewsTest, ThePositionReadsInMinutesOrHoursWithThousandths)
{
    Tumbra::PlaybackTime time;
    show(time);
    // The song is longer than an hour, so that a position in the hours form still lies inside it.
    player.loadSong("song.wav", 4000.0);
    pump(30);
    // 3725.5 is 1 * 3600 + 2 * 60 + 5.5. The hours stand without a leading zero, and the last case
    // shows that the label drops them again when the position falls below an hour.
    const std::pair<double, const char*> cases[] = { { 83.25, "01:23.250" }, { 3725.5, "1:02:05.500" }, { 0.0, "00:00.000" } };
    for (const auto& [seconds, text] : cases)
    {
        player.position = seconds;
        gui->timerCallback(0); // the 20 ms tick
        EXPECT_EQ(time.getTimeLabel().getText(), juce::String(text)) << seconds;
    }
    EXPECT_TRUE(time.getTimeLabel().isEnabled());
}

TEST_F(TransportViewsTest, ATypedTimeSeeksWithinTheSongAndShowsTheOutlineWhileEditing)
{
    Tumbra::PlaybackTime time;
    show(time);
    player.loadSong("song.wav", 200.0);
    pump(30);
    auto& label = time.getTimeLabel();

    ASSERT_TRUE(type(label, "1:23.5"));
    EXPECT_DOUBLE_EQ(player.position, 83.5);
    EXPECT_EQ(label.getText(), "01:23.500");
    // 9:00 is 540 seconds in a song of 200, so the seek is clamped to the end, which reads 03:20.
    ASSERT_TRUE(type(label, "9:00"));
    EXPECT_DOUBLE_EQ(player.position, 200.0) << "past the end goes to the end";
    EXPECT_EQ(label.getText(), "03:20.000");
    ASSERT_TRUE(type(label, "nan"));
    EXPECT_DOUBLE_EQ(player.position, 0.0) << "no number counts 0";
    player.position = 42.0;
    // 1e308 times 60 is already beyond the largest double, so the total has no finite value. It is
    // not clamped to the end like 9:00 above: the position stays put and the label returns to it.
    ASSERT_TRUE(type(label, "1e308:-1e308:0"));
    EXPECT_DOUBLE_EQ(player.position, 42.0) << "a time of no finite value is refused";
    EXPECT_EQ(label.getText(), "00:42.000");
    player.position = 0.0;

    // The outline: amber pixels at the frame while the editor is open.
    const auto at = [&] { return time.createComponentSnapshot(time.getLocalBounds()).getPixelAt(2, time.getHeight() / 2); };
    const auto closed = at();
    label.mouseDown(mouseOn(label, 3, 3));
    label.mouseUp(mouseOn(label, 3, 3));
    ASSERT_NE(label.getCurrentTextEditor(), nullptr);
    // The tick would normally rewrite the label with the new position; that would throw away what
    // is being typed.
    player.position = 50.0;
    gui->timerCallback(0);
    EXPECT_NE(label.getCurrentTextEditor(), nullptr) << "the tick leaves the editor alone";
    const auto open = at();
    EXPECT_GT(open.getRed(), open.getBlue() + 80) << "amber";
    EXPECT_NE(open, closed);
    // Closes the editor and discards its text, so nothing is sought here.
    label.hideEditor(true);
    pump(10);
    EXPECT_EQ(at(), closed);
}

// --- tempo and pitch

class TempoPitchTest : public TransportViewsTest
{
protected:
    // The song is loaded before the view is shown, so the editors start enabled.
    void SetUp() override
    {
        player.loadSong("song.wav", 100.0);
        show(view);
    }
    Tumbra::TempoPitchEditHolder& tempo() { return view.getEditor(0); }
    Tumbra::TempoPitchEditHolder& pitch() { return view.getEditor(1); }
    // Calls the handler directly, so the result is there at once without a pump.
    void press(Tumbra::TempoPitchEditHolder& editor, int button) { editor.buttonClicked(&editor.getButton(button)); }
    juce::String text(Tumbra::TempoPitchEditHolder& editor) { return editor.getValueLabel().getText(); }
    // Returns the index of the first button in state 1, or -1 if none of the three is lit.
    int lit(Tumbra::TempoPitchEditHolder& editor)
    {
        for (int i = 0; i < 3; ++i)
            if (editor.getButton(i).GetState() == 1)
                return i;
        return -1;
    }
    // The player holds pitch as a frequency ratio. An octave, ratio 2, is 1200 cents, so a
    // semitone is 100 cents or a ratio of 2 to the power 1/12.
    double cents() const { return std::log2(player.pitch) * 1200.0; }

    Tumbra::TempoPitchView view;
};

TEST_F(TempoPitchTest, TempoStepsToTheNextTenWithinItsRange)
{
    using E = Tumbra::TempoPitchEditHolder;
    // start %, button, resulting %
    const std::tuple<double, int, double> cases[] = { { 100, E::kMinus, 90 }, { 90, E::kMinus, 80 }, { 87, E::kMinus, 80 },
                                                      { 87, E::kPlus, 90 },   { 150, E::kPlus, 150 }, { 50, E::kMinus, 50 },
                                                      { 87.5, E::kMinus, 80 } };
    // A step goes to the next multiple of ten, not ten percent on: 87 goes down to 80 or up to 90.
    // At the limits of 50 and 150 it changes nothing.
    for (const auto& [start, button, result] : cases)
    {
        player.tempo = start / 100.0;
        // The ratio was changed behind the editor's back, so the editor is refreshed before the
        // button is pressed.
        tempo().update();
        press(tempo(), button);
        EXPECT_DOUBLE_EQ(player.tempo * 100.0, result) << start << " button " << button;
        EXPECT_EQ(text(tempo()), juce::String(result) + "%");
    }
}

TEST_F(TempoPitchTest, PitchStepsBySemitonesAroundZero)
{
    using E = Tumbra::TempoPitchEditHolder;
    // Steps land on the neighbouring multiple of 100 in the direction of the button, also below
    // zero: -150 goes down to -200 and up to -100, and 37 down or -37 up stops at 0. The range
    // ends at 500 cents on either side.
    const std::tuple<double, int, double, const char*> cases[] = {
        { 0, E::kMinus, -100, "-100" }, { 0, E::kPlus, 100, "+100" },   { 37, E::kMinus, 0, "0" },
        { -37, E::kPlus, 0, "0" },      { -37, E::kMinus, -100, "-100" }, { -150, E::kMinus, -200, "-200" },
        { -150, E::kPlus, -100, "-100" }, { 500, E::kPlus, 500, "+500" }, { -500, E::kMinus, -500, "-500" },
    };
    for (const auto& [start, button, result, shown] : cases)
    {
        player.pitch = std::pow(2.0, start / 1200.0);
        pitch().update();
        press(pitch(), button);
        // The value passes through a power and a logarithm, so it is compared with a small
        // tolerance.
        EXPECT_NEAR(cents(), result, 1e-9) << start << " button " << button;
        EXPECT_EQ(text(pitch()), juce::String(shown));
    }
}

TEST_F(TempoPitchTest, TypedValuesAreClampedAndKeepTheirFraction)
{
    // "inf" ends at the lower limit just like "abc", not at the upper one like a large number; the
    // fraction of 87.5 survives, since only the buttons go to tens.
    const std::pair<const char*, const char*> cases[] = { { "200", "150%" }, { "12", "50%" }, { "87.5", "87.5%" },
                                                          { "inf", "50%" },  { "abc", "50%" } };
    for (const auto& [typed, shown] : cases)
    {
        ASSERT_TRUE(type(tempo().getValueLabel(), typed));
        EXPECT_EQ(text(tempo()), juce::String(shown)) << typed;
    }
    EXPECT_DOUBLE_EQ(player.tempo, 0.5);
    // The pitch editor is hidden until its selector is clicked, and its label has to be on screen
    // to take the typed text.
    view.buttonClicked(&view.getSelector(1));
    ASSERT_TRUE(type(pitch().getValueLabel(), "12.5"));
    EXPECT_NEAR(cents(), 12.5, 1e-9);
    EXPECT_EQ(text(pitch()), "+12.5");
}

TEST_F(TempoPitchTest, ZeroTogglesWithTheRememberedRatioAndLightsTheSide)
{
    using E = Tumbra::TempoPitchEditHolder;
    player.tempo = 0.85;
    tempo().update();
    EXPECT_EQ(lit(tempo()), E::kMinus);
    // Zero stores the ratio it leaves, 0.85, before going to 1; the second press finds the ratio
    // at 1 and brings 0.85 back.
    press(tempo(), E::kZero);
    EXPECT_DOUBLE_EQ(player.tempo, 1.0);
    EXPECT_EQ(lit(tempo()), E::kZero);
    press(tempo(), E::kZero);
    EXPECT_DOUBLE_EQ(player.tempo, 0.85);
    EXPECT_EQ(text(tempo()), "85%");
    EXPECT_EQ(lit(tempo()), E::kMinus);

    // A song change forgets the remembered ratio: zero at 1 stays at 1.
    player.tempo = 1.0;
    player.pitch = 1.0;
    player.loadSong("other.wav", 50.0);
    // The view learns of the new song through a message. Without the pump the 0.85 from above
    // could still be remembered, and zero would restore it.
    pump(30);
    press(tempo(), E::kZero);
    press(pitch(), E::kZero);
    EXPECT_DOUBLE_EQ(player.tempo, 1.0);
    EXPECT_DOUBLE_EQ(player.pitch, 1.0);
    player.tempo = 1.2;
    // One semitone down, which is a ratio below 1 and so lights the minus side.
    player.pitch = std::pow(2.0, -1.0 / 12.0);
    tempo().update();
    pitch().update();
    EXPECT_EQ(lit(tempo()), E::kPlus);
    EXPECT_EQ(lit(pitch()), E::kMinus);
}

TEST_F(TempoPitchTest, OneEditorShowsAtATimeAndNoSongDisablesBoth)
{
    EXPECT_TRUE(tempo().isVisible());
    EXPECT_FALSE(pitch().isVisible());
    EXPECT_EQ(view.getSelector(0).GetState(), 1);
    view.buttonClicked(&view.getSelector(1));
    EXPECT_TRUE(pitch().isVisible());
    EXPECT_FALSE(tempo().isVisible());
    EXPECT_EQ(view.getSelector(0).GetState(), 0);
    EXPECT_EQ(view.getSelector(1).GetState(), 1);

    player.loaded = false;
    // One update of the outer view reaches both selectors and both editors, including the hidden
    // one.
    view.update();
    EXPECT_FALSE(view.getSelector(0).isEnabled());
    EXPECT_FALSE(view.getSelector(1).isEnabled());
    EXPECT_FALSE(tempo().isEnabled());
    EXPECT_FALSE(pitch().isEnabled());
    EXPECT_TRUE(pitch().isVisible()) << "the selected editor stays visible";
    // Indexes 0 and 1 are the tempo and pitch editors; the next one yields null, which a caller
    // has to expect.
    EXPECT_EQ(Tumbra::TempoPitchEditHolderFactory::createTempoPitch(2), nullptr);
}
// --- footer

// A dispatcher in the state groups the test names.
class GroupDispatcher : public shelltest::RecordingDispatcher
{
public:
    // Several groups may be active at once; a test replaces the list and then updates the footer,
    // which does not learn of the change by itself.
    bool isStateGroup(const juce::String& group) override { return groups.contains(group); }
    juce::StringArray groups;
};

// A visible window whose zoom factor the test reads and sets.
class ZoomWindow : public Tumbra::WaveformThumbnail, public juce::Component
{
public:
    void setZoomFactor(double z) override { zoom = z; }
    double getZoomFactor() override { return zoom; }
    // Calls that move the window are ignored, so it stays at 0 to 30 seconds and only the zoom can
    // change.
    void setStartTime(double) override {}
    double getStartTime() override { return 0.0; }
    void setStartEndTime(double, double) override {}
    double getEndTime() override { return 30.0; }
    double getDisplayedTime() override { return 30.0; }
    double zoom = 0.0;
};

class FooterTest : public TransportViewsTest
{
protected:
    void SetUp() override
    {
        gui->setThumbnail(&window);
        // The command names are learnt when the commands are registered.
        juce::Array<juce::CommandID> ids;
        // The ids themselves are not used.
        CommandManager::sm_pInstance->getAllCommandIDs(ids);
        footer.initialize();
        footer.setDispatcher(&dispatcher);
    }
    // Runs before the fixture's members are destroyed, so the manager no longer refers to the
    // window when it goes.
    void TearDown() override { gui->setThumbnail(nullptr); }
    bool enabled(int index) { return footer.getButton(index).isEnabled(); }

    // Members are destroyed in reverse order: the footer goes before the window and the dispatcher
    // it was given, and the door before the actions it points to.
    shelltest::RecordingActions actions;
    shelltest::ScopedNeighbour<Tumbra::CommandActions> actionsDoor { Tumbra::ShellNeighbours::actions, &actions };
    GroupDispatcher dispatcher;
    ZoomWindow window;
    Tumbra::FooterView footer;
};

TEST_F(FooterTest, ButtonsEnableWithTheSongAndTheTransportState)
{
    using F = Tumbra::FooterView;
    footer.update();
    for (int index : { F::kPlayPause, F::kRewind, F::kForward, F::kQuickRewind, F::kQXR, F::kAutoChange })
        EXPECT_FALSE(enabled(index)) << index;
    EXPECT_FALSE(footer.getZoomSlider().isEnabled());
    // Recording needs no song, unlike the buttons above.
    EXPECT_TRUE(enabled(F::kRecord));
    EXPECT_FALSE(enabled(F::kStop));
    for (const char* group : { "AnyPlaying", "AnyRecording" })
    {
        dispatcher.groups = { group };
        footer.update();
        EXPECT_TRUE(enabled(F::kStop)) << group;
        EXPECT_EQ(footer.getButton(F::kPlayPause).GetState(), 1) << "second row while " << group;
    }
    // The loop's last round left "AnyRecording" active, which is the state read here.
    EXPECT_EQ(footer.getButton(F::kRecord).GetState(), 1);

    // The count-in replaces the recording group, so neither playback nor recording counts as
    // running: play/pause goes back to its first row, and the record button blinks.
    dispatcher.groups = { "AnyCounting" };
    player.loadSong("song.wav", 100.0);
    player.autoChange = true;
    footer.update();
    EXPECT_EQ(footer.getButton(F::kPlayPause).GetState(), 0);
    EXPECT_TRUE(footer.getButton(F::kRecord).isBlinking());
    EXPECT_FALSE(footer.getButton(F::kPlayPause).isBlinking()) << "play/pause stays steady in the count-in";
    EXPECT_EQ(footer.getButton(F::kAutoChange).GetState(), 1);
    // This includes the stop button, so a count-in can be stopped too.
    for (int index = 0; index < F::kNumButtons; ++index)
        EXPECT_TRUE(enabled(index)) << index;
    EXPECT_TRUE(footer.getZoomSlider().isEnabled());

    player.preview = true;
    footer.update();
    EXPECT_FALSE(enabled(F::kRecord)) << "no recording over a previewed take";
}

TEST_F(FooterTest, EachButtonFiresItsIdAndRunsItsCommand)
{
    using F = Tumbra::FooterView;
    // Without a song, most of these buttons would be disabled and a click would do nothing.
    player.loadSong("song.wav", 100.0);
    // Each row gives the button, the event sent to the dispatcher and the action run. The two
    // rewind buttons share one action and differ only in its argument.
    const std::tuple<int, const char*, const char*> cases[] = {
        { F::kPlayPause, "FooterPlayPause", "ActionControls::playPause" },
        { F::kRewind, "FooterRewind", "ActionControls::rewind(0)" },
        { F::kQuickRewind, "FooterQuickRewind", "ActionControls::rewind(1)" },
        { F::kForward, "FooterForward", "ActionControls::forward(0)" },
        { F::kRecord, "FooterRecording", "ActionControls::recording(0)" },
        { F::kStop, "FooterStop", "ActionControls::stop" },
        { F::kQXR, "FooterQxrOnOff", "ActionControls::qxrOnOff" },
        { F::kAutoChange, "FooterAutoChangeOnOff", "ActionControls::autoChangeOnOff" },
    };
    for (const auto& [index, id, action] : cases)
    {
        dispatcher.events.clear();
        actions.log.clear();
        footer.getButton(index).triggerClick();
        pump(20);
        // The whole logs are compared, so a click that fired twice or ran a second command would
        // fail as well.
        EXPECT_EQ(dispatcher.events, juce::StringArray(id));
        EXPECT_EQ(actions.log, juce::StringArray(action)) << id;
    }
}

TEST_F(FooterTest, TheZoomSliderAndTheWindowFollowEachOtherWithoutFeedback)
{
    using F = Tumbra::FooterView;
    player.loadSong("song.wav", 100.0);
    // The synchronous notification runs the slider's listeners inside this call, so the window's
    // zoom can be read without a pump.
    footer.getZoomSlider().setValue(0.25, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ(window.zoom, 0.25);
    window.zoom = 0.6;
    gui->setThumbnailZoomFactor(0.6); // tells the listeners; the footer refreshes later
    pump(30);
    EXPECT_DOUBLE_EQ(footer.getZoomSlider().getValue(), 0.6);

    // The new size lays the buttons out again. 485 is half of 970, and the play button is centred
    // there while its neighbours are placed by button widths plus fixed gaps.
    footer.setSize(970, footer.getHeight());
    const int cx = 485;
    const int cy = footer.getHeight() / 2;
    const auto centre = [&](int index) { return footer.getButton(index).getBounds().getCentre(); };
    const auto w = [&](int index) { return footer.getButton(index).getWidth(); };
    EXPECT_EQ(centre(F::kPlayPause), juce::Point<int>(cx, cy));
    EXPECT_EQ(centre(F::kStop).x, cx - w(F::kPlayPause) - 3);
    EXPECT_EQ(centre(F::kRecord).x, cx + w(F::kPlayPause) + w(F::kForward) + 10);
    EXPECT_EQ(footer.getPlaybackTime().getX(), 43);
    EXPECT_EQ(footer.getButton(F::kQXR).getX(), 215);
    EXPECT_EQ(footer.getButton(F::kAutoChange).getX(), footer.getButton(F::kQXR).getRight());
    // The slider is tied to the right edge, 33 pixels in, which puts its own right edge at 937.
    EXPECT_EQ(footer.getZoomSlider().getRight(), 970 - 33);
}
} // namespace
