/*
 * Builds the model catalogs of the effect chain and runs each one: a grid of cells under a
 * picture, with selection by mouse and arrow keys. A click goes from the cell to its pane, which
 * marks the cell and hands the choice to the effect manager. The manager's notifications come back
 * as posted messages, and a model change then looks up the cell to mark from the current program.
 * Opening and closing are requested from the GUI manager, not done by the pane itself. init has to
 * run once after construction, because the buttons, the cells and the size do not exist before it.
 */
#include "gui/effects/CatalogPanes.h"

#include "app/core/GRVMessage.h"
#include "app/shell/services/GuiManager.h"
#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/effects/BundleAssets.h"
#include "gui/effects/ListenerRegistration.h"
#include "gui/toolkit/TUTextButton.h"

namespace
{
// Also the base for the button row: button i opens kind 2 + i.
constexpr int kCombinationKind = 2;
constexpr int kButtonGap = 15;
constexpr int kButtonMargin = 5;
// The order has to follow the kinds 2, 3 and 4, since buttonClicked and resized turn an index into
// a kind, or back, by adding or subtracting 2.
constexpr const char* kButtonImages[3] = { "CatalogButtonCombi", "CatalogButtonAmp", "CatalogButtonCabinet" };

bool hasAmpAreaButtons(int kind)
{
    return kind >= 2 && kind <= 4;
}

} // namespace

// findSelection and selectCell use just the first module of the list. Kind 2, the one kind with
// two modules, takes a branch of its own in both.
std::vector<int> Catalog::getModuleByCatalogKind(int kind)
{
    switch (kind)
    {
        case 0: return { kTUSlotPedal1 };
        case 1: return { kTUSlotPedal2 };
        case 2: return { kTUSlotAmp, kTUSlotCabinet };
        case 3: return { kTUSlotAmp };
        case 4: return { kTUSlotCabinet };
        case 5: return { kTUSlotModulation };
        case 6: return { kTUSlotDelay };
        case 7: return { kTUSlotReverb };
        default: return {};
    }
}

// The two pedal kinds share one class, which takes the kind to know its slot.
// EffectEditView::initialize uses the result at once, so every kind it asks for needs a case here.
std::unique_ptr<CTUCatalogBasePane> createCatalogPane(int kind)
{
    switch (kind)
    {
        case 0:
        case 1: return std::make_unique<CTUCatalogPedalPane>(kind);
        case 2: return std::make_unique<CTUCatalogCombiPane>();
        case 3: return std::make_unique<CTUCatalogAmpPane>();
        case 4: return std::make_unique<CTUCatalogCabPane>();
        case 5: return std::make_unique<CTUCatalogModPane>();
        case 6: return std::make_unique<CTUCatalogDelayPane>();
        case 7: return std::make_unique<CTUCatalogReverbPane>();
        default: return nullptr;
    }
}

// ---------------------------------------------------------------- cells

CTUCatalogCell::CTUCatalogCell(CTUCatalogBasePane* owner) : m_pOwner(owner)
{
    // A placeholder size; the pane's resized replaces it with the cell size of the catalog kind.
    setSize(136, 110);
    // The keyboard belongs to the pane: its keyPressed acts only while the pane itself has the
    // focus.
    setWantsKeyboardFocus(false);
}

void CTUCatalogCell::setRowAndColumn(int row, int column)
{
    m_iRow = row;
    m_iColumn = column;
}

void CTUCatalogCell::setSelected(bool selected)
{
    if (m_bSelected == selected)
        return;
    m_bSelected = selected;
    repaint();
}

void CTUCatalogCell::paint(juce::Graphics& g)
{
    if (!isEnabled())
        return;
    // Both fills are translucent, so a cell that is selected and under the mouse shows the two
    // blended.
    if (m_bSelected)
        g.fillAll(juce::Colour(kSelectedFill));
    if (m_bHover)
        g.fillAll(juce::Colour(kHoverFill));
}

void CTUCatalogCell::paintOverChildren(juce::Graphics& g)
{
    if (!isEnabled() || !m_bSelected)
        return;
    g.setColour(juce::Colour(kSelectedFrame));
    g.drawRect(getLocalBounds(), 2);
}

void CTUCatalogCell::mouseEnter(const juce::MouseEvent&)
{
    if (!m_bHover)
    {
        m_bHover = true;
        repaint();
    }
}

void CTUCatalogCell::mouseExit(const juce::MouseEvent&)
{
    if (m_bHover)
    {
        m_bHover = false;
        repaint();
    }
}

void CTUCatalogCell::mouseDown(const juce::MouseEvent&)
{
    if (m_pOwner == nullptr || !isEnabled())
        return;
    repaint();
    // The pane decides about the selection, as it also has to clear the mark on the other cells.
    m_pOwner->mouseDownByOtherComponent(this, m_iRow, m_iColumn);
}

