// Writes pictures of the timeline's ruler and waveform into the folder given
// as the first argument; the second names the view ("waveform" or
// "timescale"), an optional third the song. The views are drawn as the
// timeline stacks them, 770 wide, with the real GUI manager and resources in
// a window on the display, once the waveform's level data is complete.
//
// Without a song, a two-minute tone is written as WAV and encoded as MP3
// and M4A, and each gives its pictures ("-wav", "-mp3", "-m4a" appended).
// "waveform": the song at its opening zoom with an A-B loop, the whole song
// at zoom 0, and the empty lane with its hint. "timescale": the ruler at
// the opening zoom, and over windows of 8, 30 and 200 seconds.
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/player/Thumbnail.h"
#include "gui/player/TimeScaleView.h"
#include "gui/player/WaveformView.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "platform/Bundle.h"
#include "tests/gui/effects/PictureSupport.h"
#include "tests/gui/player/SongFiles.h"
#include "tests/gui/player/StandInSongPlayer.h"

#include <iostream>

namespace
{
using pictures::pump;
using pictures::save;

// The ruler over the waveform, as in the timeline.
class Lanes : public juce::Component
{
public:
    Lanes()
    {
        scale.initialize();
        waveform.initialize();
        addAndMakeVisible(scale);
        addAndMakeVisible(waveform);
        setSize(770, scale.getHeight() + waveform.getHeight());
    }
    void resized() override
    {
        scale.setBounds(0, 0, getWidth(), scale.getHeight());
        waveform.setBounds(0, scale.getBottom(), getWidth(), waveform.getHeight());
    }
    juce::Image shot(juce::Component& c) { return c.createComponentSnapshot(c.getLocalBounds(), false); }

    Tumbra::TimeScaleView scale;
    Tumbra::WaveformView waveform;
};

bool picturesOf(const juce::File& song, const juce::String& view, const juce::File& folder,
                const juce::String& suffix, playertest::StandInSongPlayer& player, GuiManager& gui)
{
    Lanes lanes;
    lanes.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    lanes.setTopLeftPosition(40, 40);
    lanes.setVisible(true);
    player.loadSong(song.getFullPathName(), 0.0);
    pump(100);
    auto& thumbnail = lanes.waveform.getThumbnail();
    for (int i = 0; i < 3000 && !thumbnail.isFullyLoaded(); ++i)
        pump(10);
    // The stand-in reads no songs: the waveform's length is the song's.
    player.length = thumbnail.getTotalLength();
    bool ok = thumbnail.isFullyLoaded();
    if (!ok)
        std::cerr << "the waveform of " << song.getFullPathName() << " did not load\n";
    const auto shoot = [&](juce::Component& c, const juce::String& name) {
        lanes.repaint();
        pump(50);
        ok = save(lanes.shot(c), folder.getChildFile(name + suffix + ".png")) && ok;
    };
    if (view == "waveform")
    {
        const double start = gui.getThumbnailStartTime();
        const double span = gui.getThumbnailDisplayedTime();
        player.abEnabled = true;
        player.a = start + 0.3 * span;
        player.b = start + 0.55 * span;
        shoot(lanes.waveform, "waveform");
        gui.setThumbnailZoomFactor(0.0);
        shoot(lanes.waveform, "waveform-whole");
        player.abEnabled = false;
    }
    else
    {
        shoot(lanes.scale, "timescale");
        for (const double seconds : { 8.2, 30.0, 200.0 })
        {
            gui.setThumbnailStartEndTime(12.4, 12.4 + seconds);
            shoot(lanes.scale, "timescale-" + juce::String(static_cast<int>(seconds)) + "s");
        }
    }
    player.loadSong({}, 0.0);
    player.loaded = false;
    pump(100);
    if (view == "waveform")
    {
        thumbnail.m_bDropHint = true;
        shoot(lanes.waveform, "waveform-empty");
    }
    lanes.removeFromDesktop();
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: timeline_pictures <folder> waveform|timescale [song]\n";
        return 2;
    }
    const auto here = juce::File::getCurrentWorkingDirectory();
    const juce::File folder = here.getChildFile(argv[1]);
    folder.createDirectory();
    const juce::String view(argv[2]);

    juce::ScopedJuceInitialiser_GUI juce;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    CommandManager::CreateInstance();
    auto* gui = GuiManager::CreateInstance();
    int status = 0;
    {
        CTULookAndFeel look;
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        playertest::StandInSongPlayer player;
        if (argc > 3)
        {
            const auto song = here.getChildFile(argv[3]);
            if (!song.existsAsFile() || !picturesOf(song, view, folder, {}, player, *gui))
                status = 1;
        }
        else
        {
            const auto songs = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("songs");
            const auto wav = playertest::writeTone(songs.getChildFile("tone.wav"), 120.0);
            const juce::File files[] = { wav, playertest::encode(wav, "mp3"), playertest::encode(wav, "m4a") };
            for (const auto& song : files)
                if (!song.existsAsFile() || !picturesOf(song, view, folder, "-" + song.getFileExtension().substring(1), player, *gui))
                    status = 1;
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    GuiManager::DestroyInstance();
    CommandManager::DestroyInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    return status;
}
