/*
 * Drives the isolation editor's mediator through its numbered slots. A colleague in a slot reports
 * a parameter index and a value, the mediator turns that into a facade write, and the report of
 * that write comes back through the mediator and sets the colleagues. The tests therefore look at
 * both ends: the values in the effect manager, and the writes that the recording colleagues
 * received. The stage holds the mediator together with real movable objects, the bar and the area
 * picture, whose positions are read directly. Where a test uses startAt, its records begin after
 * the editor has been initialised.
 */
#include "tests/gui/isolation/QXRFixture.h"

#include <cmath>

using Tumbra::QXRFacade;
using Tumbra::QXRMediator;
using qxrtest::Stage;

namespace
{
// The field's horizontal range for a 200-wide figure on the 770-wide field.
constexpr double kFieldMin = 0.0;
// 770 - 200 = 570. Positions are those of a figure's left edge, so its centre lies 100 further
// right.
constexpr double kFieldMax = qxrtest::kFieldWidth - qxrtest::kFigureWidth;
// Written as float literals, since the nearest float differs slightly from the exact sixth. On the
// field they give left edges of about 95 and 475.
constexpr double kF0 = 0.16666667f; // where the L area starts on the field
constexpr double kF1 = 0.83333331f; // where the R area ends

class Mediator : public QXRTest
{
protected:
    void SetUp() override
    {
        QXRTest::SetUp();
        stage = std::make_unique<Stage>();
    }
    void TearDown() override { stage.reset(); }

    // Puts the program at a direction and beam, then starts the editor on it.
    void startAt(int position, double beam)
    {
        // Position and beam are set before initialize() so that the mediator starts from them.
        // Clearing the records afterwards leaves only writes caused by the test's own steps.
        manager.setQXRPosition(position);
        manager.SetParameter(4, 4, beam, -1, true);
        stage->mediator.initialize();
        stage->clearRecords();
    }

    double beam() const { return manager.GetParameter(4, 4, -1); }
    // Searches from the newest write backwards. With no write to that index the result is NaN,
    // which equals nothing, so a comparison fails instead of passing on a default.
    double last(int slot, int index)
    {
        const auto& writes = stage->at(slot).writes;
        for (auto w = writes.rbegin(); w != writes.rend(); ++w)
            if (w->first == index)
                return w->second;
        return std::nan("");
    }
    // The single object's position at a fraction t of the span from L's start to R's end.
    static double singleAt(double t) { return kFieldMin + (kFieldMax - kFieldMin) * (kF0 + t * (kF1 - kF0)); }

    // Held by pointer so that it can be built after the base SetUp has run and dropped in
    // TearDown.
    std::unique_ptr<Stage> stage;
};
} // namespace

TEST_F(Mediator, RegistrationStoresGivenSlotsOnlyAndTakesTheInstrumentFromTheAreaPictures)
{
    qxrtest::RecordingColleague a, b, c;
    QXRMediator mediator;
    mediator.registerColleagues(nullptr, 3);
    const QXRMediator::RegistInfo none[] = { { 0, &a } };
    mediator.registerColleagues(none, 0);
    EXPECT_EQ(a.mediatorCalls, 0);
    EXPECT_EQ(mediator.getColleague(0), nullptr);

    double seven = 7.0;
    // Set before registration, because registering reads the instrument from this colleague once
    // it sits in slot 10.
    b.setParameter(0, seven);
    // Slots run from 0 to 33, so 34 and -1 lie just outside either end while 33 is the last valid
    // one.
    const QXRMediator::RegistInfo table[] = { { 34, &a }, { -1, &a }, { 10, &b }, { 33, &c } };
    mediator.registerColleagues(table, 4);
    EXPECT_EQ(a.mediatorCalls, 0) << "ids outside 0 to 33 are left out";
    EXPECT_EQ(b.mediator, &mediator);
    EXPECT_EQ(mediator.getColleague(10), &b);
    EXPECT_EQ(mediator.getColleague(33), &c);
    EXPECT_EQ(mediator.getInstrument(), 7);

    c.report(0, 1.0); // slot 33 reports nothing
    a.report(0, 1.0); // no slot
}

