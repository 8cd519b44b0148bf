/*
 * Turns bursts of library and marker notifications into at most one save per slow tick. Each
 * notification handler ends in somethingUpdated, which only raises an atomic flag; guiIdle100000
 * takes the flag down and runs doWhenUpdated, which saves through the host. The host is used from
 * construction until the destructor has left its three notifiers, so it must outlive the checker.
 */
#include "app/core/UpdateChecker.h"

void UpdateChecker::guiIdle100000()
{
    // The flag is cleared before the save, so that a change arriving while
    // the save runs is written on the next tick rather than lost.
    if (m_bUpdated.exchange(false))
        doWhenUpdated();
}

void UpdateChecker::somethingUpdated()
{
    m_bUpdated = true;
}

SettingsUpdateChecker::SettingsUpdateChecker(Tumbra::AutosaveHost& host)
    : m_host(host)
{
    m_host.AddGuiManagerListener(*this);
    m_host.AddLibraryListener(*this);
    m_host.AddPlayerListener(*this);
}

SettingsUpdateChecker::~SettingsUpdateChecker()
{
    // No save is made here: a change flagged since the last tick is dropped with the object.
    m_host.RemoveLibraryListener(*this);
    m_host.RemovePlayerListener(*this);
    m_host.RemoveGuiManagerListener(*this);
}

void SettingsUpdateChecker::doWhenUpdated()
{
    // The path is asked for again on each save, so a changed path counts from the next save on.
    m_host.SaveLibrary(m_host.GetLibraryCacheFilePath());
}

void SettingsUpdateChecker::OnTULibraryChanged(CTULibraryManager*) { somethingUpdated(); }
void SettingsUpdateChecker::OnTULibraryLibraryChanged(CTULibraryManager*, CTUListData*) { somethingUpdated(); }
void SettingsUpdateChecker::OnTULibraryLibraryAdded(CTULibraryManager*, CTUListData*) { somethingUpdated(); }
void SettingsUpdateChecker::OnTULibraryLibraryRemoved(CTULibraryManager*, CTUListData*) { somethingUpdated(); }
void SettingsUpdateChecker::OnTULibraryItemAdded(CTULibraryManager*, CTUListData*, CTUItemData*) { somethingUpdated(); }
void SettingsUpdateChecker::OnTULibraryItemRemoved(CTULibraryManager*, CTUListData*, CTUItemData*) { somethingUpdated(); }
void SettingsUpdateChecker::OnTULibraryItemChanged(CTULibraryManager*, CTUItemData*) { somethingUpdated(); }

// Which marker changed does not matter, because a save writes the whole library.
void SettingsUpdateChecker::OnTUAudioPlayerSeqDataAdded(CTUAudioPlayerManager*, int, const juce::Uuid&)
{
    somethingUpdated();
}

void SettingsUpdateChecker::OnTUAudioPlayerSeqDataRemoved(CTUAudioPlayerManager*, int, const juce::Uuid&)
{
    somethingUpdated();
}

void SettingsUpdateChecker::OnTUAudioPlayerSeqDataChanged(CTUAudioPlayerManager*, int, const juce::Uuid&)
{
    somethingUpdated();
}
