/*
 * Checks the facade that puts one flat list of parameter ids in front of the effect manager's
 * group and parameter pairs. A write through the facade lands in the manager, and a change in the
 * manager comes back to the registered delegate as an id and a value. The tests push from both
 * ends and compare the recorded reports with the values that can be read back. The delegate is
 * held by pointer, so it has to be taken off before it is destroyed.
 */
#include "tests/gui/isolation/QXRFixture.h"

#include <cmath>

using Tumbra::QXRFacade;

namespace
{
class Facade : public QXRTest
{
protected:
    void SetUp() override
    {
        QXRTest::SetUp();
        facade.setDelegate(&delegate);
    }
    // The delegate is a member of this derived fixture and is destroyed before anything in the
    // base, so the facade must let go of it here.
    void TearDown() override { facade.setDelegate(nullptr); }

    RecordingDelegate delegate;
};
} // namespace

TEST_F(Facade, EveryManagerParameterMapsToItsIdBothWaysAndTheOthersReportMinusOne)
{
    // The first ten rows cover ids 3 to 12. The last four are pairs without an id, which still
    // produce one report each, carrying -1.
    const struct
    {
        int group;
        int parameter;
        int id;
    } rows[] = {
        { 4, 0, 3 }, { 4, 6, 4 }, { 4, 7, 5 }, { 4, 2, 6 }, { 4, 4, 7 }, { 4, 3, 8 }, { 4, 5, 9 },
        { 6, 0, 10 }, { 8, 1, 11 }, { 4, 9, 12 }, { 4, 1, -1 }, { 4, 8, -1 }, { 8, 0, -1 }, { 3, 0, -1 },
    };
    for (const auto& row : rows)
    {
        delegate.reports.clear();
        // The value is written back unchanged, so the single report expected below comes from the
        // write itself and not from a difference.
        const double value = manager.GetParameter(row.group, row.parameter, -1);
        manager.SetParameter(row.group, row.parameter, value, -1, true);
        ASSERT_EQ(delegate.reports.size(), 1u) << row.group << "/" << row.parameter;
        EXPECT_EQ(delegate.reports[0].first, row.id) << row.group << "/" << row.parameter;
        EXPECT_EQ(QXRFacade::idOf(row.group, row.parameter), row.id);
    }

    // Writes through the facade reach the same manager parameters.
    facade.setParameter(QXRFacade::kBeamDirection, -0.5);
    EXPECT_FLOAT_EQ(static_cast<float>(manager.GetParameter(4, 4, -1)), -0.5f);
    facade.setParameter(QXRFacade::kGuitarPan, 70);
    EXPECT_EQ(manager.GetParameter(8, 1, -1), 70.0);
    EXPECT_EQ(facade.getParameter(QXRFacade::kGuitarPan), 70.0);
    facade.setParameter(QXRFacade::kLoHiBoost, 55);
    EXPECT_EQ(manager.GetWorkingQXRItem()->getLoHiBoost(), 55.0);
}

TEST_F(Facade, IsolationOnOffIsReportedOnceAndHalfTruncatesToOff)
{
    ASSERT_EQ(facade.getParameter(QXRFacade::kOnOff), 0.0) << "isolation starts off";
    facade.setParameter(QXRFacade::kOnOff, 1.0);
    facade.setParameter(QXRFacade::kOnOff, 1.0);
    // Comparing the whole list shows that the second, identical write added nothing.
    EXPECT_EQ(delegate.reports, (std::vector<std::pair<int, double>> { { 0, 1.0 } }));
    EXPECT_EQ(facade.getParameter(QXRFacade::kOnOff), 1.0);

    delegate.reports.clear();
    // Cut to an integer, 0.5 becomes 0, which is a change from on to off and is reported as 0.0.
    // Rounded up to 1 it would equal the current state.
    facade.setParameter(QXRFacade::kOnOff, 0.5);
    EXPECT_EQ(delegate.reports, (std::vector<std::pair<int, double>> { { 0, 0.0 } }));
    EXPECT_TRUE(manager.GetQXRSettings().isBypass());
}

