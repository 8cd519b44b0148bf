// Writes pictures of the timeline's auto-change lanes under the waveform
// into the folder given as the first argument, an optional second argument
// naming the song (else a two-minute tone). The song's library item carries
// markers of both kinds, one of them selected; the lanes read them through a
// stand-in player with the real marker sequencer, library and resources.
// "autochange": the whole song; "autochange-zoom": 40 to 75 seconds, where
// the lanes begin with the colour entering from the left.
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/player/AutoChangeLanes.h"
#include "gui/player/AutoChangeView.h"
#include "gui/player/Thumbnail.h"
#include "gui/player/WaveformView.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "library/TULibData.h"
#include "platform/Bundle.h"
#include "tests/app/shell/ShellFakes.h"
#include "tests/gui/effects/PictureSupport.h"
#include "tests/gui/player/SongFiles.h"
#include "tests/gui/player/StandInMarkerPlayer.h"

#include <iostream>

namespace
{
using pictures::pump;
using pictures::save;

// The waveform with the lanes' view along its bottom, as in the timeline.
class Lanes : public juce::Component
{
public:
    Lanes()
    {
        waveform.initialize();
        lanes.initialize();
        addAndMakeVisible(waveform);
        addAndMakeVisible(lanes);
        setSize(770, waveform.getHeight() + lanes.getHeight());
    }
    void resized() override
    {
        waveform.setBounds(0, 0, getWidth(), waveform.getHeight());
        lanes.setBounds(0, waveform.getBottom(), getWidth(), lanes.getHeight());
    }

    Tumbra::WaveformView waveform;
    Tumbra::AutoChangeView lanes;
};

// A program of the library's master list of its kind, named.
juce::Uuid program(CTULibraryManager& library, CTUEffectManager& effects, bool qxr, const juce::String& name)
{
    CTUItemData* item = qxr ? static_cast<CTUItemData*>(effects.GetQXRProgram(true))
                            : static_cast<CTUItemData*>(effects.GetGuitarProgram(true));
    if (item == nullptr)
        return juce::Uuid::null();
    item->GetXml()->setAttribute("Name", name);
    const juce::Uuid id = item->GetID();
    library.AddItem(item, library.GetMasterSourceList(qxr ? "QXR" : "Effect"), false, true);
    return id;
}

// The markers a song's library item carries.
std::unique_ptr<juce::XmlElement> songMarkers(CTULibraryManager& library, CTUEffectManager& effects, double length)
{
    auto seq = std::make_unique<juce::XmlElement>("Seq");
    const auto add = [&](double t, const juce::Uuid& guitar, const juce::Uuid& qxr, int flags, int colour) {
        auto* d = seq->createNewChildElement("Data");
        d->setAttribute("ID", juce::Uuid().toString());
        d->setAttribute("Time", t);
        if (!guitar.isNull())
            d->setAttribute("EffectID", guitar.toString());
        if (!qxr.isNull())
            d->setAttribute("GRemID", qxr.toString());
        d->setAttribute("GRemOnOff", qxr.isNull() ? 0 : 1);
        d->setAttribute("Flags", flags);
        d->setAttribute("Colour", colour);
    };
    // Stored in time order, as the player stores them.
    const juce::Uuid none = juce::Uuid::null();
    add(0.0, none, none, 1, 0);
    add(8.0, program(library, effects, false, "Clean Intro"), none, 0, 0);
    add(20.0, none, program(library, effects, true, "Reduce Guitar"), 0, 4);
    add(31.5, program(library, effects, false, "Crunch Verse"), none, 0, 1);
    add(55.0, program(library, effects, false, "Lead Solo"), none, 0, 2);
    add(70.0, none, program(library, effects, true, "Extract Lead"), 0, 0);
    add(88.0, program(library, effects, false, "Outro Chorus"), none, 0, 3);
    add(length, none, none, 2, 0);
    return seq;
}

bool picturesOf(const juce::File& song, const juce::File& folder, playertest::StandInMarkerPlayer& player,
                GuiManager& gui, CTULibraryManager& library, CTUEffectManager& effects)
{
    Lanes lanes;
    lanes.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    lanes.setTopLeftPosition(40, 40);
    lanes.setVisible(true);
    player.length = 120.0;
    const auto seq = songMarkers(library, effects, 120.0);
    player.loadSongWithMarkers(song.getFullPathName(), 120.0, juce::Uuid(), seq.get());
    pump(100);
    auto& thumbnail = lanes.waveform.getThumbnail();
    for (int i = 0; i < 3000 && !thumbnail.isFullyLoaded(); ++i)
        pump(10);
    player.length = thumbnail.getTotalLength();
    pump(300); // the lanes take the song at their 100 ms tick, the waveform its opening zoom
    gui.setThumbnailZoomFactor(0.0);
    pump(100);
    player.SelectSeqData(3, true); // "Crunch Verse"
    pump(100);
    bool ok = thumbnail.isFullyLoaded();
    const auto shoot = [&](const juce::String& name) {
        lanes.repaint();
        pump(80);
        ok = save(lanes.createComponentSnapshot(lanes.getLocalBounds(), false), folder.getChildFile(name + ".png"))
             && ok;
    };
    shoot("autochange");
    gui.setThumbnailStartEndTime(40.0, 75.0);
    pump(100);
    shoot("autochange-zoom");
    lanes.removeFromDesktop();
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: autochange_pictures <folder> [song]\n";
        return 2;
    }
    const auto here = juce::File::getCurrentWorkingDirectory();
    const juce::File folder = here.getChildFile(argv[1]);
    folder.createDirectory();

    juce::ScopedJuceInitialiser_GUI juce;
    int status = 0;
    {
        shelltest::ScopedPreferences preferences;
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        CommandManager::CreateInstance();
        auto* gui = GuiManager::CreateInstance();
        gui->initialize();
        auto* library = CTULibraryManager::CreateInstance();
        library->Load();
        auto* effects = CTUEffectManager::CreateInstance();
        effects->initialize();
        effects->LoadDefaultGuitarProgram(true);
        effects->LoadDefaultQXRProgram(true);
        {
            CTULookAndFeel look;
            juce::LookAndFeel::setDefaultLookAndFeel(&look);
            playertest::StandInMarkerPlayer player;
            player.provider = library;
            const auto song = argc > 2 ? here.getChildFile(argv[2])
                                       : playertest::writeTone(juce::File::getSpecialLocation(
                                                                   juce::File::userHomeDirectory)
                                                                   .getChildFile("songs")
                                                                   .getChildFile("tone.wav"),
                                                               120.0);
            if (!song.existsAsFile() || !picturesOf(song, folder, player, *gui, *library, *effects))
                status = 1;
            player.seqPlayer.reset();
            juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        }
        CTUEffectManager::DestroyInstance();
        CTULibraryManager::DestroyInstance();
        GuiManager::DestroyInstance();
        CommandManager::DestroyInstance();
        FontManager::release();
        CGRVResource::DestroyInstance();
    }
    return status;
}
