// The QXR page put together over the real effect manager and canceler: the
// layout, the slot table, the lower band, the on/off mask, and a drag and a
// typed direction driven by xdotool on the test's own display.
#include "effects/items/TUQXRData.h"
#include "gui/isolation/QXRFieldContainer.h"
#include "gui/isolation/QXROnOffMask.h"
#include "gui/isolation/QXRTextEditMediator.h"
#include "gui/isolation/QXRView.h"
#include "gui/isolation/SpeakerView.h"
#include "tests/gui/isolation/PageFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using qxrpage::mouseAt;
using qxrpage::OnScreen;
using qxrpage::PageTest;
using qxrpage::pixel;
using qxrpage::pump;

namespace
{
class Page : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // An ASSERT in the base SetUp returns only from that function. Without this check the page
        // would be built although the environment is not ready and manager may still be null.
        if (HasFatalFailure())
            return;
        page = std::make_unique<Tumbra::QXRView>();
        page->initialize();
    }
    void TearDown() override
    {
        // The page goes first, because the environment's destructor deletes the facade and the
        // text entry mediator that the page's widgets are registered with.
        page.reset();
        PageTest::TearDown();
    }

    QXREditField& field() { return *page->getEditView()->getEditField(); }
    TestComponent& container() { return field().getFieldContainer(); }
    Tumbra::QXRMediator& mediator() { return field().getMediator(); }
    // Looked up on each call and not stored, since the environment deletes the instance at the end
    // of every test.
    Tumbra::QXRFacade& facade() { return *Tumbra::QXRFacade::getInstance(); }
    // Reads the working program itself, so it shows what arrived there and not what a widget
    // displays.
    double beamDirection() { return manager->GetWorkingQXRItem()->getValue(4); }

    std::unique_ptr<Tumbra::QXRView> page;
};

// Runs the tool as a child process while this thread keeps the message loop going, so the page can
// handle the pointer and key events as they come in. A failed ASSERT in here leaves only this
// function; the calling test carries on.
void xdotool(const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command { "xdotool" };
    command.addArray(arguments);
    ASSERT_TRUE(process.start(command, 0));
    // Waits for at most 1000 rounds of 10 ms, about ten seconds. A blocking wait would leave the
    // page deaf to the events being sent.
    for (int i = 0; i < 1000 && process.isRunning(); ++i)
        pump(10);
    ASSERT_FALSE(process.isRunning());
    // Events sent just before the tool ended may still be queued, so they get a little more time.
    pump(150);
}

// How many listeners the effect manager holds. The count is protected; a
// pointer to the member named through a derived class reads it.
struct ListenerCount : CGRVListenerOwner<CTUEffectListener>
{
    static int of(CTUEffectManager& manager)
    {
        CGRVListenerOwner<CTUEffectListener>& owner = manager;
        // Naming the member through ListenerCount satisfies the protected access, but the
        // pointer's type still belongs to the base class. That is why it can be applied to the
        // manager, which is no ListenerCount.
        return (owner.*(&ListenerCount::GetNumListeners))();
    }
};

// Takes screen coordinates. The words form one complete step, and further xdotool steps can be
// appended to the same command line.
juce::StringArray at(juce::Point<int> p)
{
    return { "mousemove", juce::String(p.x), juce::String(p.y) };
}
} // namespace

