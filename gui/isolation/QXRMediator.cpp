/*
 * Translates between a facade, which holds the parameters, and the editor's widgets, which sit in
 * numbered slots. In one direction, valueChanged takes a facade value, stores what it needs and
 * writes positions, limits and states to the widgets. In the other, setParameterFrom finds the
 * slot of the reporting widget and turns its value into facade writes, sometimes with a preset
 * load. Both directions use a table of four areas, L, C, R and both sides together, which ties a
 * part of the beam range to a part of the screen field. Widgets are registered first, and
 * initialize() then fills them.
 */
#include "gui/isolation/QXRMediator.h"

#include "gui/isolation/QXRTextEditMediator.h"
#include "gui/isolation/TUQXREasyEditPresetManager.h"

#include <cmath>

namespace Tumbra
{
namespace
{
// The slots of the editor's widgets.
enum Slot : int
{
    // Several runs are used with arithmetic or loops and must stay consecutive: 2 to 4 and 9 to 11
    // in the order L, C, R, 13 to 15 for the single and paired pictures, 18 to 21 for the speakers
    // and 26 to 28 for the sliders.
    kSlotModeSelector = 0,
    kSlotEasyDirection = 1,
    kSlotObjectL = 2,
    kSlotObjectC = 3,
    kSlotObjectR = 4,
    kSlotSingleObject = 5,
    kSlotLandRObjectLeft = 6,
    kSlotLandRObjectRight = 7,
    kSlotLandRObject = 8,
    kSlotPictureL = 9,
    kSlotPictureC = 10,
    kSlotPictureR = 11,
    kSlotLandRSelector = 12,
    kSlotPictureSingle = 13,
    kSlotPictureLandRLeft = 14,
    kSlotPictureLandRRight = 15,
    kSlotEasyBandLow = 16,
    kSlotEasyBandHigh = 17,
    kSlotSpeakerRLow = 18,
    kSlotSpeakerRHigh = 19,
    kSlotSpeakerLLow = 20,
    kSlotSpeakerLHigh = 21,
    kSlotBeamType = 22,
    kSlotSliderBandLow = 23,
    kSlotSliderBandHigh = 24,
    kSlotSliderDirection = 25,
    kSlotSliderWidth = 26,
    kSlotSliderGain = 27,
    kSlotSliderLoHiBoost = 28,
    kSlotLandRBar = 31,
    kSlotInstrumentType = 32,
    kSlotPositionArea = 33,
    kLastReportingSlot = 32
};

// Widget parameter indices the mediator writes.
constexpr int kValue = 0;
constexpr int kMinimum = 1;
constexpr int kMaximum = 2;
constexpr int kStep = 3;
// This and kPictureShown equal kState and kVisible of QXRInstrumentSelector and have to change
// with them.
constexpr int kPictureState = 1;
constexpr int kPictureShown = 3;
constexpr int kSpeakerState = 4;
constexpr int kSpeakerReverse = 5;
constexpr int kBarRight = 3;
constexpr int kAreaMinL = 4;

// Half the width of an instrument figure: the bar joins the figures' centres.
constexpr double kFigureCentre = 100.0;
// Also a valid choice in areaPictureChosen, while instrumentTypeChosen ignores it and
// QXRInstrumentSelector refuses it as a Type.
constexpr int kNumInstrumentsWithNone = 9;
constexpr int kFallbackInstrument = 6;

// The single object's segments of the field, in fractions between the field
// low of L and the field high of R.
constexpr double kSegmentCStart = 0.375;
constexpr double kSegmentCEnd = 0.625;

// The pan index of each direction, which selects an easy-edit preset.
constexpr int kPanIndex[QXRMediator::kNumDirections] = { 0, 4, 8, 9 };

// The fixed part of the direction map: the object's slot, the adjuster's
// bounds of the area and the area's part of the field.
struct SDirectionFixed
{
    int slot;
    int minIndex;
    int maxIndex;
    double fieldLow;
    double fieldHigh;
};

// Indexed by direction, so the rows must keep the order L, C, R, both sides. The last row shares
// C's part of the field; its object is simply put at the middle of that part.
constexpr SDirectionFixed kDirections[QXRMediator::kNumDirections] = {
    { kSlotObjectL, RangeAdjuster::kMinL, RangeAdjuster::kMaxL, 0.16666667f, 0.28333333f },
    { kSlotObjectC, RangeAdjuster::kMinC, RangeAdjuster::kMaxC, 0.45000002f, 0.55000001f },
    { kSlotObjectR, RangeAdjuster::kMinR, RangeAdjuster::kMaxR, 0.71666670f, 0.83333331f },
    { kSlotLandRObject, RangeAdjuster::kMinLandR, RangeAdjuster::kMaxLandR, 0.45000002f, 0.55000001f },
};

// The areas' beam ranges in hundredths of the beam direction. The canceler
// places a bin at 0 in the centre and at -1 or 1 when it is in one channel
// alone (a source panned 90 % at 0.84 under a constant-power law), so the L
// and R areas reach from the centre out to one channel alone.
constexpr IParameter::ParameterDescription kAdjusterDescriptions[RangeAdjuster::kNumIndices] = {
    { "MinL", -200, 200, -100 },    { "MaxL", -200, 200, 0 },       { "MinC", -200, 200, -10 },
    { "MaxC", -200, 200, 10 },      { "MinR", -200, 200, 0 },       { "MaxR", -200, 200, 100 },
    { "MinLandR", -200, 200, -33 }, { "MaxLandR", -200, 200, 33 },  { "PanMinL", -63, 63, -63 },
    { "PanMaxL", -63, 63, -28 },    { "PanMinC", -63, 63, -20 },    { "PanMaxC", -63, 63, 20 },
    { "PanMinR", -63, 63, 28 },     { "PanMaxR", -63, 63, 63 },     { "PanMinLandR", -63, 63, -20 },
    { "PanMaxLandR", -63, 63, 20 },
};

// A whole number toward zero; 0 for a value that is not finite.
int truncated(double value) noexcept
{
    if (!std::isfinite(value))
        return 0;
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined.
    return static_cast<int>(std::fmax(-1.0e9, std::fmin(1.0e9, value)));
}

double clamp01(double value) noexcept
{
    if (!(value > 0.0)) // also a NaN
        return 0.0;
    return value < 1.0 ? value : 1.0;
}
} // namespace

RangeAdjuster::RangeAdjuster() : m_pParameters(std::make_unique<GenericParameter>())
{
    m_pParameters->addParameterDescriptions(kAdjusterDescriptions, kNumIndices);
}

RangeAdjuster::~RangeAdjuster() = default;

// -----------------------------------------------------------------------------

class QXRMediatorImp
{
public:
    explicit QXRMediatorImp(QXRMediator& owner) : m_owner(owner)
    {
        // Later access to the facade and the text mediator uses getInstanceWithoutCreating, so
        // both are made here to be found.
        QXRFacade::getInstance();
        QXR::QXRTextEditMediator::getInstance();
        // Made now rather than at the first area change: making it re-applies
        // the preset the current program matches, and that must not land in
        // the middle of an edit, where it would move the beam and the
        // remembered directions under the mediator.
        CTUQXREasyEditPresetManager::getInstance();
    }

