// Ripping a track of a disc image through the CD import pane's worker body:
// the disc read in 8,192-frame chunks, the recorder's back-pressure and the
// progress pacing (a 10 ms pause at each new percent, half a second after the
// track), into a 16-bit WAV file or the application's WAV and MP3 recorders.
// "rtf" is seconds of audio per second of wall time. The
// pane needs a display: run it under tests/app/shell/run_with_display.sh.
#include "bench/BenchSupport.h"
#include "library/import/TUCDImporterPane.h"
#include "platform/Bundle.h"
#include "tests/media/CdImages.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
constexpr long long kTrackSectors = 180 * 75; // three minutes

class WavRecorder : public CTURipRecorder
{
public:
    explicit WavRecorder(const juce::String& path)
    {
        juce::File(path).deleteFile();
        juce::WavAudioFormat format;
        m_pWriter.reset(format.createWriterFor(new juce::FileOutputStream(juce::File(path)), 44100.0, 2, 16, {}, 0));
    }
    void Start() override {}
    int Push(const float* const* planes, int frames) override
    {
        m_pWriter->writeFromFloatArrays(planes, 2, frames);
        return frames;
    }
    int GetFreeRoom() const override { return 65536; }
    bool IsWriting() const override { return true; }
    void Stop() override {}

private:
    std::unique_ptr<juce::AudioFormatWriter> m_pWriter;
};

juce::File benchFolder() { return juce::File(tumbra::bench::privateFolder("cd-rip")); }
} // namespace

// Arg 0: a plain WAV writer; 1 and 2: the application's WAV and MP3 recorders
// (their writer threads drain the ring while the track is read).
static void BM_CdRip(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
    const auto folder = benchFolder();
    folder.deleteRecursively();
    folder.createDirectory();
    const auto disc = folder.getChildFile("disc");
    tumbra::test::writeCdBin((disc.getFullPathName() + ".bin").toStdString(), kTrackSectors, kTrackSectors);
    disc.withFileExtension(".cue").replaceWithText("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n",
                                                  false, false, "\n");
    setenv("TUMBRA_CD_IMAGES", (disc.getFullPathName() + ".cue").toRawUTF8(), 1);
    // The rippings land in the bench's folder, never in the user's music.
    setenv("XDG_MUSIC_DIR", folder.getChildFile("Music").getFullPathName().toRawUTF8(), 1);
    CTUCDImporterPane::SetRecorderFactory(
        [kind](const juce::String&, const juce::String& path, double rate, int channels,
               int minutes) -> std::unique_ptr<CTURipRecorder> {
            if (kind == 0)
                return std::make_unique<WavRecorder>(path);
            return TUCreateRipRecorder(kind == 1 ? "WAVE" : "MP3", path, rate, channels, minutes);
        });
    {
        juce::ScopedJuceInitialiser_GUI gui;
        // The pane's progress window needs a screen.
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        {
            state.SkipWithError("no display: run under tests/app/shell/run_with_display.sh");
            CTUCDImporterPane::SetRecorderFactory({});
            return;
        }
        CTUCDImporterPane pane;
        pane.guiIdle200();
        pane.OnTUGuiRefresh(CTUCDImporterPane::kRefreshAll);
        if (pane.getNumRows() != 1)
            state.SkipWithError("the disc image did not open");
        for (auto _ : state)
        {
            pane.setTicked(0, true);
            pane.PrepareRecorders();
            pane.rip();
        }
    }
    CTUCDImporterPane::SetRecorderFactory({});
    folder.deleteRecursively();
    tumbra::bench::reportRealTimeFactor(state, static_cast<double>(kTrackSectors * 588));
}
BENCHMARK(BM_CdRip)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