TEST_F(Page, TheToolbarSitsOverA415PixelEditViewAndTheFieldReachesBeyondBothSides)
{
    auto* toolbar = page->getToolbar();
    auto* edit = page->getEditView();
    EXPECT_EQ(page->getBounds(), juce::Rectangle<int>(0, 0, 770, 440));
    EXPECT_EQ(toolbar->getBounds(), juce::Rectangle<int>(0, 0, 770, 25));
    EXPECT_EQ(edit->getBounds(), juce::Rectangle<int>(0, 25, 770, 415)) << "no gap under the toolbar";
    // The field is 842 wide, 770 plus 36 on either side. The container starts at 36 inside it and
    // so lines up with the page's left edge, while the right speakers end at 649 + 193 = 842.
    EXPECT_EQ(field().getBounds(), juce::Rectangle<int>(-36, 0, 842, 510));
    EXPECT_EQ(container().getBounds(), juce::Rectangle<int>(36, 0, 770, 510));
    EXPECT_EQ(field().getLeftSpeakers().getBounds(), juce::Rectangle<int>(0, 53, 193, 279));
    EXPECT_EQ(field().getRightSpeakers().getBounds(), juce::Rectangle<int>(649, 53, 193, 279));
    EXPECT_EQ(edit->getOnOffMask()->getBounds(), edit->getLocalBounds());

    page->setSize(900, 440);
    EXPECT_EQ(edit->getBounds(), juce::Rectangle<int>(0, 25, 900, 415));
    // The field keeps its width and is centred: (900 - 842) / 2 = 29.
    EXPECT_EQ(field().getX(), 29);
}

TEST_F(Page, AClosedPageLeavesNoListenerBehind)
{
    // The fixture's own page is already open and is part of this count, so the check is that the
    // second page returns exactly what it added.
    const int before = ListenerCount::of(*manager);
    {
        Tumbra::QXRView another;
        another.initialize();
        EXPECT_GT(ListenerCount::of(*manager), before + 1) << "the page and its mask, and the toolbar's own";
    }
    EXPECT_EQ(ListenerCount::of(*manager), before);
}

