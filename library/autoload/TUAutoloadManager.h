#pragma once

#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>

#include <memory>

class CTUItemData;
class CTUAutoloadManager;

// What the autoload manager needs of the song player; the player registers
// itself (SetSongPlayer) because it lives in a layer the manager does not link.
class CTUAutoloadSongPlayer
{
public:
    virtual ~CTUAutoloadSongPlayer() = default;
    virtual bool SetSong(CTUItemData* item, bool play) = 0;
    // The current song's own id and its master-list id; null when none.
    virtual juce::Uuid GetSongID() const = 0;
    virtual juce::Uuid GetSongOriginalID() const = 0;
};

class CTUAutoloadManagerListener
{
public:
    virtual ~CTUAutoloadManagerListener() = default;
    virtual void OnAutoloadSongRestored(CTUAutoloadManager*) {}
    virtual void OnAutoloadGuitarProgramRestored(CTUAutoloadManager*) {}
    virtual void OnAutoloadQXRProgramRestored(CTUAutoloadManager*) {}
};

// Brings the last song back at start-up and writes it back at each
// preference save and when released. Everything lives in the preferences
// section "Autoload"; the manager works on its own copy and hands a copy to
// the store on every save, so a save never leaves the store half written.
class CTUAutoloadManager : public CGRVSingleton<CTUAutoloadManager>,
                           public CGRVListenerOwner<CTUAutoloadManagerListener>
{
public:
    static constexpr const char* kSection = "Autoload";

    ~CTUAutoloadManager() override;

    // The type's static lock, also the singleton's: restore and save hold it.
    juce::CriticalSection* ObtainCriticalSection() override { return &sm_mCritical; }

    // The player the song is restored into and read from; null detaches it
    // (nothing is then restored, and a save writes a null song).
    static void SetSongPlayer(CTUAutoloadSongPlayer* player) noexcept;

    void loadItemsFromPrefs();
    void saveItemsToPrefs();

    bool CanMusicLoad() const noexcept { return m_bCanMusicLoad; }
    bool CanEffectLoad() const noexcept { return m_bCanEffectLoad; }
    bool CanQXRLoad() const noexcept { return m_bCanQXRLoad; }

private:
    friend class CGRVSingleton<CTUAutoloadManager>;
    CTUAutoloadManager();

    bool restoreSong();
    void saveCurrentSongState();

    bool m_bCanMusicLoad = true;
    bool m_bCanEffectLoad = true;
    bool m_bCanQXRLoad = true;
    std::unique_ptr<juce::XmlElement> m_pSection;
};