TEST_F(Facade, OwnIdsAnswerTheirRangesAndTheRestComeFromTheCanceler)
{
    const struct
    {
        QXRFacade::Parameter id;
        double minimum, maximum, step;
    } rows[] = {
        { QXRFacade::kOnOff, 0, 1, 1 },         { QXRFacade::kPosition, 0, 3, 1 },
        { QXRFacade::kInstrument, 0, 8, 1 },    { QXRFacade::kMode, 0, 1, 1 },
        { QXRFacade::kBandMin, 1, 200, 1 },     { QXRFacade::kBandMax, 30, 3000, 1 },
        { QXRFacade::kBeamDirection, -2, 2, 0.01 }, { QXRFacade::kBeamWidth, 0.01, 1, 0.01 },
        { QXRFacade::kBeamGain, 0, 2, 0.01 },   { QXRFacade::kLoHiBoost, 0, 100, 1 },
        { QXRFacade::kGuitarPan, 0, 127, 1 },
    };
    for (const auto& row : rows)
    {
        EXPECT_NEAR(facade.getMinValue(row.id), row.minimum, 1e-6) << row.id;
        EXPECT_NEAR(facade.getMaxValue(row.id), row.maximum, 1e-6) << row.id;
        EXPECT_NEAR(facade.getIntervalValue(row.id), row.step, 1e-6) << row.id;
    }
    EXPECT_EQ(facade.getParameterString(QXRFacade::kInstrument), "");
    facade.setParameter(QXRFacade::kBandMin, 80);
    // Band values are steps, not hertz: 80 steps read as 430.66 Hz, about 5.383 Hz for each step.
    EXPECT_EQ(facade.getParameterString(QXRFacade::kBandMin), "430.66 Hz");
}

TEST_F(Facade, LoadingAQXRProgramReportsAllThirteenIdsInOrderWithTheProgramsValues)
{
    juce::XmlElement xml("Item");
    xml.setAttribute("Type", "QXR_300");
    xml.setAttribute("ID", juce::Uuid().toString());
    // values[k] is stored as Param(k + 1), so Param5 holds the beam direction -0.25 and Param8 the
    // upper band edge 900. Instrument, position and boost have attributes of their own.
    const char* values[] = { "1.0", "1.0", "2.0", "0.5", "-0.25", "1.5", "40.0", "900.0", "0.0" };
    for (int k = 0; k < 9; ++k)
        xml.setAttribute("Param" + juce::String(k + 1), values[k]);
    xml.setAttribute("Instrument", 5);
    xml.setAttribute("Position", 2);
    xml.setAttribute("LoHiBoost", "20.0");
    CTUQXRData* item = new CTUQXRData(xml);
    ASSERT_TRUE(manager.SetQXRProgram(item, true));
    // Gives up the reference that came with new; the item is not touched again after this.
    item->Release();

    std::vector<int> expectedIds;
    for (int id = 0; id < QXRFacade::kNumParameters; ++id)
        expectedIds.push_back(id);
    // Has to be fatal: the lambda below uses an id as an index into the reports, which holds only
    // when ids 0 to 12 arrived once each and in order.
    ASSERT_EQ(delegate.ids(), expectedIds);
    const auto value = [&](int id) { return delegate.reports[static_cast<std::size_t>(id)].second; };
    EXPECT_EQ(value(QXRFacade::kPosition), 2.0);
    EXPECT_EQ(value(QXRFacade::kInstrument), 5.0);
    EXPECT_EQ(value(QXRFacade::kMode), 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(value(QXRFacade::kBeamDirection)), -0.25f);
    EXPECT_EQ(value(QXRFacade::kBandMax), 900.0);
    EXPECT_EQ(value(QXRFacade::kLoHiBoost), 20.0);
}

TEST_F(Facade, NothingReachesAClearedDelegate)
{
    facade.setDelegate(nullptr);
    facade.setParameter(QXRFacade::kOnOff, 1.0);
    facade.setParameter(QXRFacade::kBeamWidth, 0.5);
    facade.setParameter(QXRFacade::kPosition, 2);
    facade.setParameter(QXRFacade::kInstrument, 3);
    manager.EnableQXRBypass(true);
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_EQ(facade.getParameter(QXRFacade::kPosition), 2.0) << "the writes themselves still land";

    {
        // A mediator that goes without its owner clearing the delegate takes itself off.
        Tumbra::QXRMediator mediator;
        facade.setDelegate(&mediator);
    }
    EXPECT_EQ(facade.getDelegate(), nullptr);
    // With the mediator destroyed, a pointer left in the facade would make this write call into a
    // dead object.
    facade.setParameter(QXRFacade::kBeamGain, 1.5);
}
