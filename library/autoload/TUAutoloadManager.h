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

// Brings the last song, the last guitar and QXR programs with the lists they
// were chosen from, and the unsaved edits of both programs back at start-up,
// and writes them back at each preference save and when released. A program
// that cannot be restored gives way to the first program of its master list.
// Everything lives in the preferences section "Autoload"; the manager works
// on its own copy and hands a copy to the store on every save, so a save
// never leaves the store half written. Programs go through the effect
// manager; without one they are neither restored nor saved (what was read
// is written back).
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
    static CTUAutoloadSongPlayer* GetSongPlayer() noexcept;

    void loadItemsFromPrefs();
    void saveItemsToPrefs();

    bool CanMusicLoad() const noexcept { return m_bCanMusicLoad; }
    bool CanEffectLoad() const noexcept { return m_bCanEffectLoad; }
    bool CanQXRLoad() const noexcept { return m_bCanQXRLoad; }

private:
    friend class CGRVSingleton<CTUAutoloadManager>;
    CTUAutoloadManager();

    // What differs between the guitar-program and the QXR-program steps.
    struct ProgramKind;
    static const ProgramKind sm_guitarKind;
    static const ProgramKind sm_qxrKind;

    bool restoreSong();
    bool restoreGuitarProgram() { return restoreProgram(sm_guitarKind); }
    bool loadFirstGuitarProgram() { return loadFirstProgram(sm_guitarKind); }
    bool restoreQXRProgram() { return restoreProgram(sm_qxrKind); }
    bool loadFirstQXRProgram() { return loadFirstProgram(sm_qxrKind); }
    bool restoreProgram(const ProgramKind& kind);
    bool loadFirstProgram(const ProgramKind& kind);
    // Apply a stored edit state (a whole program item) over the working program.
    void loadEditedGuitarProgram(juce::XmlElement* item);
    void loadEditedQXRProgram(juce::XmlElement* item);

    void saveCurrentSongState();
    void saveCurrentGuitarProgramState() { saveProgramState(sm_guitarKind); }
    void saveCurrentQXRProgramState() { saveProgramState(sm_qxrKind); }
    void saveProgramState(const ProgramKind& kind);

    void notify(void (CTUAutoloadManagerListener::*restored)(CTUAutoloadManager*));

    bool m_bCanMusicLoad = true;
    bool m_bCanEffectLoad = true;
    bool m_bCanQXRLoad = true;
    std::unique_ptr<juce::XmlElement> m_pSection;
};
