/*
 * Joins the listener lists of the effect manager and the song player, so a change in either one
 * leads to a posted repaint, where the shade is worked out afresh from their current state.
 */
#include "gui/isolation/QXROnOffMask.h"

#include "effects/manager/TUEffectManager.h"

QXROnOffMask::QXROnOffMask()
    : m_pEffectManager(CGRVSingleton<CTUEffectManager>::sm_pInstance), m_pSongPlayer(Tumbra::QXRSongPlayer::registered)
{
    setName("QXROnOffMask");
    if (m_pEffectManager != nullptr)
        m_pEffectManager->AddListener(this);
    if (m_pSongPlayer != nullptr)
        m_pSongPlayer->addSongListener(this);
    setSize(770, 410);
}

QXROnOffMask::~QXROnOffMask()
{
    // Either list may still call this object until it leaves, so it does so before it is
    // destroyed.
    if (m_pEffectManager != nullptr)
        m_pEffectManager->RemoveListener(this);
    if (m_pSongPlayer != nullptr)
        m_pSongPlayer->removeSongListener(this);
}

bool QXROnOffMask::isMasked() const
{
    // A missing manager counts as off and a missing player as no song, so the mask then stays up.
    const bool off = m_pEffectManager == nullptr || m_pEffectManager->GetQXRSettings().isBypass();
    const bool noSong = m_pSongPlayer == nullptr || m_pSongPlayer->isSongEmpty(false);
    return off || noSong;
}

void QXROnOffMask::paint(juce::Graphics& g)
{
    if (isMasked())
        g.fillAll(juce::Colour(kShade));
}

void QXROnOffMask::mouseDown(const juce::MouseEvent&)
{
    // With no song loaded the mask stays up even after this call, since noSong still holds.
    if (m_pEffectManager != nullptr)
        m_pEffectManager->DisableQXRBypass(false);
}
