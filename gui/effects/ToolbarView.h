#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "effects/manager/TUEffectListener.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TUKeyEventHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CTUEffectManager;
class CTUItemData;
class CTULibraryManager;
class CTUTextButton;
class GuiManager;

namespace Tumbra
{
class EffectModelSelector;
class ProgramSelector;
class ToolbarView;

// One auto-change entry of the song: where it lies and which programs it
// switches to (null identifiers for none).
struct AutoChangeEntry
{
    double seconds = 0.0;
    juce::Uuid guitarProgram;
    juce::Uuid qxrProgram;
};

// What the toolbars use of the song player: the audition and the song's
// auto-change entries. The application registers it; without it the
// audition does nothing and set to song finds no song.
class ToolbarSongPlayer
{
public:
    virtual ~ToolbarSongPlayer() = default;
    virtual bool isSongEmpty(bool strict) = 0;
    virtual bool isAuditionPlaying() = 0;
    virtual void setAuditionPlaying(bool playing) = 0;
    virtual double getCurrentPosition() = 0;
    virtual int GetNumSeqData(bool) = 0;
    virtual AutoChangeEntry GetSeqDataByIndex(int index) = 0;
    virtual void RemoveSeqData(int index) = 0;
    virtual void AddSeqData(double seconds, const juce::Uuid& guitarProgram, const juce::Uuid& qxrProgram, int, int,
                            bool, bool autoChangeOn) = 0;
};

// The alerts, the login and upload checks and the item-information dialog
// the toolbars open; the application registers them.
class ToolbarDialogs
{
public:
    virtual ~ToolbarDialogs() = default;
    // 1 when the overwrite is confirmed (or its warning is switched off).
    virtual int alertItemOverwrite(const juce::String& type) = 0;
    // True to replace the entry already at this place.
    virtual bool alertAutoChangeReplacement() = 0;
    virtual bool checkLogin(bool ask) = 0;
    virtual bool checkUpload(CTUItemData* item, bool, bool) = 0;
    // The user name stored in a saved program's "Author".
    virtual juce::String onlineUserName() = 0;
    // Opens the dialog for the item (action 1 save, 2 upload); it calls
    // exitItemInfo on the opener when it closes.
    virtual void openItemInfo(CTUItemData* item, int ownerCode, int actionCode, ToolbarView& opener) = 0;
};

struct ToolbarNeighbours
{
    inline static ToolbarSongPlayer* songPlayer = nullptr;
    inline static ToolbarDialogs* dialogs = nullptr;
};

// The strip above an editor page: power button, program selector and the
// audition, audition riff, save, save as, set to song and upload buttons.
// Subclasses bind it to one kind of program. Notifications only post a
// command. Message thread only.
class ToolbarView : public juce::Component,
                    public View,
                    public juce::Button::Listener,
                    public CTUEffectListener,
                    public GuiManagerListener,
                    public CTUKeyEventHandlerListener
{
public:
    enum Button : int { kAudition = 0, kAuditionRiff, kSave, kSaveAs, kSetToSong, kUpload, kNumButtons };
    static constexpr int kCommandExitItemInfo = 111111;
    static constexpr double kSameEntrySeconds = 0.001;

    ToolbarView();
    ~ToolbarView() override;

    void initialize() override;
    void update() override;
    void handleCommandMessage(int id) override;
    void exitItemInfo() { postCommandMessage(kCommandExitItemInfo); }
    void buttonClicked(juce::Button*) override;
    void resized() override;
    void paint(juce::Graphics&) override;

    void save();
    void saveAs(bool pressed);
    void upload();
    void setToSong();
    // What a choice in the audition riff menu does (0 or less: dismissed).
    void riffChosen(int menuId);

    CTUTextButton* getButton(int index) const { return m_apButtons[(size_t) index].get(); }
    CTUTextButton* getPowerButton() const { return m_pPower.get(); }
    ProgramSelector* getProgramSelector() const { return m_pSelector.get(); }

    void onKeyEventHandlerUploadGuitarProgramCalled(CTUKeyEventHandler*) override { upload(); }
    void OnTUEffectProgramInfoUpdated(CTUEffectManager*) override { postCommandMessage(0); }
    void OnTUEffectCompareStarted(CTUEffectManager*) override { postCommandMessage(0); }
    void OnTUEffectCompareStopped(CTUEffectManager*) override { postCommandMessage(0); }
    void OnTUEffectParamEditStarted(CTUEffectManager*) override { postCommandMessage(0); }
    void OnTUEffectParamEditStopped(CTUEffectManager*) override { postCommandMessage(0); }
    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override { postCommandMessage(0); }
    void OnTUEffectGuitarProgramChangedByComparison(CTUEffectManager*) override { postCommandMessage(0); }
    void OnTUEffectManagerPlayingEffectSourceListChanged(CTUEffectManager*, CTUListData*) override
    {
        postCommandMessage(0);
    }
    void effectProcessStarted(CTUEffectManager*) override { postCommandMessage(0); }
    void effectProcessStopped(CTUEffectManager*) override { postCommandMessage(0); }
    void OnTUEffectGRemPassed(CTUEffectManager*) override { postCommandMessage(0); }
    void OnTUEffectGRemBypassed(CTUEffectManager*) override { postCommandMessage(0); }
    void editorChanged() override { postCommandMessage(0); }

protected:
    virtual std::unique_ptr<ProgramSelector> createProgramSelector() = 0;
    virtual void setProgram(CTUItemData* item) = 0;
    virtual CTUItemData* getProgram() = 0;
    virtual CTUItemData* getProgramWithoutNewID() = 0;
    virtual juce::Uuid getProgramOriginalID() = 0;
    virtual CTUItemData* getData() = 0;
    virtual juce::String getType() const = 0;
    virtual bool compareType(const CTUItemData& item) const = 0;
    virtual void programPower() = 0;
    virtual void updatePower() = 0;
    virtual bool isEdited() const { return true; }
    virtual bool isInterested(const AutoChangeEntry& entry) const = 0;
    virtual void addSeqData(CTUItemData& item) = 0;

    bool isSongLoaded() const;

    CTUEffectManager* m_pEffectManager;
    CTULibraryManager* m_pLibraryManager;
    GuiManager* m_pGuiManager;

private:
    std::unique_ptr<ProgramSelector> m_pSelector;
    std::array<std::unique_ptr<CTUTextButton>, kNumButtons> m_apButtons;
    juce::Image m_background;
    juce::Image m_separator;
    std::unique_ptr<CTUTextButton> m_pPower;
    bool m_bInitialized = false;
};

class EffectToolbarView : public ToolbarView
{
public:
    EffectToolbarView();
    ~EffectToolbarView() override;
    void initialize() override;
    void resized() override;
    EffectModelSelector* getModelSelector() const { return m_pModelSelector.get(); }

protected:
    std::unique_ptr<ProgramSelector> createProgramSelector() override;
    void setProgram(CTUItemData* item) override;
    CTUItemData* getProgram() override;
    CTUItemData* getProgramWithoutNewID() override;
    juce::Uuid getProgramOriginalID() override;
    CTUItemData* getData() override;
    juce::String getType() const override { return "Effect"; }
    bool compareType(const CTUItemData& item) const override;
    void programPower() override;
    void updatePower() override;
    bool isInterested(const AutoChangeEntry& entry) const override { return !entry.guitarProgram.isNull(); }
    void addSeqData(CTUItemData& item) override;

private:
    std::unique_ptr<EffectModelSelector> m_pModelSelector;
};

class QXRToolbarView : public ToolbarView
{
public:
    void update() override;

protected:
    std::unique_ptr<ProgramSelector> createProgramSelector() override;
    void setProgram(CTUItemData* item) override;
    CTUItemData* getProgram() override;
    CTUItemData* getProgramWithoutNewID() override;
    juce::Uuid getProgramOriginalID() override;
    CTUItemData* getData() override;
    juce::String getType() const override { return "QXR"; }
    bool compareType(const CTUItemData& item) const override;
    void programPower() override;
    void updatePower() override;
    bool isInterested(const AutoChangeEntry& entry) const override { return !entry.qxrProgram.isNull(); }
    void addSeqData(CTUItemData& item) override;
};
} // namespace Tumbra
