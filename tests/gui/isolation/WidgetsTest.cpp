// The QXR editor's widgets one by one: the look, the cursors, the figures,
// the strips, the sliders and the speaker masks, over the real effect
// manager where a widget's report has to reach it.
#include "gui/isolation/DummySlider.h"
#include "gui/isolation/LookAndFeelQXR.h"
#include "gui/isolation/MouseCursorState.h"
#include "gui/isolation/QXRImageStripSelectors.h"
#include "gui/isolation/QXRInstrumentSelector.h"
#include "gui/isolation/QXRMediator.h"
#include "gui/isolation/QXRPictures.h"
#include "gui/isolation/SpeakerView.h"
#include "tests/gui/isolation/PageFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using qxrpage::mouseAt;
using qxrpage::OnScreen;
using qxrpage::PageTest;
using qxrpage::pixel;
using qxrpage::pump;

namespace
{
juce::uint32 argbOf(juce::Colour colour)
{
    return colour.getARGB();
}

// Everything the component paints on a transparent ground.
juce::Image paintAlone(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(image);
    // Unlike paint(), this draws the children as well; the true makes it ignore the component's
    // own alpha level.
    component.paintEntireComponent(g, true);
    return image;
}

// Right and bottom are exclusive, so a rectangle of height 1 at y 23 checks row 23 alone, and an
// empty one gives false.
bool anyPainted(const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return true;
    return false;
}
} // namespace

// ------------------------------------------------------------ look and feel

TEST_F(PageTest, TheQXRLookSetsTheEditorsPaletteOverTheApplicationLook)
{
    Tumbra::LookAndFeelQXR look;
    // The top byte is alpha: the entries starting with 0x00 are invisible whatever their colour,
    // 0xE6 is about 90 per cent, 0xBF about 75 and 0x7F about 50. The comparison is exact, so the
    // colour under a zero alpha counts too.
    const struct
    {
        int id;
        juce::uint32 argb;
    } table[] = {
        { juce::ComboBox::buttonColourId, 0x00808080 },
        { juce::ComboBox::outlineColourId, 0x00808080 },
        { juce::ComboBox::backgroundColourId, 0x00000000 },
        { juce::ComboBox::textColourId, 0xE6808080 },
        { juce::TextButton::buttonColourId, 0x00000000 },
        { juce::ListBox::outlineColourId, 0x00000000 },
        { juce::Slider::thumbColourId, 0xFFFFAC00 },
        { juce::TextEditor::textColourId, 0xFFCCCCCC },
        { juce::TextEditor::focusedOutlineColourId, 0xBFFFAC00 },
        { juce::TextEditor::highlightColourId, 0x7FFFAC00 },
        { juce::TextEditor::highlightedTextColourId, 0xFFCCCCCC },
        { juce::TextEditor::backgroundColourId, 0xFF000000 },
        { juce::CaretComponent::caretColourId, 0xFFFFAC00 },
        { juce::TextEditor::outlineColourId, 0x00000000 },
    };
    for (const auto& row : table)
        EXPECT_EQ(argbOf(look.findColour(row.id)), row.argb) << std::hex << row.id;
}

TEST_F(PageTest, PopupMenusAreFlatGreyAndComboBoxesAndEditorsDrawNoFrame)
{
    Tumbra::LookAndFeelQXR look;
    juce::Image menu(juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g(menu);
        look.drawPopupMenuBackground(g, 40, 30);
    }
    // Three corners and the middle have the same opaque grey, which leaves no room for a border or
    // a gradient between them.
    for (auto p : { juce::Point<int>(0, 0), juce::Point<int>(39, 29), juce::Point<int>(20, 15), juce::Point<int>(0, 29) })
        EXPECT_EQ(menu.getPixelAt(p.x, p.y).getARGB(), 0xFF323232u) << p.toString();

    // A combo box without text paints nothing at all, its arrow included.
    juce::Component holder;
    // The look is set on the parent alone; the combo box and the label's editor inherit it as
    // children.
    holder.setLookAndFeel(&look);
    holder.setSize(120, 24);
    juce::ComboBox box;
    holder.addAndMakeVisible(box);
    box.setBounds(holder.getLocalBounds());
    EXPECT_FALSE(anyPainted(paintAlone(holder), holder.getLocalBounds()));

    // A text field being edited: no outline on its edge, focused or not.
    juce::Label label;
    holder.addAndMakeVisible(label);
    label.setBounds(holder.getLocalBounds());
    // The look's editor background is opaque black and would fill the edge rows, hiding whether an
    // outline is there. It has to be replaced before showEditor(), because the label hands its
    // colours to the editor when it creates it.
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
    label.showEditor();
    ASSERT_NE(label.getCurrentTextEditor(), nullptr);
    const auto edited = paintAlone(holder);
    EXPECT_FALSE(anyPainted(edited, { 0, 0, 120, 1 }));
    EXPECT_FALSE(anyPainted(edited, { 0, 23, 120, 1 }));
    label.hideEditor(true);
    holder.setLookAndFeel(nullptr);
}