TEST_F(Page, TheBackgroundIsCentredInAWiderViewAndCutSymmetricallyInANarrowerOne)
{
    auto& edit = *page->getEditView();
    const auto background = CGRVResource::sm_pInstance->LoadImage("qxr_000_BackgroundImage", "png");
    ASSERT_GE(background.getWidth(), 770);
    ASSERT_GE(background.getHeight(), 415);
    // Only the background: the mask darkens nothing while the QXR is on with a song.
    field().setVisible(false);
    edit.setSize(900, 415);
    // Left edge of the centred picture. If it were 800 wide, a would be 450 - 400 = 50, and the
    // view would have to be black at columns 49 and 850.
    const int a = 900 / 2 - background.getWidth() / 2;
    auto shot = edit.createComponentSnapshot(edit.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(shot.getPixelAt(a - 1, 100).getARGB(), 0xFF000000u);
    EXPECT_EQ(shot.getPixelAt(a + background.getWidth(), 100).getARGB(), 0xFF000000u);
    for (int x : { 0, 200, background.getWidth() - 1 })
        EXPECT_EQ(shot.getPixelAt(a + x, 100), background.getPixelAt(x, 100)) << x;

    edit.setSize(600, 415);
    // First picture column still visible, 300 being half the view. An 800 wide picture would start
    // at column 100 and lose 100 columns on each side.
    const int from = background.getWidth() / 2 - 300;
    shot = edit.createComponentSnapshot(edit.getLocalBounds(), true, 1.0f);
    for (int x : { 0, 299, 599 })
        EXPECT_EQ(shot.getPixelAt(x, 50), background.getPixelAt(from + x, 50)) << x;
}

TEST_F(Page, EverySlotHoldsItsWidgetAndTheFourUnusedSlotsStayEmpty)
{
    auto& c = container();
    auto& objects = c.getMovableField();
    auto& detail = c.getDetailView();
    auto* leftSpeakers = &field().getLeftSpeakers();
    auto* rightSpeakers = &field().getRightSpeakers();
    // Slot numbers do not follow the movable field's own numbering: slot 5 takes its colleague 4,
    // while colleague 3 sits in slot 8. Slots 1, 16, 17 and 29 have no entry and are expected to
    // be empty.
    const std::map<int, Tumbra::QXRColleague*> expected = {
        { 0, &c.getReduceExtractSelector() },
        { 2, objects.getColleague(0) },
        { 3, objects.getColleague(1) },
        { 4, objects.getColleague(2) },
        { 5, objects.getColleague(4) },
        { 6, objects.getColleague(5) },
        { 7, objects.getColleague(6) },
        { 8, objects.getColleague(3) },
        { 9, &c.figure(6) },
        { 10, &c.figure(4) },
        { 11, &c.figure(5) },
        { 12, &c.getLandRSelector() },
        { 13, &c.figure(3) },
        { 14, &c.figure(2) },
        { 15, &c.figure(1) },
        { 18, &rightSpeakers->getLowSpeaker() },
        { 19, &rightSpeakers->getHighSpeaker() },
        { 20, &leftSpeakers->getLowSpeaker() },
        { 21, &leftSpeakers->getHighSpeaker() },
        { 22, &detail.getAreaSelector() },
        { 23, detail.findSlider("sliderDetailEqLo") },
        { 24, detail.findSlider("sliderDetailEqHi") },
        { 25, detail.findSlider("sliderDetailDirection") },
        { 26, detail.findSlider("sliderDetailWidth") },
        { 27, detail.findSlider("sliderDetailGain") },
        { 28, detail.findSlider("sliderDetailLoHiBoost") },
        { 30, &c.getToggledContainer() },
        { 31, &c.getLandRBar() },
        { 32, &c.getInstrumentSelectView().getSelector() },
        { 33, &c.getPositionArea() },
    };
    for (int slot = 0; slot < Tumbra::QXRMediator::kNumSlots; ++slot)
    {
        const auto it = expected.find(slot);
        Tumbra::QXRColleague* want = it == expected.end() ? nullptr : it->second;
        if (it != expected.end())
        {
            // Without this, a widget that was not found would give a null expectation, and an
            // empty slot would then pass as correct.
            ASSERT_NE(want, nullptr) << slot;
        }
        EXPECT_EQ(mediator().getColleague(slot), want) << "slot " << slot;
    }
    EXPECT_EQ(facade().getDelegate(), &mediator());
}

TEST(FieldContainer, BeforeTheMediatorTheThreeFiguresAndTheSelectorStandAtTheirStartingPlaces)
{
    // JUCE has to be up before the component is made and still be up when it is destroyed, so this
    // is declared first. No effect manager or mediator is set up here.
    juce::ScopedJuceInitialiser_GUI gui;
    TestComponent c;
    const struct
    {
        int number;
        juce::Point<int> topLeft;
    } figures[] = { { 1, { 427, 0 } }, { 2, { 142, 0 } }, { 3, { 285, 0 } } };
    for (const auto& f : figures)
    {
        EXPECT_TRUE(c.figure(f.number).isVisible()) << f.number;
        EXPECT_EQ(c.figure(f.number).getPosition(), f.topLeft) << f.number;
    }
    for (int hidden : { 4, 5, 6 })
        EXPECT_FALSE(c.figure(hidden).isVisible()) << hidden;
    EXPECT_FALSE(static_cast<juce::Component&>(c.getLandRBar()).isVisible());
    EXPECT_EQ(c.getLandRSelector().getPosition(), juce::Point<int>(363, 304));
    // The bar keeps the half pixel that the figures lose. 142.5 + 100 = 242.5 and 427.5 + 100 =
    // 527.5 are centres, while the figures themselves stand at the whole pixels 142 and 427.
    EXPECT_EQ(c.getLandRBar().getParameter(LandRBar::kValueL), 242.5);
    EXPECT_EQ(c.getLandRBar().getParameter(LandRBar::kValueR), 527.5);
    EXPECT_EQ(c.figure(6).getParameter(QXRInstrumentSelector::kType), 1.0);
    EXPECT_EQ(c.figure(1).getParameter(QXRInstrumentSelector::kListType), 0.0);
    // Children of the container draw with the QXR look; the speakers are not among them.
    EXPECT_EQ(&c.getDetailView().findSlider("sliderDetailGain")->getLookAndFeel(), &c.getQXRLookAndFeel());
    EXPECT_EQ(&c.figure(1).getTypeList().getLookAndFeel(), &c.getQXRLookAndFeel());
}

TEST_F(Page, TheSwitchRegionExchangesTheLowerBandAndOtherClicksPassThrough)
{
    auto& toggled = container().getToggledContainer();
    auto& instruments = container().getInstrumentSelectView();
    auto& detail = container().getDetailView();
    EXPECT_TRUE(instruments.isVisible());
    EXPECT_FALSE(detail.isVisible());
    EXPECT_FALSE(container().getEasyView().isVisible());
    // Outside its small switch region the container refuses the hit, which is what lets a click
    // reach the view underneath.
    EXPECT_FALSE(toggled.hitTest(100, 40));
    EXPECT_FALSE(toggled.hitTest(56, 7)) << "the right edge is outside";
    EXPECT_TRUE(toggled.hitTest(17, 7));

    OnScreen screen(*page);
    // Through the page, as the pointer finds it.
    const auto inBand = [&](juce::Point<int> p) { return container().getLocalPoint(&toggled, p); };
    // The point is given in the band's coordinates and converted, because getComponentAt expects
    // those of the container. Finding the selector shows that the hit test holds within the real
    // component tree.
    EXPECT_EQ(container().getComponentAt(inBand({ 200, 20 })), &instruments.getSelector());
    // The container hears the presses on its switch region.
    ASSERT_EQ(toggled.getComponentAt(20, 10)->getName(), "regionToggling");
    // The press is handed straight to the container, which listens for its region. The assertion
    // above makes sure that the region really lies under this point.
    toggled.mouseDown(mouseAt(toggled, { 20.0f, 10.0f }));
    EXPECT_FALSE(instruments.isVisible());
    EXPECT_TRUE(detail.isVisible());
    // Parameter 0 is the index of the view being shown, so 1 means the second one.
    EXPECT_EQ(toggled.getParameter(0), 1.0);
    toggled.mouseDown(mouseAt(toggled, { 20.0f, 10.0f }));
    EXPECT_TRUE(instruments.isVisible()) << "and back";
    EXPECT_FALSE(detail.isVisible());

    // A view added later brings the first one back.
    juce::Component another;
    toggled.addComponent(&another);
    EXPECT_TRUE(instruments.isVisible());
    EXPECT_FALSE(detail.isVisible());
    // There are three views now, and the maximum equals their count, not the last index 2.
    EXPECT_EQ(toggled.getParameterDescription(0)->maximum, 3.0);
    EXPECT_EQ(toggled.getParameterDescription(2)->value, 2.0);
}

TEST(ToggledContainerTest, WithoutViewsTheSwitchShowsNothing)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ToggledContainer toggled;
    // With no views there is nothing to step to, so the index has to stay at 0 and the step must
    // cope with a count of zero.
    toggled.selectNextComponent();
    EXPECT_EQ(toggled.getParameter(0), 0.0);
}

