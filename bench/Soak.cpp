// tumbra_soak --minutes N [--riff] [--drums] [--qxr-drag] [--song FILE
// [--tempo T] [--pitch P] [--qxr] [--repeat]]: the audio engine on a real
// device for N minutes. Starts a dummy JACK server of its own (48 kHz, 256
// frames), runs the audio processor with the effect manager and a typical
// program through the device manager, a plucked guitar on the input and a
// song on the song pull, and ends with one line:
//   callbacks=... xruns=... worst_callback_ms=... period_ms=...
//   callback_wall_ms=max=...,p99.9=...,mean=...,<5%:n,...,>=100%:n callback_cpu_ms=...
// (the callbacks' wall and CPU times: largest, 99.9th percentile, mean, and
// how many took which share of the period).
// With --riff the audition player loops its selected riff into the guitar
// chain, with --drums the drum player loops its selected pattern into the
// final mixer; the line then also counts the pulls each found its ring
// short (riff_short=..., drums_short=...). With --qxr-drag the message thread
// drags the QXR editor's single figure back and forth across the stereo field
// every 10 ms for the whole run (through the editor's own widgets, mediator,
// facade and effect manager), and the line also gives the number of drag
// events, the longest one, and the longest wait of a probe thread for the
// effect manager's lock during the drag (what the audio side would wait at
// worst; a lower bound of the longest hold): qxr_drag_events=...
// longest_drag_event_ms=... longest_manager_lock_wait_ms=...
// With --song the song player plays the file instead of the tone, at the
// tempo and pitch given (1 when not), with the canceler on (--qxr) and
// looping (--repeat); the line ends with underruns=..., the playing
// callbacks its rings were too short for before the song's last second, the
// repeat mode at the end and the passes through the song's end seen.
// With --record the song player records the final mix of every callback for
// the whole run, as a take from the GUI does, and converts it to WAVE at the
// end; the line then adds the frames the capture's ring refused
// (dropped=...) and the frames the converted take holds (recorded=...).
// With --seek-after-end S as well, the song's end while recording is left
// unannounced (the message queue is not served), the song is played to its
// end again, where that end waits for the first to be announced, and sought
// to S; then the messages are served, and after a second the line adds
// whether the song still plays and where (after_seek=playing|stopped
// after_seek_position=...).
#include "bench/EngineBenchSupport.h"
#include "bench/SongPlayerSupport.h"
#include "tests/engine/JackServer.h"

#include "app/core/Preferences.h"
#include "engine/DrumPlayer.h"
#include "engine/TUAudioDeviceManager.h"
#include "engine/TUAuditionManager.h"
#include "gui/isolation/MovableField.h"
#include "gui/isolation/QXRFacade.h"
#include "gui/isolation/QXRFieldContainer.h"
#include "gui/isolation/QXRTextEditMediator.h"
#include "gui/isolation/QXRView.h"
#include "gui/isolation/TUQXREasyEditPresetManager.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <optional>
#include <thread>
#include <vector>

namespace
{
constexpr int kRate = 48000;
constexpr int kPeriod = 256;
constexpr int kMaxFrames = 8192;

// The times of the callbacks in 1-microsecond bins, filled by the audio
// thread alone and read once it has stopped: the largest, the 99.9th
// percentile (the upper edge of its bin) and the mean, and how the callbacks
// spread over shares of the period.
class CallbackTimes
{
public:
    CallbackTimes() : m_bins(kBins, 0) {}

    void add(double ms)
    {
        const auto bin = static_cast<std::size_t>(std::min(ms * 1000.0, static_cast<double>(kBins - 1)));
        ++m_bins[bin];
        ++m_count;
        m_sumMs += ms;
        m_maxMs = std::max(m_maxMs, ms);
    }

    double maxMs() const { return m_maxMs; }