    // One entry of the direction map, its beam range read from the adjuster.
    struct SDirection
    {
        int slot;
        double low;
        double high;
        double fieldLow;
        double fieldHigh;
    };

    // Turns the adjuster's scale of -200 to 200 into a fraction of the beam range: -100 becomes
    // 100 / 400 = 0.25, 0 becomes 0.5 and 33 becomes 233 / 400 = 0.5825. The adjuster is read on
    // each call, so a change in it counts from the next use.
    SDirection direction(int d)
    {
        const SDirectionFixed& fixed = kDirections[d];
        return { fixed.slot, std::floor(m_rangeAdjuster->getParameter(fixed.minIndex) + 200.0) / 400.0,
                 std::floor(m_rangeAdjuster->getParameter(fixed.maxIndex) + 200.0) / 400.0, fixed.fieldLow,
                 fixed.fieldHigh };
    }

    // Facade access; writes that are not finite never leave the editor.
    static QXRFacade* facade() noexcept { return QXRFacade::getInstanceWithoutCreating(); }
    // A facade reading, 0 while there is no facade.
    static double ask(double (QXRFacade::*get)(QXRFacade::Parameter) const, int id)
    {
        QXRFacade* f = facade();
        return f != nullptr ? (f->*get)(static_cast<QXRFacade::Parameter>(id)) : 0.0;
    }
    static double facadeValue(int id) { return ask(&QXRFacade::getParameter, id); }
    static double facadeMin(int id) { return ask(&QXRFacade::getMinValue, id); }
    static double facadeMax(int id) { return ask(&QXRFacade::getMaxValue, id); }
    static double facadeStep(int id) { return ask(&QXRFacade::getIntervalValue, id); }
    static void writeFacade(int id, double value)
    {
        // A division by an empty range gives an infinity or a NaN, and the drag handlers rely on
        // this test to drop it instead of checking each quotient.
        if (QXRFacade* f = facade(); f != nullptr && std::isfinite(value))
            f->setParameter(static_cast<QXRFacade::Parameter>(id), value);
    }
    static double min7() { return facadeMin(QXRFacade::kBeamDirection); }
    static double span7() { return facadeMax(QXRFacade::kBeamDirection) - min7(); }
    // beamAt and fractionOf undo each other. With facade limits of -1 and 1, for example, 0.25
    // becomes -0.5 and -0.5 becomes 0.25 again. With no facade the span is 0 and fractionOf has no
    // finite result.
    static double beamAt(double fraction) { return min7() + span7() * fraction; }
    static double fractionOf(double beam) { return (beam - min7()) / span7(); }

