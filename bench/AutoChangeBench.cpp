// A guitar-program lane 770 pixels wide holding 98 markers and the two loop
// markers of a five-minute song: one refresh after a zoom change (the
// buttons placed, the regions read) and one paint of the lane with its
// visible buttons at the new zoom.
#include "bench/PaintBenchSupport.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/player/AutoChangeLanes.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "library/TULibData.h"
#include "platform/Bundle.h"
#include "tests/gui/player/FixedWindow.h"
#include "tests/gui/player/StandInMarkerPlayer.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kSongSeconds = 300.0;
constexpr int kMarkers = 98;

// Sets up the managers, the marker player and a lane that has had its ticks, all outside the timed
// loops. The managers are singletons created and destroyed with it, so two must not exist at once.
struct LoadedLane
{
    LoadedLane()
    {
        const juce::File program = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
        // Two folders up from the program: /build/bench/lane looks for /build/Tumbra.app.
        platform::Bundle::setMainBundleFolder(
            program.getParentDirectory().getParentDirectory().getChildFile("Tumbra.app"));
        CGRVResource::CreateInstance();
        CommandManager::CreateInstance();
        gui = GuiManager::CreateInstance();
        gui->setThumbnail(&window);
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        // The records as a stored song brings them, all with one program.
        programXml.setAttribute("ID", juce::Uuid().toString());
        programXml.setAttribute("Type", "Effect_300");
        programXml.setAttribute("Name", "Crunch Verse");
        programItem = dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(programXml));
        player.loadSongWithMarkers("/nowhere/song.wav", kSongSeconds, juce::Uuid());
        // Colours cycle through 0 to 4 by the count already stored: the loop start gets 0, the
        // first marker 1, the loop end 99 % 5 = 4. Loop markers carry no program.
        const auto record = [&](double t, int flags, bool selected) {
            tagTUSeqData r;
            r.id = juce::Uuid();
            r.time = t;
            r.flags = flags;
            r.selected = selected ? 1 : 0;
            r.colour = static_cast<int>(player.stored.size()) % 5;
            r.effectItem = flags == 0 ? programItem : nullptr;
            r.effectID = flags == 0 ? programItem->GetID() : juce::Uuid::null();
            player.stored.push_back(r);
        };
        record(0.0, CTUSeqPlayer::kLoopStart, false);
        // Markers sit three seconds apart from 1 s to 292 s, inside the song; the selected one, at
        // 121 s, falls in both windows of zoom().
        for (int i = 0; i < kMarkers; ++i)
            record(1.0 + i * 3.0, 0, i == 40);
        record(kSongSeconds, CTUSeqPlayer::kLoopEnd, false);

        lane = std::make_unique<AutoChangeEffect>();
        lane->initialize();
        lane->setSize(770, 19);
        // Calling the tick directly spares the three seconds that thirty real ticks would take.
        for (int i = 0; i < 30; ++i) // the song's assignment at the 100 ms tick
            lane->guiIdle100();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }
    ~LoadedLane()
    {
        // The lane goes first, while the managers and the player still exist, and the stored
        // records drop their pointers to programItem before it is released.
        lane.reset();
        player.stored.clear();
        programItem->Release();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        gui->setThumbnail(nullptr);
        GuiManager::DestroyInstance();
        CommandManager::DestroyInstance();
        FontManager::release();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    // Two windows in turn, 120 and 60 seconds wide.
    void zoom(int step)
    {
        // Even steps span 40 markers (31 s to 148 s), odd steps 21 (100 s to 160 s, both edges
        // counted).
        if (step % 2 == 0)
            gui->setThumbnailStartEndTime(30.0, 150.0);
        else
            gui->setThumbnailStartEndTime(100.0, 160.0);
    }

    // Declared first so that it is destroyed last, after the look and the lane.
    const juce::ScopedJuceInitialiser_GUI framework;
    CTULookAndFeel look;
    playertest::FixedWindow window { kSongSeconds };
    GuiManager* gui = nullptr;
    juce::XmlElement programXml { "Item" };
    CTUItemData* programItem = nullptr;
    playertest::StandInMarkerPlayer player;
    std::unique_ptr<AutoChangeEffect> lane;
};

void RefreshLane(benchmark::State& state)
{
    LoadedLane loaded;
    int step = 0;
    for (auto _ : state)
    {
        // Alternating windows give each refresh a changed zoom; the change itself is timed too.
        loaded.zoom(step++);
        loaded.lane->refresh();
        benchmark::DoNotOptimize(loaded.lane->getRegionStarts().data());
    }
    // The count belongs to the last window set: after an odd number of passes, the 120-second one.
    state.SetLabel(std::to_string(loaded.lane->getRegionStarts().size()) + " regions visible");
}
BENCHMARK(RefreshLane)->Unit(benchmark::kMicrosecond);

void PaintLane(benchmark::State& state)
{
    LoadedLane loaded;
    loaded.zoom(0);
    loaded.lane->refresh();
    tumbra::bench::paintRepeatedly(state, *loaded.lane);
}
BENCHMARK(PaintLane)->Unit(benchmark::kMicrosecond);
} // namespace
