/*
 * Drives the metronome panel against a real effect manager and checks both directions: a button,
 * label or menu action must reach the manager's parameters, and a changed parameter must reach
 * what the panel shows. Everything goes through parameter group 3, read and written by the
 * fixture's get() and set(). The manager has to exist and be initialized before the view is built,
 * and the view has to go first at the end. The tap test also runs the tempo counter alone, with
 * times passed in by hand.
 */
#include "effects/manager/TUEffectManager.h"
#include "gui/player/MetronomeView.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/app/shell/window/WindowFixture.h"


namespace
{
class MetronomeViewTest : public shelltest::WindowFixture
{
protected:
    MetronomeViewTest()
    {
        effects = CTUEffectManager::CreateInstance();
        // Kept in a member because a fatal gtest assertion cannot be used in a constructor; each
        // test asserts it before it touches the view.
        initialized = effects->initialize();
        view = std::make_unique<MetronomeView>();
        view->initialize();
    }
    ~MetronomeViewTest() override
    {
        // Members are destroyed only after this body has run, so without the explicit reset the
        // view would outlive the manager.
        view.reset();
        CTUEffectManager::DestroyInstance();
    }

    double get(int param) const { return effects->GetParameter(3, param, -1); }
    void set(int param, double value)
    {
        // The manager gets the value first and the view is then updated by hand, so a test can
        // check the panel without running the message loop.
        effects->SetParameter(3, param, value, -1, true);
        view->update();
    }
    juce::String beatShown() { return view->beatSelector().getValueLabel()->getText(); }
    // The menu texts the beat selector offers now.
    juce::StringArray beatsOffered()
    {
        view->beatSelector().getSelectedItem();
        juce::StringArray texts;
        auto menu = view->beatSelector().createPopupMenu();
        for (juce::PopupMenu::MenuItemIterator it(*menu); it.next();)
            texts.add(it.getItem().text);
        return texts;
    }
    void choose(SidebarTemplateSelector& selector, const juce::String& text)
    {
        auto menu = selector.createPopupMenu();
        for (juce::PopupMenu::MenuItemIterator it(*menu); it.next();)
            if (it.getItem().text == text)
            {
                // The menu is searched by text but the selector takes the item's ID. The first
                // match wins, and a text that is not offered fails the test without changing the
                // selection.
                selector.newItemSelected(it.getItem().itemID);
                view->update();
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }

    CTUEffectManager* effects = nullptr;
    bool initialized = false;
    std::unique_ptr<MetronomeView> view;
};
} // namespace

TEST_F(MetronomeViewTest, TheTempoStepsAndTypedTextAreClamped)
{
    ASSERT_TRUE(initialized);
    EXPECT_EQ(view->getBounds(), juce::Rectangle<int>(0, 0, 200, 142));
    EXPECT_EQ(view->tempoLabel().getText(), "120.0");
    struct Step
    {
        double from;
        bool up;
        double to;
    };
    // A step goes to the next whole number instead of adding one: 120.5 gives 121 going up, not
    // 121.5, and 120 going down. At the lower limit, 20 stays 20.
    const Step steps[] = { { 399.6, true, 400.0 }, { 20.0, false, 20.0 }, { 120.0, true, 121.0 },
                           { 120.0, false, 119.0 }, { 120.5, true, 121.0 }, { 120.5, false, 120.0 } };
    for (const auto& s : steps)
    {
        set(0, s.from);
        view->buttonClicked(s.up ? &view->upButton() : &view->downButton());
        EXPECT_NEAR(get(0), s.to, 1e-4) << s.from << (s.up ? " up" : " down");
    }

    struct Typed
    {
        const char* text;
        double tempo;
        const char* shown;
    };
    // Typed numbers arrive 0.01 higher, so "99.5" is stored as 99.51 while the label, with one
    // decimal, still shows 99.5. Text that gives no usable number ends at the minimum plus the
    // same 0.01.
    const Typed typed[] = { { "150", 150.01, "150.0" }, { "500", 400.0, "400.0" } /* sent as 400.01, held at the maximum */, { "abc", 20.01, "20.0" },
                            { "nan", 20.01, "20.0" },   { "99.5", 99.51, "99.5" } };
    for (const auto& t : typed)
    {
        view->tempoLabel().setText(t.text, juce::sendNotificationSync);
        pump(50);
        EXPECT_NEAR(get(0), t.tempo, 1e-3) << t.text;
        EXPECT_EQ(view->tempoLabel().getText(), t.shown) << t.text;
    }
}

TEST_F(MetronomeViewTest, TapsHalfASecondApartGiveOneHundredTwenty)
{
    TapTempo tap;
    EXPECT_FALSE(tap.TapAt(100.0)); // the first tap starts a series
    EXPECT_TRUE(tap.TapAt(100.5));
    EXPECT_FLOAT_EQ(tap.getTempo(), 120.0f);
    for (int i = 2; i < 40; ++i) // far more than the ring holds
        EXPECT_TRUE(tap.TapAt(100.0 + 0.5 * i));
    EXPECT_FLOAT_EQ(tap.getTempo(), 120.0f);
    EXPECT_FALSE(tap.TapAt(200.0)); // a pause of more than 4 s
    // The gap of 0.25 s gives 60 / 0.25 = 240, so none of the half-second gaps from before the
    // pause is averaged in.
    EXPECT_TRUE(tap.TapAt(200.25));
    EXPECT_FLOAT_EQ(tap.getTempo(), 240.0f);
    // Only the 14 newest gaps count: 14 gaps of 1 s after 5 of 0.5 s.
    TapTempo slow;
    slow.TapAt(0.0);
    for (int i = 1; i <= 5; ++i)
        slow.TapAt(0.5 * i);
    for (int i = 1; i <= 14; ++i)
        slow.TapAt(2.5 + i);
    // One older gap in the mean would show: 14.5 s over 15 gaps is about 62.1, not 60.
    EXPECT_FLOAT_EQ(slow.getTempo(), 60.0f);

    // The panel's tap button, on a clock of the test's own.
    ASSERT_TRUE(initialized);
    double seconds = 1000.0;
    // The clock reads this local variable through the pointer, so time moves only when the test
    // adds to it, and no tap may follow once the test body has ended.
    view->tapTempo().setClock([](void* now) { return *static_cast<double*>(now); }, &seconds);
    set(0, 90.0);
    view->buttonClicked(&view->tapButton());
    EXPECT_NEAR(get(0), 90.0, 1e-6);
    for (int i = 0; i < 2; ++i)
    {
        seconds += 0.5;
        view->buttonClicked(&view->tapButton());
    }
    EXPECT_NEAR(get(0), 120.0, 1e-3);
    // A tempo set by a step starts a new series.
    view->buttonClicked(&view->upButton());
    // The clock stands still between the step and the next tap, so it is the step, not a long
    // pause, that ends the series.
    const double stepped = get(0);
    view->buttonClicked(&view->tapButton());
    EXPECT_NEAR(get(0), stepped, 1e-6);
}

TEST_F(MetronomeViewTest, TheAccentButtonRemembersTheBeatSet)
{
    ASSERT_TRUE(initialized);
    set(1, 4.0);
    set(2, 0.0);
    // Parameters 1 and 2 make up the text together: 4 and 0 show "4 / 4". With parameter 1 at 0
    // there is no accent and only the note value is left, "4" for 0 and "8" for 1.
    EXPECT_EQ(beatShown(), "4 / 4");
    EXPECT_EQ(view->accentButton().GetState(), 1);

    view->buttonClicked(&view->accentButton()); // accent off
    EXPECT_EQ(get(1), 0.0);
    EXPECT_EQ(get(2), 0.0);
    EXPECT_EQ(beatShown(), "4");
    EXPECT_EQ(beatsOffered(), juce::StringArray({ "4", "8", "16" }));
    EXPECT_EQ(view->accentButton().GetState(), 0);
    view->buttonClicked(&view->accentButton()); // on again
    EXPECT_EQ(beatShown(), "4 / 4");

    choose(view->beatSelector(), "6 / 8");
    view->buttonClicked(&view->accentButton());
    EXPECT_EQ(beatShown(), "8");
    // A choice made while the accent is off must not replace the remembered pair.
    choose(view->beatSelector(), "16");
    view->buttonClicked(&view->accentButton()); // the remembered pair wins
    EXPECT_EQ(beatShown(), "6 / 8");

    // Nothing remembered, "8" selected: accent on gives 6 / 8.
    set(1, 0.0);
    set(2, 1.0);
    EXPECT_EQ(beatShown(), "8");
    view->buttonClicked(&view->accentButton());
    // The 6 on display is stored as 3 in parameter 1.
    EXPECT_EQ(get(1), 3.0);
    EXPECT_EQ(get(2), 1.0);
    EXPECT_EQ(beatShown(), "6 / 8");
}

TEST_F(MetronomeViewTest, TheSoundLevelAndPowerFollowTheMetronome)
{
    ASSERT_TRUE(initialized);
    choose(view->soundSelector(), "Cowbell");
    // The stored number is not the selector's: Cowbell is item 2 there but 4 in parameter 5, and
    // the choice also sets the four parameters after it.
    EXPECT_EQ(get(5), 4.0);
    for (int param = 6; param <= 9; ++param)
        EXPECT_EQ(get(param), 5.0) << param;
    EXPECT_EQ(view->soundSelector().getSelectedItem(), 2);
    const auto face = CGRVResource::sm_pInstance->LoadImage("ComboBoxMetronomeCowbell", "png");
    const auto picture = view->soundSelector().createComponentSnapshot({ 0, 0, 127, 20 }, false);
    EXPECT_EQ(picture.getPixelAt(3, 10), face.getPixelAt(3, 10));

    view->levelSlider().setValue(2.5, juce::sendNotificationSync);
    EXPECT_NEAR(get(3), 2.5, 1e-6);
    EXPECT_EQ(view->levelSlider().getTooltip(), effects->GetParameterString(3, 3, -1));

    auto& power = *view->getPowerButton();
    EXPECT_EQ(power.GetState(), 0);
    view->buttonClicked(&power);
    EXPECT_EQ(get(4), 1.0);
    EXPECT_EQ(power.GetState(), 1);
    // Switched off elsewhere: shown after the posted refresh.
    effects->SetParameter(3, 4, 0.0, -1, true);
    view->OnTUEffectSetParameterSend(effects, 3, 4, -1, 0.0, 0.0);
    // Still lit, because the handler leaves the button alone until the message loop runs.
    EXPECT_EQ(power.GetState(), 1);
    pump(100);
    EXPECT_EQ(power.GetState(), 0);
}
