#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/TemplateView.h"

#include <vector>

class GuiManager;

namespace Tumbra
{
// The ruler across the top of the timeline: ticks on whole seconds of the
// visible window, labelled in minutes and seconds, thinned out as the
// window grows so that labels never crowd.
class TimeScaleView : public TemplateView, public PlayerAreaPlayerListener, public GuiManagerListener
{
public:
    enum Label : int
    {
        kNoLabel = 0,
        kDimLabel = 1,
        kBrightLabel = 2
    };
    struct Tick
    {
        int second = 0;
        int x = 0;
        bool isLong = false;
        int label = kNoLabel;
        juce::String text; // empty without a label
    };

    TimeScaleView();
    ~TimeScaleView() override;

    void customize() override;
    void update() override {}
    void resized() override {}
    juce::String getBackgroundName() override { return "BackgroundTimeScale"; }
    void paintChildren(juce::Graphics& g) override;

    void OnTUAudioPlayerManagerSongChanged() override { refresh(true); }
    void songStopped() override { refresh(true); }
    void thumbnailZoomChanged() override { refresh(false); }
    void thumbnailStartTimeChanged() override { refresh(false); }

    // The marks of the seconds between start and end on a ruler that wide;
    // seconds that get neither tick nor label are left out.
    static std::vector<Tick> ticksFor(double start, double end, int width);

private:
    PlayerAreaPlayer* m_pPlayer;
    GuiManager* m_pGuiManager;
    bool m_bListening = false;
};
} // namespace Tumbra