void CTUCatalogCell::mouseDoubleClick(const juce::MouseEvent&)
{
    if (m_pOwner == nullptr || !isEnabled())
        return;
    // The first click's mouseDown has already selected the cell by now; this call selects it again
    // and closes the catalog.
    m_pOwner->mouseDoubleClickedByOtherComponent(this, m_iRow, m_iColumn);
}

// ---------------------------------------------------------------- the pane

CTUCatalogBasePane::CTUCatalogBasePane(int kind)
    : juce::Component("TUCatalogPane"),
      m_pGuiManager(GuiManager::sm_pInstance),
      m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_aiModules(Catalog::getModuleByCatalogKind(kind)),
      m_iKind(kind)
{
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(true);
}

CTUCatalogBasePane::~CTUCatalogBasePane()
{
    // The effect manager must not keep a pointer to a pane that is gone.
    stopListening();
}

void CTUCatalogBasePane::startListening()
{
    // The flag keeps adding and removing paired, so close followed by setVisible(false) removes
    // the listener only once.
    if (m_pEffectManager == nullptr || m_bListening)
        return;
    Tumbra::addListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    m_bListening = true;
}

void CTUCatalogBasePane::stopListening()
{
    if (m_pEffectManager == nullptr || !m_bListening)
        return;
    Tumbra::removeListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    m_bListening = false;
}

// Listening ends before the GUI manager is told, so the pane is already off the effect manager's
// list when the request to hide goes out. The pane does not hide itself here.
void CTUCatalogBasePane::close()
{
    stopListening();
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setCatalogShown(m_iKind, false);
}

// Separate from the constructor because the grid size and the attributes come from pure virtual
// functions, which the derived class answers only once it is constructed. A second call would
// append another set of cells to each row.
void CTUCatalogBasePane::init()
{
    m_iNumRows = getNumRows();
    m_iNumColumns = getNumColumns();
    for (size_t i = 0; i < m_apAmpAreaButtons.size(); ++i)
    {
        auto button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
        button->SetImage(Tumbra::loadBundleImage(kButtonImages[i]), 2);
        addAndMakeVisible(*button);
        button->setTriggeredOnMouseDown(true);
        // All kinds own the three buttons, but only kinds 2 to 4 show them; resized places them
        // for those kinds alone.
        button->setVisible(hasAmpAreaButtons(m_iKind));
        button->addListener(this);
        m_apAmpAreaButtons[i] = std::move(button);
    }
    setWantsKeyboardFocus(true);
    m_catalogImage = Tumbra::loadBundleImage(getCatalogTypeAttrs().m_sImageName);

    m_aCells.resize((size_t) m_iNumRows);
    for (int r = 0; r < m_iNumRows; ++r)
        for (int c = 0; c < m_iNumColumns; ++c)
        {
            auto cell = std::make_unique<CTUCatalogCell>(this);
            addChildComponent(*cell);
            cell->setRowAndColumn(r, c);
            // Positions run down the columns, so the amplifier catalog with 4 rows and 19
            // positions has its last cell (3, 4) at 4 * 4 + 3 = 19, one past the end. That cell
            // gets -1 and stays hidden and disabled, which also stops the arrow keys there.
            const bool used = getCatalogCellAttrs(r, c) != -1;
            cell->setVisible(used);
            cell->setEnabled(used);
            m_aCells[(size_t) r].push_back(std::move(cell));
        }
    // Comes last, because it triggers resized, which uses the buttons and cells without checking
    // for null.
    setSize(kWidth, kHeight);
}

CTUCatalogCell* CTUCatalogBasePane::getCell(int row, int column) const
{
    // moveSelection relies on this check: a step off the grid gives null instead of a cell.
    if (row < 0 || row >= (int) m_aCells.size() || column < 0 || column >= (int) m_aCells[(size_t) row].size())
        return nullptr;
    return m_aCells[(size_t) row][(size_t) column].get();
}

CTUTextButton* CTUCatalogBasePane::getAmpAreaButton(int index) const
{
    return index >= 0 && index < (int) m_apAmpAreaButtons.size() ? m_apAmpAreaButtons[(size_t) index].get() : nullptr;
}

void CTUCatalogBasePane::setVisible(bool shouldBeVisible)
{
    if (shouldBeVisible == isVisible())
        return;
    juce::Component::setVisible(shouldBeVisible);
    // Until store settings are enabled, showing and hiding changes nothing but the visibility: no
    // focus, no listener, no new selection.
    if (!m_bStoreSettingsEnabled)
        return;
    if (shouldBeVisible)
    {
        if (isShowing())
            grabKeyboardFocus();
        startListening();
        repaint();
        // Called by hand, since showing does not change the size. It looks up the selection again,
        // as the model may have changed while the pane was hidden and not listening.
        resized();
    }
    else
    {
        stopListening();
    }
}