    // "max=... p99.9=... mean=... share<5%=... ... share>=100%=..."
    std::string report(double periodMs) const
    {
        double p999 = 0.0;
        long long seen = 0;
        for (std::size_t i = 0; i < kBins; ++i)
        {
            seen += m_bins[i];
            if (static_cast<double>(seen) >= 0.999 * static_cast<double>(m_count))
            {
                p999 = std::min(static_cast<double>(i + 1) / 1000.0, m_maxMs);
                break;
            }
        }
        char text[160];
        std::snprintf(text, sizeof text, "max=%.3f,p99.9=%.3f,mean=%.4f", m_maxMs, p999,
                      m_count > 0 ? m_sumMs / static_cast<double>(m_count) : 0.0);
        std::string line = text;
        static const double kShares[] = { 0.05, 0.1, 0.2, 0.3, 0.5, 1.0 };
        std::size_t bin = 0;
        long long below = 0;
        for (const double share : kShares)
        {
            long long count = 0;
            for (; bin < kBins && static_cast<double>(bin + 1) / 1000.0 <= share * periodMs; ++bin)
                count += m_bins[bin];
            below += count;
            std::snprintf(text, sizeof text, ",<%g%%:%lld", share * 100.0, count);
            line += text;
        }
        std::snprintf(text, sizeof text, ",>=100%%:%lld", m_count - below);
        return line + text;
    }

private:
    static constexpr std::size_t kBins = 100000; // up to 100 ms
    std::vector<long long> m_bins;
    long long m_count = 0;
    double m_sumMs = 0.0;
    double m_maxMs = 0.0;
};

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The processor with a guitar on its first input and a stopwatch and a CPU
// clock around every callback.
class TimedProcessor : public CTUAudioProcessor
{
public:
    TimedProcessor() : m_guitar(kMaxFrames), m_input(kRate) {}

    void OnIOCallback(const float* const* input, int numInputs, float* const* output, int numOutputs,
                      int frames) override
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        const int n = std::min(frames, kMaxFrames);
        m_input.fill(m_guitar.data(), n);
        const float* planes[2] = { m_guitar.data(), numInputs > 1 ? input[1] : nullptr };
        CTUAudioProcessor::OnIOCallback(planes, std::min(numInputs, 2), output, numOutputs, n);
        m_cpu.add(threadCpuMs() - cpuStart);
        m_wall.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        m_callbacks.fetch_add(1);
    }

    long long callbacks() const { return m_callbacks.load(); }
    // Read only once the callbacks have stopped.
    const CallbackTimes& wall() const { return m_wall; }
    const CallbackTimes& cpu() const { return m_cpu; }

private:
    std::vector<float> m_guitar;
    tumbra::bench::GuitarInput m_input;
    std::atomic<long long> m_callbacks { 0 };
    CallbackTimes m_wall, m_cpu;
};

// A loop player's pull that counts the pulls its ring could not fill, once
// the loop has first sounded (the first pulls wait for the decoder).
class CountedLoopPull : public CTUPlayerPull
{
public:
    explicit CountedLoopPull(CTULoopPlayer* player) : m_player(player) {}

    void Process(float** planes, int frames) override
    {
        const bool enough = m_player->GetRingFill() >= frames;
        if (enough)
            m_bSounded = true;
        else if (m_bSounded)
            m_short.fetch_add(1);
        m_player->Process(planes, frames);
    }

    long long shortPulls() const { return m_short.load(); }

private:
    CTULoopPlayer* m_player;
    bool m_bSounded = false;
    std::atomic<long long> m_short { 0 };
};

