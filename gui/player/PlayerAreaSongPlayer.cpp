/*
 * Holds the adapter work that takes more than a forwarded call: finding the song's file, copying
 * marker records and relaying notifications. The object is registered with the player from
 * construction to destruction, and the player's callbacks go through tell to the registered views.
 * Two locks are in play: the player's own guards the marker records, and m_lock guards the
 * listener list.
 */
#include "gui/player/PlayerAreaSongPlayer.h"

#include "library/TULibData.h"
#include "library/TULibraryManager.h"

namespace Tumbra
{
PlayerAreaSongPlayer::PlayerAreaSongPlayer(CTUAudioPlayerManager& player) : m_player(player)
{
    m_player.AddListener(this);
}

PlayerAreaSongPlayer::~PlayerAreaSongPlayer()
{
    m_player.RemoveListener(this);
}

juce::String PlayerAreaSongPlayer::getSongPath()
{
    auto* library = CTULibraryManager::sm_pInstance;
    if (library == nullptr)
        return {};
    // The second lookup runs only when the first finds nothing. An item found under the original
    // id that is no song gives an empty path, without a try under the other id.
    CTUItemData* item = library->GetItem(m_player.GetSongOriginalID(), "Music", nullptr, true);
    if (item == nullptr)
        item = library->GetItem(m_player.GetSongID(), "Music", nullptr, true);
    // A cast of a null item gives null, so the one check below covers both a missing item and one
    // of another type.
    auto* song = dynamic_cast<CTUSongData*>(item);
    return song != nullptr ? song->GetPath() : juce::String();
}

bool PlayerAreaSongPlayer::GetSeqDataByIndex(int index, tagTUSeqData& record)
{
    // Held across the lookup and the copy, because the pointer leads to the player's own record.
    // When nothing is found, the caller's record is left untouched.
    const juce::ScopedLock lock(CTUAudioPlayerManager::sm_mCritical);
    const tagTUSeqData* data = m_player.GetSeqDataByIndex(index);
    if (data == nullptr)
        return false;
    record = *data;
    return true;
}

bool PlayerAreaSongPlayer::GetSeqDataByID(const juce::Uuid& id, tagTUSeqData& record)
{
    const juce::ScopedLock lock(CTUAudioPlayerManager::sm_mCritical);
    const tagTUSeqData* data = m_player.GetSeqDataByID(id);
    if (data == nullptr)
        return false;
    record = *data;
    return true;
}

void PlayerAreaSongPlayer::addListener(PlayerAreaPlayerListener* listener)
{
    const juce::ScopedLock lock(m_lock);
    // Adding a listener twice keeps one entry, so it hears each event once and a single removal is
    // enough.
    m_listeners.addIfNotAlreadyThere(listener);
}

void PlayerAreaSongPlayer::removeListener(PlayerAreaPlayerListener* listener)
{
    // Waits for a notification round running on another thread, so once this returns no other
    // thread is still calling the listener and it can be destroyed.
    const juce::ScopedLock lock(m_lock);
    m_listeners.removeFirstMatchingValue(listener);
}

// The listeners run while the lock is held, so a slow one delays the player's thread as well as
// other threads that add or remove a listener.
template <typename Call>
void PlayerAreaSongPlayer::tell(Call&& call)
{
    const juce::ScopedLock lock(m_lock);
    for (auto* listener : m_listeners)
        call(*listener);
}

void PlayerAreaSongPlayer::OnTUAudioPlayerManagerSongChanged(CTUAudioPlayerManager*)
{
    tell([](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerManagerSongChanged(); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerRepeatModeChanged(CTUAudioPlayerManager*, int mode)
{
    tell([mode](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerRepeatModeChanged(mode); });
}

void PlayerAreaSongPlayer::songStopped(CTUAudioPlayerManager*)
{
    tell([](PlayerAreaPlayerListener& l) { l.songStopped(); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerSeqPlayerChanged(CTUAudioPlayerManager*)
{
    tell([](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerSeqPlayerChanged(); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerSeqCurDataIndexChanged(CTUAudioPlayerManager*, int index, juce::Uuid id)
{
    // Capturing by reference is enough, as tell makes its calls before it returns and index and id
    // live until then.
    tell([&](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerSeqCurDataIndexChanged(index, id); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerSeqDataAdded(CTUAudioPlayerManager*, int index, juce::Uuid id)
{
    tell([&](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerSeqDataAdded(index, id); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerSeqDataRemoved(CTUAudioPlayerManager*, int index, juce::Uuid id)
{
    tell([&](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerSeqDataRemoved(index, id); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerSeqDataChanged(CTUAudioPlayerManager*, int index, juce::Uuid id)
{
    tell([&](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerSeqDataChanged(index, id); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerSelectedSeqDataChanged(CTUAudioPlayerManager*, int index, juce::Uuid id)
{
    tell([&](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerSelectedSeqDataChanged(index, id); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerABChanged(CTUAudioPlayerManager*, bool on)
{
    tell([on](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerABChanged(on); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerAutoChangeModeChanged(CTUAudioPlayerManager*, bool on)
{
    tell([on](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerAutoChangeModeChanged(on); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerPlayingStatusChanged(CTUAudioPlayerManager*, int status)
{
    // The status is the one sent with the event; by the time a view handles its posted message,
    // GetPlayingStatus may already answer differently.
    tell([status](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerPlayingStatusChanged(status); });
}

void PlayerAreaSongPlayer::OnTUAudioPlayerRecordingStatusChanged(CTUAudioPlayerManager*, int status)
{
    tell([status](PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerRecordingStatusChanged(status); });
}

void PlayerAreaSongPlayer::previewStatusChanged()
{
    // Unlike the other notifications, this one comes without a player argument, so there is
    // nothing to drop.
    tell([](PlayerAreaPlayerListener& l) { l.previewStatusChanged(); });
}
} // namespace Tumbra