// ------------------------------------------------------------ cursors

TEST_F(PageTest, TheCursorFollowsEnterPressReleaseAndExit)
{
    juce::Component widget;
    widget.setSize(50, 50);
    MouseCursorState cursor(&widget);
    cursor.setMouseState(MouseCursorState::DragAvailable);
    const auto available = widget.getMouseCursor();
    EXPECT_NE(available, juce::MouseCursor(juce::MouseCursor::NormalCursor));
    cursor.setMouseState(MouseCursorState::Dragging);
    const auto dragging = widget.getMouseCursor();
    EXPECT_NE(dragging, available);
    cursor.setMouseState(MouseCursorState::DragAvailable);
    // JUCE compares cursors by handle and not by picture, so two cursors made from one image may
    // differ. The check therefore rules out the dragging and the normal cursor instead of asking
    // for equality with the first one.
    EXPECT_NE(widget.getMouseCursor(), dragging) << "a release shows the drag-available picture again";
    EXPECT_NE(widget.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
    cursor.setMouseState(MouseCursorState::Normal);
    EXPECT_EQ(widget.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

TEST(MouseCursorStateTest, AMissingDraggingPictureKeepsTheCursorOfMouseEnter)
{
    juce::ScopedJuceInitialiser_GUI gui;
    // A bundle holding only the drag-available picture.
    const auto bundle = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("cursor-bundle");
    const auto resources = bundle.getChildFile("Contents/Resources");
    ASSERT_TRUE(resources.createDirectory());
    // Copying this one file is what makes the dragging picture missing. Both steps also succeed
    // when a former run has left the folder and the file in place.
    ASSERT_TRUE(juce::File(TUMBRA_APP_BUNDLE_DIR)
                    .getChildFile("Contents/Resources/MouseCursorDragAvailable.png")
                    .copyFileTo(resources.getChildFile("MouseCursorDragAvailable.png")));
    // The folder is set before the resource instance is created and reset after it is destroyed,
    // so the instance lives wholly within this bundle.
    platform::Bundle::setMainBundleFolder(bundle);
    CGRVResource::CreateInstance();
    {
        // The inner block destroys the widget and its cursor state before the resource instance
        // goes.
        juce::Component widget;
        MouseCursorState cursor(&widget);
        cursor.setMouseState(MouseCursorState::DragAvailable);
        const auto entered = widget.getMouseCursor();
        ASSERT_NE(entered, juce::MouseCursor(juce::MouseCursor::NormalCursor));
        // No picture can be loaded for this state, so the cursor in place must be left as it is;
        // falling back to the normal one would fail the equality below.
        cursor.setMouseState(MouseCursorState::Dragging);
        EXPECT_EQ(widget.getMouseCursor(), entered);
    }
    CGRVResource::DestroyInstance();
    platform::Bundle::setMainBundleFolder({});
}

// ------------------------------------------------------------ instrument figures

namespace
{
// Counts the paints and passes them on, so that a test can tell a repaint from a value that was
// merely stored.
class CountingSelector : public QXRInstrumentSelector
{
public:
    void paint(juce::Graphics& g) override
    {
        ++paints;
        QXRInstrumentSelector::paint(g);
    }
    int paints = 0;
};

// setParameter() needs a variable to refer to, which this copy provides for literals. Whatever the
// callee writes back into it is lost, so tests that check a limited value read it from the widget.
void set(IParameter& colleague, int index, double value)
{
    colleague.setParameter(index, value);
}
} // namespace

TEST_F(PageTest, ATypeInsideTheRangeSelectsItsListEntryAndPictureAndIsStoredAsGiven)
{
    CountingSelector selector;
    // Repaints reach a component only while it is showing, so the paint count needs it on screen.
    OnScreen screen(selector);
    set(selector, QXRInstrumentSelector::kState, 1);
    set(selector, QXRInstrumentSelector::kType, 3.7);
    pump(100);
    EXPECT_DOUBLE_EQ(selector.getParameter(QXRInstrumentSelector::kType), 3.7);
    // The type is cut to a whole number for the list, 3.7 to 3, and list ids start at 1 because
    // JUCE uses 0 for no selection: hence 4. The stored value keeps its fraction.
    EXPECT_EQ(selector.getTypeList().getSelectedId(), 4);
    EXPECT_EQ(selector.getTypeList().getText(), "Backing CLASSIC");
    EXPECT_EQ(selector.getLabel().getText(), "Backing CLASSIC");
    // The spotlit type-3 picture, drawn unscaled into the 200 x 344 figure.
    const auto expected = TUMBRA_QXR_IMAGE(qxrguitarBackingClassic_selected_png);
    const auto shown = selector.createComponentSnapshot(selector.getLocalBounds(), false);
    // Translucent pixels would mix with the ground behind them, so points are compared only where
    // the picture is opaque.
    for (auto p : { juce::Point<int>(100, 150), juce::Point<int>(100, 40), juce::Point<int>(60, 64) })
        if (expected.getPixelAt(p.x, p.y).getAlpha() == 255)
        {
            EXPECT_EQ(shown.getPixelAt(p.x, p.y).getARGB(), expected.getPixelAt(p.x, p.y).getARGB()) << p.toString();
        }

    // Taken after the pump, when the repaints of the accepted values are done, so that a further
    // one must come from the writes below.
    const int paints = selector.paints;
    for (double outside : { 9.0, -1.0 })
        set(selector, QXRInstrumentSelector::kType, outside);
    set(selector, QXRInstrumentSelector::kMaxValue, 1.0);
    set(selector, 7, 1.0);
    // Repaints are asynchronous; without running the message loop the count would stay the same
    // even if an ignored value had asked for one.
    pump(100);
    EXPECT_EQ(selector.paints, paints) << "ignored values do not repaint";
    EXPECT_DOUBLE_EQ(selector.getParameter(QXRInstrumentSelector::kType), 3.7);
    EXPECT_EQ(selector.getParameter(QXRInstrumentSelector::kMaxValue), 0.0);
}

TEST_F(PageTest, AFigureIsGrabbedBesideItsOutlineButNotInItsEmptyCorners)
{
    QXRInstrumentSelector selector;
    set(selector, QXRInstrumentSelector::kListType, 0);
    const auto muted = TUMBRA_QXR_IMAGE(qxrguitarSoloClassic_png);
    // The neck's left edge on row 150.
    int edge = 0;
    // The bound ends the scan on an empty row; the assertion after it then reports the missing
    // figure before later checks use a column outside the picture.
    while (edge < 200 && muted.getPixelAt(edge, 150).getAlpha() == 0)
        ++edge;
    ASSERT_LT(edge, 200);
    // The pixel has to be empty in the picture itself, or the hit six pixels beside the edge would
    // say nothing about the margin.
    ASSERT_EQ(muted.getPixelAt(edge - 6, 150).getAlpha(), 0);
    EXPECT_TRUE(selector.hitTest(edge - 6, 150)) << "a few pixels beside the figure";
    EXPECT_TRUE(selector.hitTest(edge + 1, 150));
    EXPECT_FALSE(selector.hitTest(edge - 30, 150));
    EXPECT_FALSE(selector.hitTest(2, 2)) << "an empty corner falls through";
    EXPECT_FALSE(selector.hitTest(198, 340));
    EXPECT_TRUE(selector.hitTest(52, 300)) << "the hidden list's place still hits";
    // The picture is 344 high, so the enlarged figure has a strip from 344 to 361 that belongs to
    // it but shows nothing.
    selector.setSize(200, 362);
    EXPECT_FALSE(selector.hitTest(100, 350)) << "below the picture nothing hits";

    set(selector, QXRInstrumentSelector::kVisible, 0);
    EXPECT_FALSE(selector.hitTest(edge + 1, 150));
    EXPECT_FALSE(selector.hitTest(52, 300));
    EXPECT_FALSE(anyPainted(paintAlone(selector), selector.getLocalBounds()));
}

TEST_F(PageTest, TheListShowsOnlyOnFiguresThatCarryIt)
{
    QXRInstrumentSelector selector;
    EXPECT_FALSE(selector.getTypeList().isVisible()) << "hidden until the first paint";
    // The list's visibility is brought up to date during painting, so a changed list type shows
    // after the next paint and not at the write.
    paintAlone(selector);
    EXPECT_TRUE(selector.getTypeList().isVisible());
    set(selector, QXRInstrumentSelector::kVisible, 0);
    set(selector, QXRInstrumentSelector::kListType, 0);
    // Painting an invisible figure does not get as far as the list: it stays visible although the
    // list type is already 0, and is hidden by the first paint after the figure is shown again.
    paintAlone(selector);
    EXPECT_TRUE(selector.getTypeList().isVisible()) << "an invisible figure keeps the last state";
    set(selector, QXRInstrumentSelector::kVisible, 1);
    paintAlone(selector);
    EXPECT_FALSE(selector.getTypeList().isVisible());
}

TEST_F(PageTest, SixFiguresShareOneDecodingAtTheFirstPaintAndTheLastOneFreesIt)
{
    // The counts below hold only if no figure from elsewhere is alive, since it would keep the
    // shared pictures decoded.
    ASSERT_EQ(QXRInstrumentSelectorImageManager::instance_, nullptr);
    // The counter runs on across instances, so the test works with differences from here.
    const int before = QXRInstrumentSelectorImageManager::decodeCount();
    std::array<std::unique_ptr<QXRInstrumentSelector>, 6> figures;
    for (auto& figure : figures)
        figure = std::make_unique<QXRInstrumentSelector>();
    EXPECT_EQ(QXRInstrumentSelectorImageManager::decodeCount() - before, 0) << "nothing is decoded before a paint";
    for (auto& figure : figures)
        paintAlone(*figure);
    // 18 for the six figures together; decoding per figure would give 6 * 18 = 108.
    EXPECT_EQ(QXRInstrumentSelectorImageManager::decodeCount() - before, 18);
    for (int i = 0; i < 5; ++i)
        figures[(size_t) i].reset();
    ASSERT_NE(QXRInstrumentSelectorImageManager::instance_, nullptr);
    EXPECT_TRUE(QXRInstrumentSelectorImageManager::instance_->getImage(QXRInstrumentSelectorImageManager::kMaskSlot)
                    .isValid());
    figures[5].reset();
    EXPECT_EQ(QXRInstrumentSelectorImageManager::instance_, nullptr);
    QXRInstrumentSelectorImageManager::releaseInstance(); // with none there, nothing happens
}

TEST_F(PageTest, AListChoiceAndAClickReachTheMediatorAsTheirOwnReports)
{
    Tumbra::QXRMediator mediator;
    QXRInstrumentSelector left;
    const Tumbra::QXRMediator::RegistInfo slot[] = { { 9, &left } };
    mediator.registerColleagues(slot, 1);
    Tumbra::QXRFacade::getInstance()->setDelegate(&mediator);
    mediator.initialize();
    // Item indices count from 0 and item ids from 1, so index 6 is the seventh entry and is
    // reported as 6, not 7.
    left.getTypeList().setSelectedItemIndex(6, juce::sendNotificationSync);
    EXPECT_EQ(mediator.getInstrument(), 6) << "the 0-based entry, reported as the type";
    left.mouseDown(mouseAt(left, { 100, 150 }));
    EXPECT_EQ(mediator.getDirection(), Tumbra::QXRMediator::kDirectionL) << "a click on the left figure picks L";
    // The facade is a singleton and the mediator a local variable, so the pointer is taken back
    // before the mediator is destroyed.
    Tumbra::QXRFacade::getInstance()->setDelegate(nullptr);
}

// ------------------------------------------------------------ strips

TEST_F(PageTest, ZoneStripsReportTheClickedZonesValueAndNothingInTheGaps)
{
    Tumbra::QXRMediator mediator;
    AreaSelector area;
    InsttypeSelector instruments;
    const Tumbra::QXRMediator::RegistInfo slots[] = { { 22, &area }, { 32, &instruments } };
    mediator.registerColleagues(slots, 2);
    auto& facade = *Tumbra::QXRFacade::getInstance();
    facade.setDelegate(&mediator);
    // Values do not follow the order on screen: the strip's zones lie 40 pixels apart, and the
    // first one carries value 2 while the sixth, from x 200, carries 3. x 37 falls into the gap
    // before the second zone.
    const struct
    {
        QXRImageStripSelector* strip;
        int x;
        int expected; // -1: nothing reported
    } clicks[] = {
        { &area, 0, 2 }, { &area, 37, -1 }, { &area, 200, 3 }, { &area, 235, 3 },
        { &instruments, 481, 8 }, { &instruments, 470, -1 }, { &instruments, 0, 0 },
    };
    for (const auto& click : clicks)
    {
        const bool isArea = click.strip == &area;
        // The setting first gets a value that none of its clicks expects, 1 for the area and 5 for
        // the instrument, so a click in a gap shows as no change and a hit as a change.
        if (isArea)
            facade.setParameter(Tumbra::QXRFacade::kBeamType, 1);
        else
            facade.setParameter(Tumbra::QXRFacade::kInstrument, 5);
        click.strip->mouseDown(mouseAt(*click.strip, { (float) click.x, 5.0f }));
        const int now = static_cast<int>(isArea ? facade.getParameter(Tumbra::QXRFacade::kBeamType)
                                                : facade.getParameter(Tumbra::QXRFacade::kInstrument));
        EXPECT_EQ(now, click.expected < 0 ? (isArea ? 1 : 5) : click.expected) << click.x;
    }

    // The switches report a click wherever it falls; the mediator flips the setting.
    ReduceExtractSelector mode;
    LandRSelector landR;
    const Tumbra::QXRMediator::RegistInfo switches[] = { { 0, &mode }, { 12, &landR } };
    // Adds two more slots to the same mediator; the strips registered above are not used from here
    // on.
    mediator.registerColleagues(switches, 2);
    facade.setParameter(Tumbra::QXRFacade::kMode, 0);
    mode.mouseDown(mouseAt(mode, { 120.0f, 20.0f }));
    EXPECT_EQ(facade.getParameter(Tumbra::QXRFacade::kMode), 1.0);
    mode.mouseDown(mouseAt(mode, { 3.0f, 3.0f }));
    EXPECT_EQ(facade.getParameter(Tumbra::QXRFacade::kMode), 0.0);
    // Starts from a single position, so that the click has to change the direction to the combined
    // one.
    facade.setParameter(Tumbra::QXRFacade::kPosition, 1);
    landR.mouseDown(mouseAt(landR, { 20.0f, 8.0f }));
    EXPECT_EQ(mediator.getDirection(), Tumbra::QXRMediator::kDirectionLandR);
    EXPECT_EQ(landR.getParameter(0), 1.0) << "the mediator writes the new state back";
    facade.setDelegate(nullptr);
}

TEST_F(PageTest, ZoneStripsLightTheZoneOfTheirValueAndSwitchesShowOnePicture)
{
    AreaSelector area;
    const auto on = TUMBRA_QXR_IMAGE(qxr_buttonArea_on_png);
    const auto off = TUMBRA_QXR_IMAGE(qxr_buttonArea_off_png);
    // Finds the lit zone by one pixel in each, x 2 of every 40 and y 8: zone 2 is read at x 82.
    // The pixel must match the lit picture and differ from the unlit one, since a spot that looks
    // alike in both would count as lit everywhere. No match gives -1.
    const auto litZone = [&](double value) {
        set(area, 0, value);
        const auto shown = paintAlone(area);
        int lit = -1;
        for (int zone = 0; zone < 6; ++zone)
        {
            const int x = zone * 40 + 2, y = 8;
            if (shown.getPixelAt(x, y) == on.getPixelAt(x, y) && on.getPixelAt(x, y) != off.getPixelAt(x, y))
                lit = zone;
        }
        return lit;
    };
    EXPECT_EQ(litZone(0), 2) << "value 0 is the narrow band, the third zone";
    EXPECT_EQ(litZone(3), 5) << "value 3 is the step down, the sixth zone";
    EXPECT_EQ(litZone(6), -1);

    ReduceExtractSelector mode;
    // The picture named on belongs to value 0 and the one named off to value 1; swapping them to
    // suit their names would invert the switch.
    const auto reduceLit = TUMBRA_QXR_IMAGE(qxr_006_buttonReduceExtract_on_png);
    const auto extractLit = TUMBRA_QXR_IMAGE(qxr_006_buttonReduceExtract_off_png);
    const auto shows = [&](double value) { set(mode, 0, value); return paintAlone(mode).getPixelAt(30, 12); };
    EXPECT_EQ(mode.getParameter(0), 1.0) << "extract lit at the start";
    EXPECT_EQ(shows(0), reduceLit.getPixelAt(30, 12));
    EXPECT_EQ(shows(1), extractLit.getPixelAt(30, 12));
    EXPECT_EQ(shows(2).getAlpha(), 0) << "a value outside 0 and 1 draws nothing";
    EXPECT_EQ(std::string(mode.getParameterDescription(0)->name), "---");

    // Only "Value" repaints; the range is stored and waits for the next painting.
    struct CountingArea : AreaSelector
    {
        void paint(juce::Graphics& g) override
        {
            ++paints;
            AreaSelector::paint(g);
        }
        int paints = 0;
    } counted;
    OnScreen screen(counted);
    const int paints = counted.paints;
    set(counted, QXRImageStripSelector::kMinValue, 0.5);
    set(counted, QXRImageStripSelector::kMaxValue, 0.7);
    // Gives a repaint wrongly asked for by the two range writes the time to arrive before the
    // count is compared.
    pump(100);
    EXPECT_EQ(counted.paints, paints);
    EXPECT_EQ(counted.getParameter(QXRImageStripSelector::kMaxValue), 0.7);
    set(counted, QXRImageStripSelector::kValue, 4);
    pump(100);
    EXPECT_GT(counted.paints, paints);
    EXPECT_EQ(std::string(area.getParameterDescription(0)->name), "Value");
    // Six zones carry the values 0 to 5, which is why 6 lit none above.
    EXPECT_EQ(area.getParameterDescription(0)->maximum, 5.0);
}

// ------------------------------------------------------------ sliders

TEST_F(PageTest, ASliderRunsFromZeroToTenUntilTheMediatorWritesARangeAndOnlyTheUserIsReported)
{
    DummySliderH slider;
    EXPECT_EQ(slider.getMinimum(), 0.0);
    EXPECT_EQ(slider.getMaximum(), 10.0);
    EXPECT_EQ(slider.getInterval(), 0.0);

    Tumbra::QXRMediator mediator;
    const Tumbra::QXRMediator::RegistInfo slot[] = { { 26, &slider } }; // the width
    mediator.registerColleagues(slot, 1);
    auto& facade = *Tumbra::QXRFacade::getInstance();
    facade.setDelegate(&mediator);
    // Registering only fills the slot; the range is compared after initialize(), when the 0 to 10
    // of a new slider has given way to the parameter's own limits.
    mediator.initialize();
    EXPECT_EQ(slider.getMaximum(), facade.getMaxValue(Tumbra::QXRFacade::kBeamWidth));
    EXPECT_EQ(slider.getParameterDescription(0)->maximum, slider.getMaximum());

    // Written by the mediator: the ball moves, nothing goes back.
    facade.setParameter(Tumbra::QXRFacade::kBeamWidth, 0.25);
    EXPECT_NEAR(slider.getValue(), 0.25, 1e-6);
    // The same by the user: reported and written.
    slider.setValue(0.6, juce::sendNotificationSync);
    EXPECT_NEAR(facade.getParameter(Tumbra::QXRFacade::kBeamWidth), 0.6, 1e-6);
    // The interval was 0 on the new slider. It has to be positive by now, or the key press below
    // would move the value by nothing and still pass.
    const double step = slider.getInterval();
    ASSERT_GT(step, 0.0);
    EXPECT_TRUE(slider.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_NEAR(facade.getParameter(Tumbra::QXRFacade::kBeamWidth), 0.6 + step, 1e-6);
    slider.setEnabled(false);
    // A false return leaves the key unhandled, so that it can go on to other components.
    EXPECT_FALSE(slider.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    EXPECT_NEAR(facade.getParameter(Tumbra::QXRFacade::kBeamWidth), 0.6 + step, 1e-6);
    facade.setDelegate(nullptr);
}

TEST_F(PageTest, TheBallIsHalfOpaqueWhenDisabledAndFocusTintsTheWholeSlider)
{
    Tumbra::LookAndFeelQXR look;
    juce::Component holder;
    holder.setLookAndFeel(&look);
    holder.setSize(200, 10);
    DummySliderH slider;
    holder.addAndMakeVisible(slider);
    slider.setBounds(0, 0, 200, 10);
    slider.setValue(0.0, juce::dontSendNotification);
    const auto ball = TUMBRA_QXR_IMAGE(qxr_006_sliderBall_png);
    const int bx = 4, by = 5;
    // The ball has to be opaque at this spot, or the alpha read from the slider would mix its own
    // with the picture's.
    ASSERT_EQ(ball.getPixelAt(bx, by).getAlpha(), 255);
    EXPECT_EQ(paintAlone(holder).getPixelAt(bx, by).getAlpha(), 255);
    EXPECT_EQ(paintAlone(holder).getPixelAt(100, 5).getAlpha(), 0) << "no track";
    slider.setEnabled(false);
    // Half of 255 is 127.5, with a margin of 2 for rounding.
    EXPECT_NEAR(paintAlone(holder).getPixelAt(bx, by).getAlpha(), 128, 2);
    // This slider has no mediator and keeps its range of 0 to 10, so 10 is the right end. There
    // the ball reaches x 196 and leaves the middle free for the tint check below.
    slider.setValue(10.0, juce::dontSendNotification);
    EXPECT_EQ(paintAlone(holder).getPixelAt(bx, by).getAlpha(), 0) << "the ball moved to the right end";
    EXPECT_GT(paintAlone(holder).getPixelAt(196, by).getAlpha(), 0);

    slider.setEnabled(true);
    // Keyboard focus is given only to a component that is showing, and it has to accept focus
    // before it can grab it.
    OnScreen screen(holder);
    slider.setWantsKeyboardFocus(true);
    slider.grabKeyboardFocus();
    pump(100);
    ASSERT_TRUE(slider.hasKeyboardFocus(true));
    const auto tint = paintAlone(holder).getPixelAt(100, 5);
    // A quarter of 255 is 63.75. The same pixel had alpha 0 without focus, so the whole of it
    // comes from the tint.
    EXPECT_NEAR(tint.getAlpha(), 64, 2);
    // The thumb colour, give or take the rounding of a quarter alpha.
    EXPECT_NEAR(tint.getRed(), 0xFF, 2);
    // ARGB images keep colours multiplied by alpha: 0xAC is 172, stored at alpha 64 as about 43,
    // and 43 * 255 / 64 comes back as 171.
    EXPECT_NEAR(tint.getGreen(), 0xAC, 2);
    EXPECT_NEAR(tint.getBlue(), 0x00, 2);
    holder.setLookAndFeel(nullptr);
}

// ------------------------------------------------------------ speakers

TEST_F(PageTest, AnEmptyLowMaskStillOffersAFifthOfItsHalfToThePointer)
{
    SpeakerViewL view;
    auto& low = view.getLowSpeaker();
    set(low, MaskedSpeaker::kMinValue, 1);
    set(low, MaskedSpeaker::kMaxValue, 200);
    set(low, MaskedSpeaker::kTypeReverse, 1);
    set(low, MaskedSpeaker::kValue, 1);
    // The value is shown as its share of the range: 1 is the minimum, so (1 - 1) / 199 = 0.
    EXPECT_EQ(low.getValue(), 0.0f);
    // Both points lie outside the mask, so the hit that follows at (50, 262) must come from the
    // minimum grab area and not from the mask itself.
    for (auto p : { juce::Point<float>(50.0f, 262.0f), juce::Point<float>(150.0f, 230.0f) })
        EXPECT_FALSE(low.getMaskPath().contains(p)) << "the mask is empty";
    // The lower half runs from 268 up to 142 on the outer edge: a fifth of
    // it is about 25 pixels.
    EXPECT_TRUE(low.hitTest(50, 262));
    // A fifth of the 126 pixels between 268 and 142 is 25.2, so the grab area ends near y 243: 248
    // is inside it, 235 is not.
    EXPECT_TRUE(low.hitTest(50, 248));
    EXPECT_FALSE(low.hitTest(50, 235));
    EXPECT_FALSE(low.hitTest(50, 100)) << "the upper half belongs to the other mask";

    // Values outside 1 to 200 are held at the ends, -50 giving an empty mask and 500 a full one,
    // so the path must stay within the half in both cases.
    for (double outside : { -50.0, 500.0 })
    {
        set(low, MaskedSpeaker::kValue, outside);
        EXPECT_EQ(low.getValue(), outside < 0 ? 0.0f : 1.0f);
        const auto box = low.getMaskPath().getBounds();
        EXPECT_GE(box.getY(), 123.0f - 0.01f) << "never beyond the area";
        EXPECT_LE(box.getBottom(), 268.0f + 0.01f);
    }
    set(low, MaskedSpeaker::kMaxValue, 1);
    set(low, MaskedSpeaker::kValue, 1);
    // Minimum and maximum are both 1 here, so the plain share would be 0 / 0; the result has to be
    // a real 0.
    EXPECT_EQ(low.getValue(), 0.0f) << "an empty range shows an empty mask";
}

TEST_F(PageTest, DragsAreProjectedTowardsTheVanishingPointOfEachSpeaker)
{
    SpeakerViewL left;
    SpeakerViewR right;
    // The two points mirror each other about x 96.5, half of 1728 - 1535, at the same height.
    const auto vl = left.getLowSpeaker().vanishingPoint();
    const auto vr = right.getHighSpeaker().vanishingPoint();
    EXPECT_NEAR(vl.x, 1728.0f, 1.0f);
    EXPECT_NEAR(vl.y, -76.0f, 1.0f);
    EXPECT_NEAR(vr.x, -1535.0f, 1.0f);
    EXPECT_NEAR(vr.y, -76.0f, 1.0f);
    auto& high = left.getHighSpeaker();
    // The result is the height on the outer edge at x 44, from 0 at y 142 to 1 at y 16, so y 79
    // would be one half.
    EXPECT_NEAR(high.projectToEdge({ 44.0f, 16.0f }), 1.0f, 1e-5f);
    EXPECT_NEAR(high.projectToEdge({ 44.0f, 142.0f }), 0.0f, 1e-5f);
    // The line from (1728, -76) through (191, 8) falls 84 over 1537 pixels and meets x 44 at about
    // y 16, the top of the edge.
    EXPECT_NEAR(high.projectToEdge({ 191.0f, 8.0f }), 1.0f, 1e-4f) << "the inner top corner is the top too";
    // The line through (100, 0) meets the edge near y 2.6, and (142 - 2.6) / 126 is about 1.11.
    // The result is not limited here, so a caller must be ready for values above 1.
    EXPECT_GT(high.projectToEdge({ 100.0f, 0.0f }), 1.0f) << "above the area: beyond the maximum, passed on";
}