// Settings go to a home of the soak's own, never the user's.
void usePrivateHome()
{
    const juce::File program = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    const juce::File home = program.getParentDirectory().getChildFile("soak-home");
    home.deleteRecursively();
    home.createDirectory();
    const std::string path = home.getFullPathName().toStdString();
    setenv("HOME", path.c_str(), 1);
    setenv("XDG_DATA_HOME", (path + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (path + "/.cache").c_str(), 1);
}

void saveJackSetup()
{
    auto section = std::make_unique<juce::XmlElement>("AudioDevice");
    auto* setup = section->createNewChildElement("DEVICESETUP");
    setup->setAttribute("deviceType", "JACK");
    setup->setAttribute("audioOutputDeviceName", "system");
    setup->setAttribute("audioInputDeviceName", "system");
    setup->setAttribute("audioDeviceRate", kRate);
    setup->setAttribute("audioDeviceBufferSize", kPeriod);
    Preferences::sm_pInstance->ReplaceSection(section.release());
}

// Drags the QXR editor's single figure for a while, on this (the message)
// thread, while a probe thread keeps taking the manager lock.
class QXRDrag
{
public:
    struct Result
    {
        long events = 0;
        double longestEventMs = 0.0;
        double longestLockWaitMs = 0.0;
    };

    Result run(CTUEffectManager& effects, std::chrono::steady_clock::time_point end)
    {
        Result result;
        {
            QXREditField field;
            Tumbra::QXRFacade::getInstance()->setParameter(Tumbra::QXRFacade::kPosition, 1);
            auto& single = dynamic_cast<MovableObject&>(*field.getFieldContainer().getMovableField().getColleague(4));
            const auto* range = single.getParameterDescription(MovableObject::kPosX);
            const double low = range->minimum, high = range->maximum;
            std::atomic<bool> probing { true };
            std::atomic<double> longestWait { 0.0 };
            std::thread probe([&] {
                while (probing.load())
                {
                    const auto t0 = std::chrono::steady_clock::now();
                    {
                        const juce::ScopedLock lock(effects.GetManagerLock());
                    }
                    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                    if (ms > longestWait.load())
                        longestWait.store(ms);
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
            });
            // A triangle across the whole field every two seconds. A few events are
            // always made: building the field can take the whole of a short run
            // on a busy machine, and a run without events proves nothing.
            constexpr long kLeastEvents = 20;
            for (long i = 0; i < kLeastEvents || std::chrono::steady_clock::now() < end; ++i)
            {
                const double phase = static_cast<double>(i % 200) / 100.0;
                double position = low + (high - low) * (phase < 1.0 ? phase : 2.0 - phase);
                const auto t0 = std::chrono::steady_clock::now();
                single.setDragging(true);
                single.valueChanged(MovableObject::kPosX, position);
                single.setDragging(false);
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                result.longestEventMs = std::max(result.longestEventMs, ms);
                ++result.events;
                juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
            }
            probing.store(false);
            probe.join();
            result.longestLockWaitMs = longestWait.load();
        }
        CTUQXREasyEditPresetManager::deleteInstance();
        Tumbra::QXR::QXRTextEditMediator::deleteInstance();
        Tumbra::QXRFacade::deleteInstance();
        return result;
    }
};
} // namespace

int main(int argc, char** argv)
{
    double minutes = 10.0;
    bool riff = false;
    bool drums = false;
    std::string songPath;
    double tempo = 0.0;
    double pitch = 0.0;
    bool qxr = false;
    bool repeat = false;
    bool record = false;
    bool qxrDrag = false;
    double seekAfterEnd = -1.0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--minutes") == 0 && i + 1 < argc)
            minutes = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--riff") == 0)
            riff = true;
        else if (std::strcmp(argv[i], "--drums") == 0)
            drums = true;
        else if (std::strcmp(argv[i], "--song") == 0 && i + 1 < argc)
            songPath = argv[++i];
        else if (std::strcmp(argv[i], "--tempo") == 0 && i + 1 < argc)
            tempo = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--pitch") == 0 && i + 1 < argc)
            pitch = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--qxr") == 0)
            qxr = true;
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = true;
        else if (std::strcmp(argv[i], "--record") == 0)
            record = true;
        else if (std::strcmp(argv[i], "--qxr-drag") == 0)
            qxrDrag = true;
        else if (std::strcmp(argv[i], "--seek-after-end") == 0 && i + 1 < argc)
            seekAfterEnd = std::atof(argv[++i]);
        else
        {
            std::fprintf(stderr,
                         "usage: %s [--minutes N] [--riff] [--drums] [--qxr-drag] [--record] [--song FILE [--tempo T] "
                         "[--pitch P] [--qxr] [--repeat] [--seek-after-end S]]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!(minutes > 0.0))
    {
        std::fprintf(stderr, "--minutes takes a positive number\n");
        return 2;
    }
    if ((tempo < 0.0 || pitch < 0.0 || (tempo > 0.0 || pitch > 0.0 || qxr || repeat)) && songPath.empty())
    {
        std::fprintf(stderr, "--tempo, --pitch, --qxr and --repeat go with --song\n");
        return 2;
    }
    // Taken before the private home replaces the working folder's meaning.
    const juce::File songFile =
        songPath.empty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile(songPath);
    if (!songPath.empty() && !songFile.existsAsFile())
    {
        std::fprintf(stderr, "no song at %s\n", songPath.c_str());
        return 2;
    }

    usePrivateHome();
    tumbra::test::JackServer server(kRate, kPeriod);
    if (!server.isRunning())
    {
        std::fprintf(stderr, "jackd did not start\n");
        return 3;
    }

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        CTUEffectManager& effects = tumbra::bench::engineEffectManager();
        Preferences::CreateInstance()->Load();
        saveJackSetup();

        tumbra::bench::SongPull song;
        tumbra::bench::SilentPull silence;
        TimedProcessor processor;
        processor.setEffect(&effects);
        processor.setPlayer(&song);
        processor.setAudition(&silence);
        processor.setDrum(&silence);
        tumbra::bench::chooseTypicalProgram(effects);

        CTUAudioPlayerManager* player = nullptr;
        if (!songPath.empty())
        {
            qxr ? effects.DisableQXRBypass(true) : effects.EnableQXRBypass(true);
            player = CTUAudioPlayerManager::CreateInstance();
            if (!tumbra::bench::loadSong(*player, songFile, true))
            {
                std::fprintf(stderr, "the song player did not take %s\n", songPath.c_str());
                result = 5;
            }
            // After the song: setting a song turns the A-B loop off, and the
            // repeat mode with it.
            if (repeat)
                player->SetRepeatMode(2);
            player->SetTempoRatio(tempo > 0.0 ? tempo : 1.0);
            player->SetPitchRatio(pitch > 0.0 ? pitch : 1.0);
            player->setTempoChangeEnabled(tempo > 0.0);
            player->setPitchChangeEnabled(pitch > 0.0);
            processor.setPlayer(player);
        }

        std::unique_ptr<CountedLoopPull> riffPull, drumPull;
        if (riff)
        {
            CTUAuditionManager* audition = CTUAuditionManager::CreateInstance();
            audition->Play();
            riffPull = std::make_unique<CountedLoopPull>(audition);
            processor.setAudition(riffPull.get());
        }
        if (drums)
        {
            DrumPlayer* drumPlayer = DrumPlayer::getInstance();
            drumPlayer->play();
            drumPull = std::make_unique<CountedLoopPull>(drumPlayer);
            processor.setDrum(drumPull.get());
        }
        if (record)
        {
            // The player records even without a song of its own to play.
            if (player == nullptr)
                player = CTUAudioPlayerManager::CreateInstance();
            Preferences::sm_pInstance->SetAttribute("Recording3", "Settings", "Format", 0);
            processor.setRecorder(player);
            player->StandByRecording(songPath.empty());
            player->StartRecording();
        }
        processor.SetEnabled(true);

        // The device's client opens (and below closes) under the tests'
        // lock on JACK clients, one client at a time across the machine.
        std::optional<tumbra::test::JackClientLock> clients;
        clients.emplace();
        CTUAudioDeviceManager* devices = CGRVSingleton<CTUAudioDeviceManager>::CreateInstance();
        juce::AudioDeviceManager* juceDevices = devices->GetAudioDeviceManager();
        for (int attempt = 0; juceDevices->getCurrentAudioDevice() == nullptr && attempt < 4; ++attempt)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            devices->LoadState();
        }
        clients.reset();
        juce::AudioIODevice* device = juceDevices->getCurrentAudioDevice();
        if (record && player->GetRecordingStatus() != 2)
        {
            std::fprintf(stderr, "the capture recorder could not be made\n");
            result = 5;
        }
        else if (device == nullptr)
        {
            std::fprintf(stderr, "the JACK device did not open\n");
            result = 4;
        }
        else if (result == 0)
        {
            devices->SetProcessor(&processor);
            const auto end = std::chrono::steady_clock::now()
                + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(minutes * 60.0));
            QXRDrag::Result drag;
            if (qxrDrag)
                drag = QXRDrag().run(effects, end);
            // The song's passes are counted by its position stepping back.
            long passes = 0;
            double lastPosition = player != nullptr && !songPath.empty() ? player->GetCurPositionAsSecond() : 0.0;
            // The steps of --seek-after-end: 0 the first end, 1 the second,
            // 2 a second after the messages were served, 3 done.
            int seekStep = seekAfterEnd >= 0.0 && record && !songPath.empty() ? 0 : 3;
            std::chrono::steady_clock::time_point served;
            std::string afterSeek;
            while (std::chrono::steady_clock::now() < end)
            {
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                    std::chrono::milliseconds(100), end - std::chrono::steady_clock::now()));
                if (player == nullptr || songPath.empty())
                    continue;
                const bool playing = player->GetPlayingStatus() == CTUSongPlayerControl::kPlaying;
                if (seekStep == 0 && !playing)
                {
                    player->Play();
                    seekStep = 1;
                }
                else if (seekStep == 1 && playing
                         && player->GetCurPositionAsSecond()
                                >= player->GetTotalTimeAsSecond() + player->GetLatency() / 44100.0 - 0.001)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    player->SetCurPositionBySecond(seekAfterEnd);
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
                    served = std::chrono::steady_clock::now();
                    seekStep = 2;
                }
                else if (seekStep == 2 && std::chrono::steady_clock::now() - served > std::chrono::seconds(1))
                {
                    afterSeek = " after_seek=" + std::string(playing ? "playing" : "stopped")
                                + " after_seek_position=" + std::to_string(player->GetCurPositionAsSecond());
                    seekStep = 3;
                }
                const double position = player->GetCurPositionAsSecond();
                if (position < lastPosition - 0.5)
                    ++passes;
                lastPosition = position;
            }

            const int xruns = device->getXRunCount();
            const double periodMs = 1000.0 * device->getCurrentBufferSizeSamples() / device->getCurrentSampleRate();
            devices->SetProcessor(nullptr);
            long long recorded = 0;
            if (record)
            {
                player->StopRecording();
                juce::WavAudioFormat wav;
                const juce::File take = player->GetRecordedFile();
                if (std::unique_ptr<juce::AudioFormatReader> reader {
                        wav.createReaderFor(take.createInputStream().release(), true) })
                    recorded = reader->lengthInSamples;
            }
            std::printf("callbacks=%lld xruns=%d worst_callback_ms=%.3f period_ms=%.3f", processor.callbacks(),
                        xruns, processor.wall().maxMs(), periodMs);
            std::printf(" callback_wall_ms=%s callback_cpu_ms=%s", processor.wall().report(periodMs).c_str(),
                        processor.cpu().report(periodMs).c_str());
            if (riffPull != nullptr)
                std::printf(" riff_short=%lld", riffPull->shortPulls());
            if (drumPull != nullptr)
                std::printf(" drums_short=%lld", drumPull->shortPulls());
            if (!songPath.empty())
                std::printf(" underruns=%lld repeat_mode=%d song_passes=%ld", player->GetShortCallbacks(),
                            player->GetRepeatMode(), passes);
            if (qxrDrag)
                std::printf(" qxr_drag_events=%ld longest_drag_event_ms=%.3f longest_manager_lock_wait_ms=%.3f",
                            drag.events, drag.longestEventMs, drag.longestLockWaitMs);
            if (record)
                std::printf(" dropped=%lld recorded=%lld", player->GetRecordingDroppedFrames(), recorded);
            if (seekAfterEnd >= 0.0)
                std::printf("%s", afterSeek.empty() ? " after_seek=not_reached" : afterSeek.c_str());
            std::printf("\n");
            std::fflush(stdout);
        }
        {
            const tumbra::test::JackClientLock closing;
            CGRVSingleton<CTUAudioDeviceManager>::DestroyInstance();
        }
        processor.setRecorder(nullptr);
        if (player != nullptr)
        {
            player->ShutDown();
            CTUAudioPlayerManager::DestroyInstance();
        }
        if (riff)
            CTUAuditionManager::DestroyInstance();
        if (drums)
            DrumPlayer::deleteInstance();
        Preferences::DestroyInstance();
        CGRVSingleton<CTUEffectManager>::DestroyInstance();
        CGRVResource::DestroyInstance();
    }
    return result;
}