    // Colleague access; empty slots are skipped.
    QXRColleague* at(int slot) const noexcept
    {
        return slot >= 0 && slot < QXRMediator::kNumSlots ? m_slots[static_cast<std::size_t>(slot)] : nullptr;
    }
    void write(int slot, int index, double value)
    {
        if (QXRColleague* c = at(slot))
            c->setParameter(index, value);
    }
    double read(int slot, int index) const
    {
        QXRColleague* c = at(slot);
        return c != nullptr ? c->getParameter(index) : 0.0;
    }
    // The bounds of a colleague's description: 0 its object range, 1 its field range.
    bool rangeOf(int slot, int description, double& low, double& high) const
    {
        // An empty slot returns false and leaves low and high untouched, so callers must not go on
        // with them.
        QXRColleague* c = at(slot);
        if (c == nullptr)
            return false;
        const IParameter::ParameterDescription* d = c->getParameterDescription(description);
        low = d->minimum;
        high = d->maximum;
        return true;
    }
    bool fieldRange(int slot, double& low, double& high) const { return rangeOf(slot, 1, low, high); }
    void rangeSend(int id, int slot, double value)
    {
        // The limits go first so that the value meets the range it belongs to, not the one from
        // before.
        write(slot, kMinimum, facadeMin(id));
        write(slot, kMaximum, facadeMax(id));
        write(slot, kValue, value);
    }

    // Screen side -------------------------------------------------------------

    void valueChanged(int id, double v);
    void updateInstrumentsPos();
    void instOrPositionChanged();
    void initialize();

    // User side ----------------------------------------------------------------

    void setParameterFrom(QXRColleague* colleague, int index, double v);
    void updateInstrumentPos(int d, double v);
    void objPosUpdated(double v);
    void updateInstrumentPosOneObject(int slot, double v);
    void areaPictureChosen(int d, int index, double v);
    void instrumentTypeChosen(double v);
    void landRSwitch();
    void loadPreset(int instrument, int panIndex);
    void pressedToAllSpeakers(double v);

