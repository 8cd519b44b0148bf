#pragma once

#include "app/core/Preferences.h"
#include "library/import/ImportDoors.h"
#include "tests/library/LibraryTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

namespace dialogtest
{
// Makes the window manager's atoms on a connection that stays open.
void makeWindowManagerAtoms();
} // namespace dialogtest

namespace tumbra::test
{
// Stands in for the song player: remembers the songs it was given.
class SongPlayerStandIn : public Tumbra::ImportSongPlayer
{
public:
    SongPlayerStandIn() { Tumbra::ImportNeighbours::songPlayer = this; }
    ~SongPlayerStandIn() override { Tumbra::ImportNeighbours::songPlayer = nullptr; }
    void SetSong(CTUItemData* item, bool) override { songs.add(item->GetName(false)); }
    void Stop() override { ++stops; }

    juce::StringArray songs;
    int stops = 0;
};

// Remembers which item the views were asked to reveal.
class RevealListener : public CTULibraryListener
{
public:
    void OnTULibraryItemRequiredToShow(CTULibraryManager*, const juce::Uuid& id) override { revealed = id; }
    juce::Uuid revealed = juce::Uuid::null();
};

// The library fixture with the message thread, the preferences and a
// stand-in song player, for the importers.
class ImportFixture : public LibraryFixture
{
protected:
    ImportFixture()
    {
        // Windows open even while the window manager is still starting.
        dialogtest::makeWindowManagerAtoms();
        Preferences::CreateInstance()->Load();
        manager().Load();
        manager().AddListener(&m_reveal);
    }
    ~ImportFixture() override
    {
        manager().RemoveListener(&m_reveal);
        Preferences::DestroyInstance();
    }

    // A short stereo WAV song at 44.1 kHz.
    static void writeSong(const juce::File& file, int frames = 4410)
    {
        file.getParentDirectory().createDirectory();
        juce::AudioBuffer<float> buffer(2, frames);
        for (int i = 0; i < frames; ++i)
            buffer.setSample(0, i, 0.25f * std::sin(0.05f * static_cast<float>(i)));
        buffer.copyFrom(1, 0, buffer, 0, 0, frames);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(new juce::FileOutputStream(file), 44100.0, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer(buffer, 0, frames);
    }

    static void dispatchMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil(50); }

    juce::ScopedJuceInitialiser_GUI m_juce;
    SongPlayerStandIn m_player;
    RevealListener m_reveal;
};
} // namespace tumbra::test
