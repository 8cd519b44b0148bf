#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "app/shell/services/TaskDispatcher.h"
#include "gui/dialogs/ItemInfo.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/TemplateView.h"
#include "library/TULibraryManager.h"

#include <array>
#include <memory>
#include <vector>

class CTULabel;
class CTUModalBasePane;
class CTUTextButton;
class GuiManager;

namespace Tumbra
{
// The current song's name, artist and album, with the row of icon buttons:
// song selection, web browser, set search, edit and upload. Two layouts:
// compact beside the artwork (0) and wide under it (1).
class SongInfoView : public TemplateView,
                     public juce::Button::Listener,
                     public PlayerAreaPlayerListener,
                     public CTULibraryListener,
                     public GuiManagerListener,
                     public TaskFirer,
                     public ItemInfoOpener
{
public:
    enum ButtonIndex : int
    {
        kSongSelect = 0,
        kWeb,
        kSetSearch,
        kEdit,
        kUpload,
        kNumButtons
    };
    enum LabelIndex : int
    {
        kName = 0,
        kArtist,
        kAlbum
    };

    SongInfoView();
    ~SongInfoView() override;

    void customize() override;
    void update() override;
    void resized() override;
    void setLayoutType(int type, bool refreshNow);
    int getLayoutType() const noexcept { return m_iLayoutType; }

    void buttonClicked(juce::Button*) override;
    void exitItemInfo() override;

    void OnTUAudioPlayerManagerSongChanged() override { refresh(true); }
    void OnTUAudioPlayerRecordingStatusChanged(int) override { refresh(true); }
    void itemInfoViewChanged() override { refresh(false); }
    void webBrowserViewChanged() override { refresh(false); }
    void OnTULibraryItemChanged(CTULibraryManager*, CTUItemData*) override;

    // The set list's search words for the current song: its name without
    // the audio extension and leading blanks, then its artist.
    juce::String searchWords();

    CTULabel& getLabel(int index) { return *m_apLabels[(size_t) index]; }
    CTUTextButton& getButton(int index) { return *m_apButtons[(size_t) index]; }
    juce::Component* getItemInfo() const noexcept { return m_pItemInfo; }

private:
    CTUItemData* currentSong();
    void openItemInfo(int action);

    PlayerAreaPlayer* m_pPlayer;
    CTULibraryManager* m_pLibraryManager;
    GuiManager* m_pGuiManager;
    std::array<std::unique_ptr<CTULabel>, 3> m_apLabels;
    std::array<std::unique_ptr<CTUTextButton>, kNumButtons> m_apButtons;
    int m_iLayoutType = 0;
    juce::Component* m_pItemInfo = nullptr;
    std::unique_ptr<CTUModalBasePane> m_pItemInfoPane;
    // Panes closed from inside their dialog's own click, deleted later.
    std::vector<std::unique_ptr<CTUModalBasePane>> m_closedPanes;
};
} // namespace Tumbra