    QXRMediator& m_owner;
    // Not owned. A slot stays null until registerColleagues fills it; until then read() gives 0
    // and write() does nothing.
    std::array<QXRColleague*, QXRMediator::kNumSlots> m_slots {};
    int m_iDirection = QXRMediator::kDirectionC;
    // The last of L and R to be chosen, and below it the last direction other than both sides;
    // landRSwitch uses them to find its way back.
    int m_iLastSide = QXRMediator::kDirectionC;
    int m_iLastSingle = QXRMediator::kDirectionC;
    // The last beam reported by the facade, or the one landRSwitch or initialize has worked out.
    // The drag handlers do not set it themselves; it follows when valueChanged is called.
    double m_dBeamValue = 0.0;
    int m_iInstrument = 4;
    std::unique_ptr<RangeAdjuster> m_rangeAdjuster = std::make_unique<RangeAdjuster>();
};

void QXRMediatorImp::valueChanged(int id, double v)
{
    switch (id)
    {
    case QXRFacade::kPosition:
        // Clamped to a valid direction because m_iDirection indexes kDirections, kPanIndex and
        // kSegments without further checks.
        m_iDirection = juce::jlimit(0, QXRMediator::kNumDirections - 1, truncated(v));
        updateInstrumentsPos();
        break;
    case QXRFacade::kInstrument:
        m_iInstrument = truncated(v);
        updateInstrumentsPos();
        break;
    case QXRFacade::kMode:
        write(kSlotModeSelector, kValue, v);
        for (int slot = kSlotSpeakerRLow; slot <= kSlotSpeakerLHigh; ++slot)
            write(slot, kSpeakerReverse, v);
        updateInstrumentsPos();
        break;
    case QXRFacade::kBandMin:
    case QXRFacade::kBandMax:
    {
        // One band edge is shown by four widgets, the easy band, the slider and a speaker on each
        // side, so each report refreshes all four; the speakers get no step.
        const bool low = id == QXRFacade::kBandMin;
        const double step = facadeStep(id);
        rangeSend(id, low ? kSlotEasyBandLow : kSlotEasyBandHigh, v);
        write(low ? kSlotEasyBandLow : kSlotEasyBandHigh, kStep, step);
        rangeSend(id, low ? kSlotSliderBandLow : kSlotSliderBandHigh, v);
        write(low ? kSlotSliderBandLow : kSlotSliderBandHigh, kStep, step);
        rangeSend(id, low ? kSlotSpeakerRLow : kSlotSpeakerRHigh, v);
        rangeSend(id, low ? kSlotSpeakerLLow : kSlotSpeakerLHigh, v);
        break;
    }
    case QXRFacade::kBeamType:
        write(kSlotBeamType, kValue, v);
        break;
    case QXRFacade::kBeamDirection:
    {
        m_dBeamValue = v;
        updateInstrumentsPos();
        const SDirection current = direction(m_iDirection);
        const double step = facadeStep(id);
        // This widget spans just the current area, while the slider below gets the whole facade
        // range. For L, with bounds of 0.25 and 0.5, the middle of the widget stands for 0.375 of
        // the range.
        write(kSlotEasyDirection, kMinimum, beamAt(current.low));
        write(kSlotEasyDirection, kMaximum, beamAt(current.high));
        write(kSlotEasyDirection, kStep, step);
        write(kSlotEasyDirection, kValue, v);
        rangeSend(id, kSlotSliderDirection, v);
        write(kSlotSliderDirection, kStep, step);
        break;
    }
    case QXRFacade::kBeamWidth:
    case QXRFacade::kBeamGain:
    case QXRFacade::kLoHiBoost:
    {
        // Relies on the facade ids for width, gain and boost being consecutive, in the same order
        // as slots 26 to 28.
        const int slot = kSlotSliderWidth + (id - QXRFacade::kBeamWidth);
        rangeSend(id, slot, v);
        write(slot, kStep, facadeStep(id));
        break;
    }
    default:
        break;
    }
    // Outside the switch, so the text mediator hears of each id, also of those the switch does not
    // handle.
    if (QXR::QXRTextEditMediator* text = QXR::QXRTextEditMediator::getInstanceWithoutCreating())
        text->setParameter(id, v);
}

// Places the objects for the current direction and beam. It reads the facade but writes only to
// widgets, which lets valueChanged call it while a report is under way.
void QXRMediatorImp::updateInstrumentsPos()
{
    using M = QXRMediator;
    // Remembering stops while both sides are chosen, or landRSwitch would have no single direction
    // to go back to.
    if (m_iDirection != M::kDirectionLandR)
    {
        m_iLastSingle = m_iDirection;
        if (m_iDirection == M::kDirectionL || m_iDirection == M::kDirectionR)
            m_iLastSide = m_iDirection;
    }

    const bool landR = m_iDirection == M::kDirectionLandR;
    const SDirection both = direction(M::kDirectionLandR);
    for (int d = 0; d < M::kNumDirections; ++d)
    {
        const SDirection e = direction(d);
        // With both sides chosen, the L and R objects are driven by the shared range, so they move
        // together; C keeps its own.
        const SDirection& b = landR && (d == M::kDirectionL || d == M::kDirectionR) ? both : e;
        double fmin = 0.0, fmax = 0.0;
        if (!fieldRange(e.slot, fmin, fmax))
            continue;
        const double width = fmax - fmin;
        const double objMin = std::floor(fmin + width * e.fieldLow);
        const double objMax = std::floor(fmin + width * e.fieldHigh);
        write(e.slot, kMinimum, objMin);
        write(e.slot, kMaximum, objMax);
        if (d == M::kDirectionLandR)
        {
            write(e.slot, kValue, (objMin + objMax) / 2.0);
            continue;
        }
        // The beam's place in its area becomes the object's place in its part of the field. A beam
        // at fraction 0.375 in L, with bounds 0.25 and 0.5, gives 0.125 / 0.25 = 0.5, the middle.
        // A beam outside the area is held at the nearer end: 0.6 in C, with bounds 0.475 and
        // 0.525, gives 2.5 and then 1.
        const double ratio = clamp01((fractionOf(m_dBeamValue) - b.low) / (b.high - b.low));
        write(e.slot, kValue, fmin + width * (e.fieldLow + (e.fieldHigh - e.fieldLow) * ratio));
    }

    if (at(kSlotLandRBar) != nullptr)
    {
        // Read back from the objects just moved, so this has to stay after the loop.
        write(kSlotLandRBar, kValue, read(kSlotObjectL, kValue) + kFigureCentre);
        write(kSlotLandRBar, kBarRight, read(kSlotObjectR, kValue) + kFigureCentre);
    }

    double fmin = 0.0, fmax = 0.0;
    if (fieldRange(kSlotObjectC, fmin, fmax))
    {
        const double width = fmax - fmin;
        const double f0 = kDirections[M::kDirectionL].fieldLow;
        const double span = kDirections[M::kDirectionR].fieldHigh - f0;
        // Maps 0 to 1 onto the strip from the left end of L to the right end of R. On a field from
        // 0 to 600 that is about 100 to 500, so 0.375 lands near 250.
        const auto x = [&](double k) { return fmin + width * (f0 + span * k); };

        const double r = fractionOf(facadeValue(QXRFacade::kBeamDirection));
        const SDirection current = direction(m_iDirection);
        const double ratio = clamp01((r - current.low) / (current.high - current.low));
        // The part of the strip for each direction. The last row is the middle part: the single
        // object still gets a position while both sides are chosen, though its picture is then
        // hidden.
        static constexpr double kSegments[M::kNumDirections][2] = {
            { 0.0, kSegmentCStart }, { kSegmentCStart, kSegmentCEnd }, { kSegmentCEnd, 1.0 },
            { kSegmentCStart, kSegmentCEnd } };
        const double a = kSegments[m_iDirection][0];
        const double b = kSegments[m_iDirection][1];
        const double single = x(a + (b - a) * ratio);
        // q runs from 0 to 0.375 and the right object stands 0.625 further on, so the pair keeps
        // its distance and the right one stops at 1. A ratio of 0.4 gives 0.15 and 0.775.
        const double q = clamp01((r - both.low) / (both.high - both.low)) * kSegmentCStart;
        const double start = std::floor(x(0.0));
        const double middle = std::floor(x(kSegmentCStart));
        const double end = std::floor(x(1.0));

        write(kSlotSingleObject, kMinimum, start);
        write(kSlotSingleObject, kMaximum, end);
        write(kSlotSingleObject, kValue, single);
        write(kSlotLandRObjectLeft, kMinimum, start);
        write(kSlotLandRObjectLeft, kMaximum, middle);
        write(kSlotLandRObjectLeft, kValue, std::floor(x(q)));
        write(kSlotLandRObjectRight, kMinimum, start);
        write(kSlotLandRObjectRight, kMaximum, end);
        write(kSlotLandRObjectRight, kValue, std::floor(x(q + kSegmentCEnd)));
    }

    instOrPositionChanged();
}

void QXRMediatorImp::instOrPositionChanged()
{
    using M = QXRMediator;
    const double mode = facadeValue(QXRFacade::kMode);
    const bool extract = mode > 0.5;
    const int dir = m_iDirection;
    const bool left = dir == M::kDirectionL || dir == M::kDirectionLandR;
    const bool centre = dir == M::kDirectionC;
    const bool right = dir == M::kDirectionR || dir == M::kDirectionLandR;
    const bool landR = dir == M::kDirectionLandR;
    const auto flag = [](bool on) { return on ? 1.0 : 0.0; };

    // Variant 1 marks an area whose sound is heard.
    write(kSlotPictureL, kPictureState, flag(extract == left));
    // With the mode at 0 and C chosen, extract is false: L and R compare equal to it and get 1,
    // while C gets 0. With the mode at 1 it is the other way round.
    write(kSlotPictureC, kPictureState, flag(extract == centre));
    write(kSlotPictureR, kPictureState, flag(extract == right));
    write(kSlotLandRSelector, kValue, flag(landR));
    for (int slot = kSlotPictureL; slot <= kSlotPictureR; ++slot)
        write(slot, kValue, m_iInstrument);

    const double state = flag(truncated(mode) != 0);
    for (int slot = kSlotPictureSingle; slot <= kSlotPictureLandRRight; ++slot)
    {
        write(slot, kPictureState, state);
        write(slot, kValue, m_iInstrument);
    }
    write(kSlotPictureSingle, kPictureShown, flag(!landR));
    write(kSlotPictureLandRLeft, kPictureShown, flag(landR));
    write(kSlotPictureLandRRight, kPictureShown, flag(landR));
    write(kSlotInstrumentType, kValue, m_iInstrument);

    double fmin = 0.0, fmax = 0.0;
    if (!fieldRange(kSlotObjectC, fmin, fmax) || at(kSlotPositionArea) == nullptr)
        return;
    const double f0 = kDirections[M::kDirectionL].fieldLow;
    const double span = kDirections[M::kDirectionR].fieldHigh - f0;
    const auto x = [&](double k) { return fmin + (fmax - fmin) * (f0 + span * k) + kFigureCentre; };
    write(kSlotPositionArea, 0, flag(left));
    write(kSlotPositionArea, 1, flag(centre));
    write(kSlotPositionArea, 2, flag(right));
    write(kSlotPositionArea, kAreaMinL, x(0.0));
    write(kSlotPositionArea, kAreaMinL + 1, x(kSegmentCStart));
    write(kSlotPositionArea, kAreaMinL + 2, x(kSegmentCEnd));
    write(kSlotPositionArea, kAreaMinL + 3, x(1.0));
}

// Brings the widgets in line with the facade. They have to be registered before, since empty slots
// are skipped without a second try.
void QXRMediatorImp::initialize()
{
    m_iInstrument = 0;
    m_dBeamValue = beamAt(0.5);
    QXR::QXRTextEditMediator* text = QXR::QXRTextEditMediator::getInstanceWithoutCreating();
    // Each direction once, so that every object and picture has been laid out.
    const int remembered = m_iDirection;
    for (int d = 0; d < QXRMediator::kNumDirections; ++d)
    {
        m_iDirection = d;
        // This also leaves m_iLastSide on a real side, where it starts as C, so landRSwitch has a
        // side's range to work from.
        updateInstrumentsPos();
        if (text != nullptr)
            text->setParameter(QXRFacade::kPosition, d);
        valueChanged(QXRFacade::kBeamDirection, m_dBeamValue);
    }
    m_iDirection = remembered;
    updateInstrumentsPos();
    if (text != nullptr)
        text->setParameter(QXRFacade::kPosition, m_iDirection);
    // Comes last: the sweep above used instrument 0 and a beam in the middle, and these reports
    // replace both, and the direction too, with the facade's values.
    for (int id = 0; id < QXRFacade::kNumParameters; ++id)
        valueChanged(id, facadeValue(id));
}

// -----------------------------------------------------------------------------

void QXRMediatorImp::setParameterFrom(QXRColleague* colleague, int index, double v)
{
    if (colleague == nullptr)
        return;
    // An unregistered widget runs the search to kNumSlots, which the test below drops along with
    // the slots above 32. If one widget sits in two slots, the lower number counts.
    int slot = 0;
    while (slot < QXRMediator::kNumSlots && m_slots[static_cast<std::size_t>(slot)] != colleague)
        ++slot;
    if (slot > kLastReportingSlot)
        return;

    switch (slot)
    {
    case kSlotModeSelector:
        // Any report flips the mode; the value sent is ignored.
        writeFacade(QXRFacade::kMode, facadeValue(QXRFacade::kMode) > 0.5 ? 0.0 : 1.0);
        break;
    case kSlotEasyDirection:
    {
        double omin = 0.0, omax = 0.0;
        if (index != kValue || !rangeOf(slot, 0, omin, omax))
            break;
        const SDirection e = direction(m_iDirection);
        writeFacade(QXRFacade::kBeamDirection, beamAt(e.low + (e.high - e.low) * (v - omin) / (omax - omin)));
        break;
    }
    case kSlotObjectL:
    case kSlotObjectC:
    case kSlotObjectR:
        if (index == kValue)
            updateInstrumentPos(slot - kSlotObjectL, v);
        break;
    case kSlotSingleObject:
        if (index == kValue)
        {
            objPosUpdated(v);
            writeFacade(QXRFacade::kBeamDirection, m_dBeamValue);
        }
        break;
    case kSlotLandRObjectLeft:
    case kSlotLandRObjectRight:
        if (index == kValue)
            updateInstrumentPosOneObject(slot, v);
        break;
    case kSlotPictureL:
    case kSlotPictureC:
    case kSlotPictureR:
        areaPictureChosen(slot - kSlotPictureL, index, v);
        break;
    case kSlotLandRSelector:
        landRSwitch();
        break;
    case kSlotEasyBandLow:
    case kSlotSliderBandLow:
        writeFacade(QXRFacade::kBandMin, v);
        break;
    case kSlotEasyBandHigh:
    case kSlotSliderBandHigh:
        writeFacade(QXRFacade::kBandMax, v);
        break;
    case kSlotSpeakerRLow:
    case kSlotSpeakerLLow:
    case kSlotSpeakerRHigh:
    case kSlotSpeakerLHigh:
        // A press is mirrored on the speakers without touching the facade; other indices move the
        // band edge that this speaker shows.
        if (index == kSpeakerState)
            pressedToAllSpeakers(v);
        else
            writeFacade(slot == kSlotSpeakerRLow || slot == kSlotSpeakerLLow ? QXRFacade::kBandMin
                                                                              : QXRFacade::kBandMax,
                        v);
        break;
    case kSlotBeamType:
        writeFacade(QXRFacade::kBeamType, v);
        break;
    case kSlotSliderDirection:
        if (index == kValue)
            writeFacade(QXRFacade::kBeamDirection, v);
        break;
    case kSlotSliderWidth:
    case kSlotSliderGain:
    case kSlotSliderLoHiBoost:
        writeFacade(QXRFacade::kBeamWidth + (slot - kSlotSliderWidth), v);
        break;
    case kSlotInstrumentType:
        instrumentTypeChosen(v);
        break;
    default:
        break;
    }
}

void QXRMediatorImp::updateInstrumentPos(int d, double v)
{
    using M = QXRMediator;
    const SDirection e = direction(d);
    double omin = 0.0, omax = 0.0;
    if (!rangeOf(e.slot, 0, omin, omax))
        return;
    // Has to pick the same range as updateInstrumentsPos, or a dragged L or R object would jump
    // when the facade's report places it again.
    const bool landR = m_iDirection == M::kDirectionLandR && (d == M::kDirectionL || d == M::kDirectionR);
    const SDirection b = landR ? direction(M::kDirectionLandR) : e;
    writeFacade(QXRFacade::kBeamDirection, beamAt(b.low + (b.high - b.low) * (v - omin) / (omax - omin)));
}

void QXRMediatorImp::objPosUpdated(double v)
{
    using M = QXRMediator;
    double fmin = 0.0, fmax = 0.0;
    if (!fieldRange(kSlotObjectC, fmin, fmax))
        return;
    const double f0 = kDirections[M::kDirectionL].fieldLow;
    const double f1 = kDirections[M::kDirectionR].fieldHigh;
    // Undoes the mapping x() of updateInstrumentsPos, giving 0 at the left end of L and 1 at the
    // right end of R. On a field from 0 to 600, a v of 300 gives about 0.5.
    const double t = ((v - fmin) / (fmax - fmin) - f0) / (f1 - f0);
    if (!std::isfinite(t))
        return;

    int area = M::kDirectionLandR;
    double ratio = 0.0;
    if (m_iDirection == M::kDirectionLandR)
        ratio = clamp01(t); // the object is hidden in this direction; keep it inside the range
    else if (t < kSegmentCStart)
    {
        // Each part of the strip is stretched over its whole area. A t of 0.1875 is halfway
        // through L and, with bounds 0.25 and 0.5, gives the beam fraction 0.375; a t of exactly
        // 0.375 already belongs to C.
        area = M::kDirectionL;
        ratio = t / kSegmentCStart;
    }
    else if (t < kSegmentCEnd)
    {
        area = M::kDirectionC;
        // The factor 4 is 1 / (0.625 - 0.375) and has to follow the segment limits if they change.
        ratio = (t - kSegmentCStart) * 4.0;
    }
    else
    {
        area = M::kDirectionR;
        ratio = (t - kSegmentCEnd) / (1.0 - kSegmentCEnd);
    }

    const SDirection e = direction(area);
    writeFacade(QXRFacade::kBeamDirection, beamAt(e.low + (e.high - e.low) * ratio));

    const int old = m_iDirection;
    m_iDirection = area;
    // A drag within one area loads no preset, unless the facade holds another instrument than the
    // one remembered here.
    if (area != old || truncated(facadeValue(QXRFacade::kInstrument)) != m_iInstrument)
        loadPreset(m_iInstrument, kPanIndex[area]);
}

void QXRMediatorImp::updateInstrumentPosOneObject(int slot, double v)
{
    using M = QXRMediator;
    const bool left = slot == kSlotLandRObjectLeft;
    const double segmentLow = left ? 0.0 : kSegmentCEnd;
    const double segmentHigh = left ? kSegmentCStart : 1.0;
    double fmin = 0.0, fmax = 0.0;
    if (!fieldRange(kDirections[left ? M::kDirectionL : M::kDirectionR].slot, fmin, fmax))
        return;
    const double f0 = kDirections[M::kDirectionL].fieldLow;
    const double f1 = kDirections[M::kDirectionR].fieldHigh;
    const double t = ((v - fmin) / (fmax - fmin) - f0) / (f1 - f0);
    if (!std::isfinite(t))
        return;
    // Measured within the part the dragged object belongs to, so either object leads to the same
    // beam: t = 0.15 on the left and t = 0.775 on the right both give 0.4, the ratio from which
    // updateInstrumentsPos places them there.
    const double ratio = clamp01((t - segmentLow) / (segmentHigh - segmentLow));
    const SDirection both = direction(M::kDirectionLandR);
    writeFacade(QXRFacade::kBeamDirection, beamAt(both.low + (both.high - both.low) * ratio));
}

void QXRMediatorImp::areaPictureChosen(int d, int index, double v)
{
    using M = QXRMediator;
    const int old = m_iDirection;
    // With both sides chosen, a pick on L or R stays with both; only C leaves that state.
    const bool keepBoth = old == M::kDirectionLandR && (d == M::kDirectionL || d == M::kDirectionR);
    m_iDirection = keepBoth ? M::kDirectionLandR : d;

    if (index != kValue)
    {
        if (m_iDirection != old)
            loadPreset(m_iInstrument, kPanIndex[m_iDirection]);
        return;
    }
    const int typed = truncated(v);
    // 0 to 9 is kept and anything else becomes 6, so a list report of -1 for no selection gives 6.
    const int chosen = typed >= 0 && typed <= kNumInstrumentsWithNone ? typed : kFallbackInstrument;
    if (m_iDirection != old || chosen != m_iInstrument)
        loadPreset(chosen, kPanIndex[m_iDirection]);
    m_iInstrument = chosen;
}

void QXRMediatorImp::instrumentTypeChosen(double v)
{
    int i = truncated(v);
    // 9 changes nothing, not even to the fallback, whereas 12 or -1 becomes 6.
    if (i == kNumInstrumentsWithNone)
        return;
    if (i < 0 || i > kNumInstrumentsWithNone)
        i = kFallbackInstrument;
    m_iInstrument = i;
    loadPreset(i, kPanIndex[m_iDirection]);
}

void QXRMediatorImp::landRSwitch()
{
    using M = QXRMediator;
    int source = 0, target = 0, newDirection = 0;
    if (m_iDirection == M::kDirectionLandR)
    {
        source = M::kDirectionLandR;
        target = m_iLastSide;
        newDirection = m_iLastSingle;
    }
    else
    {
        source = m_iLastSide;
        target = M::kDirectionLandR;
        newDirection = M::kDirectionLandR;
    }
    const SDirection s = direction(source);
    const SDirection t = direction(target);
    // The beam keeps its place inside the area: the same fraction of the new range.
    const double ratio = (fractionOf(m_dBeamValue) - s.low) / (s.high - s.low);
    // From L at fraction 0.375, with bounds 0.25 and 0.5, the ratio is 0.5, which in a shared
    // range of 0.4175 to 0.5825 gives 0.5. It is stored in the member because loadPreset sends
    // m_dBeamValue to the facade.
    m_dBeamValue = beamAt(t.low + (t.high - t.low) * ratio);
    DBG(juce::String::formatted("M::ModuleInstLandRMode : srcDir = %d : distDir = %d raitioPos = %.3f , "
                                "ratioPosMin = %f , ratioPosMax = %f , value = %.3f",
                                source, newDirection, ratio, t.low, t.high, m_dBeamValue));

    m_iDirection = newDirection;
    writeFacade(QXRFacade::kPosition, newDirection);
    loadPreset(m_iInstrument, kPanIndex[newDirection]);
}

void QXRMediatorImp::loadPreset(int instrument, int panIndex)
{
    if (CTUQXREasyEditPresetManager* presets = CTUQXREasyEditPresetManager::getInstance())
        presets->loadPreset(instrument, panIndex, true);
    // The members go out after the preset and so have the last word on instrument, beam and
    // direction; callers set m_iDirection before the call for that reason.
    writeFacade(QXRFacade::kInstrument, m_iInstrument);
    writeFacade(QXRFacade::kBeamDirection, m_dBeamValue);
    writeFacade(QXRFacade::kPosition, m_iDirection);
}

void QXRMediatorImp::pressedToAllSpeakers(double v)
{
    const double state = truncated(v);
    // The reporting speaker is written too, so all four are sent the same whole-number state.
    for (int slot : { kSlotSpeakerLLow, kSlotSpeakerRLow, kSlotSpeakerLHigh, kSlotSpeakerRHigh })
        write(slot, kSpeakerState, state);
}

// -----------------------------------------------------------------------------

QXRMediator::QXRMediator() : m_pImp(std::make_unique<QXRMediatorImp>(*this)) {}

QXRMediator::~QXRMediator()
{
    // Normally the owner has cleared the delegate already; a report must not
    // reach a mediator that is gone even when it has not.
    if (QXRFacade* facade = QXRFacade::getInstanceWithoutCreating(); facade != nullptr && facade->getDelegate() == this)
        facade->setDelegate(nullptr);
    m_pImp->m_rangeAdjuster.reset();
    m_pImp.reset();
}

void QXRMediator::valueChanged(int id, double value)
{
    m_pImp->valueChanged(id, value);
}

void QXRMediator::initialize()
{
    m_pImp->initialize();
}

void QXRMediator::setParameterFrom(QXRColleague* colleague, int index, double value)
{
    m_pImp->setParameterFrom(colleague, index, value);
}

void QXRMediator::registerColleagues(const RegistInfo* table, int count)
{
    if (table == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        const RegistInfo& info = table[i];
        // A null colleague is skipped and does not clear its slot; a second entry for the same
        // slot replaces the first.
        if (info.id < 0 || info.id >= kNumSlots || info.colleague == nullptr)
            continue;
        m_pImp->m_slots[static_cast<std::size_t>(info.id)] = info.colleague;
        info.colleague->setMediator(this);
        // The three area pictures bring their own instrument along; the last one in the table
        // decides until initialize() or a report sets it.
        if (info.id >= kSlotPictureL && info.id <= kSlotPictureR)
            m_pImp->m_iInstrument = truncated(info.colleague->getParameter(kValue));
    }
}

void QXRMediator::addLabelComponent(juce::Label* label)
{
    if (QXR::QXRTextEditMediator* text = QXR::QXRTextEditMediator::getInstanceWithoutCreating())
        text->addComponent(label);
}

void QXRMediator::removeLabelComponent(juce::Label* label)
{
    if (QXR::QXRTextEditMediator* text = QXR::QXRTextEditMediator::getInstanceWithoutCreating())
        text->removeComponent(label);
}

int QXRMediator::getDirection() const noexcept
{
    return m_pImp->m_iDirection;
}

int QXRMediator::getInstrument() const noexcept
{
    return m_pImp->m_iInstrument;
}

double QXRMediator::getBeamValue() const noexcept
{
    return m_pImp->m_dBeamValue;
}

QXRColleague* QXRMediator::getColleague(int slot) const noexcept
{
    return m_pImp->at(slot);
}
} // namespace Tumbra
