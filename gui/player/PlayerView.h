#pragma once

#include "app/shell/services/TaskDispatcher.h"
#include "gui/player/TemplateView.h"

#include <memory>

namespace Tumbra
{
class FooterView;
class SongStatusView;
class TimelineView;

// The song player area of the main window, 970 x 200: the song status
// column on the left, the timeline beside it and the transport footer
// along the bottom.
class PlayerView : public TemplateView, public TaskFirer
{
public:
    PlayerView();
    ~PlayerView() override;

    void customize() override;
    void update() override {}
    void resized() override;
    void setDispatcher(TaskDispatcher* dispatcher) override;
    int getDefaultWidth() override { return 970; }
    int getDefaultHeight() override { return 200; }
    juce::String getBackgroundName() override { return "BackgroundTimeScale"; }

    SongStatusView& getStatus() { return *m_pStatus; }
    TimelineView& getTimeline() { return *m_pTimeline; }
    FooterView& getFooter() { return *m_pFooter; }

private:
    std::unique_ptr<SongStatusView> m_pStatus;
    std::unique_ptr<TimelineView> m_pTimeline;
    std::unique_ptr<FooterView> m_pFooter;
};
} // namespace Tumbra
