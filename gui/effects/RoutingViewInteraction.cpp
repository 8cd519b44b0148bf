// What the chain strip does with the mouse: hover buttons, clicks, model
// menus, and dragging modules sideways (order) and up or down (on and off).
#include "gui/effects/RoutingView.h"

#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "gui/effects/IndexConverter.h"

namespace
{
constexpr int kAmp = kTUSlotAmp;
constexpr int kCabinet = kTUSlotCabinet;
// The order in which the power, catalog and label handlers look at modules.
constexpr int kPowerOrder[] = { 3, 1, 2, 6, 7, 8, 0, 5 };
// mouseDown walks this list too, so a label opens a model menu only for these six modules. Modules
// 0 and 5 have a power button that answers but no catalog or menu, and module 4 is in neither
// list.
constexpr int kCatalogOrder[] = { 3, 1, 2, 6, 7, 8 };
// Neither value is 0, the start value of m_iDecisionDirection, so before the first decision no
// direction can match it.
constexpr int kDirectionLeft = 1;
constexpr int kDirectionRight = 2;
} // namespace

int RoutingView::moduleOfComponent(const juce::Component* component) const
{
    // Without this test a null pointer would match an array entry that is still null and name a
    // wrong module.
    if (component == nullptr)
        return -1;
    for (int i = 0; i < kNumModules; ++i)
        if (component == m_apModules[(size_t) i] || component == m_apLabels[(size_t) i]
            || component == m_apPowerButtons[(size_t) i].get() || component == m_apCatalogButtons[(size_t) i].get())
            return i;
    return -1;
}

int RoutingView::moduleOfSource(const SourceDetails& details, bool placedOnly) const
{
    // The details hold the source weakly, so get() gives null once the dragged component is gone,
    // and the answer is -1. Only the module pictures count as sources; a label or small button
    // finds no match.
    const auto* source = details.sourceComponent.get();
    for (int i = 0; i < kNumModules; ++i)
        if (source != nullptr && source == m_apModules[(size_t) i] && (!placedOnly || isPlaced(i)))
            return i;
    return -1;
}

// --- hover ------------------------------------------------------------------

void RoutingView::setHovered(int module)
{
    // The index goes straight into the arrays below, so callers must pass 0 to 8; the value -1 is
    // set by mouseExit alone.
    if (module == m_iHoveredModule)
        return;
    // The old pair is hidden through the stored pointers, so this has to come before they are
    // turned to the new module.
    if (m_pHoveredPower != nullptr)
        m_pHoveredPower->setVisible(false);
    if (m_pHoveredCatalog != nullptr)
        m_pHoveredCatalog->setVisible(false);
    m_iHoveredModule = module;
    m_pHoveredPower = m_apPowerButtons[(size_t) module].get();
    m_pHoveredCatalog = m_apCatalogButtons[(size_t) module].get();
    m_pHoveredPower->setVisible(true);
    if (module != kTUSlotGain && module != kTUSlotNoiseReduction)
        m_pHoveredCatalog->setVisible(true);
}

void RoutingView::mouseMove(const juce::MouseEvent& event)
{
    if (!m_bInitialized)
        return;
    // Moves over a picture, label or small button belong to that component's module, wherever its
    // routing area lies.
    const int owner = moduleOfComponent(event.eventComponent);
    if (owner >= 0)
    {
        setHovered(owner);
        return;
    }
    if (event.eventComponent != this)
        return;
    // The position is relative to the event's component, which is this view by now, so it can be
    // compared with the routing areas.
    const auto p = event.getPosition();
    for (int i = 0; i < kNumModules; ++i)
    {
        const auto area = m_aRoutingAreas[(size_t) i];
        // Left and top edges count, right and bottom do not: an area from x 100 with width 80
        // takes 100 to 179. A point in no area leaves the last hover standing.
        if (area.getX() <= p.x && p.x < area.getRight() && area.getY() <= p.y && p.y < area.getBottom())
        {
            if (i != m_iHoveredModule)
                setHovered(i);
            return;
        }
    }
}

