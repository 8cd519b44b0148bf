#pragma once

#include "app/shell/services/TaskDispatcher.h"
#include "gui/player/FileImageComponent.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/TemplateView.h"

#include <memory>

namespace Tumbra
{
class SongInfoView;
class TempoPitchView;

// The artwork box: the cover of the current song's audio file, framed.
class ArtworkView : public TemplateView, public Fenlow::FileImageComponentListener, public PlayerAreaPlayerListener
{
public:
    ArtworkView();
    ~ArtworkView() override;

    void customize() override;
    void update() override;
    void resized() override;
    void paintOverChildren(juce::Graphics& g) override;
    juce::String getBackgroundName() override { return "BackgroundArtwork"; }

    void OnTUAudioPlayerManagerSongChanged() override { refresh(true); }
    void fileImageComponentChanged(juce::Image image) override;

    Fenlow::FileImageComponent& getImageComponent() { return *m_pImage; }

private:
    std::unique_ptr<Fenlow::FileImageComponent> m_pImage;
    PlayerAreaPlayer* m_pPlayer;
};

// The player area's left column: artwork, song information and the tempo
// and pitch editors, laid out by the height there is, with a faint
// reflection of the cover behind the artwork.
class SongStatusView : public TemplateView, public TaskFirer
{
public:
    SongStatusView();
    ~SongStatusView() override;

    void customize() override;
    void update() override {}
    void resized() override;
    void paintChildren(juce::Graphics& g) override;
    int getDefaultWidth() override { return 200; }
    int getDefaultHeight() override { return 200; }

    void setMirrorArtworkImage(juce::Image image);
    void setDispatcher(TaskDispatcher* dispatcher) override;

    int getLayoutMode() const noexcept { return m_iLayoutMode; }
    const juce::Image& getMirrorImage() const noexcept { return m_mirrorImage; }
    BlankView& getBlank() { return *m_pBlank; }
    ArtworkView& getArtwork() { return *m_pArtwork; }
    SongInfoView& getSongInfo() { return *m_pSongInfo; }
    TempoPitchView& getTempoPitch() { return *m_pTempoPitch; }

    static constexpr float kReflectionOpacity = 0.15f;

private:
    std::unique_ptr<BlankView> m_pBlank;
    std::unique_ptr<ArtworkView> m_pArtwork;
    std::unique_ptr<SongInfoView> m_pSongInfo;
    std::unique_ptr<TempoPitchView> m_pTempoPitch;
    juce::Image m_mirrorImage;
    int m_iLayoutMode = 0;
};
} // namespace Tumbra