TEST_F(Mediator, InitialisingOnDirectionCWithTheBeamCentredPutsTheCObjectMidAreaAndLimitsIt)
{
    startAt(QXRMediator::kDirectionC, 0.0);
    Tumbra::QXRColleague& c = stage->object(qxrtest::kFigureC);
    // A centred beam puts the object half way along the field, at 285. Its limits are cut down to
    // whole pixels: 256.5 becomes 256 and 313.5 becomes 313.
    EXPECT_NEAR(c.getParameter(0), kFieldMax * 0.5, 1e-3);
    EXPECT_EQ(c.getParameter(1), std::floor(kFieldMax * 0.45000002f));
    EXPECT_EQ(c.getParameter(2), std::floor(kFieldMax * 0.55000001f));
    EXPECT_EQ(stage->figure(qxrtest::kFigureC).getX(), 285);
    EXPECT_EQ(stage->mediator.getDirection(), QXRMediator::kDirectionC);
    EXPECT_EQ(stage->area.getParameter(PositionArea::kCenter), 1.0);
    EXPECT_EQ(stage->area.getParameter(PositionArea::kLeft), 0.0);
    // The area picture and the bar work with figure centres, hence the 100 added to the left edge:
    // about 95 + 100 = 195 for the start of L.
    EXPECT_NEAR(stage->area.getParameter(PositionArea::kMinL), kFieldMax * kF0 + 100, 1e-9);
    EXPECT_EQ(stage->bar.getParameter(LandRBar::kValueL), stage->object(qxrtest::kFigureL).getParameter(0) + 100);
}

TEST_F(Mediator, ReportsThatOnlyTouchTextFieldsChangeNoColleague)
{
    startAt(QXRMediator::kDirectionL, -0.15);
    const double positions[3] = { stage->object(qxrtest::kFigureL).getParameter(0),
                                  stage->bar.getParameter(LandRBar::kValueL), stage->area.getParameter(PositionArea::kMaxL) };
    // -1 is what a parameter without an id reports, and 13 is one past the last id. Both have to
    // be ignored just like the ids that no colleague here shows.
    for (int id : { 0, 11, 12, -1, 13 })
        stage->mediator.valueChanged(id, 1.0);
    for (int slot : qxrtest::kRecordedSlots)
        EXPECT_TRUE(stage->at(slot).writes.empty()) << slot;
    EXPECT_EQ(stage->object(qxrtest::kFigureL).getParameter(0), positions[0]);
    EXPECT_EQ(stage->bar.getParameter(LandRBar::kValueL), positions[1]);
    EXPECT_EQ(stage->area.getParameter(PositionArea::kMaxL), positions[2]);
}

TEST_F(Mediator, AreaPicturesShowWhichAreasAreHeardInEachMode)
{
    const struct
    {
        // Mode 1 lights the chosen areas and mode 0 the remaining ones. With direction R that
        // gives R alone in mode 1, but L and C in mode 0.
        int mode;
        int direction;
        double l, c, r;
    } rows[] = {
        { 1, QXRMediator::kDirectionR, 0, 0, 1 }, { 0, QXRMediator::kDirectionR, 1, 1, 0 },
        { 1, QXRMediator::kDirectionLandR, 1, 0, 1 }, { 0, QXRMediator::kDirectionC, 1, 0, 1 },
    };
    for (const auto& row : rows)
    {
        facade.setParameter(QXRFacade::kMode, row.mode);
        facade.setParameter(QXRFacade::kPosition, row.direction);
        EXPECT_EQ(last(9, 1), row.l) << row.mode << "/" << row.direction;
        EXPECT_EQ(last(10, 1), row.c) << row.mode << "/" << row.direction;
        EXPECT_EQ(last(11, 1), row.r) << row.mode << "/" << row.direction;
        EXPECT_EQ(last(12, 0), row.direction == QXRMediator::kDirectionLandR ? 1.0 : 0.0);
        EXPECT_EQ(last(13, 3), row.direction == QXRMediator::kDirectionLandR ? 0.0 : 1.0) << "the single picture";
        EXPECT_EQ(last(14, 3), row.direction == QXRMediator::kDirectionLandR ? 1.0 : 0.0);
        EXPECT_EQ(last(13, 1), row.mode) << "extract pictures";
    }
}

