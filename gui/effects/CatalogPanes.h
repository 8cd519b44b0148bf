#pragma once

#include "effects/manager/TUEffectListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class CTUEffectManager;
class CTUTextButton;
class GuiManager;

namespace Catalog
{
// Where a catalog's picture and its grid of cells lie.
struct tagCatalogAttributes
{
    const char* m_sImageName;
    int m_iOriginX;
    int m_iOriginY;
    int m_iCellWidth;
    int m_iCellHeight;
};

// The chain modules a catalog kind serves: 0 and 1 the two pedal slots, 2
// the amplifier with its cabinet, 3 the amplifier, 4 the cabinet, 5 to 7
// modulation, delay and reverb; empty for any other kind.
std::vector<int> getModuleByCatalogKind(int kind);

// The picture and the grid of each kind; kind 1 shares the pedal record.
constexpr tagCatalogAttributes attributesOf(int kind)
{
    switch (kind)
    {
        case 0:
        case 1: return { "CatalogPedal", 0, 1, 154, 53 };
        case 2: return { "CatalogCombination", 0, 26, 154, 47 };
        case 3: return { "CatalogAmp", 0, 26, 154, 47 };
        case 4: return { "CatalogCabinet", 1, 26, 192, 63 };
        case 5: return { "CatalogModulation", 1, 1, 192, 71 };
        case 6: return { "CatalogDelay", 1, 1, 192, 71 };
        case 7: return { "CatalogReverb", 0, 1, 154, 71 };
        default: return { "", 0, 0, 0, 0 };
    }
}
} // namespace Catalog

class CTUCatalogBasePane;

// One invisible cell of a catalog grid: it shows the hover and the selection
// and hands clicks to its pane. A disabled cell (an empty grid place) paints
// nothing and ignores the mouse.
class CTUCatalogCell : public juce::Component
{
public:
    static constexpr juce::uint32 kSelectedFill = 0x2BF97B00;
    static constexpr juce::uint32 kHoverFill = 0x1BFFFFFF;
    static constexpr juce::uint32 kSelectedFrame = 0xFFD7891B;

    explicit CTUCatalogCell(CTUCatalogBasePane* owner);

    void setRowAndColumn(int row, int column);
    void setSelected(bool selected);
    bool isSelected() const noexcept { return m_bSelected; }
    bool isHovered() const noexcept { return m_bHover; }
    int getRow() const noexcept { return m_iRow; }
    int getColumn() const noexcept { return m_iColumn; }

    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;

private:
    CTUCatalogBasePane* m_pOwner;
    bool m_bHover = false;
    bool m_bSelected = false;
    int m_iRow = 0;
    int m_iColumn = 0;
};

// A picture of every model of one chain module over a grid of cells. A click
// makes the cell's model current in the working program; a double click,
// Return or Space also closes the catalog, and so does a program change.
// Showing and hiding goes through the GUI manager; the pane listens to the
// effect manager only while it is shown (once store settings are enabled).
// Effect notifications only post a message. Message thread only.
class CTUCatalogBasePane : public juce::Component,
                           public juce::Button::Listener,
                           public juce::MessageListener,
                           public CTUEffectListener
{
public:
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 215;
    static constexpr int kMessageProgramChanged = (int) 0x99275619u;
    static constexpr int kMessageModelChanged = 0x01233213;

    explicit CTUCatalogBasePane(int kind);
    ~CTUCatalogBasePane() override;

    virtual const Catalog::tagCatalogAttributes& getCatalogTypeAttrs() const = 0;
    // The display position (or, in the combination catalog, the combination)
    // of the cell, -1 for an empty cell or a place outside the grid.
    virtual int getCatalogCellAttrs(int row, int column) const = 0;
    virtual int getNumRows() const = 0;
    virtual int getNumColumns() const = 0;

    void init();
    void setStoreSettingsEnabled(bool enabled) noexcept { m_bStoreSettingsEnabled = enabled; }
    int getKind() const noexcept { return m_iKind; }
    int getSelectedRow() const noexcept { return m_iSelectedRow; }
    int getSelectedColumn() const noexcept { return m_iSelectedColumn; }
    CTUCatalogCell* getCell(int row, int column) const;
    CTUTextButton* getAmpAreaButton(int index) const;
    bool isListening() const noexcept { return m_bListening; }

    void mouseDownByOtherComponent(juce::Component* caller, int row, int column);
    void mouseDoubleClickedByOtherComponent(juce::Component* caller, int row, int column);

    void setVisible(bool shouldBeVisible) override;
    void paint(juce::Graphics&) override {}
    void paintOverChildren(juce::Graphics&) override;
    bool keyPressed(const juce::KeyPress&) override;
    void resized() override;
    void handleMessage(const juce::Message&) override;
    void buttonClicked(juce::Button*) override;
    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override;
    void OnTUEffectSelectedModelChanged(CTUEffectManager*, int slot, int model) override;

private:
    void startListening();
    void stopListening();
    void close();
    void findSelection();
    // Makes the cell's model (or combination) current in the working program.
    void selectCell(int row, int column);
    bool moveSelection(int rowStep, int columnStep);
    int currentModel(int module) const;

    GuiManager* m_pGuiManager;
    CTUEffectManager* m_pEffectManager;
    std::array<std::unique_ptr<CTUTextButton>, 3> m_apAmpAreaButtons;
    juce::Image m_catalogImage;
    std::vector<std::vector<std::unique_ptr<CTUCatalogCell>>> m_aCells;
    std::vector<int> m_aiModules;
    int m_iKind;
    int m_iNumRows = 0;
    int m_iNumColumns = 0;
    int m_iSelectedRow = 0;
    int m_iSelectedColumn = 0;
    bool m_bStoreSettingsEnabled = false;
    bool m_bListening = false;
};

