/*
 * Tests the movable field, the position area and the bar, each alone and, for the field, also on a
 * stage over the real manager. Synthetic mouse events go straight to the field's handlers; the
 * change reaches the manager, and the mediator's write places the figure, so the tests read both
 * the component's x and the manager's value 4/4. The painting tests render onto a transparent
 * image, where alpha 0 means that nothing was drawn. A drag stays open from mouseDown to mouseUp,
 * so a test that goes on to write positions has to release first.
 */
#include "tests/gui/isolation/QXRFixture.h"

using Tumbra::QXRFacade;
using Tumbra::QXRMediator;

namespace
{
// The position is relative to the component passed in, which serves as both the event's component
// and its originator.
juce::MouseEvent mouse(juce::Component& on, int x, int y)
{
    const juce::Point<float> at(static_cast<float>(x), static_cast<float>(y));
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on,
                            juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
}

// The alpha painted at a point of a component rendered over transparency.
template <class C>
juce::Image render(C& component)
{
    // The final true clears the image; without it the pixels nobody painted would be undefined and
    // the alpha checks meaningless.
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(image);
    // Calling paint() directly leaves out children and the component's place in its parent, so
    // image coordinates are local ones.
    component.paint(g);
    return image;
}

int alphaAt(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getAlpha();
}
} // namespace

TEST(MovableField, RegistrationTurnsRangesAndSizesIntoEachObjectsBounds)
{
    juce::ScopedJuceInitialiser_GUI gui;
    // Low is the minimum and high the maximum less the size: 100..600 with size 200 gives 100 and
    // 400. A component wider than its range gets half the shortfall for both: (100 - 150) / 2 =
    // -25. The starts fit low + high / 2 in whole numbers: 100 + 200 = 300, and -25 - 12 = -37, so
    // a start can lie outside low..high.
    const struct
    {
        int minimum, maximum, size;
        double low, high, start;
    } rows[] = {
        { 0, 770, 200, 0, 570, 285 },
        { 100, 600, 200, 100, 400, 300 }, // the start is the middle only when the range starts at 0
        { 0, 100, 150, -25, -25, -37 },   // wider than its range: centred and fixed
        { 0, 200, 200, 0, 0, 0 },
        { 100, 100, 100, 50, 50, 75 },     // a range of one point: the QXR page's y
    };
    for (const auto& row : rows)
    {
        MovableField field;
        juce::Component component;
        component.setSize(row.size, row.size);
        // The component is square and both axes get the same range, so one row of expected values
        // serves x and y.
        MovableField::RegisterInfo info { &component, row.minimum, row.maximum, row.minimum, row.maximum };
        field.registerInfo(info);
        Tumbra::QXRColleague& object = *field.getColleague(0);
        // An axis takes three consecutive indices, position, low and high: 0 to 2 for x, 3 to 5
        // for y.
        for (int axis : { 0, 3 })
        {
            EXPECT_EQ(object.getParameter(axis + 1), row.low) << row.minimum << ".." << row.maximum;
            EXPECT_EQ(object.getParameter(axis + 2), row.high) << row.minimum << ".." << row.maximum;
            EXPECT_EQ(object.getParameter(axis), row.start) << row.minimum << ".." << row.maximum;
            EXPECT_EQ(object.getParameterDescription(axis)->minimum, row.low);
            EXPECT_EQ(object.getParameterDescription(axis + 1)->maximum, row.high);
        }
        field.updated();
        EXPECT_EQ(component.getPosition(), juce::Point<int>(static_cast<int>(row.start), static_cast<int>(row.start)));
    }

    MovableField field;
    MovableField::RegisterInfo nothing { nullptr, 0, 10, 0, 10 };
    field.registerInfo(nothing);
    EXPECT_EQ(field.getNumEntries(), 0);
    juce::Component component;
    component.setSize(10, 10);
    MovableField::RegisterInfo one { &component, 0, 100, 0, 100 };
    field.registerInfos(&one, 1);
    EXPECT_EQ(field.getColleague(-1), nullptr);
    EXPECT_EQ(field.getColleague(1), nullptr);

    // A range write moves the position's bounds, not the position.
    Tumbra::QXRColleague& object = *field.getColleague(0);
    // The start was (100 - 10) / 2 = 45, which is now below the minimum and stays there. The later
    // write of 20 is below 60 too and still lands, so whoever writes a position has to limit it.
    double low = 60.0;
    object.setParameter(1, low);
    EXPECT_EQ(object.getParameterDescription(0)->minimum, 60.0);
    EXPECT_EQ(object.getParameter(0), 45.0);
    double x = 20.0;
    object.setParameter(0, x);
    EXPECT_EQ(component.getX(), 20) << "a position write places the component";
}

