#pragma once

#include "foundation/StateChangeNotifier.h"
#include "engine/TULoopPlayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Loops a drum pattern for practice and the count-in: an audio file of the
// rhythm-pattern folder, listed in the user's DrumPatterns.xml (made once
// from the bundle's "DrumPatternsTemplate" and never replaced). The loop
// goes straight to the final mixer, not through the guitar chain. State
// changes are announced through the notifier.
class DrumPlayer : public CTULoopPlayer, public juce::DeletedAtShutdown, public StateChangeNotifier
{
public:
    static constexpr int kDecoderPriority = 5;
    static constexpr int kDefaultBPM = 120;

    static DrumPlayer* getInstance();
    static void deleteInstance();
    ~DrumPlayer() override;

    void play();
    void stop();
    bool isPlaying() const noexcept { return IsLoopPlaying(); }
    void process(float** planes, int frames) { Process(planes, frames); }
    bool setSong(int menuId, bool play, bool);
    bool setSong(const juce::String& path, bool play, bool);
    bool save();
    static juce::String getXmlFilePath();

    // "Name  [BPM]"; empty without a selected pattern.
    juce::String getSelectedPatternName() const;
    // The selected pattern's tempo when it lies from 30 to 300, else 120.
    int getSelectedPatternBPM() const;

    juce::Uuid convertID(int menuId) const;
    void reload();
    juce::String getFilePath(int menuId) const;
    juce::XmlElement* getXmlPattern(const juce::Uuid& id) const;
    static juce::String getFileName(const juce::XmlElement* pattern);
    static juce::String getFileExtension(const juce::XmlElement* pattern);
    static juce::String getAudioFilePath(const juce::String& fileName, const juce::String& extension);

    const juce::PopupMenu& getPatternMenu() const noexcept { return m_PatternMenu; }
    const juce::Uuid& getSelectedID() const noexcept { return m_SelectedID; }

private:
    DrumPlayer();
    void load();
    juce::XmlElement* findPatternByMenuId(int menuId) const;

    // Keeps the decoder's passes apart from setSong, play and stop: without
    // it a new song would free the source under a pass.
    juce::CriticalSection m_mPassLock;
    std::unique_ptr<juce::XmlElement> m_pDocument;
    juce::XmlElement* m_pSettings = nullptr;
    juce::XmlElement* m_pPatterns = nullptr;
    juce::Uuid m_SelectedID { juce::Uuid::null() };
    juce::PopupMenu m_PatternMenu;

    static DrumPlayer* sm_pInstance;
    static juce::CriticalSection sm_mInstanceLock;
};
