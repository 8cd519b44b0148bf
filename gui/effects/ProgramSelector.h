#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "app/shell/services/ShellNeighbours.h"
#include "effects/manager/TUEffectListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CTUEffectManager;
class CTUItemData;
class CTULabel;
class CTULibraryManager;
class CTUListData;
class CTUTextButton;
class GuiManager;

namespace Tumbra
{
// What the selectors show when a chosen item is of a type they cannot load;
// the application registers its alert catalogue here.
class ProgramSelectorAlerts
{
public:
    virtual ~ProgramSelectorAlerts() = default;
    virtual void alertItemNotCompatible() = 0;
    inline static ProgramSelectorAlerts* instance = nullptr;
};

// The program-name field of a program toolbar: the current program's name,
// a menu of the library's programs of its kind, previous and next, the
// program list toggle and an online search for the current song's programs.
// A program change flashes the name. Notifications only post a message.
// Message thread only.
class ProgramSelector : public juce::Component,
                        public juce::MessageListener,
                        public juce::Button::Listener,
                        public CTUEffectListener,
                        public GuiManagerListener,
                        public SongPlayerEvents
{
public:
    static constexpr int kMessageRefresh = 0x1233210;
    static constexpr int kMessageProgramChanged = 0x46192800;
    static constexpr int kFirstMenuId = 100001;
    static constexpr int kFlashMs = 250;
    static constexpr const char* kMasterFolderID = "f073fb1f90c9214aa6466a5a26af966a";
    static constexpr const char* kOnlineExchangeID = "6d17071a6f66a08b1577c4c2d345f6ff";

    ProgramSelector();
    ~ProgramSelector() override;

    virtual void initialize();
    virtual void refresh();
    void handleMessage(const juce::Message&) override;
    void buttonClicked(juce::Button*) override;
    void OnTUEffectProgramInfoUpdated(CTUEffectManager*) override { post(kMessageRefresh); }
    void programListChanged() override { post(kMessageRefresh); }
    void songChanged() override { post(kMessageRefresh); }

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    // The program menu from a library folder: its sub-folders as sub-menus,
    // and the first source list holding programs of the selector's kind
    // (made by set to song or not) as the whole menu. items[id -
    // kFirstMenuId] is the item of menu id.
    void buildMenu(const CTUListData* master, const juce::Uuid& current, juce::PopupMenu& menu,
                   std::vector<CTUItemData*>& items) const;
    // Loads a chosen item when the selector accepts its type; otherwise the
    // incompatibility alert.
    void chooseItem(CTUItemData* item);

    CTULabel* getNameLabel() const { return m_pName.get(); }
    CTUTextButton* getFlash() const { return m_pFlash.get(); }
    CTUTextButton* getPrevButton() const { return m_pPrev.get(); }
    CTUTextButton* getNextButton() const { return m_pNext.get(); }
    CTUTextButton* getListButton() const { return m_pList.get(); }
    CTUTextButton* getSearchButton() const { return m_pSearch.get(); }

protected:
    virtual void showMenu();
    virtual void prevProgram() = 0;
    virtual void nextProgram() = 0;
    virtual CTUItemData* getData() const = 0;
    virtual juce::String getProgramName() const;
    virtual juce::Colour getNameColour() const = 0;
    virtual bool isValidType(const CTUItemData& item) const = 0;
    virtual juce::StringArray acceptedTypes() const = 0;
    virtual void setProgram(CTUItemData* item) = 0;

    void post(int code);
    bool isSongLoaded() const;
    void addMenuItems(const CTUListData& list, const juce::Uuid& current, juce::PopupMenu& menu,
                      std::vector<CTUItemData*>& items) const;

    CTUEffectManager* m_pEffectManager;
    GuiManager* m_pGuiManager;
    CTULibraryManager* m_pLibraryManager;

private:
    void search();

    juce::Image m_background;
    std::unique_ptr<juce::LookAndFeel_V2> m_pPlainLook;
    std::unique_ptr<CTUTextButton> m_pList;
    std::unique_ptr<CTUTextButton> m_pSearch;
    std::unique_ptr<CTUTextButton> m_pFlash;
    std::unique_ptr<CTUTextButton> m_pPrev;
    std::unique_ptr<CTUTextButton> m_pNext;
    std::unique_ptr<CTULabel> m_pName;
    bool m_bInitialized = false;
    bool m_bListeningToSong = false;
};

class EffectProgramSelector : public ProgramSelector
{
public:
    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override { post(kMessageProgramChanged); }

protected:
    void prevProgram() override;
    void nextProgram() override;
    CTUItemData* getData() const override;
    juce::Colour getNameColour() const override;
    bool isValidType(const CTUItemData& item) const override;
    juce::StringArray acceptedTypes() const override;
    void setProgram(CTUItemData* item) override;
};

class QXRProgramSelector : public ProgramSelector
{
public:
    void refresh() override;
    void OnTUEffectQXRProgramChanged(CTUEffectManager*) override { post(kMessageProgramChanged); }
    void OnTUEffectGRemPassed(CTUEffectManager*) override { post(kMessageRefresh); }
    void OnTUEffectGRemBypassed(CTUEffectManager*) override { post(kMessageRefresh); }

protected:
    void prevProgram() override;
    void nextProgram() override;
    CTUItemData* getData() const override;
    juce::Colour getNameColour() const override;
    bool isValidType(const CTUItemData& item) const override;
    juce::StringArray acceptedTypes() const override;
    void setProgram(CTUItemData* item) override;
};
} // namespace Tumbra