namespace
{
// Direction L and a beam direction of -0.5 are stored before initialize(), so that the figures
// take their places from them. The left figure then starts between the two ends that the drag test
// reaches.
class Field : public QXRTest
{
protected:
    void SetUp() override
    {
        QXRTest::SetUp();
        manager.setQXRPosition(QXRMediator::kDirectionL);
        manager.SetParameter(4, 4, -0.5, -1, true);
        stage.mediator.initialize();
    }

    // Presses and moves without releasing, so the figure is still held afterwards. Positions count
    // from the figure's own corner; the default toY is the height of the press, which makes the
    // drag purely sideways.
    void drag(juce::Component& figure, int fromX, int toX, int toY = 50)
    {
        stage.field.mouseDown(mouse(figure, fromX, 50));
        stage.field.mouseDrag(mouse(figure, toX, toY));
    }

    // This has to stay declared before l: members are initialised in order, and l refers to a
    // figure that the stage creates.
    qxrtest::Stage stage;
    juce::Component& l = stage.figure(qxrtest::kFigureL);
};
} // namespace

TEST_F(Field, ADragStopsExactlyAtTheEdgeOfItsRangeAndTheComponentGoesWhereTheMediatorSays)
{
    const int startX = l.getX();
    const int startY = l.getY();
    const struct
    {
        int toX;
        int x;
        double beam;
    } rows[] = { { 5000, 161, 0.0 }, { -5000, 95, -1.0 } }; // the centre; a source in the left channel alone
    for (const auto& row : rows)
    {
        // toX is a place in the field, so the figure's current x is taken off to get event
        // coordinates. The pointer also ends 450 pixels below the press, which must not move the
        // figure.
        drag(l, 100, row.toX - l.getX(), 500);
        EXPECT_EQ(l.getX(), row.x) << row.toX;
        EXPECT_EQ(l.getY(), startY) << "the figures move sideways only";
        EXPECT_NEAR(manager.GetParameter(4, 4, -1), row.beam, 1e-6) << row.toX;
        // Without the release, the next row and the facade write after the loop would meet a
        // figure that is still held.
        stage.field.mouseUp(mouse(l, 0, 0));
    }
    // The last row left the figure at 95; if it had started there, the return to startX below
    // would prove nothing.
    EXPECT_NE(startX, l.getX());
    EXPECT_FALSE(stage.probe.reentered);

    // Released, the figure follows what the mediator writes.
    QXRFacade::getInstance()->setParameter(QXRFacade::kBeamDirection, -0.5);
    EXPECT_EQ(l.getX(), startX);
}

TEST_F(Field, PressingAChildOfARegisteredComponentStartsNoDrag)
{
    juce::Component child;
    l.addAndMakeVisible(child);
    child.setBounds(0, 0, 50, 50);
    const double before = manager.GetParameter(4, 4, -1);
    const int x = l.getX();
    // The event names the child, which is not registered, so no drag is armed and the moves that
    // follow have nothing to act on, even the one that names the figure itself.
    stage.field.mouseDown(mouse(child, 10, 10));
    stage.field.mouseDrag(mouse(l, 150, 50));
    stage.field.mouseDrag(mouse(child, 150, 50));
    EXPECT_EQ(manager.GetParameter(4, 4, -1), before);
    EXPECT_EQ(l.getX(), x);
    stage.field.mouseDown(mouse(stage.field, 10, 10)); // the field's own events count for nothing
    stage.field.mouseDrag(mouse(l, 150, 50));
    EXPECT_EQ(manager.GetParameter(4, 4, -1), before);
}

TEST(PositionArea, PaintsTheLitZonesWithTheirOverlapAndNothingForAnInvertedZone)
{
    juce::ScopedJuceInitialiser_GUI gui;
    PositionArea area;
    ASSERT_EQ(area.getBounds(), juce::Rectangle<int>(0, 0, 770, 330));
    const juce::Image start = render(area);
    // Left (80, 0, 280, 330) and right (410, 0, 280, 330) lit, centre (300, 0, 170, 330) not.
    for (int x : { 80, 359, 410, 689 })
        EXPECT_GT(alphaAt(start, x, 200), 0) << x;
    for (int x : { 79, 360, 409, 690 })
        EXPECT_EQ(alphaAt(start, x, 200), 0) << x;
    EXPECT_EQ(start.getPixelAt(100, 329).getARGB(), start.getPixelAt(100, 0).getARGB());
    EXPECT_EQ(alphaAt(start, 100, 0), 0x23);

    // setParameter() takes its value by reference and may change it, hence named variables instead
    // of literals.
    double on = 1.0;
    area.setParameter(PositionArea::kCenter, on);
    const juce::Image all = render(area);
    // The centre covers x 300 to 469 and the left zone 80 to 359, so 330 lies in both and 200 in
    // the left zone alone.
    EXPECT_GT(alphaAt(all, 330, 10), alphaAt(all, 200, 10)) << "the overlap is tinted twice";

    // With centre and right off, any paint must come from the left zone. Its maximum of 40 lies
    // before its left edge at 80, so it has no width to fill.
    double off = 0.0, maxL = 40.0;
    area.setParameter(PositionArea::kCenter, off);
    area.setParameter(PositionArea::kRight, off);
    area.setParameter(PositionArea::kMaxL, maxL);
    const juce::Image inverted = render(area);
    for (int x = 0; x < 770; x += 5)
        ASSERT_EQ(alphaAt(inverted, x, 10), 0) << x;
    EXPECT_EQ(area.getParameterDescription(3)->name, std::string("---"));
}