// Gives -1 without an effect manager, without a current program, or for a module outside the
// program.
int CTUCatalogBasePane::currentModel(int module) const
{
    const auto* program = m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
    if (program == nullptr || module < 0 || module >= (int) program->m_aModules.size())
        return -1;
    return program->m_aModules[(size_t) module].m_iModel;
}

void CTUCatalogBasePane::findSelection()
{
    if (m_iKind == kCombinationKind)
    {
        // Cleared first, so an amplifier and cabinet that match no combination leave no cell
        // marked. moveSelection treats this -1, -1 as its own case.
        m_iSelectedRow = m_iSelectedColumn = -1;
        const int amp = currentModel(kTUSlotAmp);
        const int cabinet = currentModel(kTUSlotCabinet);
        for (int r = 0; r < m_iNumRows; ++r)
            for (int c = 0; c < m_iNumColumns; ++c)
            {
                int cellAmp = -1;
                int cellCabinet = -1;
                CTUEffectAttributes::GetAmpCabCombination(getCatalogCellAttrs(r, c), cellAmp, cellCabinet);
                if (cellAmp == amp && cellCabinet == cabinet)
                {
                    m_iSelectedRow = r;
                    m_iSelectedColumn = c;
                }
            }
        return;
    }
    if (m_aiModules.empty())
        return;
    const int module = m_aiModules.front();
    // The program holds a model number while the cells hold display positions, so the number is
    // converted before the search. With 4 rows, position 6 is found at row 2, column 1, as 1 * 4 +
    // 2 = 6. A model without a position leaves the earlier selection in place.
    const int position = CTUEffectAttributes::GetOrderOfModelByActualModel(module, currentModel(module));
    if (position < 0)
        return;
    for (int r = 0; r < m_iNumRows; ++r)
        for (int c = 0; c < m_iNumColumns; ++c)
            if (getCatalogCellAttrs(r, c) == position)
            {
                m_iSelectedRow = r;
                m_iSelectedColumn = c;
                return;
            }
}

void CTUCatalogBasePane::resized()
{
    if (hasAmpAreaButtons(m_iKind))
    {
        int x = kButtonMargin;
        for (auto& button : m_apAmpAreaButtons)
        {
            button->setTopLeftPosition(x, kButtonMargin);
            button->SetState(0);
            // Buttons 80 wide would start at 5, 100 and 195.
            x += button->getWidth() + kButtonGap;
        }
        // Marks the button of the catalog that is open: kind 3 is button 1.
        m_apAmpAreaButtons[(size_t) (m_iKind - 2)]->SetState(1);
    }
    // resized doubles as the refresh of the selection, which is why setVisible and handleMessage
    // call it directly even when the size has not changed.
    findSelection();
    const auto& attributes = getCatalogTypeAttrs();
    for (int r = 0; r < m_iNumRows; ++r)
        for (int c = 0; c < m_iNumColumns; ++c)
        {
            auto* cell = getCell(r, c);
            // For the cabinet catalog, cell (2, 3) lies at x = 1 + 3 * 192 = 577 and y = 26 + 2 *
            // 63 = 152, so it ends at 769 and 215, just within the pane.
            cell->setBounds(attributes.m_iOriginX + c * attributes.m_iCellWidth,
                            attributes.m_iOriginY + r * attributes.m_iCellHeight, attributes.m_iCellWidth,
                            attributes.m_iCellHeight);
            cell->setSelected(r == m_iSelectedRow && c == m_iSelectedColumn);
        }
}

// The picture goes over the cells, so their fills and frames show only where it lets them through.
// It is centred across the pane and stands on its bottom edge.
void CTUCatalogBasePane::paintOverChildren(juce::Graphics& g)
{
    if (m_catalogImage.isValid())
        g.drawImageAt(m_catalogImage, (getWidth() - m_catalogImage.getWidth()) / 2,
                      getHeight() - m_catalogImage.getHeight());
}

void CTUCatalogBasePane::selectCell(int row, int column)
{
    if (m_pEffectManager == nullptr)
        return;
    if (m_iKind == kCombinationKind)
    {
        int amp = -1;
        int cabinet = -1;
        CTUEffectAttributes::GetAmpCabCombination(row, column, amp, cabinet);
        // Checked before either call, so the program does not get an amplifier without the cabinet
        // that belongs to it.
        if (amp < 0 || cabinet < 0)
            return;
        m_pEffectManager->SetSelectedModel(amp, kTUSlotAmp, true, true, false, true, false);
        m_pEffectManager->SetSelectedModel(cabinet, kTUSlotCabinet, true, true, false, true, false);
        return;
    }
    const int position = getCatalogCellAttrs(row, column);
    if (position < 0 || m_aiModules.empty())
        return;
    m_pEffectManager->SetSelectedModel(position, m_aiModules.front(), true, true, true, true, true);
}

