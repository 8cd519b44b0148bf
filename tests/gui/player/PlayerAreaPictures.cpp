// Writes pictures of the player area into the folder given as the first
// argument; the second names the view. "player": the whole 970 x 200 area
// without a song and with a song that has a cover, and the song status
// column in each of its three layouts. "timeline": without a song and with
// the playhead in the window, and the warning a drag of several files
// raises. "footer": without and with a song, playing.
// "tempopitch": the tempo editor at 87.5 % and the pitch editor at +300.
// Drawn with the real GUI manager, library and resources over a stand-in
// song player, in a window on the display.
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/player/FooterView.h"
#include "gui/player/PlayerView.h"
#include "gui/player/SongStatusView.h"
#include "gui/player/TempoPitchView.h"
#include "gui/player/Thumbnail.h"
#include "gui/player/TimelineView.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "platform/Bundle.h"
#include "tests/app/shell/ShellFakes.h"
#include "tests/gui/effects/PictureSupport.h"
#include "tests/gui/player/SongFiles.h"
#include "tests/gui/player/StandInSongPlayer.h"

#include <iostream>

namespace
{
using pictures::pump;
using pictures::save;

// The 50 ms of message loop let queued repaints and posted updates arrive before the snapshot,
// which paints the component as it stands at that moment.
juce::Image shot(juce::Component& c)
{
    c.repaint();
    pump(50);
    return c.createComponentSnapshot(c.getLocalBounds(), false);
}

// A song with a cover drawn here, in the library as the current song.
juce::File coveredSong(const juce::File& folder)
{
    // The cover is 300 pixels wide, the width the "player" view later waits for in the status
    // column's mirror image.
    juce::Image cover(juce::Image::RGB, 300, 300, false);
    {
        juce::Graphics g(cover);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF1F5F9F), 0, 0, juce::Colour(0xFFE0A030), 300, 300, false));
        g.fillAll();
        g.setColour(juce::Colours::white);
        g.fillEllipse(90, 90, 120, 120);
    }
    const auto png = folder.getChildFile("cover.png");
    juce::FileOutputStream out(png);
    juce::PNGImageFormat().writeImageToStream(cover, out);
    // The stream stays open until the function returns, so what it still buffers has to reach the
    // file here, before ffmpeg reads it.
    out.flush();
    const auto wav = playertest::writeTone(folder.getChildFile("Evening Song.wav"), 90.0);
    const auto mp3 = folder.getChildFile("Evening Song.mp3");
    juce::ChildProcess process;
    // Input 0 gives the audio and input 1 the picture. The picture is copied as PNG and flagged as
    // attached, which makes it the song's embedded cover and not a video track. With -y an mp3 of
    // that name is overwritten without a question, and -nostdin keeps ffmpeg off the terminal.
    process.start({ "ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", wav.getFullPathName(), "-i", png.getFullPathName(),
                    "-map", "0", "-map", "1", "-c:a", "libmp3lame", "-c:v", "copy", "-disposition:v:0", "attached_pic",
                    mp3.getFullPathName() });
    // Blocks for up to two minutes without running the message loop. The mp3 has to be finished
    // before the library and the player are given its path.
    process.waitForProcessToFinish(120000);
    return mp3;
}

