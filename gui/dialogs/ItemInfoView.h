#pragma once

#include "gui/dialogs/ItemInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The field page of the item information dialog: name, song name, artist,
// guitarist, album and comment. Its main button writes the changed fields
// into the own item, then runs the dialog's action, which the kind pages
// implement.
class ItemInfoView : public juce::Component, public ItemInfoDisplayBase, public juce::TextEditor::Listener
{
public:
    ItemInfoView(CTUItemData* item, int owner, int action, juce::Component* ownerComponent,
                 const juce::Uuid& identifier);
    ~ItemInfoView() override;

    void Initialize(CTUItemData* item);
    void apply() override;
    void onSetItem() override;
    virtual void update() {}
    void doEditorRefresh(CTUItemData* target) override;
    void doButtonRefresh(CTUItemData*) override {}

    void textEditorTextChanged(juce::TextEditor& editor) override;
    // Return in a one-line field presses the main button.
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor& editor) override { editor.repaint(); }

    virtual void editInfo() = 0;
    virtual void saveAs() = 0;
    virtual void upload() = 0;
    virtual void uploadFromLibrary() = 0;
    virtual void uploadFromEditBuffer() = 0;

    void paint(juce::Graphics& g) override;
    void resized() override;

    enum Field : int
    {
        kName,
        kSongName,
        kArtist,
        kGuitarist,
        kAlbum,
        kComment,
        kNumFields
    };
    juce::TextEditor& getField(Field field) noexcept { return *m_apFields[field]; }

private:
    bool isSong() const;

    juce::Image m_background;
    std::unique_ptr<juce::TextEditor> m_apFields[kNumFields];
};

// The "Free Form" page: one large field for the item's "Description".
class ItemInfoFreeformView : public juce::Component, public ItemInfoBase, public juce::TextEditor::Listener
{
public:
    ItemInfoFreeformView(CTUItemData* item, int owner, int action, const juce::Uuid& identifier);
    ~ItemInfoFreeformView() override;

    void apply() override;
    void onSetItem() override;
    void onSetApplyEnabled(bool) override {}
    // The own item's attribute; with borrowFromSong, an empty one is taken
    // from the library's item of the song in the player.
    void refreshEditor(juce::TextEditor* editor, const juce::String& name, bool borrowFromSong);
    bool writeAttribute(juce::TextEditor* editor, const juce::String& name);

    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override {}

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::TextEditor& getDescription() noexcept { return *m_pDescription; }

private:
    juce::Image m_background;
    std::unique_ptr<juce::TextEditor> m_pDescription;
};

// The kind pages: what the main button does after the fields are written.
class ItemInfoSongView : public ItemInfoView
{
public:
    ItemInfoSongView(CTUItemData* item, int owner, int action, juce::Component* ownerComponent,
                     const juce::Uuid& identifier);
    ~ItemInfoSongView() override;

    void editInfo() override;
    void saveAs() override {}
    void upload() override;
    void uploadFromLibrary() override {}
    void uploadFromEditBuffer() override {}
};

// The guitar-program and QXR-program pages differ only in these parts.
class ItemInfoProgramView : public ItemInfoView
{
public:
    using ItemInfoView::ItemInfoView;

    void editInfo() override;
    void saveAs() override;
    void upload() override;
    void uploadFromLibrary() override;
    void uploadFromEditBuffer() override;

protected:
    // The current program of the edit buffer takes over the information.
    virtual void copyInformation(CTUEffectManager& manager, const juce::XmlElement* info) = 0;
    virtual const char* masterListType() const = 0;
    // A new program item from the edit buffer (one reference for the caller).
    virtual CTUItemData* newProgram(CTUEffectManager& manager, bool newID) = 0;
    virtual void makeCurrent(CTUEffectManager& manager, CTUItemData* program) = 0;
    virtual CTUItemData* currentProgram(CTUEffectManager& manager) = 0;
    virtual bool hasUnsavedEdits(CTUEffectManager& manager) = 0;
    virtual void clearAutoChange(CTUItemData& program) = 0;

private:
    // Only an edit of the current program reaches the edit buffer.
    void copyInformationIfCurrent(CTUEffectManager* manager);
};

class ItemInfoEffectView : public ItemInfoProgramView
{
public:
    ItemInfoEffectView(CTUItemData* item, int owner, int action, juce::Component* ownerComponent,
                       const juce::Uuid& identifier);
    ~ItemInfoEffectView() override;

protected:
    void copyInformation(CTUEffectManager& manager, const juce::XmlElement* info) override;
    const char* masterListType() const override { return "Effect"; }
    CTUItemData* newProgram(CTUEffectManager& manager, bool newID) override;
    void makeCurrent(CTUEffectManager& manager, CTUItemData* program) override;
    CTUItemData* currentProgram(CTUEffectManager& manager) override;
    bool hasUnsavedEdits(CTUEffectManager& manager) override;
    void clearAutoChange(CTUItemData& program) override;
};

class ItemInfoQXRView : public ItemInfoProgramView
{
public:
    ItemInfoQXRView(CTUItemData* item, int owner, int action, juce::Component* ownerComponent,
                    const juce::Uuid& identifier);
    ~ItemInfoQXRView() override;

protected:
    void copyInformation(CTUEffectManager& manager, const juce::XmlElement* info) override;
    const char* masterListType() const override { return "QXR"; }
    CTUItemData* newProgram(CTUEffectManager& manager, bool newID) override;
    void makeCurrent(CTUEffectManager& manager, CTUItemData* program) override;
    CTUItemData* currentProgram(CTUEffectManager& manager) override;
    bool hasUnsavedEdits(CTUEffectManager& manager) override;
    void clearAutoChange(CTUItemData& program) override;
};