void CTUCatalogBasePane::mouseDownByOtherComponent(juce::Component* caller, int row, int column)
{
    if (caller == this)
        return;
    auto* cell = getCell(row, column);
    if (cell == nullptr)
        return;
    // A caller that is not the cell at this row and column gets no selection: the cell there is
    // unmarked and nothing else happens.
    cell->setSelected(cell == caller);
    if (cell != caller)
        return;
    for (int r = 0; r < m_iNumRows; ++r)
        for (int c = 0; c < m_iNumColumns; ++c)
            if (r != row || c != column)
                getCell(r, c)->setSelected(false);
    // Stored before selectCell, so that the arrow keys go on from the clicked cell without waiting
    // for the notification.
    m_iSelectedRow = row;
    m_iSelectedColumn = column;
    if (isShowing())
        grabKeyboardFocus();
    selectCell(row, column);
}

void CTUCatalogBasePane::mouseDoubleClickedByOtherComponent(juce::Component* caller, int row, int column)
{
    if (caller == this || caller == nullptr || caller != getCell(row, column))
        return;
    selectCell(row, column);
    close();
}

bool CTUCatalogBasePane::moveSelection(int rowStep, int columnStep)
{
    // With no combination marked, the first arrow key of any direction lands on the top left cell
    // instead of taking a step.
    if (m_iKind == kCombinationKind && m_iSelectedRow < 0 && m_iSelectedColumn < 0)
    {
        m_iSelectedRow = m_iSelectedColumn = 0;
    }
    else
    {
        const int row = m_iSelectedRow + rowStep;
        const int column = m_iSelectedColumn + columnStep;
        auto* cell = getCell(row, column);
        // The selection does not wrap and does not skip empty cells: from (3, 3) in the amplifier
        // catalog, a step right meets the disabled cell (3, 4) and changes nothing.
        if (cell == nullptr || !cell->isEnabled())
            return false;
        m_iSelectedRow = row;
        m_iSelectedColumn = column;
    }
    for (int r = 0; r < m_iNumRows; ++r)
        for (int c = 0; c < m_iNumColumns; ++c)
            getCell(r, c)->setSelected(r == m_iSelectedRow && c == m_iSelectedColumn);
    // Each step makes the model current at once, so Return and Space have nothing left to confirm
    // and just close.
    selectCell(m_iSelectedRow, m_iSelectedColumn);
    return true;
}

bool CTUCatalogBasePane::keyPressed(const juce::KeyPress& key)
{
    if (!hasKeyboardFocus(false))
        return false;
    // These two match only without modifier keys; the arrows below are compared by key code alone,
    // so modifiers do not matter to them.
    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)
    {
        close();
        return true;
    }
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey)
        moveSelection(-1, 0);
    else if (code == juce::KeyPress::downKey)
        moveSelection(1, 0);
    else if (code == juce::KeyPress::leftKey)
        moveSelection(0, -1);
    else if (code == juce::KeyPress::rightKey)
        moveSelection(0, 1);
    else
        return false;
    // An arrow counts as handled even when the selection could not move, so it is not passed on to
    // a parent.
    return true;
}

void CTUCatalogBasePane::buttonClicked(juce::Button* button)
{
    for (size_t i = 0; i < m_apAmpAreaButtons.size(); ++i)
        if (button == m_apAmpAreaButtons[i].get())
        {
            stopListening();
            if (m_pGuiManager != nullptr)
                m_pGuiManager->setCatalogShown(kCombinationKind + (int) i, true);
            return;
        }
}

void CTUCatalogBasePane::OnTUEffectGuitarProgramChanged(CTUEffectManager*)
{
    // The message carries this pane as its owner, which handleMessage checks. JUCE takes ownership
    // of the message and drops it if the pane is destroyed before delivery.
    postMessage(new CGRVMessage(kMessageProgramChanged, 0, 0, this));
}

void CTUCatalogBasePane::OnTUEffectSelectedModelChanged(CTUEffectManager*, int, int)
{
    postMessage(new CGRVMessage(kMessageModelChanged, 0, 0, this));
}

void CTUCatalogBasePane::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const CGRVMessage*>(&message);
    if (posted == nullptr || posted->m_pOwner != this)
        return;
    if (posted->m_iCode == kMessageProgramChanged)
    {
        // A program change closes the catalog, but only while it is open: a
        // message still queued when it was hidden must not hide another one.
        if (isVisible())
            close();
    }
    else if (posted->m_iCode == kMessageModelChanged)
    {
        repaint();
        resized();
    }
}