TEST(PositionArea, AndTheBarLetEveryPointerEventThroughToWhatLiesBeneath)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component parent, beneath;
    PositionArea area;
    LandRBar bar;
    parent.setSize(770, 330);
    // getComponentAt() finds nothing in an invisible parent, and a JUCE component starts out
    // invisible.
    parent.setVisible(true);
    parent.addAndMakeVisible(beneath);
    beneath.setBounds(0, 0, 770, 330);
    parent.addAndMakeVisible(area);
    parent.addAndMakeVisible(bar);
    bar.setBounds(0, 300, 770, 30);
    // Area and bar were added last and lie in front, so either would be returned if its hit test
    // accepted the point. The second point is inside both, the bar covering y 300 to 329.
    EXPECT_EQ(parent.getComponentAt(100, 100), &beneath);
    EXPECT_EQ(parent.getComponentAt(185, 310), &beneath);
}

TEST(LandRBar, PositionsAreLimitedToRangesThatFollowTheRangeParameters)
{
    juce::ScopedJuceInitialiser_GUI gui;
    LandRBar bar;
    double v = 900.0;
    bar.setParameter(LandRBar::kValueL, v);
    EXPECT_EQ(v, 770.0) << "the caller's value is limited too";
    EXPECT_EQ(bar.getParameter(LandRBar::kValueL), 770.0);

    double maxL = 400.0, value = 500.0;
    bar.setParameter(LandRBar::kMaxValueL, maxL);
    bar.setParameter(LandRBar::kValueL, value);
    EXPECT_EQ(bar.getParameter(LandRBar::kValueL), 400.0);

    double minL = 300.0, low = 185.0;
    bar.setParameter(LandRBar::kValueL, low);
    EXPECT_EQ(bar.getParameter(LandRBar::kValueL), 185.0);
    bar.setParameter(LandRBar::kMinValueL, minL);
    EXPECT_EQ(bar.getParameter(LandRBar::kValueL), 185.0) << "not re-limited until next set";
    EXPECT_EQ(bar.getParameterDescription(0)->minimum, 300.0);
    EXPECT_EQ(bar.getParameterDescription(0)->maximum, 400.0);
    EXPECT_STREQ(bar.getParameterDescription(6)->name, "---");

    // The right end has a range of its own, which may go below zero: -20 is accepted although the
    // left end is now held to 300..400.
    double minR = -50.0, r = -20.0;
    bar.setParameter(LandRBar::kMinValueR, minR);
    bar.setParameter(LandRBar::kValueR, r);
    EXPECT_EQ(bar.getParameter(LandRBar::kValueR), -20.0);
}

TEST(LandRBar, PaintsTwoUprightsAndADoubleLineEitherWayRound)
{
    juce::ScopedJuceInitialiser_GUI gui;
    LandRBar bar;
    ASSERT_EQ(bar.getHeight(), 40);
    // The second pair puts the left value beyond the right one; a width taken as right minus left
    // would be -400 and lose the line.
    for (const auto& ends : { std::pair<double, double> { 185, 585 }, std::pair<double, double> { 585, 185 } })
    {
        double l = ends.first, r = ends.second;
        bar.setParameter(LandRBar::kValueL, l);
        bar.setParameter(LandRBar::kValueR, r);
        const juce::Image image = render(bar);
        EXPECT_GT(alphaAt(image, 185, 10), 0);
        EXPECT_GT(alphaAt(image, 585, 10), 0);
        EXPECT_GT(alphaAt(image, 400, 39), 0) << "the line between the ends";
        EXPECT_EQ(alphaAt(image, 400, 10), 0);
        EXPECT_EQ(alphaAt(image, 300, 20), 0);
    }
}
