#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/TemplateView.h"

#include <memory>

class AutoChangeEffect;
class AutoChangeQXR;
class GuiManager;

namespace Tumbra
{
// The two auto-change lanes along the timeline's bottom edge, the guitar
// lane above the QXR lane, both full width; the lowest 15 pixels stay free
// for the timeline's scroll bar. A zoom or scroll redraws the lanes at
// once; a song change redraws them later on the message thread (the lanes
// take the new song's markers at their own next tick).
class AutoChangeView : public TemplateView, public PlayerAreaPlayerListener, public GuiManagerListener
{
public:
    static constexpr int kLaneHeight = 19;
    static constexpr int kEffectLaneFromBottom = 54;
    static constexpr int kQXRLaneFromBottom = 34;

    AutoChangeView();
    ~AutoChangeView() override;

    void customize() override;
    void update() override;
    void resized() override;
    juce::String getBackgroundName() override { return "BackgroundAutoChange"; }

    void OnTUAudioPlayerManagerSongChanged() override { refresh(true); }
    void songStopped() override { refresh(true); }
    void thumbnailZoomChanged() override { refresh(false); }
    void thumbnailStartTimeChanged() override { refresh(false); }

    AutoChangeEffect* getEffectLane() const noexcept { return m_pEffectLane.get(); }
    AutoChangeQXR* getQXRLane() const noexcept { return m_pQXRLane.get(); }

private:
    PlayerAreaPlayer* m_pPlayer;
    GuiManager* m_pGuiManager;
    std::unique_ptr<AutoChangeEffect> m_pEffectLane;
    std::unique_ptr<AutoChangeQXR> m_pQXRLane;
    bool m_bRegistered = false;
};
} // namespace Tumbra
