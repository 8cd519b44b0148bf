/*
 * Turns the visible window into a list of tick marks and draws them. ticksFor() rounds the window
 * to whole seconds, asks classify() what mark each second gets and places it through TimeMapping;
 * it uses no member state, so it can be called without a view. paintChildren() fetches the window
 * from the GUI manager on each paint, so no ticks are stored between paints. customize() joins the
 * player's and the GUI manager's listeners, and the destructor leaves them.
 */
#include "gui/player/TimeScaleView.h"

#include "app/core/TimeConverter.h"
#include "app/shell/services/GuiManager.h"
#include "gui/player/TimeMapping.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"

#include <cmath>

namespace Tumbra
{
namespace
{
// Both kinds of tick end at the same pixel row: 15 + 6 and 9 + 12 give 21.
constexpr int kShortTickY = 15;
constexpr int kShortTickHeight = 6;
constexpr int kLongTickY = 9;
constexpr int kLongTickHeight = 12;

// Which mark second i gets when the window covers n whole seconds; false
// when it gets none.
bool classify(long long i, long long n, double span, TimeScaleView::Tick& tick)
{
    using View = TimeScaleView;
    const auto mark = [&tick](bool isLong, int label) {
        tick.isLong = isLong;
        tick.label = label;
        return true;
    };
    const auto brightWhen = [](bool condition) { return condition ? View::kBrightLabel : View::kNoLabel; };
    // The first match wins, so coarser multiples must come before finer ones. With n = 45, second
    // 30 is long and bright, 10 is short and bright, and 15 drops to the 5-second test and gets a
    // bare tick. With n = 200, second 15 gets nothing.
    if (i % 60 == 0)
        return mark(true, View::kBrightLabel);
    if (i % 30 == 0)
        return n <= 179 ? mark(true, View::kBrightLabel) : mark(false, View::kDimLabel);
    if (i % 15 == 0 && n >= 60 && n <= 179)
        return mark(false, View::kDimLabel);
    if (i % 10 == 0)
        return mark(false, brightWhen(n <= 59));
    if (i % 5 == 0 && n <= 179)
        return mark(false, brightWhen(n <= 29));
    // Uses the exact span, not n: a window of 0 to 29.8 s has n = 30 and still ticks each second.
    if (span < 30.0)
        return mark(false, brightWhen(n <= 14));
    return false;
}
} // namespace

TimeScaleView::TimeScaleView()
    : m_pPlayer(PlayerAreaPlayer::instance), m_pGuiManager(GuiManager::sm_pInstance)
{
}

TimeScaleView::~TimeScaleView()
{
    // Without customize() there is no registration to undo.
    if (!m_bListening)
        return;
    if (m_pPlayer != nullptr)
        m_pPlayer->removeListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->RemoveListener(this);
}

void TimeScaleView::customize()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
    m_bListening = true;
}

std::vector<TimeScaleView::Tick> TimeScaleView::ticksFor(double start, double end, int width)
{
    std::vector<Tick> ticks;
    const double span = end - start;
    // A window beyond any song (or not a number) has no whole seconds to mark.
    constexpr double kLimit = 1.0e7;
    if (!(std::abs(start) < kLimit && std::abs(end) < kLimit))
        return ticks;
    // Halves go to the even second: 2.5 to 10.5 becomes 2 to 10, n = 8. Second 2 then lies left of
    // the window and gets a negative x.
    const auto first = static_cast<long long>(std::nearbyint(start));
    const auto stop = static_cast<long long>(std::nearbyint(end));
    const long long n = stop - first;
    if (n <= 0)
        return ticks;
    const TimeMapping map { start, end, width };
    // The end second itself gets no mark.
    for (long long i = first; i < stop; ++i)
    {
        Tick tick;
        if (!classify(i, n, span, tick))
            continue;
        tick.second = static_cast<int>(i);
        tick.x = map.truncatedX(static_cast<double>(i));
        if (tick.label != kNoLabel)
            tick.text = TimeConverter::ConvertSecondToTimeString(static_cast<double>(i),
                                                                 TimeConverter::kTUTimeStringNoFraction);
        ticks.push_back(tick);
    }
    return ticks;
}

void TimeScaleView::paintChildren(juce::Graphics& g)
{
    if (m_pPlayer == nullptr || m_pPlayer->isSongEmpty(false) || m_pGuiManager == nullptr)
        return;
    const double start = m_pGuiManager->getThumbnailStartTime();
    const double end = m_pGuiManager->getThumbnailEndTime();
    const auto tickColour = juce::Colours::white.withAlpha(0.2f);
    const auto shadowColour = juce::Colours::black;
    const auto brightColour = TextColour.withAlpha(0.9f);
    const auto dimColour = TextColour.withAlpha(0.5f);
    g.setFont(FontManager::timeScaleLabel());
    for (const auto& tick : ticksFor(start, end, getWidth()))
    {
        const int y = tick.isLong ? kLongTickY : kShortTickY;
        const int height = tick.isLong ? kLongTickHeight : kShortTickHeight;
        g.setColour(tickColour);
        g.fillRect(tick.x, y, 1, height);
        g.setColour(shadowColour);
        g.fillRect(tick.x + 1, y, 1, height);
        if (tick.label == kNoLabel)
            continue;
        g.setColour(tick.label == kBrightLabel ? brightColour : dimColour);
        g.drawFittedText(tick.text, tick.x + 2, 3, 100, 10, juce::Justification::centredLeft, 1);
    }
    // The loop leaves the shadow or a label colour set.
    g.setColour(tickColour);
    g.fillRect(0, getHeight() - 1, getWidth(), 1);
}
} // namespace Tumbra