TEST_F(Page, TabRunsThroughTheDetailPanelInItsOrder)
{
    auto& detail = container().getDetailView();
    // The null entry stands for the area selector, which is fetched through its own getter and not
    // by name.
    const char* const order[] = { "sliderDetailEqLo",      "TextEditFreqLow",   "sliderDetailEqHi",
                                  "TextEditFreqHi",        nullptr,             "sliderDetailDirection",
                                  "TextEditDirection",     "sliderDetailWidth", "TextEditWidth",
                                  "sliderDetailGain",      "TextEditGain",      "sliderDetailLoHiBoost",
                                  "TextEditLoHiBoost" };
    for (int i = 0; i < 13; ++i)
    {
        // Each name is tried as a slider first and as a label second, so a name that fits neither
        // ends as null and is caught by the assertion below.
        juce::Component* control = order[i] == nullptr ? static_cast<juce::Component*>(&detail.getAreaSelector())
                                   : detail.findSlider(order[i]) != nullptr
                                       ? static_cast<juce::Component*>(detail.findSlider(order[i]))
                                       : detail.findLabel(order[i]);
        ASSERT_NE(control, nullptr) << i;
        // Counting starts at 1, because JUCE treats an explicit focus order of 0 as not set.
        EXPECT_EQ(control->getExplicitFocusOrder(), i + 1) << (order[i] ? order[i] : "area");
        EXPECT_TRUE(control->getWantsKeyboardFocus());
    }
}

