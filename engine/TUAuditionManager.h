#pragma once

#include "engine/TULoopPlayer.h"
#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CTUAuditionManager;

class CTUAuditionManagerListener
{
public:
    virtual ~CTUAuditionManagerListener() = default;
    virtual void OnTUAuditionManagerPlayed(CTUAuditionManager*) {}
    virtual void OnTUAuditionManagerStopped(CTUAuditionManager*) {}
};

// Loops a short recorded riff so the user hears the current guitar program
// without playing: the riff enters the guitar chain as the input mixer's
// second input. The riffs are bundle resources listed in the user's
// Audition.xml, which starts as the bundle's "Audition_Template".
class CTUAuditionManager : public CGRVSingleton<CTUAuditionManager>,
                           public CGRVListenerOwner<CTUAuditionManagerListener>,
                           public CTULoopPlayer
{
public:
    static constexpr int kDecoderPriority = 6;
    // A riff's "Level": 0 closes its fader, 10 opens it fully (+6 dB).
    static constexpr double kDefaultLevel = 5.0;
    static constexpr double kFullLevel = 10.0;

    ~CTUAuditionManager() override;

    // The lock of the decoder's passes and of the control operations.
    juce::CriticalSection* ObtainCriticalSection() override { return &m_mPassLock; }

    // Selects the riff, applies its level, loads its file and starts it when
    // play is set. True when the file loaded.
    bool SetRiffByMenuId(int menuId, bool play, bool);
    void Play();
    void Stop();
    void ClearSong() {}
    bool Save();
    // Loads the file as the current riff; the identifier and the last flag
    // have no meaning here.
    bool SetSong(const juce::Uuid&, const juce::String& path, bool play, bool);

    static juce::String GetAuditionXmlFilePath();

    juce::Uuid ConvertID(int menuId) const;
    juce::String SearchPathByID(int menuId) const;
    juce::XmlElement* GetAuditionRiffXml(const juce::Uuid& id) const;
    void SetAuditionLevel(const juce::Uuid& id);
    void ReloadRiffs();

    const juce::PopupMenu& GetRiffMenu() const noexcept { return m_RiffMenu; }
    bool IsPlaying() const noexcept { return IsLoopPlaying(); }
    const juce::Uuid& GetSelectedRiff() const noexcept { return m_SelectedRiff; }

private:
    friend class CGRVSingleton<CTUAuditionManager>;
    CTUAuditionManager();

    void Load();
    juce::XmlElement* FindRiffByMenuId(int menuId) const;

    // Not the singleton's class lock: the singleton deletes the instance
    // under that lock, and the destructor waits for a decoder that may be
    // waiting for the same lock.
    juce::CriticalSection m_mPassLock;
    std::unique_ptr<juce::XmlElement> m_pDocument;
    juce::XmlElement* m_pAudition = nullptr;
    juce::XmlElement* m_pSettings = nullptr;
    juce::XmlElement* m_pRiffs = nullptr;
    juce::Uuid m_SelectedRiff { juce::Uuid::null() };
    juce::PopupMenu m_RiffMenu;
};