TEST_F(Mediator, TwoModeReportsBringTheModeBack)
{
    startAt(QXRMediator::kDirectionC, 0.0);
    // The selector reports 0.0 both times, yet the mode goes to 1 and then back to 0: a report
    // flips the current mode and its value is not taken as the new one.
    stage->at(0).report(0, 0.0);
    EXPECT_EQ(facade.getParameter(QXRFacade::kMode), 1.0);
    EXPECT_EQ(last(0, 0), 1.0) << "echoed to the selector";
    EXPECT_EQ(last(18, 5), 1.0) << "and to the speakers";
    stage->at(0).report(0, 0.0);
    EXPECT_EQ(facade.getParameter(QXRFacade::kMode), 0.0);
    EXPECT_EQ(last(0, 0), 0.0);
}

TEST_F(Mediator, TheLandRSwitchCarriesTheBeamToTheSameFractionOfTheOtherRangeAndLoadsThatPreset)
{
    startAt(QXRMediator::kDirectionL, -0.5);
    ManagerLog log(manager);
    stage->at(12).report(0, 1.0);
    EXPECT_EQ(stage->mediator.getDirection(), QXRMediator::kDirectionLandR);
    EXPECT_EQ(facade.getParameter(QXRFacade::kPosition), 3.0);
    // -0.5 is the middle of L's range from -1 to 0, so it moves to the middle of the L-and-R
    // range, which is 0.
    EXPECT_NEAR(stage->mediator.getBeamValue(), 0.0, 1e-6);
    EXPECT_NEAR(beam(), 0.0, 1e-6);
    // The L-and-R preset of the current instrument (0) set the other values.
    const auto list = CTUQXREasyEditPresetManager::getInstance()->getInternalPresets(0);
    const juce::XmlElement* p = list->getChildElement(3);
    ASSERT_EQ(p->getIntAttribute("Pan"), 9);
    EXPECT_EQ(programValue(3), CTUQXREasyEditPresetManager::getPresetParameter(3, *p));
    EXPECT_FALSE(stage->probe.reentered);

    // And back: the last single direction, the beam at the middle of L again.
    stage->at(12).report(0, 1.0);
    EXPECT_EQ(stage->mediator.getDirection(), QXRMediator::kDirectionL);
    EXPECT_NEAR(beam(), -0.5, 1e-6);
}

TEST_F(Mediator, ChoosingPicturesAndInstrumentTypes)
{
    startAt(QXRMediator::kDirectionLandR, 0.0);
    const struct
    {
        // The rows share one stage and their order matters: the pictures in slots 9 and 11 leave
        // L-and-R as it is, while slot 10 changes to C and so has to come last.
        int slot;
        int expected;
    } fromLandR[] = { { 9, QXRMediator::kDirectionLandR }, { 11, QXRMediator::kDirectionLandR },
                      { 10, QXRMediator::kDirectionC } };
    for (const auto& row : fromLandR)
    {
        stage->at(row.slot).report(1, 1.0);
        EXPECT_EQ(stage->mediator.getDirection(), row.expected) << row.slot;
        EXPECT_EQ(facade.getParameter(QXRFacade::kPosition), row.expected) << row.slot;
    }

    // Index 0 carries a type and index 1 a choice of area. Here type 12 ends up as instrument 6,
    // and reporting from slot 9 also moves the direction from C to L.
    stage->at(9).report(0, 12.0);
    EXPECT_EQ(stage->mediator.getInstrument(), 6);
    EXPECT_EQ(manager.getQXRInstrument(), 6);
    EXPECT_EQ(stage->mediator.getDirection(), QXRMediator::kDirectionL);

    ManagerLog log(manager);
    stage->at(32).report(0, 9.0);
    EXPECT_TRUE(log.events.empty()) << "type 9 does nothing at all";
    stage->at(32).report(0, 2.0);
    EXPECT_EQ(manager.getQXRInstrument(), 2);
    EXPECT_EQ(last(32, 0), 2.0);
}

