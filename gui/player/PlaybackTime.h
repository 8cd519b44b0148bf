#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/TemplateView.h"
#include "gui/toolkit/TULabel.h"

#include <memory>

class GuiManager;

namespace Tumbra
{
// The footer's large song-position readout with milliseconds. It is also an
// input: a typed time, a vertical drag or the wheel moves the song.
class PlaybackTime : public TemplateView,
                     public juce::Label::Listener,
                     public DragValueEditLabelListener,
                     public PlayerAreaPlayerListener,
                     public GuiManagerListener
{
public:
    static constexpr const char* DefaultTime = "00:00.000";
    // Posted on a song change: the range follows the new song's length.
    static constexpr int kSongChangedCommand = 0;

    PlaybackTime();
    ~PlaybackTime() override;

    void customize() override;
    void staticPlacement() override;
    void update() override;
    void commandMessageReceived(int commandId) override;
    void paintChildren(juce::Graphics& g) override;
    juce::String getBackgroundName() override { return "BackgroundSongTime"; }

    void labelTextChanged(juce::Label*) override;
    void textEditEntered(DragValueEditLabel*) override { repaint(); }
    void textEditExit(DragValueEditLabel*) override { repaint(); }

    void OnTUAudioPlayerManagerSongChanged() override;
    void OnTUAudioPlayerPlayingStatusChanged(int) override { invokeUpdateByMessage(); }
    void guiIdle20() override;

    DragValueEditLabel& getTimeLabel() noexcept { return *m_pTimeLabel; }

private:
    bool songLoaded() const;

    std::unique_ptr<DragValueEditLabel> m_pTimeLabel;
    PlayerAreaPlayer* m_pPlayer;
    GuiManager* m_pGuiManager;
};
} // namespace Tumbra
