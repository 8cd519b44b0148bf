/*
 * Builds the player area from a status view, a timeline and a footer, and shares the space among
 * them. customize has to run before resized and setDispatcher, since both use the children without
 * a check.
 */
#include "gui/player/PlayerView.h"

#include "gui/player/FooterView.h"
#include "gui/player/SongStatusView.h"
#include "gui/player/TimelineView.h"

namespace Tumbra
{
PlayerView::PlayerView() = default;
PlayerView::~PlayerView() = default;

void PlayerView::customize()
{
    m_pStatus = std::make_unique<SongStatusView>();
    m_pTimeline = std::make_unique<TimelineView>();
    m_pFooter = std::make_unique<FooterView>();
    // The timeline keeps the size it is given, so it takes its share of
    // the area before it builds its lanes.
    m_pTimeline->setSize(getDefaultWidth() - m_pStatus->getDefaultWidth(), 144);
    for (TemplateView* child : { static_cast<TemplateView*>(m_pStatus.get()), static_cast<TemplateView*>(m_pTimeline.get()),
                                 static_cast<TemplateView*>(m_pFooter.get()) })
    {
        child->initialize();
        addAndMakeVisible(*child);
    }
}

void PlayerView::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The status view keeps its width and the footer its height; the timeline gets the rest. In
    // 1000 by 200, with a status width of 250 and a footer height of 60, the timeline is 750 by
    // 140.
    const int statusWidth = m_pStatus->getWidth();
    const int footerHeight = m_pFooter->getHeight();
    m_pStatus->setBounds(0, 0, statusWidth, h - footerHeight);
    m_pTimeline->setBounds(statusWidth, 0, w - statusWidth, h - footerHeight);
    m_pFooter->setBounds(0, h - footerHeight, w, footerHeight);
}

void PlayerView::setDispatcher(TaskDispatcher* dispatcher)
{
    // The qualified name reaches the base version; a plain call would call this method again
    // without end.
    TaskFirer::setDispatcher(dispatcher);
    m_pFooter->setDispatcher(dispatcher);
    m_pStatus->setDispatcher(dispatcher);
    m_pTimeline->setDispatcher(dispatcher);
}
} // namespace Tumbra