void RoutingView::mouseExit(const juce::MouseEvent&)
{
    if (!m_bInitialized)
        return;
    // setHovered returns early for the module it already holds, so without this reset the next
    // move over the same module would not bring its buttons back.
    m_iHoveredModule = -1;
    m_pHoveredPower = nullptr;
    m_pHoveredCatalog = nullptr;
    for (int i = 0; i < kNumModules; ++i)
    {
        m_apPowerButtons[(size_t) i]->setVisible(false);
        m_apCatalogButtons[(size_t) i]->setVisible(false);
    }
}

// --- clicks -----------------------------------------------------------------

void RoutingView::buttonClicked(juce::Button* button)
{
    if (m_pEffectManager == nullptr || m_pAttributes == nullptr)
        return;
    for (int i = 0; i < kNumModules; ++i)
        if (button == m_apModules[(size_t) i] && m_pAttributes->IsModuleSelectable(i))
        {
            if (m_pGuiManager != nullptr && m_pGuiManager->isCatalogShown())
                m_pGuiManager->setCatalogShown(Tumbra::IndexConverter::convertModuleToCatalog(i), false);
            if (i != selectedModule())
                m_pEffectManager->SetSelectedModule(i, true);
            return;
        }
    for (const int i : kPowerOrder)
        if (button == m_apPowerButtons[(size_t) i].get())
        {
            m_pEffectManager->SetSelectedModule(i, true);
            // Read once, before either module is switched, so the cabinet follows the amplifier's
            // former state and not its own: with the amplifier on and the cabinet already off,
            // both end up off.
            const bool wasOn = isOn(i);
            if (wasOn)
                m_pEffectManager->DisconnectModule(i, false);
            else
                m_pEffectManager->ConnectModule(i, false);
            if (i == kAmp)
            {
                // The cabinet is switched with its amplifier; the
                // notifications bring the refresh.
                if (wasOn)
                    m_pEffectManager->DisconnectModule(kCabinet, false);
                else
                    m_pEffectManager->ConnectModule(kCabinet, false);
            }
            else
            {
                Refresh();
            }
            return;
        }
    for (const int i : kCatalogOrder)
        if (button == m_apCatalogButtons[(size_t) i].get())
        {
            const bool shown = m_pGuiManager == nullptr || !m_pGuiManager->isCatalogShown(i);
            if (m_pGuiManager != nullptr)
                m_pGuiManager->setCatalogShown(Tumbra::IndexConverter::convertModuleToCatalog(i), shown);
            // The look follows the state just requested, 1 for open and 0 for closed. Without a
            // GUI manager each press sets it to 1.
            m_apCatalogButtons[(size_t) i]->SetState(shown ? 1 : 0);
            if (i != selectedModule())
                m_pEffectManager->SetSelectedModule(i, true);
            return;
        }
}

// --- model menus ------------------------------------------------------------

void RoutingView::mouseDown(const juce::MouseEvent& event)
{
    if (m_pEffectManager == nullptr)
        return;
    for (const int i : kCatalogOrder)
        if (event.eventComponent == m_apLabels[(size_t) i])
        {
            // Selection happens before the menu opens, so it stands even when the menu is closed
            // without a choice. Presses on the pictures arrive in buttonClicked instead.
            m_pEffectManager->SetSelectedModule(i, true);
            MouseDownLabelModel(i);
            return;
        }
}