TEST_F(Mediator, TheSingleObjectChoosesTheAreaAndTheBeamInsideIt)
{
    startAt(QXRMediator::kDirectionL, -0.5);
    // The side areas reach from the centre out to one channel alone (-1, 1).
    const struct
    {
        // By these rows L covers t from 0 to 0.375, C up to 0.625 and R the rest. At 0.25 the
        // object is two thirds through L, so the beam is -1 + 2/3 = -1/3. At 0.4 it is a tenth
        // into C, whose beam runs from -0.1 to 0.1, which gives -0.08.
        double t;
        int direction;
        double beam;
    } rows[] = {
        { 0.5, QXRMediator::kDirectionC, 0.0 },         { 0.4, QXRMediator::kDirectionC, -0.08 },
        { 0.25, QXRMediator::kDirectionL, -1.0 / 3.0 }, { 0.0, QXRMediator::kDirectionL, -1.0 },
        { 1.0, QXRMediator::kDirectionR, 1.0 },         { 0.8125, QXRMediator::kDirectionR, 0.5 },
    };
    for (const auto& row : rows)
    {
        stage->clearRecords();
        double v = singleAt(row.t);
        dynamic_cast<MovableObject&>(stage->object(qxrtest::kFigureSingle)).valueChanged(0, v);
        EXPECT_EQ(stage->mediator.getDirection(), row.direction) << row.t;
        EXPECT_EQ(facade.getParameter(QXRFacade::kPosition), row.direction) << row.t;
        EXPECT_NEAR(beam(), row.beam, 1e-6) << row.t;
        EXPECT_FALSE(stage->probe.reentered);
        // The write came back before the report returned: every object is placed for it.
        EXPECT_NEAR(stage->mediator.getBeamValue(), row.beam, 1e-6);
    }
}

TEST_F(Mediator, DraggingInsideOneAreaWritesOnlyTheBeamAndItsEchoPlacesEverything)
{
    startAt(QXRMediator::kDirectionC, 0.0);
    ManagerLog log(manager);
    double v = singleAt(0.55);
    dynamic_cast<MovableObject&>(stage->object(qxrtest::kFigureSingle)).valueChanged(0, v);
    // No position write may appear in the log, because 0.55 is still inside C.
    EXPECT_EQ(log.events, (std::vector<std::string> { "set 4/4", "set 4/4" }));
    // (0.55 - 0.375) / 0.25 = 0.7, and -0.1 + 0.7 * 0.2 = 0.04. The two objects use different
    // scales for it: the single one stands at 304, the C object at about 296.4.
    EXPECT_NEAR(beam(), 0.04, 1e-6) << "0.7 of C's beam range";
    // The C object follows the beam: 0.7 of its area.
    EXPECT_NEAR(stage->object(qxrtest::kFigureC).getParameter(0),
                kFieldMax * (0.45000002f + (0.55000001f - 0.45000002f) * 0.7), 1e-3);
    EXPECT_NEAR(stage->object(qxrtest::kFigureSingle).getParameter(0), v, 1e-3);
    EXPECT_FALSE(stage->probe.reentered);

    stage->clearRecords();
    stage->at(26).report(0, 0.5);
    EXPECT_EQ(last(26, 0), 0.5) << "the width slider got its echo before the report returned";
    EXPECT_EQ(stage->probe.reports.size(), 1u);
}

TEST_F(Mediator, TheSpeakersShareThePressedStateAndWriteTheBand)
{
    startAt(QXRMediator::kDirectionC, 0.0);
    // 2.7 arrives as 2, so the state is cut and not rounded. The reporting speaker in slot 19 gets
    // the value back along with the other three.
    stage->at(19).report(4, 2.7);
    for (int slot : { 18, 19, 20, 21 })
        EXPECT_EQ(last(slot, 4), 2.0) << slot;
    stage->at(20).report(0, 50.0);
    EXPECT_EQ(programValue(6), 50.0);
    EXPECT_EQ(last(23, 0), 50.0) << "the band slider follows";
    EXPECT_EQ(last(18, 1), 1.0) << "with the band's range";
    stage->at(21).report(0, 700.0);
    EXPECT_EQ(programValue(7), 700.0);
}