// The seven catalogs: each adds its attributes and its cell table.
template <int Kind, int Rows, int Columns, int Positions>
class CTUCatalogPaneOf : public CTUCatalogBasePane
{
public:
    static constexpr int kRows = Rows;
    static constexpr int kColumns = Columns;

    const Catalog::tagCatalogAttributes& getCatalogTypeAttrs() const override { return sm_amCatalogTypeAttrs; }
    int getCatalogCellAttrs(int row, int column) const override
    {
        if (row < 0 || row >= Rows || column < 0 || column >= Columns)
            return -1;
        return sm_amCatalogCellAttrs[(size_t) (row * Columns + column)];
    }
    int getNumRows() const override { return Rows; }
    int getNumColumns() const override { return Columns; }

    static constexpr Catalog::tagCatalogAttributes sm_amCatalogTypeAttrs = Catalog::attributesOf(Kind);
    // Display positions run down the columns; places past the last are empty.
    static constexpr std::array<int, Rows * Columns> sm_amCatalogCellAttrs = [] {
        std::array<int, Rows * Columns> cells {};
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c)
            {
                const int position = c * Rows + r;
                cells[(size_t) (r * Columns + c)] = position < Positions ? position : -1;
            }
        return cells;
    }();

protected:
    explicit CTUCatalogPaneOf(int kind = Kind) : CTUCatalogBasePane(kind) {}
};

class CTUCatalogPedalPane : public CTUCatalogPaneOf<0, 4, 5, 18>
{
public:
    // n non-zero: the second pedal slot's catalog.
    explicit CTUCatalogPedalPane(int n) : CTUCatalogPaneOf(n != 0 ? 1 : 0) {}
};

class CTUCatalogCombiPane : public CTUCatalogPaneOf<2, 4, 5, 20>
{
public:
    CTUCatalogCombiPane() = default;
};

class CTUCatalogAmpPane : public CTUCatalogPaneOf<3, 4, 5, 19>
{
public:
    CTUCatalogAmpPane() = default;
};

class CTUCatalogCabPane : public CTUCatalogPaneOf<4, 3, 4, 12>
{
public:
    CTUCatalogCabPane() = default;
};

class CTUCatalogModPane : public CTUCatalogPaneOf<5, 3, 4, 12>
{
public:
    CTUCatalogModPane() = default;
};

class CTUCatalogDelayPane : public CTUCatalogPaneOf<6, 3, 4, 11>
{
public:
    CTUCatalogDelayPane() = default;
};

class CTUCatalogReverbPane : public CTUCatalogPaneOf<7, 3, 5, 15>
{
public:
    CTUCatalogReverbPane() = default;
};

// The eight catalogs, indexed by kind.
std::unique_ptr<CTUCatalogBasePane> createCatalogPane(int kind);