TEST_F(Page, APanelTakesItsTextFieldsOffTheTextEntryBeforeTheyGo)
{
    auto& text = *Tumbra::QXR::QXRTextEditMediator::getInstance();
    auto* label = container().getDetailView().findLabel("TextEditDirection");
    ASSERT_NE(label, nullptr);
    facade().setParameter(Tumbra::QXRFacade::kBeamDirection, 0.1);
    EXPECT_TRUE(label->getText().startsWith("R")) << label->getText();
    // From here on label points to a destroyed component and must not be used. TearDown resets the
    // page again, which does nothing on an empty pointer.
    page.reset();
    // A field of the same name is refused while the old one is held: a new
    // one that is accepted and filled shows that the old one was let go.
    juce::Label fresh("TextEditDirection", {});
    text.addComponent(&fresh);
    facade().setParameter(Tumbra::QXRFacade::kBeamDirection, -0.2); // nobody is told now
    // The page took the facade's delegate with it, so the text entry is told of the value
    // directly.
    text.setParameter(Tumbra::QXRFacade::kBeamDirection, -0.2);
    EXPECT_TRUE(fresh.getText().startsWith("L")) << fresh.getText().toStdString();
    // The text entry mediator lives until the environment goes, which is after this local label
    // has been destroyed, so the label is taken off by hand.
    text.removeComponent(&fresh);
}

TEST_F(Page, PointingAtOneSpeakerMaskLightsAllFourAndPressingShowsTheFrequencies)
{
    OnScreen screen(*page);
    auto& left = field().getLeftSpeakers();
    auto& right = field().getRightSpeakers();
    MaskedSpeaker* speakers[] = { &left.getLowSpeaker(), &left.getHighSpeaker(), &right.getLowSpeaker(),
                                  &right.getHighSpeaker() };
    juce::Label* labels[] = { &left.getLowLabel(), &left.getHighLabel(), &right.getLowLabel(), &right.getHighLabel() };
    // Reads the states of the four masks in the order left low, left high, right low, right high:
    // 0 is idle, 1 pointed at and 2 pressed.
    const auto states = [&] {
        std::vector<int> out;
        for (auto* s : speakers)
            out.push_back(static_cast<int>(s->getParameter(MaskedSpeaker::kState)));
        return out;
    };
    auto& pointed = right.getHighSpeaker();
    // The handlers are called directly, so the states can be compared at once. The frequency
    // labels follow later, which is why the message loop runs before they are checked.
    pointed.mouseEnter(mouseAt(pointed, { 100.0f, 30.0f }));
    EXPECT_EQ(states(), (std::vector<int> { 1, 1, 1, 1 }));
    pointed.mouseDown(mouseAt(pointed, { 100.0f, 30.0f }));
    EXPECT_EQ(states(), (std::vector<int> { 2, 2, 2, 2 }));
    pump(150);
    for (auto* label : labels)
    {
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->getText().endsWith("Hz")) << label->getText();
    }
    pointed.mouseUp(mouseAt(pointed, { 100.0f, 30.0f }));
    // The pointer is still over the mask after the release, so the state falls back to 1 and
    // reaches 0 only on the exit.
    EXPECT_EQ(states(), (std::vector<int> { 1, 1, 1, 1 }));
    pointed.mouseExit(mouseAt(pointed, { 100.0f, 30.0f }));
    EXPECT_EQ(states(), (std::vector<int> { 0, 0, 0, 0 }));
    pump(150);
    for (auto* label : labels)
        EXPECT_FALSE(label->isVisible());
}