void RoutingView::MouseDownLabelModel(int module)
{
    if (m_pEffectManager == nullptr || m_pAttributes == nullptr || module < 0 || module >= kNumModules)
        return;
    juce::PopupMenu menu;
    if (module == kAmp)
    {
        menu.addSectionHeader("AMP & CABINET Combination");
        menu.addSeparator();
        // The ids are row + 1 because showMenu returns 0 for a dismissed menu, and row 0 must stay
        // distinct from that.
        const int current = CTUEffectAttributes::GetAmpCabCombination(modelOf(kAmp), modelOf(kCabinet));
        for (int row = 0; row < CTUEffectAttributes::kNumAmpCabCombinations; ++row)
            menu.addItem(row + 1, CTUEffectAttributes::GetAmpCabCombiName(row).toUpperCase(), true, row == current);
    }
    else
    {
        menu.addSectionHeader(m_pAttributes->GetModuleFullName(module).toUpperCase());
        menu.addSeparator();
        const int current = modelOf(module);
        for (int position = 0; position < CTUEffectAttributes::GetNumModels(module); ++position)
        {
            // Items appear in menu order, but the id carries the model number: if position 0 holds
            // model 4, its id is 5 and the choice comes back as model 4.
            const int model = CTUEffectAttributes::ConvertModelOrder(module, position);
            menu.addItem(model + 1, m_pAttributes->GetModelFullName(module, model).toUpperCase(), true,
                         model == current);
        }
    }
    const int result = menu.showMenu(juce::PopupMenu::Options().withTargetComponent(m_apLabels[(size_t) module]));
    if (result <= 0)
        return;
    if (module == kAmp)
    {
        // The id is turned back into a row, and the call puts that row's pair into amp and cab: id
        // 3 is row 2.
        int amp = modelOf(kAmp);
        int cab = modelOf(kCabinet);
        CTUEffectAttributes::GetAmpCabCombination(result - 1, amp, cab);
        // Each module is set on its own, so a combination that keeps the
        // amplifier still changes the cabinet.
        m_pEffectManager->SetSelectedModel(amp, kAmp, true, true, false, true, false);
        m_pEffectManager->SetSelectedModel(cab, kCabinet, true, true, false, true, false);
    }
    else
    {
        m_pEffectManager->SetSelectedModel(result - 1, module, true, true, false, true, false);
    }
}

// --- drag and drop ----------------------------------------------------------

void RoutingView::itemDragEnter(const SourceDetails& details)
{
    const int module = moduleOfSource(details, false);
    if (module < 0)
        return;
    m_apModules[(size_t) module]->SetTooltipVisible(false);
    m_iHighlightModule = module;
    m_iFadeMode = kFadingIn;
    // guiIdle100 raises this by 0.01 a call, so the full 0.13 is reached after about thirteen
    // calls.
    m_fHighlightAlpha = 0.0f;
    m_bHighlightFading = true;
    // The position is relative to this view: with a height of 195, y 97 is in the upper half and y
    // 98 in the lower.
    m_bHighlightUpperHalf = details.localPosition.y < getHeight() * 0.5;
}

void RoutingView::itemDragMove(const SourceDetails& details)
{
    const int m = moduleOfSource(details, true);
    if (m < 0 || m_pEffectManager == nullptr || m_pAttributes == nullptr)
        return;
    const int px = details.localPosition.x;
    const int py = details.localPosition.y;
    for (int i = 0; i < kNumModules; ++i)
    {
        if (!isPlaced(i))
            continue;
        const auto area = m_aRoutingAreas[(size_t) i];
        // Only x decides which module the pointer is over, and both edges are left out: an area
        // from 100 to 180 answers for 101 to 179.
        if (area.getX() < px && px < area.getRight())
        {
            // An unchanged x counts as a move to the right.
            const int direction = px < m_iLastDragX ? kDirectionLeft : kDirectionRight;
            // These are chain positions, not module numbers. A leftward drag over the amplifier
            // aims one place behind it: with the amplifier at position 3 the target is 4, while a
            // rightward drag gets 3.
            const int from = m_pEffectManager->GetChainByModule(m);
            int to = m_pEffectManager->GetChainByModule(i);
            if (direction == kDirectionLeft && moduleAt(to) == kAmp)
                ++to;
            // Over its own place the module's last swap is forgotten, so the test below no longer
            // holds it back from the neighbour it passed.
            if (to == from)
                m_iDecisionOldPosition = m_iDecisionNewPosition = -1;
            m_iLastDragX = px;
            m_iLastDragY = py;
            m_iDragDirection = direction;
            // A module that has just passed its neighbour stays passed while
            // the pointer goes on over that neighbour the same way.
            if (direction == m_iDecisionDirection && m_iDecisionNewPosition == from && m_iDecisionOldPosition == to)
                return;
            // Example for the test above: a module dragged right from 2 to 3 leaves old 2 and new
            // 3. Its neighbour now sits at 2 under the pointer, so the target is 2 and the start
            // 3, and the two do not swap back until the direction turns.
            m_iDecisionDirection = direction;
            int oldPosition = -1;
            int newPosition = -1;
            if (m_pEffectManager->ChangeChain(m, to, oldPosition, newPosition, true, true))
            {
                // Kept only when the manager accepts the move; a refusal leaves the previous
                // decision in force.
                m_iDecisionOldPosition = oldPosition;
                m_iDecisionNewPosition = newPosition;
            }
        }
        // A module that cannot be disconnected is only re-ordered by a drag; its power state is
        // left alone.
        if (m_pAttributes->CanModuleDisconnect(m))
        {
            if (py < area.getY() || py > area.getHeight() / 2)
            {
                m_pEffectManager->ConnectModule(m, false);
                m_bHighlightUpperHalf = false;
            }
            else
            {
                m_pEffectManager->DisconnectModule(m, false);
                m_bHighlightUpperHalf = true;
            }
            postCommand(kCommandRepaint);
        }
    }
}

