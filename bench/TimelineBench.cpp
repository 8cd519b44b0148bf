// The timeline's waveform and ruler over a five-minute stereo song: the time
// until the waveform's level data is complete for a WAV, an MP3 and an M4A
// song (wall time, from setting the file), and one paint of the waveform
// view (with an A-B loop) and of the time scale, 770 pixels wide, at the
// song's opening zoom.
#include "bench/PaintBenchSupport.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/player/PlaybackTime.h"
#include "gui/player/Thumbnail.h"
#include "gui/player/TimelineView.h"
#include "gui/player/TimeScaleView.h"
#include "gui/player/WaveformView.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "platform/Bundle.h"
#include "tests/gui/player/StandInSongPlayer.h"
#include "tests/media/MediaFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr double kSongSeconds = 300.0;

std::string songFile(int format)
{
    using tumbra::test::mediaFixture;
    switch (format)
    {
    case 0: return mediaFixture("timeline.wav", "cp {wav} {out}", kSongSeconds);
    case 1: return mediaFixture("timeline.mp3", "lame --quiet -b 192 {wav} {out}", kSongSeconds);
    default: return mediaFixture("timeline.m4a", "ffmpeg -v error -y -i {wav} -c:a aac -b:a 192k {out}", kSongSeconds);
    }
}

void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// The framework, the resources and the GUI manager as the application has
// them, and the look.
struct Screen
{
    Screen()
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        CommandManager::CreateInstance();
        gui = GuiManager::CreateInstance();
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
    }
    ~Screen()
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        GuiManager::DestroyInstance();
        CommandManager::DestroyInstance();
        FontManager::release();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    CTULookAndFeel look;
    GuiManager* gui = nullptr;
};

const char* kFormatNames[] = { "wav", "mp3", "m4a" };

void ThumbnailComplete(benchmark::State& state)
{
    const Screen screen;
    const auto path = songFile(static_cast<int>(state.range(0)));
    if (path.empty())
    {
        state.SkipWithError("the song file could not be made");
        return;
    }
    state.SetLabel(kFormatNames[state.range(0)]);
    for (auto _ : state)
    {
        // A thumbnail of its own each time: its cache is empty.
        Tumbra::Thumbnail thumbnail;
        thumbnail.setFile(juce::File(path));
        while (!thumbnail.isFullyLoaded())
            pump(1);
        benchmark::DoNotOptimize(thumbnail.getTotalLength());
    }
}
BENCHMARK(ThumbnailComplete)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The loaded lane, 770 wide, and a paint of one of its views.
struct LoadedLane
{
    LoadedLane()
    {
        waveform.initialize();
        scale.initialize();
        waveform.setSize(770, 90);
        scale.setSize(770, scale.getHeight());
        player.loadSong(juce::String(songFile(0)), kSongSeconds);
        pump(20);
        while (!waveform.getThumbnail().isFullyLoaded())
            pump(1);
        player.abEnabled = true;
        player.a = 30.0;
        player.b = 60.0;
    }

    const Screen screen;
    playertest::StandInSongPlayer player;
    Tumbra::WaveformView waveform;
    Tumbra::TimeScaleView scale;
};

using tumbra::bench::paintRepeatedly;

void PaintWaveform(benchmark::State& state)
{
    LoadedLane lane;
    paintRepeatedly(state, lane.waveform);
}
BENCHMARK(PaintWaveform)->Unit(benchmark::kMicrosecond);

void PaintTimeScale(benchmark::State& state)
{
    LoadedLane lane;
    paintRepeatedly(state, lane.scale);
}
BENCHMARK(PaintTimeScale)->Unit(benchmark::kMicrosecond);

// One 20 ms tick while playing: the timeline and the playback time bring
// themselves up to date (playhead, slider, scroll bar; the readout) and are
// painted, 770 x 144 and the readout's size, as the message thread does.
void PlayingTick(benchmark::State& state)
{
    const Screen screen;
    playertest::StandInSongPlayer player;
    Tumbra::TimelineView timeline;
    timeline.setSize(770, 144);
    timeline.initialize();
    Tumbra::PlaybackTime time;
    time.initialize();
    player.loadSong(juce::String(songFile(0)), kSongSeconds);
    pump(20);
    auto& waveform = dynamic_cast<Tumbra::WaveformView&>(timeline.getLane(1));
    while (!waveform.getThumbnail().isFullyLoaded())
        pump(1);
    pump(20);
    player.status = Tumbra::PlayerAreaPlayer::kPlaying;
    timeline.OnTUAudioPlayerPlayingStatusChanged(player.status);
    juce::Image canvas(juce::Image::ARGB, 770, 144, true);
    for (auto _ : state)
    {
        player.position += 0.02;
        if (player.position > kSongSeconds)
            player.position = 0.0;
        timeline.guiIdle20();
        time.guiIdle20();
        juce::Graphics g(canvas);
        timeline.paintEntireComponent(g, false);
        time.paintEntireComponent(g, false);
    }
}
BENCHMARK(PlayingTick)->Unit(benchmark::kMicrosecond);
} // namespace