// A mask's edge follows the pointer up and down from where it was grabbed:
// a press alone, or a drag sideways, leaves the band as it was.
TEST_F(Page, DraggingAMaskMovesItsBandEdgeByHowFarThePointerWentUpOrDown)
{
    // this-> is needed because the new local already hides the method of the same name inside its
    // own initialiser.
    auto& facade = this->facade();
    const struct
    {
        MaskedSpeaker* speaker;
        Tumbra::QXRFacade::Parameter edge;
    } masks[] = { { &field().getLeftSpeakers().getHighSpeaker(), Tumbra::QXRFacade::kBandMax },
                  { &field().getRightSpeakers().getLowSpeaker(), Tumbra::QXRFacade::kBandMin } };
    const struct
    {
        const char* what;
        float across; // pixels towards the inner edge
        float up;     // fractions of the mask's half of the speaker
    } moves[] = { { "sideways", 60.0f, 0.0f }, { "up a quarter", 0.0f, 0.25f }, { "down a tenth, aslant", 30.0f, -0.1f } };
    for (const auto& mask : masks)
        for (const auto& move : moves)
        {
            SCOPED_TRACE(move.what);
            auto& speaker = *mask.speaker;
            const auto& area = speaker.getAreaInfo();
            const double low = speaker.getParameter(MaskedSpeaker::kMinValue);
            const double high = speaker.getParameter(MaskedSpeaker::kMaxValue);
            // Starting at 30 percent of the range leaves room for the moves: a quarter up ends at
            // 55 percent and a tenth down at 20, so neither runs into a limit.
            const double before = low + (high - low) * 0.3;
            facade.setParameter(mask.edge, before);
            // Grabbed half way up the outer edge of the mask's half of the speaker.
            const juce::Point<float> grab(area.x1, (area.top1 + area.bottom1) / 2.0f);
            // Masks can face either way, so the sign comes from the area: x1 is the outer edge and
            // x2 the inner one.
            const float inward = area.x2 > area.x1 ? 1.0f : -1.0f;
            // y grows downwards, so top1 - bottom1 is negative and a positive move.up takes the
            // pointer up. If that half were 100 pixels high, 0.25 would move it by -25.
            const juce::Point<float> to(grab.x + inward * move.across,
                                        grab.y + (area.top1 - area.bottom1) * move.up);
            speaker.mouseDown(mouseAt(speaker, grab));
            speaker.mouseDrag(mouseAt(speaker, to));
            speaker.mouseUp(mouseAt(speaker, to));
            // Allows one whole step of the band. With a range of 1 to 200, a quarter up from 60.7
            // gives 60.7 + 49.75 = 110.45, which no whole step meets exactly.
            EXPECT_NEAR(facade.getParameter(mask.edge), before + (high - low) * move.up, 1.0) << mask.edge;
            // Worked out from the value the facade holds now and not from the pointer, so a value
            // that was adjusted on the way still has to match the drawing.
            const double shown = (facade.getParameter(mask.edge) - low) / (high - low);
            EXPECT_NEAR(speaker.getValue(), shown, 0.01) << "the mask follows the accepted value";
        }
}

