#pragma once

#include "gui/toolkit/TUListItemLabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTUItemData;

// What a list hears of its button cells.
class ListCellButtonListener
{
public:
    virtual ~ListCellButtonListener() = default;
    virtual void OnTUMainListButtonClicked(juce::Button*, int /*row*/, int /*column*/, double /*seconds*/,
                                           void* /*pointer*/)
    {
    }
};

// A cell holding one text button; a click reports the cell's row and column.
// The owning list sets listener, row and column at every refresh.
class ListCellButton : public juce::Component, public juce::Button::Listener
{
public:
    ListCellButton();
    ~ListCellButton() override;

    void paint(juce::Graphics&) override {}
    void resized() override;
    void buttonClicked(juce::Button*) override;

    CTUTextButton& GetButton() noexcept { return *m_pButton; }

    ListCellButtonListener* m_pListener = nullptr;
    int m_iRow = 0;
    int m_iColumn = 0;

protected:
    void report(double seconds);

private:
    std::unique_ptr<CTUTextButton> m_pButton;
};

// "SET TO SONG" of a program row: it reports the song position, held within
// the song, where the list makes the program an auto change.
class ListCellButtonSetToSong : public ListCellButton
{
public:
    ListCellButtonSetToSong();
    void buttonClicked(juce::Button*) override;
};

// One attribute of a library item in a label that edits it in place. Mouse
// work goes to the table row, so the cell selects, performs and drags as a
// painted cell does.
class ListCellLabel : public juce::Component, public juce::Label::Listener
{
public:
    ListCellLabel();
    ~ListCellLabel() override;

    void CreateLabel();
    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void focusLost(FocusChangeType) override {}

    // Writes a changed text into the item and tells the library; an
    // unchanged text stamps nothing.
    void labelTextChanged(juce::Label*) override;
    virtual void SetSelected(bool selected, bool repaint);
    // Retains the item (null for none) and shows its attribute.
    virtual void SetItem(CTUItemData* item);
    virtual void SetAttribute(const juce::String& name);
    // Both at once, the text made once.
    void Show(const juce::String& name, CTUItemData* item);

    CTUListItemLabel* GetLabel() const noexcept { return m_pLabel.get(); }
    CTUItemData* GetItem() const noexcept { return m_pItem; }
    const juce::String& GetAttribute() const noexcept { return m_sAttribute; }

private:
    void passToParent(const juce::MouseEvent&, void (juce::Component::*operation)(const juce::MouseEvent&));
    void showItem();
    void holdItem(CTUItemData* item);

    std::unique_ptr<CTUListItemLabel> m_pLabel;
    CTUItemData* m_pItem = nullptr;
    juce::String m_sAttribute;
};

// The local list's label cell, with a search button that looks the row's
// song up in the online exchange.
class ListCellLabelLocal : public ListCellLabel, public juce::Button::Listener
{
public:
    explicit ListCellLabelLocal(int row);
    ~ListCellLabelLocal() override;

    static juce::Image* sm_pImageItemSearch;
    static int sm_iRefCount;

    void resized() override;
    void buttonClicked(juce::Button*) override;
    void SearchItemButtonClicked();
    void SetSelected(bool selected, bool repaint) override;
    void ShowButtons(bool show, bool repaint);
    void RefreshTooltip();
    juce::String GetTooltip(int index) const;

    CTUTextButton* GetSearchButton() const { return m_apButtons.isEmpty() ? nullptr : m_apButtons.getFirst(); }

private:
    static void LoadButtonImages();
    void CreateButtons();

    juce::OwnedArray<CTUTextButton> m_apButtons;
    std::unique_ptr<juce::LookAndFeel_V2> m_pLookAndFeel;
};