void RoutingView::itemDragExit(const SourceDetails& details)
{
    // Fading out starts at full strength even if fading in had not finished. m_iHighlightModule
    // stays set until guiIdle100 has run the fade to its end.
    m_fHighlightAlpha = kHighlightAlpha;
    m_iFadeMode = kFadingOut;
    m_bHighlightFading = true;
    const int module = moduleOfSource(details, false);
    if (module >= 0)
    {
        m_apModules[(size_t) module]->SetTooltipVisible(true);
        m_apModules[(size_t) module]->setVisible(true);
        m_apLabels[(size_t) module]->setVisible(true);
        m_pSelectionBox->setVisible(true);
    }
    postCommand(kCommandRefresh);
}

void RoutingView::itemDropped(const SourceDetails& details)
{
    m_fHighlightAlpha = kHighlightAlpha;
    m_iFadeMode = kFadingOut;
    m_bHighlightFading = true;
    // Forgets the last swap, so the next drag can make the same move at once.
    m_iDecisionOldPosition = m_iDecisionNewPosition = -1;
    const int module = moduleOfSource(details, false);
    if (module >= 0)
    {
        auto* button = m_apModules[(size_t) module];
        button->SetTooltipVisible(true);
        button->setVisible(true);
        // Start the glide from where the picture was let go.
        const auto grab = button->GetGrabPoint();
        // A running animation would pull the button away from the position set next, so it is
        // stopped first; false leaves the button where it is instead of jumping to its goal.
        // Dropped at (300, 90) with a grab point of (20, 30), its top left becomes (280, 60),
        // which keeps the picture under the pointer.
        m_animator.cancelAnimation(button, false);
        button->setTopLeftPosition(details.localPosition.x - grab.x, details.localPosition.y - grab.y);
        AnimateModules();
        m_apLabels[(size_t) module]->setVisible(true);
        m_pSelectionBox->setVisible(true);
    }
    postCommand(kCommandRefresh);
}

void RoutingView::guiIdle100()
{
    if (!m_bHighlightFading)
        return;
    if (m_iFadeMode == kFadingIn)
    {
        m_fHighlightAlpha += 0.01f;
        if (m_fHighlightAlpha > kHighlightAlpha)
        {
            m_fHighlightAlpha = kHighlightAlpha;
            m_bHighlightFading = false;
        }
    }
    else if (m_iFadeMode == kFadingOut)
    {
        m_fHighlightAlpha -= 0.01f;
        if (m_fHighlightAlpha < 0.0f)
        {
            // The module is let go only at the end of the fade. The command below is still posted
            // on this call, so the end state is painted too.
            m_iHighlightModule = -1;
            m_fHighlightAlpha = 0.0f;
            m_bHighlightFading = false;
        }
    }
    postCommand(kCommandRepaint);
}