TEST_F(Page, TheMaskDarkensAndSwallowsClicksWhileTheQXRIsOffOrNoSongIsLoaded)
{
    auto& mask = *page->getEditView()->getOnOffMask();
    auto& songs = environment->songPlayer;
    OnScreen screen(*page);
    EXPECT_FALSE(mask.isMasked());
    EXPECT_FALSE(mask.hitTest(100, 100));
    EXPECT_EQ(page->getEditView()->getComponentAt(400, 20), &container().getReduceExtractSelector())
        << "with the QXR on and a song, clicks reach the editor";

    manager->EnableQXRBypass(true);
    pump(100);
    EXPECT_TRUE(mask.isMasked());
    EXPECT_TRUE(mask.hitTest(3, 400));
    EXPECT_EQ(page->getEditView()->getComponentAt(400, 20), &mask);
    // Painting into a fully transparent image leaves the mask's own colour unmixed: black with
    // alpha 0x61, which is 97 of 255 or about 38 percent.
    juce::Image dark(juce::Image::ARGB, mask.getWidth(), mask.getHeight(), true);
    {
        juce::Graphics g(dark);
        mask.paint(g);
    }
    EXPECT_EQ(dark.getPixelAt(10, 10).getARGB(), 0x61000000u);
    mask.mouseDown(mouseAt(mask, { 10.0f, 10.0f }));
    EXPECT_FALSE(manager->GetQXRSettings().isBypass()) << "a click switches the QXR on";
    pump(100);
    EXPECT_FALSE(mask.isMasked());

    songs.setSong(false);
    EXPECT_TRUE(mask.isMasked());
    mask.mouseDown(mouseAt(mask, { 10.0f, 10.0f }));
    // The QXR was already on, so this shows that the click did not toggle it off.
    EXPECT_FALSE(manager->GetQXRSettings().isBypass()) << "with no song the click changes nothing";
    songs.setSong(true);
    EXPECT_FALSE(mask.isMasked());
}

// ------------------------------------------------------------ on the screen

TEST_F(Page, DraggingTheSingleFigureRightRaisesTheBeamDirectionAndTypingR100PutsItAtTheZonesEnd)
{
    facade().setParameter(Tumbra::QXRFacade::kPosition, 1);
    facade().setParameter(Tumbra::QXRFacade::kBeamDirection, 0.0);
    OnScreen screen(*page);
    auto& single = container().figure(3);
    ASSERT_TRUE(single.isVisible());
    ASSERT_EQ(single.getParameter(QXRInstrumentSelector::kVisible), 1.0);
    const double before = beamDirection();

    // Grab the figure by its body and glide to the right.
    const auto grab = single.localPointToGlobal(juce::Point<int>(100, 220));
    // The point has to lie on a part of the figure that accepts the mouse, or the real pointer
    // would grab whatever is behind it.
    ASSERT_TRUE(single.hitTest(100, 220));
    juce::StringArray drag = at(grab);
    // The pauses give the window time to see the pointer arrive and the button go down before the
    // motion starts.
    drag.addArray({ "sleep", "0.2", "mousedown", "1", "sleep", "0.1" });
    // Twenty steps of 12 pixels make 240 to the right. The short sleeps make it arrive as a series
    // of moves and not as a single jump.
    for (int step = 1; step <= 20; ++step)
    {
        drag.addArray(at(grab + juce::Point<int>(step * 12, 0)));
        drag.addArray({ "sleep", "0.02" });
    }
    drag.addArray({ "mouseup", "1", "sleep", "0.1" });
    xdotool(drag);
    EXPECT_GT(beamDirection(), before);
    auto* direction = container().getDetailView().findLabel("TextEditDirection");
    ASSERT_NE(direction, nullptr);
    EXPECT_TRUE(direction->getText().startsWith("R")) << direction->getText();
    EXPECT_EQ(mediator().getDirection(), Tumbra::QXRMediator::kDirectionR);
    auto& zones = container().getPositionArea();
    EXPECT_EQ(zones.getParameter(PositionArea::kRight), 1.0);
    EXPECT_EQ(zones.getParameter(PositionArea::kLeft), 0.0);

    // Type into the direction field of the detail panel.
    container().getToggledContainer().selectNextComponent();
    pump(100);
    const auto fieldCentre = direction->localPointToGlobal(direction->getLocalBounds().getCentre());
    juce::StringArray typing = at(fieldCentre);
    // xdotool takes everything after "type" as the text, so each step runs alone.
    typing.addArray({ "sleep", "0.1", "click", "1", "sleep", "0.3", "key", "ctrl+a" });
    // The click opens the field for editing and ctrl+a selects the old text, so that what is typed
    // next replaces it.
    xdotool(typing);
    // R100: the right channel alone, where the zone ends.
    xdotool({ "type", "R100" });
    xdotool({ "key", "Return" });
    EXPECT_NEAR(beamDirection(), 1.0, 1e-9);
    const double zoneEnd = zones.getParameter(PositionArea::kMaxR);
    // The zone's end is given for a figure's centre, so half the width is added to its left edge.
    // One pixel of slack covers the rounding to whole pixels.
    EXPECT_NEAR(single.getX() + single.getWidth() / 2.0, zoneEnd, 1.0) << "the figure at the right end of its zone";
}

