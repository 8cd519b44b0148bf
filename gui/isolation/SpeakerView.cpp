/*
 * Draws a speaker with two draggable masks, one for each band limit, and turns pointer movement
 * into parameter values. MaskedSpeaker stores its range and value as parameters, and setParameter
 * reduces them to a ratio from which the visible mask and the hit path are rebuilt. Gestures do
 * not write those parameters; they go out through report to the mediator. SpeakerView shares one
 * four-sided area between a low and a high MaskedSpeaker and registers them and their labels,
 * while SpeakerViewL and SpeakerViewR supply only layout and picture. A mediator that has been set
 * must outlive the view, whose destructor calls it.
 */
#include "gui/isolation/SpeakerView.h"

#include "foundation/GRVResource.h"
#include "gui/isolation/QXRMediator.h"
#include "gui/isolation/QXRPictures.h"

#include <algorithm>
#include <cmath>

namespace
{
// Rows are the states 0 to 2 and columns the label text, outline and fill, read as 3 * state +
// column. The values are ARGB, and only entry 6, the pressed label text, has a non-zero alpha, so
// with these colours a label shows only while its speaker is pressed.
constexpr std::array<juce::uint32, 9> kViewColours = {
    0x00CCCCCC, 0x00CCCCCC, 0x00CCCCCC, // normal
    0x00CCCCCC, 0x00FFA900, 0x00FFA900, // pointed at
    0xFFCCCCCC, 0x00FFA900, 0x00FFA900, // pressed
};

// A new speaker's own area until its view gives it one.
MaskedSpeaker::AreaInfo defaultArea()
{
    return { 44.0f, 16.0f, 268.0f, 191.0f, 238.0f, 8.0f, 0, kViewColours, { "", "", "" }, 0.5f, 0.0f };
}
} // namespace

MaskedSpeaker::MaskedSpeaker() : m_area(defaultArea())
{
    static constexpr ParameterDescription kDescriptions[kNumIndices] = {
        { "Value", 0, 1, 0 },    { "MinValue", 0, 1, 0 }, { "MaxValue", 0, 1, 1 },
        { "Interval", 0, 1, 1 }, { "State", 0, 2, 0 },    { "TypeReverse", 0, 1, 1 },
    };
    m_parameters.addParameterDescriptions(kDescriptions, kNumIndices);
    m_pCursor = std::make_unique<MouseCursorState>(this);
    setValue(m_area.maxValue);
    setSize(kWidth, kHeight);
}

MaskedSpeaker::~MaskedSpeaker() = default;

juce::Image MaskedSpeaker::getFromResource(const juce::String& name) const
{
    if (name.isEmpty())
        return {};
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->LoadImage(name, "png") : juce::Image();
}

void MaskedSpeaker::setAreaInfo(const AreaInfo& area)
{
    // The area comes first because setValue builds both paths from it. Going to maxValue resets
    // only the displayed mask; the stored parameters stay as they are until setParameter is next
    // called.
    m_area = area;
    for (size_t i = 0; i < m_images.size(); ++i)
        m_images[i] = getFromResource(m_area.imageNames[i]);
    setValue(m_area.maxValue);
}

// With TypeReverse at 1, an area with invert 1 is filled from its bottom up to the value and one
// with invert 0 from its top down to it; with TypeReverse at 0 the two swap.
bool MaskedSpeaker::growsUpward() const
{
    return (m_area.invert == 1) == (static_cast<int>(m_parameters.getParameter(kTypeReverse)) == 1);
}

void MaskedSpeaker::setValue(float value)
{
    // NaN becomes the minimum: an undefined ratio shows an empty mask.
    if (!(value >= m_area.minValue))
        value = m_area.minValue;
    m_fValue = std::min(value, m_area.maxValue);
    valueToPath(m_mask, m_fValue);
    // The hit path keeps kHitReserve even when the mask has shrunk to nothing, so that its edge
    // can still be grabbed. An upward mask is empty at the minimum and a downward one at the
    // maximum, hence the opposite limits.
    const float hit = growsUpward() ? std::max(m_area.minValue + kHitReserve, m_fValue)
                                    : std::min(m_area.maxValue - kHitReserve, m_fValue);
    valueToPath(m_hit, hit);
    repaint();
}

void MaskedSpeaker::valueToPath(juce::Path& path, float v) const
{
    const auto& a = m_area;
    // 0 is the bottom and 1 the top, although y grows downwards: with bottom1 268 and top1 16, a
    // value of 0.5 gives 268 - 126 = 142.
    const float yA = a.bottom1 + (a.top1 - a.bottom1) * v;
    const float yB = a.bottom2 + (a.top2 - a.bottom2) * v;
    const bool up = growsUpward();
    path.clear();
    path.startNewSubPath(a.x1, yA);
    path.lineTo(a.x1, up ? a.bottom1 : a.top1);
    path.lineTo(a.x2, up ? a.bottom2 : a.top2);
    path.lineTo(a.x2, yB);
    path.closeSubPath();
}

