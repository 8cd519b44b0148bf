#pragma once

#include "app/shell/services/ShellNeighbours.h"
#include "gui/toolkit/CaretKeeper.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTUEffectManager;
class CTUItemData;
class CTULibraryManager;

namespace Tumbra
{
// The component that opened an item information dialog: it owns the dialog
// and its overlay and deletes both when the dialog hands control back.
class ItemInfoOpener
{
public:
    virtual ~ItemInfoOpener() = default;
    virtual void exitItemInfo() = 0;
};

// What the dialog uses of the song player; the player registers it. Without
// one no song is current and a song cannot be uploaded.
class ItemInfoPlayer
{
public:
    virtual ~ItemInfoPlayer() = default;
    virtual juce::Uuid GetSongID() = 0;
    virtual juce::Uuid GetSongOriginalID() = 0;
    // The current song takes over the item's information attributes.
    virtual void updateSongAttributes(CTUItemData* item) = 0;
    // Writes the loop, markers, pitch and tempo into the current song and
    // returns a new copy of it with a new identifier (one reference for the
    // caller), or null when no song is loaded.
    virtual CTUItemData* saveInformation() = 0;

    inline static ItemInfoPlayer* instance = nullptr;
};

// The online user's name, empty while nobody is logged in.
juce::String itemInfoUserName();

// The player's current song, or the effect manager's current program of the
// item's kind, takes over the item's information, but only when the item is
// that song or program (same identifier or original identifier): another
// item's information must not land on what is playing.
void updateCurrentSong(CTUItemData* item);
void updateCurrentProgram(CTUEffectManager& manager, CTUItemData* item);
} // namespace Tumbra

// What the frame, the page container and every page share: the item (one
// reference held), the managers, the owner and the action.
class ItemInfoBase
{
public:
    enum Action : int
    {
        kActionEdit = 0,
        kActionSave = 1,
        kActionUpload = 2
    };

    ItemInfoBase(CTUItemData* item, int owner, int action, const juce::Uuid& identifier);
    virtual ~ItemInfoBase();
    ItemInfoBase(const ItemInfoBase&) = delete;
    ItemInfoBase& operator=(const ItemInfoBase&) = delete;

    virtual void apply() = 0;
    virtual void onSetItem() = 0;
    virtual void onSetApplyEnabled(bool enabled) = 0;

    CTUItemData* getItem() const noexcept { return m_pItem; }
    // Takes no reference: callers pass the item the panel already holds.
    void setItem(CTUItemData* item);
    void setApplyEnabled(bool enabled) { onSetApplyEnabled(enabled); }
    int getOwner() const noexcept { return m_iOwner; }
    int getAction() const noexcept { return m_iAction; }

protected:
    CTUEffectManager* m_pEffectManager = nullptr;
    CTULibraryManager* m_pLibraryManager = nullptr;
    juce::Uuid m_identifier;

private:
    CTUItemData* m_pItem = nullptr;
    CTUItemData* m_pRetained = nullptr;
    int m_iOwner = 1;
    int m_iAction = 0;
};

// The base of the pages that show fields.
class ItemInfoDisplayBase : public ItemInfoBase
{
public:
    using ItemInfoBase::ItemInfoBase;

    void apply() override {}
    void onSetItem() override {}
    void onSetApplyEnabled(bool) override {}
    virtual void doEditorRefresh(CTUItemData* target) = 0;
    virtual void doButtonRefresh(CTUItemData* target) = 0;

    // Sets the own item's attribute to the editor's text when they differ;
    // true when it wrote.
    bool writeAttribute(juce::TextEditor* editor, const juce::String& name);
    // The item whose information the fields show: the own item, or for a
    // save or upload of an item without song information the library's item
    // of the song in the player (null when the library has none).
    CTUItemData* getTargetItemData();
    // Artist, Guitarist, Album and Composer of the own item all empty.
    bool isCurrentInformationAlmostBlank(CTUItemData* item);
    void refreshEditors() { doEditorRefresh(getTargetItemData()); }
    void refreshLabels() { doEditorRefresh(getTargetItemData()); }
    void refreshButtons() { doButtonRefresh(getTargetItemData()); }
    static void refreshEditor(juce::TextEditor* editor, const juce::String& name, CTUItemData* source);
};

