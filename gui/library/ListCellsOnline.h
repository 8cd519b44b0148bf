#pragma once

#include "app/core/GRVMessage.h"
#include "app/shell/services/GuiManagerListener.h"
#include "gui/library/ListCells.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A library item sent to a list; the message holds a reference on it until
// it is deleted.
class CTUListCellMessage : public CGRVMessage
{
public:
    static constexpr int kCode = 1;

    explicit CTUListCellMessage(CTUItemData* item);
    ~CTUListCellMessage() override;

    CTUItemData* GetItem() const noexcept { return m_pItem; }

private:
    CTUItemData* m_pItem;
};

// The online list's text cell: the label cell with a download button at its
// right edge. A click posts one CTUListCellMessage with the row's item.
class ListCellLabelOnline : public ListCellLabel, public juce::Button::Listener
{
public:
    explicit ListCellLabelOnline(juce::MessageListener* listener);
    ~ListCellLabelOnline() override;

    void CreateButton();
    // Shown or hidden; the layout is redone by the next resize.
    void ShowButton(bool show, bool repaint);
    void SetButtonText(const juce::String& text);
    void SetButtonWidth(int width);
    void SetSelected(bool selected, bool repaint) override;

    void resized() override;
    void buttonClicked(juce::Button*) override;

    CTUTextButton& GetButton() noexcept { return *m_pButton; }

private:
    std::unique_ptr<CTUTextButton> m_pButton;
    juce::MessageListener* m_pListener;
    int m_iButtonWidth = 16;
};

// The images of the number cells, shared by all of them until shut-down.
class ListCellNumberImages : public juce::DeletedAtShutdown
{
public:
    static constexpr int kNumImages = 8;
    static const char* const sm_asImageName[kNumImages];

    ListCellNumberImages();
    ~ListCellNumberImages() override;

    juce::Image m_aImages[kNumImages];
};

// The "Status" cell of the library tables: the row number and an icon for
// the loaded song (a speaker that moves while the song plays), the current
// guitar program, the current QXR program or an invalid item. The lists
// write the public fields at every refresh.
class ListCellNumber : public juce::Component, public GuiManagerListener, public juce::MessageListener
{
public:
    enum Status
    {
        kNone = 0,
        kLoadedSong = 1,
        kCurrentGuitarProgram = 3,
        kCurrentQXRProgram = 4,
        kInvalid = 7
    };
    static constexpr int kRepaintCode = 0x1233211;

    explicit ListCellNumber(juce::Component& owner);
    ~ListCellNumber() override;

    static ListCellNumberImages* sm_pImages;

    void paint(juce::Graphics&) override;
    void guiIdle200() override;
    void handleMessage(const juce::Message&) override;

    int m_iStatus = kNone;
    int m_iNumber = 0;
    int m_iAnimationCounter = 0;
    int m_iAnimationFrame = 0;
    bool m_bSelected = false;

private:
    juce::Component& m_owner;
    // Made once: a font made at every paint looked its face up again, at
    // times by opening the font file.
    const juce::Font m_font;
};