// Dragged to the far side, a figure's name stays readable over the speakers.
TEST_F(Page, AFiguresNameShowsOverTheSpeakersAtTheFieldsEdge)
{
    facade().setParameter(Tumbra::QXRFacade::kPosition, 1);
    auto& single = container().figure(3);
    ASSERT_TRUE(single.isVisible());
    auto& edit = field();
    // The two ends of the field, where a drag can leave it.
    for (const int x : { 0, container().getWidth() - single.getWidth() })
    {
        // Moved directly and not through the mediator, so only the drawing is tested and no beam
        // value takes part.
        single.setTopLeftPosition(x, single.getY());
        const auto origin = edit.getLocalPoint(&single, juce::Point<int>());
        const auto caption = QXRInstrumentSelector::captionArea();
        // Without an overlap between caption and speaker the pixel count below would prove
        // nothing, so this is fatal.
        ASSERT_TRUE((caption + origin).intersects(x == 0 ? edit.getLeftSpeakers().getBounds()
                                                          : edit.getRightSpeakers().getBounds()))
            << (caption + origin).toString();
        // Where the name's letters lie over the speaker, the field shows
        // something other than the speaker alone.
        juce::Component& speaker = x == 0 ? static_cast<juce::Component&>(edit.getLeftSpeakers())
                                          : static_cast<juce::Component&>(edit.getRightSpeakers());
        // Three pictures are compared: the figure alone tells where letters are, the speaker alone
        // what would show without them, and the whole field what is really seen.
        const auto own = single.createComponentSnapshot(single.getLocalBounds(), false);
        const auto alone = speaker.createComponentSnapshot(speaker.getLocalBounds(), false);
        const auto shown = edit.createComponentSnapshot(edit.getLocalBounds(), false);
        int letters = 0, seen = 0;
        for (int y = caption.getY(); y < caption.getBottom(); ++y)
            for (int cx = caption.getX(); cx < caption.getRight(); ++cx)
            {
                const auto p = origin + juce::Point<int>(cx, y);
                // Skips see-through pixels and the faint edges of letters, whose blended colour
                // could come too close to the speaker's, as well as points outside the speaker.
                if (own.getPixelAt(cx, y).getAlpha() < 150 || !speaker.getBounds().contains(p))
                    continue;
                ++letters;
                // The speaker's own picture starts at its top left corner, so the point is shifted
                // out of the field's coordinates.
                const auto s = p - speaker.getPosition();
                seen += shown.getPixelAt(p.x, p.y) != alone.getPixelAt(s.x, s.y) ? 1 : 0;
            }
        ASSERT_GT(letters, 0);
        // A tenth may match, since a letter can happen to have the speaker's colour at some
        // pixels. Of 250 letter pixels at least 225 have to differ.
        EXPECT_GE(seen, letters * 9 / 10) << "at " << x << ": " << seen << " of " << letters;
    }
}
