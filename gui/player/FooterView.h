/*
 * Gathers notices from the player, effects, library, GUI and command services into one bar. Nearly
 * all the callbacks just ask for a refresh, so what is shown comes from the managers and not from
 * a callback's arguments. ButtonIndex ties the spec table, the button array and the layout
 * together.
 */
#pragma once

#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManagerListener.h"
#include "app/shell/services/TaskDispatcher.h"
#include "effects/manager/TUEffectListener.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/TemplateView.h"
#include "library/TULibraryManager.h"

#include <array>
#include <memory>

class CTUTextButton;
class CTUSlider;
class GuiManager;

namespace Tumbra
{
class PlaybackTime;

// The bar along the bottom of the player area: the transport buttons, the
// guitar-isolation and auto-change switches, the playback time and the
// waveform zoom. Each button only names a menu command and runs it through
// the command manager, as the menu or its shortcut would; the footer holds
// no transport logic of its own.
class FooterView : public TemplateView,
                   public juce::Button::Listener,
                   public juce::Slider::Listener,
                   public PlayerAreaPlayerListener,
                   public CTUEffectListener,
                   public CTULibraryListener,
                   public GuiManagerListener,
                   public CommandManagerListener,
                   public TaskFirer
{
public:
    // Positions in both kButtons and m_apButtons, not the order on screen. A new button goes
    // before kNumButtons, with its table row at the same position.
    enum ButtonIndex : int
    {
        kPlayPause = 0,
        kRewind,
        kForward,
        kRecord,
        kQuickRewind,
        kStop,
        kQXR,
        kAutoChange,
        kNumButtons
    };
    struct ButtonSpec
    {
        const char* image;
        // Number of frames stacked in the image, one for each state the button can show.
        int rows;
        const char* componentId;
        // True for the winding buttons, whose command repeats while they are held down.
        bool repeats;
        // The key handed to CommandManager::getCommandID(); toggles give both titles, separated by
        // a bar.
        const char* command;
    };
    static const ButtonSpec kButtons[kNumButtons];

    FooterView();
    // Defined in the source file, where the forward-declared widget types are complete, as the
    // unique_ptr members need for deleting them.
    ~FooterView() override;

    void customize() override;
    void update() override;
    void resized() override;
    void paintChildren(juce::Graphics& g) override;
    juce::String getBackgroundName() override { return "BackgroundFooter"; }

    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;

    void OnTUEffectGRemPassed(CTUEffectManager*) override { refresh(true); }
    void OnTUEffectGRemBypassed(CTUEffectManager*) override { refresh(true); }
    void OnTULibrarySelectedLibraryChanged(CTULibraryManager*) override { refresh(true); }
    void OnTUAudioPlayerManagerSongChanged() override { refresh(true); }
    void OnTUAudioPlayerPlayingStatusChanged(int) override { refresh(true); }
    void OnTUAudioPlayerRecordingStatusChanged(int) override { refresh(true); }
    void OnTUAudioPlayerAutoChangeModeChanged(bool) override { refresh(true); }
    void songStopped() override { refresh(true); }
    // May arrive on the player's thread, so unlike its neighbours it passes the menu update on to
    // the message thread.
    void previewStatusChanged() override;
    void thumbnailZoomChanged() override { refresh(true); }
    void menuBarChanged() override { refresh(true); }

    // Valid only after customize(), and for an index from 0 to kNumButtons - 1.
    CTUTextButton& getButton(int index) { return *m_apButtons[(size_t) index]; }
    CTUSlider& getZoomSlider() { return *m_pZoomSlider; }
    PlaybackTime& getPlaybackTime() { return *m_pPlaybackTime; }

private:
    void updateMenus();

    // Borrowed, not owned, and any of them may be null.
    CTUEffectManager* m_pEffectManager;
    CTULibraryManager* m_pLibraryManager;
    PlayerAreaPlayer* m_pPlayer;
    GuiManager* m_pGuiManager;
    CommandManager* m_pCommandManager;
    std::array<std::unique_ptr<CTUTextButton>, kNumButtons> m_apButtons;
    std::unique_ptr<CTUSlider> m_pZoomSlider;
    std::unique_ptr<PlaybackTime> m_pPlaybackTime;
    juce::Image m_zoomBackground;
    juce::Image m_separator;
};
} // namespace Tumbra