class ItemInfoView;
class ItemInfoFreeformView;

// The dialog's pages: the kind page and the free-form page, one shown at a
// time, and the button that switches between them.
class ItemInfoContent : public juce::Component, public ItemInfoBase, public juce::Button::Listener
{
public:
    ItemInfoContent(CTUItemData* item, int owner, int action, const juce::Uuid& identifier);
    ~ItemInfoContent() override;

    void initialize();
    void apply() override;
    void onSetItem() override;
    void onSetApplyEnabled(bool) override {}
    void buttonClicked(juce::Button* button) override;
    void resized() override;

    ItemInfoView* getKindPage() const noexcept { return m_pKindPage.get(); }
    ItemInfoFreeformView* getFreeformPage() const noexcept { return m_pFreeformPage.get(); }
    CTUTextButton* getFreeformButton() const noexcept { return m_pFreeformButton.get(); }

private:
    void showPage(bool freeform);

    std::unique_ptr<ItemInfoView> m_pKindPage;
    std::unique_ptr<ItemInfoFreeformView> m_pFreeformPage;
    std::unique_ptr<CTUTextButton> m_pFreeformButton;
};

// The item information dialog: icon, title, author line, the pages, and the
// main and Cancel buttons. Opened for a song, a guitar program or a QXR
// program only (create); its opener deletes it when it exits. It opens with
// the caret in its first field (the name, on the kind page), the old text
// selected, so that typing replaces it.
class ItemInfo : public juce::Component,
                 public ItemInfoBase,
                 public juce::Button::Listener,
                 public Tumbra::ItemInfoControl
{
public:
    // A new dialog, or null for no item or an item that is neither a song
    // nor a program (there is no page for it).
    static std::unique_ptr<ItemInfo> create(CTUItemData* item, int owner, int action, const juce::Uuid& identifier);
    static bool canShow(CTUItemData* item);

    ItemInfo(CTUItemData* item, int owner, int action, const juce::Uuid& identifier);
    ~ItemInfo() override;

    // The component that opened the dialog; exit calls it back.
    juce::Component* opener = nullptr;

    void setItemName(const juce::String& name);
    void apply() override;
    void exit() override;
    void buttonClicked(juce::Button* button) override;
    void onSetItem() override;
    void onSetApplyEnabled(bool) override {}
    void resized() override;

    ItemInfoContent& getContent() noexcept { return *m_pContent; }
    CTULabel& getNameLabel() noexcept { return *m_pNameLabel; }
    CTULabel& getByLabel() noexcept { return *m_pByLabel; }
    CTULabel& getAuthorLabel() noexcept { return *m_pAuthorLabel; }
    CTUTextButton& getMainButton() noexcept { return *m_pMainButton; }
    CTUTextButton& getCancelButton() noexcept { return *m_pCancelButton; }
    juce::ImageComponent& getIcon() noexcept { return *m_pIcon; }

private:
    void initialize(int owner, int action);

    std::unique_ptr<juce::ImageComponent> m_pIcon;
    std::unique_ptr<CTULabel> m_pNameLabel;
    std::unique_ptr<CTULabel> m_pByLabel;
    std::unique_ptr<CTULabel> m_pAuthorLabel;
    std::unique_ptr<ItemInfoContent> m_pContent;
    std::unique_ptr<CTUTextButton> m_pMainButton;
    std::unique_ptr<CTUTextButton> m_pCancelButton;
    // Last: it stops watching before the fields go.
    CaretKeeper m_caret { *this };
};