void MaskedSpeaker::setParameter(int index, double& value)
{
    m_parameters.setParameter(index, value);
    // A new MinValue or MaxValue alone does not move the mask; it counts from the next value,
    // state or type change. A value of 50 in a range of 0 to 200 gives the ratio 0.25.
    if (index != kValue && index != kState && index != kTypeReverse)
        return;
    const double low = m_parameters.getParameter(kMinValue);
    const double high = m_parameters.getParameter(kMaxValue);
    // With an empty range the ratio is undefined; the mask shows empty.
    const double ratio = high != low ? (m_parameters.getParameter(kValue) - low) / (high - low) : 0.0;
    setValue(static_cast<float>(ratio));
    repaint();
}

bool MaskedSpeaker::hitTest(int x, int y)
{
    // Both speakers of a view fill it completely, so a point outside this path must be refused for
    // the other one to receive the mouse.
    return m_hit.contains(static_cast<float>(x), static_cast<float>(y));
}

void MaskedSpeaker::paint(juce::Graphics& g)
{
    const int s = std::clamp(static_cast<int>(m_parameters.getParameter(kState)), 0, 2);
    const auto colour = [this, s](int which) { return juce::Colour(m_area.colours[(size_t) (3 * s + which)]); };
    g.setColour(colour(1));
    g.strokePath(m_mask, juce::PathStrokeType(2.0f));
    const auto& image = m_images[(size_t) s];
    if (image.isValid())
    {
        // The picture is stretched over the whole component and only clipped to the mask, so it
        // stays still while the edge moves across it.
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(m_mask);
        g.setOpacity(1.0f);
        g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
    }
    else
    {
        g.setColour(colour(2));
        g.fillPath(m_mask);
    }
    if (m_pLabel != nullptr)
    {
        const auto label = colour(0);
        m_pLabel->setVisible(label.getAlpha() != 0);
        if (label.getAlpha() != 0)
            m_pLabel->setColour(juce::Label::textColourId, label);
    }
}

juce::Point<float> MaskedSpeaker::vanishingPoint() const
{
    // The point where the top and bottom edges meet when extended. With the top going from 0 to 20
    // and the bottom from 100 to 80 over x 0 to 50, k is 100 / 40 = 2.5 and the point is (125,
    // 50). Parallel edges make the divisor zero and the result not finite.
    const auto& a = m_area;
    const float k = (a.bottom1 - a.top1) / ((a.top2 - a.top1) - (a.bottom2 - a.bottom1));
    return { a.x1 + (a.x2 - a.x1) * k, a.top1 + (a.top2 - a.top1) * k };
}

float MaskedSpeaker::projectToEdge(juce::Point<float> p) const
{
    // Follows the line from the vanishing point through p to the x1 edge and returns the height
    // there, 0 at the bottom and 1 at the top, without limiting it. The edge valueToPath draws for
    // any value runs through the same point, so all points on it give that value. In the example
    // above, (25, 30) meets the edge at 50 - 20 * 1.25 = 25, which is 0.75.
    const auto& a = m_area;
    const auto v = vanishingPoint();
    const float yE = v.y + (p.y - v.y) * (v.x - a.x1) / (v.x - p.x);
    return (yE - a.bottom1) / (a.top1 - a.bottom1);
}

void MaskedSpeaker::report(int index, double value)
{
    // Without a mediator a gesture changes the cursor but neither value nor state.
    if (m_pMediator != nullptr)
        m_pMediator->setParameterFrom(this, index, value);
}

void MaskedSpeaker::mouseEnter(const juce::MouseEvent&)
{
    m_pCursor->setMouseState(MouseCursorState::DragAvailable);
    report(kState, 1.0);
    repaint();
}

void MaskedSpeaker::mouseExit(const juce::MouseEvent&)
{
    m_pCursor->setMouseState(MouseCursorState::Normal);
    report(kState, 0.0);
    repaint();
}

void MaskedSpeaker::mouseDown(const juce::MouseEvent& e)
{
    // Every drag step is worked out from this point and value, not from the previous step, so
    // errors do not add up.
    m_pressPoint = e.position;
    m_dPressValue = m_parameters.getParameter(kValue);
    m_pCursor->setMouseState(MouseCursorState::Dragging);
    report(kState, 2.0);
    repaint();
}

void MaskedSpeaker::mouseUp(const juce::MouseEvent&)
{
    m_pCursor->setMouseState(MouseCursorState::DragAvailable);
    report(kState, 1.0);
}

void MaskedSpeaker::mouseDrag(const juce::MouseEvent& e)
{
    // The edge follows the pointer up and down from where it was grabbed.
    // Taken to the pointer's own height, a grab anywhere on the mask (most
    // of the speaker) moved the edge at once, and a drag sideways from the
    // stage's edge took the guitar out of the band unseen; sideways moves
    // count for nothing, as the edge only goes up and down.
    const float from = projectToEdge(m_pressPoint);
    const float to = projectToEdge({ m_pressPoint.x, e.position.y });
    // Parallel edges have no vanishing point; the drag is then ignored and no undefined value is
    // reported.
    if (!std::isfinite(from) || !std::isfinite(to))
        return;
    const double low = m_parameters.getParameter(kMinValue);
    const double high = m_parameters.getParameter(kMaxValue);
    // In a range of 0 to 200 grabbed at 50, moving from 0.25 to 0.5 reports 50 + 200 * 0.25 = 100.
    // The result is not limited to the range here.
    report(kValue, m_dPressValue + (high - low) * static_cast<double>(to - from));
}