// Shows the view in a window of its own, runs the body and passes on its result. The view belongs
// to the caller and has to be off the desktop again before it goes out of scope.
template <typename View>
bool onScreen(View& view, const std::function<bool()>& body)
{
    view.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    view.setTopLeftPosition(40, 40);
    view.setVisible(true);
    // Gives the display time to map the window, so that the body works on a view that is showing.
    pump(100);
    const bool ok = body();
    view.removeFromDesktop();
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: player_area_pictures <folder> player|timeline|footer|tempopitch\n";
        return 2;
    }
    const auto here = juce::File::getCurrentWorkingDirectory();
    // A relative folder is taken from the working directory, while an absolute path is used as it
    // stands.
    const juce::File folder = here.getChildFile(argv[1]);
    folder.createDirectory();
    const juce::String view(argv[2]);

    juce::ScopedJuceInitialiser_GUI juce;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    bool ok = true;
    {
        // First in the block and so destroyed last in it, after the three managers have been taken
        // down by hand below.
        shelltest::ScopedPreferences preferences;
        CommandManager::CreateInstance();
        auto* gui = GuiManager::CreateInstance();
        auto* library = CTULibraryManager::CreateInstance();
        library->Load();
        CTULookAndFeel look;
        // The toolkit keeps a plain pointer to look, which is why it is set back to null before
        // this block ends.
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        playertest::StandInSongPlayer player;
        const auto songs = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("songs");
        songs.createDirectory();
        const auto song = coveredSong(songs);
        auto element = juce::parseXML("<Item Type=\"Music\" Name=\"Evening Song\" Artist=\"The Quiet Hours\" Album=\"Late\"/>");
        element->setAttribute("Path", song.getFullPathName());
        // Null when no item comes back or it is of another type; load() then gives the player a
        // null id.
        auto* item = dynamic_cast<CTUItemData*>(library->AddItem(*element, nullptr, false, false));
        // Called from inside the bodies, after the picture without a song has been taken. Calling
        // it earlier would spoil the "empty" pictures.
        const auto load = [&] {
            player.songID = item != nullptr ? item->GetID() : juce::Uuid::null();
            player.loadSong(song.getFullPathName(), 90.0);
            pump(200);
        };
        // Takes the name without its extension. A false result ends up in ok and turns the exit
        // code into 1.
        const auto save_ = [&](juce::Component& c, const juce::String& name) {
            return save(shot(c), folder.getChildFile(name + ".png"));
        };

        if (view == "player")
        {
            Tumbra::PlayerView area;
            area.initialize();
            ok = onScreen(area, [&] {
                bool good = save_(area, "player-empty");
                load();
                player.position = 21.3;
                // Ends as soon as the mirror image is 300 wide, or after 150 rounds of 20 ms,
                // about 3 seconds. The picture is taken in either case.
                for (int i = 0; i < 150 && area.getStatus().getMirrorImage().getWidth() != 300; ++i)
                    pump(20);
                pump(1200); // the cover's cross-fade
                // Runs the handler by hand, so the picture does not depend on when the timer last
                // fired.
                gui->timerCallback(0);
                // The save stands left of the && so that it runs even if the picture before it
                // failed.
                good = save_(area, "player-song") && good;
                return good;
            });
            // The status column in each layout: compact, centred, tall.
            for (const auto& [name, height] : { std::pair<const char*, int> { "status-compact", 144 },
                                                { "status-centred", 220 }, { "status-tall", 360 } })
            {
                // A new view for each height. The song loaded above is still the player's, so
                // load() is not called again.
                Tumbra::SongStatusView status;
                status.initialize();
                status.setSize(200, height);
                ok = onScreen(status, [&] {
                    // Longer than the 1200 ms allowed for the cross-fade above, as this new view
                    // starts from nothing.
                    pump(1300);
                    return save_(status, name);
                }) && ok;
            }
        }
        else if (view == "timeline")
        {
            Tumbra::TimelineView timeline;
            timeline.setSize(770, 144);
            timeline.initialize();
            ok = onScreen(timeline, [&] {
                // Delivered directly and handled before the call returns, so the timeline has
                // dealt with having no song when update() runs.
                timeline.commandMessageReceived(Tumbra::TimelineView::kSongChangedCommand);
                timeline.update();
                bool good = save_(timeline, "timeline-empty");
                load();
                // Lane 1 is the waveform; the cast to a reference throws if it is of another type.
                auto& waveform = dynamic_cast<Tumbra::WaveformView&>(timeline.getLane(1));
                // Waits at most 3000 rounds of 10 ms, about 30 seconds, for the whole waveform to
                // be read.
                for (int i = 0; i < 3000 && !waveform.getThumbnail().isFullyLoaded(); ++i)
                    pump(10);
                // With the window starting at 0 this puts the playhead at 40 % of the width, about
                // x 308 of 770.
                player.position = 0.4 * gui->getThumbnailDisplayedTime();
                timeline.guiIdle20();
                good = save_(timeline, "timeline-song") && good;
                // The warning a drag of several files raises.
                timeline.isInterestedInFileDrag({ song.getFullPathName(), song.getFullPathName() });
                pump(300);
                auto* warning = timeline.getWarning();
                // A warning that never appeared counts as a failure, like a picture that could not
                // be written.
                return warning != nullptr && save_(*warning, "timeline-several-files") && good;
            });
        }
        else if (view == "footer")
        {
            Tumbra::FooterView footer;
            footer.initialize();
            // Sets the width alone; the height is the one the view has after initialize().
            footer.setSize(970, footer.getHeight());
            ok = onScreen(footer, [&] {
                footer.update();
                bool good = save_(footer, "footer-empty");
                load();
                player.position = 83.25;
                player.status = Tumbra::PlayerAreaPlayer::kPlaying;
                footer.update();
                gui->timerCallback(0);
                return save_(footer, "footer-song") && good;
            });
        }
        else if (view == "tempopitch")
        {
            Tumbra::TempoPitchView tempoPitch;
            tempoPitch.initialize();
            ok = onScreen(tempoPitch, [&] {
                load();
                player.tempo = 0.875;
                tempoPitch.getEditor(0).update();
                tempoPitch.update();
                bool good = save_(tempoPitch, "tempo");
                // The player holds pitch as a frequency ratio: 300 cents are 2^(300/1200), about
                // 1.189.
                player.pitch = std::pow(2.0, 300.0 / 1200.0);
                // Calls the click handler directly to switch to the second editor, which is then
                // refreshed with the new ratio.
                tempoPitch.buttonClicked(&tempoPitch.getSelector(1));
                tempoPitch.getEditor(1).update();
                return save_(tempoPitch, "pitch") && good;
            });
        }
        else
        {
            std::cerr << "unknown view " << view << "\n";
            // An unknown name is noticed after everything is set up, so it falls through to the
            // same teardown and ends with 1. Missing arguments end with 2 before anything is
            // created.
            ok = false;
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        // The managers go in the reverse of the order they were created in.
        CTULibraryManager::DestroyInstance();
        GuiManager::DestroyInstance();
        CommandManager::DestroyInstance();
    }
    FontManager::release();
    CGRVResource::DestroyInstance();
    return ok ? 0 : 1;
}
