/*
 * Creates the two lanes, stacks them and passes redraws on to both. The lanes exist only after
 * customize, so layout and update check for them first.
 */
#include "gui/player/AutoChangeView.h"

#include "app/shell/services/GuiManager.h"
#include "gui/player/AutoChangeLanes.h"

namespace Tumbra
{
AutoChangeView::AutoChangeView() : m_pPlayer(PlayerAreaPlayer::instance), m_pGuiManager(GuiManager::sm_pInstance) {}

AutoChangeView::~AutoChangeView()
{
    // Registration happens in customize, so a view that never got that far has nothing to undo.
    // Leaving the listener lists first keeps notices from arriving while the lanes are destroyed.
    if (m_bRegistered)
    {
        if (m_pPlayer != nullptr)
            m_pPlayer->removeListener(this);
        if (m_pGuiManager != nullptr)
            m_pGuiManager->RemoveListener(this);
    }
    m_pQXRLane.reset();
    m_pEffectLane.reset();
}

void AutoChangeView::customize()
{
    m_pEffectLane = std::make_unique<AutoChangeEffect>();
    addAndMakeVisible(*m_pEffectLane);
    m_pQXRLane = std::make_unique<AutoChangeQXR>();
    addAndMakeVisible(*m_pQXRLane);
    m_pEffectLane->initialize();
    m_pQXRLane->initialize();
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
    m_bRegistered = true;
}

void AutoChangeView::resized()
{
    const int width = proportionOfWidth(1.0f);
    const int height = getHeight();
    // In a view 100 pixels high the guitar lane covers 46 to 64 and the QXR lane 66 to 84, one
    // pixel apart.
    if (m_pEffectLane != nullptr)
        m_pEffectLane->setBounds(0, height - kEffectLaneFromBottom, width, kLaneHeight);
    if (m_pQXRLane != nullptr)
        m_pQXRLane->setBounds(0, height - kQXRLaneFromBottom, width, kLaneHeight);
}

void AutoChangeView::update()
{
    if (m_pEffectLane != nullptr)
        m_pEffectLane->refresh();
    if (m_pQXRLane != nullptr)
        m_pQXRLane->refresh();
}
} // namespace Tumbra