// ------------------------------------------------------------ the views

SpeakerView::SpeakerView(const Layout& layout, juce::Image background)
    : m_layout(layout), m_background(std::move(background))
{
    // The labels are added before the speakers and so lie behind them.
    for (auto* label : { &m_highLabel, &m_lowLabel })
    {
        label->setText("label text", juce::dontSendNotification);
        label->setFont(juce::Font(15.0f, juce::Font::plain));
        label->setJustificationType(juce::Justification::centred);
        label->setEditable(false, false, false);
        label->setColour(juce::Label::textColourId, juce::Colours::white);
        label->setColour(juce::Label::outlineColourId, juce::Colour(0x00FFFFFF));
        label->setColour(juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
        addAndMakeVisible(*label);
    }
    // QXRTextEditMediator finds a field's parameter by its name, and a name it does not know
    // counts as the band minimum.
    m_highLabel.setName(layout.highLabelName);
    m_lowLabel.setName(layout.lowLabelName);
    addAndMakeVisible(m_low);
    addAndMakeVisible(m_high);

    // The area is cut along its middle line: the low speaker gets the lower half and the high one
    // the upper. Each half has its own scale from 0 at its bottom to 1 at its top, so neither mask
    // can cross the middle.
    const auto& t = layout.area;
    const float mid1 = (t.top1 + t.bottom1) / 2.0f;
    const float mid2 = (t.bottom2 + t.top2) / 2.0f;
    auto low = t;
    low.top1 = mid1;
    low.top2 = mid2;
    low.invert = 1;
    auto high = t;
    high.bottom1 = mid1;
    high.bottom2 = mid2;
    high.invert = 0;
    m_low.setAreaInfo(low);
    m_low.setLabel(&m_lowLabel);
    m_high.setAreaInfo(high);
    m_high.setLabel(&m_highLabel);
    setSize(MaskedSpeaker::kWidth, MaskedSpeaker::kHeight);
}

SpeakerView::~SpeakerView()
{
    // The labels are members of this view, so they are taken off the mediator while they still
    // exist.
    if (m_pMediator != nullptr)
    {
        m_pMediator->removeLabelComponent(&m_highLabel);
        m_pMediator->removeLabelComponent(&m_lowLabel);
    }
}

void SpeakerView::setMediator(Tumbra::QXRMediator* mediator)
{
    if (mediator != nullptr)
    {
        const Tumbra::QXRMediator::RegistInfo infos[] = { { m_layout.lowSlot, &m_low }, { m_layout.highSlot, &m_high } };
        mediator->registerColleagues(infos, 2);
        mediator->addLabelComponent(&m_highLabel);
        mediator->addLabelComponent(&m_lowLabel);
    }
    m_pMediator = mediator;
}

void SpeakerView::paint(juce::Graphics& g)
{
    if (m_background.isValid())
        g.drawImage(m_background, 0, 0, getWidth(), getHeight(), 0, 0, m_background.getWidth(),
                    m_background.getHeight());
}

void SpeakerView::resized()
{
    m_highLabel.setBounds(m_layout.labelX, 24, 72, 24);
    m_lowLabel.setBounds(m_layout.labelX, 224, 72, 24);
    m_low.setBounds(0, 0, MaskedSpeaker::kWidth, MaskedSpeaker::kHeight);
    m_high.setBounds(0, 0, MaskedSpeaker::kWidth, MaskedSpeaker::kHeight);
}

SpeakerViewL::SpeakerViewL()
    : SpeakerView({ "TextEditSpeakerMaskLFreqHi", "TextEditSpeakerMaskLFreqLo", 80,
                    { 44.0f, 16.0f, 268.0f, 191.0f, 238.0f, 8.0f, 0, kViewColours,
                      { "", "SpeakerCover_L", "SpeakerCover_L-Clear" }, 1.0f, 0.0f },
                    20, 21 },
                  TUMBRA_QXR_IMAGE(qxr_001_speackerL_png))
{
}

// The x positions mirror the left view's across the width of 193 that the edit field gives both:
// 193 - 44 = 149 and 193 - 191 = 2.
SpeakerViewR::SpeakerViewR()
    : SpeakerView({ "TextEditSpeakerMaskRFreqHi", "TextEditSpeakerMaskRFreqLo", 40,
                    { 149.0f, 16.0f, 268.0f, 2.0f, 238.0f, 8.0f, 0, kViewColours,
                      { "", "SpeakerCover_R", "SpeakerCover_R-Clear" }, 1.0f, 0.0f },
                    18, 19 },
                  TUMBRA_QXR_IMAGE(qxr_002_speackerR_png))
{
}
